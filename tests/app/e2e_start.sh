#!/usr/bin/env bash
# Starts the real program under a virtual X server with a project file as its
# argument and checks that the main window shows the teachers page and the
# project's name; a second start must be refused while the first runs. The
# screenshot is kept in the artifact folder.
#   e2e_start.sh <Quib> <quib_make_project> <artifact folder>
set -euo pipefail

if [ -z "${E2E_INSIDE_X:-}" ]; then
  quib=$1 make_project=$2 artifacts=$3
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config" "$work/tmp" "$work/run" "$artifacts"
  chmod 700 "$work/run"
  # Nothing of the real user's: settings, temporary folder and lock are private.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
  project="$work/Gimnazjum nr 1.fpl"
  "$make_project" "$(dirname "$quib")" "$project"
  # A display of its own, away from the usual :99 that parallel runs race for.
  E2E_INSIDE_X=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x900x24" bash "$0" "$quib" "$project" "$artifacts" "$work"
fi

quib=$1 project=$2 artifacts=$3 work=$4
# The real X display, whatever platform the calling test run chose for widget tests.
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
wait_for 20 grep -q "^page=" "$report" || fail "the main window did not come up"
sleep 0.5
import -window root "$artifacts/main_window.png"

grep -qx 'title=Quib - Dorvanta v1.3 2002' "$report" || fail "window title: $(cat "$report")"
grep -qx 'Label1=Lista nauczycieli' "$report" || fail "page title: $(cat "$report")"
grep -qx 'Label2=Gimnazjum nr 1' "$report" || fail "project name: $(cat "$report")"
grep -qx 'page=1' "$report" || fail "page: $(cat "$report")"
xwininfo -root -tree | grep -q '"Quib - Dorvanta v1.3 2002"' || fail "no main window on the screen"

# A second start shows only its message.
"$quib" "$project" &
second=$!
pids+=("$second")
wait_for 15 bash -c 'xwininfo -root -tree | grep -q "\"Informacja\""' || fail "the second start showed no message"
[ "$(xwininfo -root -tree | grep -c '"Quib - Dorvanta v1.3 2002"')" = 1 ] || fail "a second main window appeared"
kill "$second"

echo "main window shown; screenshot in $artifacts/main_window.png"
