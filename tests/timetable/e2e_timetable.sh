#!/usr/bin/env bash
# Starts the real program under a virtual X server with a project of two
# cohorts, an elective group and lessons in the weeks of a cycle, opens the
# timetable page with the mouse and checks on the screenshot that the grid
# painted its lessons: the grey of a lesson, the khaki of an elective lesson
# and the yellow header of the elective column. The screenshot is kept in
# the artifact folder.
#   e2e_timetable.sh <Quib> <quib_make_timetable_project> <artifact folder>
set -euo pipefail

if [ -z "${E2E_INSIDE_X:-}" ]; then
  quib=$1 make_project=$2 artifacts=$3
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config" "$work/tmp" "$work/run" "$artifacts"
  chmod 700 "$work/run"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
  project="$work/Liceum.fpl"
  "$make_project" "$project"
  # A display of its own, away from the usual :99 that parallel runs race for.
  E2E_INSIDE_X=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" bash "$0" "$quib" "$project" "$artifacts" "$work"
fi

quib=$1 project=$2 artifacts=$3 work=$4
export QT_QPA_PLATFORM=xcb
report="$work/report.txt"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for() { # seconds, command...
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$limit"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

QUIB_E2E_REPORT="$report" "$quib" "$project" &
pids+=($!)
wait_for 20 test -s "$report" || fail "the main window did not come up"
sleep 0.5
window=$(xdotool search --name "Quib - Dorvanta v1.3 2002" | head -1)
[ -n "$window" ] || fail "no main window"
# The page button "Plan lekcji", third in the left panel.
xdotool mousemove --window "$window" 57 167 click 1
sleep 1.5
shot="$artifacts/timetable_page.png"
import -window root "$shot"

colours=$(convert "$shot" -format %c histogram:info:-)
has() { grep -qi "$1" <<<"$colours"; }
has '#D6D6D6' || fail "no lesson painted in the grid"
has '#DFDFCC' || fail "no elective lesson painted"
has '#FFFFD9' || fail "no elective column header"
echo "timetable page shown; screenshot in $shot"
