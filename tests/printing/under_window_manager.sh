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
wm_log=$(mktemp)
wm=
start_wm() {
  openbox --sm-disable >>"$wm_log" 2>&1 &
  wm=$!
}
trap 'kill "$wm" 2>/dev/null || true; rm -f "$wm_log"' EXIT

# The program learns at its start whether a window manager can move its
# windows: wait until openbox has said so on the root window. On a loaded
# machine openbox may give up on a server still starting: it is started
# again.
managed() { timeout 10 xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WM_MOVERESIZE'; }
start_wm
deadline=$((SECONDS + 60))
until managed; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: openbox did not take the display $DISPLAY" >&2
    sed 's/^/  openbox: /' "$wm_log" >&2
    exit 1
  fi
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "openbox ended before it took the display; started again" >&2
    start_wm
  fi
  sleep 0.2
done
"$program" --gtest_filter="$filter"
