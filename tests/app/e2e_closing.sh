#!/usr/bin/env bash
# Starts the real program under a virtual X server and closes its main window
# as a window manager does, after a message was answered with Enter: both
# closing questions must come and wait, the held key's auto-repeat answers
# neither, and the project file stays as it was until both are answered
# "&Tak". Once with a file of version 1.0 (its message at start), once after
# a refused second start. The screenshots are kept in the artifact folder.
#   e2e_closing.sh <Quib> <quib_make_project> <quib_close_window> <1.0 project> <artifact folder>
set -euo pipefail

if [ -z "${E2E_INSIDE_X:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config" "$work/tmp" "$work/run" "$5"
  chmod 700 "$work/run"
  # Nothing of the real user's: settings, temporary folder and lock are private.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
  E2E_INSIDE_X=1 xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@" "$work"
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
fail() { echo "FAIL: $*" >&2; [ -n "${report:-}" ] && sed 's/^/  report: /' "$report" >&2; exit 1; }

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
file_state() { stat -c '%s %y' "$1"; md5sum < "$1"; }
message_window() { # [pid]: the visible "Informacja" window
  if [ -n "${1:-}" ]; then xdotool search --onlyvisible --pid "$1" --name '^Informacja$' 2>/dev/null | head -n 1
  else xdotool search --onlyvisible --name '^Informacja$' 2>/dev/null | head -n 1; fi
}
main_window() { xdotool search --onlyvisible --name '^Quib - Dorvanta v1.3 2002$' 2>/dev/null | head -n 1; }

# Gives the message window the keyboard and puts Enter down on it; the key
# stays down (and repeats) until `xdotool keyup Return`.
hold_enter_on() { # window
  xdotool windowfocus --sync "$1"
  sleep 0.3
  xdotool keydown Return
}

# Closes the main window while a stale Enter repeats, then checks that the
# closing questions wait for keys pressed on them, even for a held one.
close_and_answer() { # project file, program pid, screenshot name
  local project=$1 pid=$2 shot=$3 before
  before=$(file_state "$project")
  local main; main=$(main_window)
  [ -n "$main" ] || fail "no main window"
  "$close_window" "$main"

  local leave='message=Czy chcesz opuścić program?'
  local save='message=Czy chcesz zapisać plan lekcji przed opuszczeniem programu?'
  wait_for 10 has_line "$leave" || fail "closing the window asked nothing"
  sleep 1.5 # Enter is still down and repeating
  last_line_is "$leave" || fail "a stale Enter answered \"Czy chcesz opuścić program?\""
  xdotool keyup Return
  sleep 0.5
  last_line_is "$leave" || fail "the release of a stale Enter answered \"Czy chcesz opuścić program?\""
  kill -0 "$pid" 2>/dev/null || fail "the program ended unasked"
  [ "$(file_state "$project")" = "$before" ] || fail "the project file changed before the questions were answered"
  import -window root "$artifacts/$shot"

  # Enter held on the first question answers it on its press, and its
  # auto-repeat does not answer the second.
  local question; question=$(message_window)
  [ -n "$question" ] || fail "no question window on the screen"
  hold_enter_on "$question"
  wait_for 10 has_line "$save" || fail "Enter on \"Czy chcesz opuścić program?\" did not lead to the save question"
  sleep 1.5
  xdotool keyup Return
  sleep 0.5
  last_line_is "$save" || fail "a held Enter answered the save question by its auto-repeat"
  kill -0 "$pid" 2>/dev/null || fail "the program ended without an answer to the save question"
  [ "$(file_state "$project")" = "$before" ] || fail "the project file changed before the save question was answered"

  # A fresh Enter answers it: the program saves and ends.
  question=$(message_window)
  [ -n "$question" ] || fail "no save question window on the screen"
  xdotool windowfocus --sync "$question"
  sleep 0.3
  xdotool key Return
  wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end after both answers"
  wait "$pid" || fail "the program ended with status $?"
  [ "$(file_state "$project")" != "$before" ] || fail "the project was not saved after both answers"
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
wait_for 10 bash -c '[ -n "$(xdotool search --onlyvisible --name "^Informacja\$" 2>/dev/null)" ]' \
  || fail "the 1.0 file's message is not on the screen"
hold_enter_on "$(message_window)"
wait_for 10 grep -qsx 'answer=1' "$report" || fail "Enter did not close the 1.0 file's message"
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
wait_for 15 bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $second --name '^Informacja\$' 2>/dev/null)\" ]" \
  || fail "the second start showed no message"
hold_enter_on "$(message_window "$second")"
wait_for 10 bash -c "! kill -0 $second 2>/dev/null" || fail "Enter did not end the refused second start"
sleep 1
close_and_answer "$project" "$pid" closing_after_second_start.png

echo "both closing questions waited for their answers; screenshots in $artifacts"
