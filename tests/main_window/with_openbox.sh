#!/bin/sh
# Runs a command on the current X display with openbox managing its windows,
# for what only a window manager shows (allowed actions, frames, moves).
set -eu
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" 2>/dev/null || true' EXIT
# Wait (at most 10 s) until openbox has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
status=0
"$@" || status=$?
exit "$status"
