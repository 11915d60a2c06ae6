#!/usr/bin/env bash
# Runs cases of a widget test program on a virtual X server whose windows
# openbox manages: what a window hands to the window manager (a move by its
# strip, say) happens there, as it cannot on the offscreen platform.
#   under_window_manager.sh <test program> <gtest filter>
set -euo pipefail

if [ -z "${WM_INSIDE_X:-}" ]; then
  # A display of its own, away from the usual :99 that parallel runs race for.
  WM_INSIDE_X=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x900x24" bash "$0" "$@"
fi

program=$1 filter=$2
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# The program learns at its start whether a window manager can move its
# windows: wait until openbox has said so on the root window.
managed() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WM_MOVERESIZE'; }
for _ in $(seq 1 300); do
  managed && break
  sleep 0.1
done
if ! managed; then
  echo "FAIL: openbox did not take the display $DISPLAY" >&2
  exit 1
fi
"$program" --gtest_filter="$filter"
