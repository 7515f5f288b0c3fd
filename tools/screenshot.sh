#!/usr/bin/env bash
# Builds the program, starts it on a virtual X display (Xvfb, 96 dpi), waits
# for its main window and saves a PNG of the whole screen.
#   tools/screenshot.sh [--wm] [output.png] [program [arguments...]]
# --wm runs openbox as window manager. The program defaults to the real one
# (build/main_window/navoreth); the output to build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
with_wm=0
if [ "${1:-}" = "--wm" ]; then with_wm=1; shift; fi
out=${1:-$build/screenshot.png}
[ $# -gt 0 ] && shift
program=("$@")
[ ${#program[@]} -gt 0 ] || program=("$build/main_window/navoreth")
width=800 height=600

"$root/tools/build.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ "$with_wm" = 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "${program[@]}" >"$work/program.log" 2>&1 &
pids+=($!)
if ! timeout 30 xdotool search --sync --onlyvisible --name '^Navoreth$' >/dev/null; then
  echo "no window titled Navoreth appeared; the program said:" >&2
  cat "$work/program.log" >&2
  exit 1
fi
sleep 1  # let it paint
ffmpeg -loglevel error -f x11grab -video_size "${width}x${height}" -i "$DISPLAY" -frames:v 1 -y "$out"
echo "$out"
