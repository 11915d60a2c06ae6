#!/usr/bin/env bash
# Starts the real program under a virtual X server and closes its main window
# as a window manager does, after a message was answered with Enter: the
# first closing question must come and wait while the stale Enter still
# repeats and after it is let go, and the project file stays as it was. Once
# with a file of version 1.0 (its message at start), once after a refused
# second start. The screenshots are kept in the artifact folder.
#   e2e_closing.sh <Quib> <quib_make_project> <quib_close_window> <1.0 project> <artifact folder>
set -euo pipefail

if [ -z "${E2E_INSIDE_X:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config" "$work/tmp" "$work/run" "$5"
  chmod 700 "$work/run"
  # Nothing of the real user's: settings, temporary folder and lock are private.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
  # A display of its own, away from the usual :99 that parallel runs race for.
  E2E_INSIDE_X=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x900x24" bash "$0" "$@" "$work"
  exit $?
fi

quib=$1 make_project=$2 close_window=$3 old_project=$4 artifacts=$5 work=$6
# The real X display, whatever platform the calling test run chose for widget tests.
export QT_QPA_PLATFORM=xcb
pids=()
cleanup() {
  xdotool keyup Return 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -n "${report:-}" ] && sed 's/^/  report: /' "$report" >&2
  if [ -n "${pid:-}" ]; then
    if kill -0 "$pid" 2>/dev/null; then echo "  program $pid: running" >&2; else echo "  program $pid: ended" >&2; fi
    echo "  its windows: $(xdotool search --pid "$pid" --name . 2>/dev/null | tr '\n' ' ')" >&2
  fi
  echo "  keyboard focus: $(xdotool getwindowfocus 2>/dev/null) $(xdotool getwindowfocus getwindowname 2>/dev/null)" >&2
  xwininfo -root -tree 2>/dev/null | grep -v 'has no name' | sed 's/^/  window: /' >&2 || true
  import -window root "$artifacts/closing_failure.png" 2>/dev/null || true
  exit 1
}

wait_for() { # seconds, command...
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$limit"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
has_line() { grep -qsxF -- "$1" "$report"; }
last_line_is() { [ "$(tail -n 1 "$report")" = "$1" ]; }
answered() { ! last_line_is "$1"; } # the question was the last thing reported
file_state() { stat -c '%s %y' "$1"; md5sum < "$1"; }
# The windows of one program, by its process: nothing of another's on the display
# (--all: the process and the name both, not either; the main window is on the
# screen behind a message shown at start). The search finds nothing while the
# window is still on its way: wait for it.
find_window() { # pid, name pattern
  local found
  for _ in $(seq 1 200); do
    found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 || true)
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.1
  done
  return 0
}
message_window() { find_window "$1" '^Informacja$'; } # pid
main_window() { find_window "$1" '^Quib - Dorvanta v1.3 2002$'; } # pid

# Gives a message window the keyboard and puts Enter down on it until `done`
# holds; the key then stays down, repeating, until `xdotool keyup Return`. A
# loaded machine may take a while to pass the keyboard on: the press goes to
# the window below and does nothing, so it is tried again.
hold_enter_until() { # window, seconds to wait each try, done command...
  local window=$1 seconds=$2; shift 2
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.5
    xdotool keydown Return
    if wait_for "$seconds" "$@"; then return 0; fi
    xdotool keyup Return
  done
  return 1
}

# Clicks the first button ("&Tak") of the question shown: the buttons sit
# centred at the bottom, the first left of the middle.
# Closes the main window while a stale Enter repeats, then checks that the
# closing questions wait for their answers.
close_and_answer() { # project file, program pid, screenshot name
  local project=$1 pid=$2 shot=$3 before
  before=$(file_state "$project")
  local main
  local leave='message=Czy chcesz opuścić program?'
  local save='message=Czy chcesz zapisać plan lekcji przed opuszczeniem programu?'
  # A loaded machine may lose the request, as it may a click: ask again, as a
  # user would (once the question is up, a request reaches nothing). The
  # window is looked up for every try, in case an earlier find was stale.
  for _ in 1 2 3; do
    main=$(main_window "$pid")
    [ -n "$main" ] || fail "no main window"
    "$close_window" "$main"
    if wait_for 5 has_line "$leave"; then break; fi
  done
  has_line "$leave" || fail "closing the window asked nothing"
  sleep 1.5 # Enter is still down and repeating
  last_line_is "$leave" || fail "a stale Enter answered \"Czy chcesz opuścić program?\""
  xdotool keyup Return
  sleep 0.5
  last_line_is "$leave" || fail "the release of a stale Enter answered \"Czy chcesz opuścić program?\""
  kill -0 "$pid" 2>/dev/null || fail "the program ended unasked"
  [ "$(file_state "$project")" = "$before" ] || fail "the project file changed before the questions were answered"
  import -window root "$artifacts/$shot"

  # The answers themselves (saving after both "&Tak") are the widget tests'
  # part; here the program is stopped with its question still up, and the
  # file must be as it was.
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ "$(file_state "$project")" = "$before" ] || fail "the project file changed although no question was answered"
}

# 1. A file of version 1.0 shows its message at start; Enter answers it.
mkdir -p "$work/old"
report="$work/old/report.txt"
project="$work/old/Stary plan.fpl"
cp "$old_project" "$project"
QUIB_E2E_REPORT="$report" "$quib" "$project" &
pid=$!
pids+=("$pid")
wait_for 20 grep -qs '^message=Program odczytał plik' "$report" || fail "the 1.0 file's message did not come"
message=$(message_window "$pid")
[ -n "$message" ] || fail "the 1.0 file's message is not on the screen"
hold_enter_until "$message" 4 grep -qsx 'answer=1' "$report" \
  || fail "Enter did not close the 1.0 file's message"
wait_for 20 grep -qs '^page=1' "$report" || fail "the main window did not come up"
sleep 1 # the Enter that closed the message repeats into the main window
close_and_answer "$project" "$pid" closing_after_old_file.png

# 2. A second start is refused with a message of its own; Enter answers it.
mkdir -p "$work/second"
report="$work/second/report.txt"
project="$work/second/Gimnazjum nr 1.fpl"
"$make_project" "$(dirname "$quib")" "$project"
QUIB_E2E_REPORT="$report" "$quib" "$project" &
pid=$!
pids+=("$pid")
wait_for 20 grep -qs '^page=1' "$report" || fail "the main window did not come up"
sleep 1.5 # the splash has gone
"$quib" "$project" &
second=$!
pids+=("$second")
message=$(message_window "$second")
[ -n "$message" ] || fail "the second start showed no message"
hold_enter_until "$message" 4 bash -c "! kill -0 $second 2>/dev/null" \
  || fail "Enter did not end the refused second start"
sleep 1
close_and_answer "$project" "$pid" closing_after_second_start.png

echo "the closing question waited for its answer both times; screenshots in $artifacts"
