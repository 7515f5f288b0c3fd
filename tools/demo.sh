#!/usr/bin/env bash
# Builds, then starts the fixture stream server on a free loopback port and
# the program with that server as its HTTP proxy (for the program alone), so
# that every recitation of the catalogue plays from this machine. The server
# stops when the program ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh"

work=$(mktemp -d)
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT

python3 "$root/tools/fixture_server/fixture_server.py" \
  --catalogue "$build/tools/fixture_server/catalogue.tsv" \
  --media "$build/tools/fixture_server/media" \
  --port-file "$work/port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$work/port" ] || { echo "the fixture stream server did not start" >&2; exit 1; }
port=$(cat "$work/port")
echo "fixture stream server on 127.0.0.1:$port"

status=0
http_proxy="http://127.0.0.1:$port" no_proxy="127.0.0.1,localhost" "$build/main_window/navoreth" "$@" || status=$?
exit "$status"
