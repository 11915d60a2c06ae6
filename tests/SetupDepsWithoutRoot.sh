#!/usr/bin/env bash
# The set-up script run as a plain user: with sudo it installs what is
# missing through it; without sudo it names the missing packages and how to
# install them in one line, and fails; with nothing missing it does nothing.
#   SetupDepsWithoutRoot.sh <scripts/setup-deps.sh>
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A PATH of stand-ins only: no sudo unless a case puts one there.
make_bin() { # folder, missing packages...
  local bin=$1; shift
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  printf '#!/bin/bash\n[ "$1" = -u ] && echo 1000 || echo plain\n' > "$bin/id"
  {
    echo '#!/bin/bash'
    echo "missing=\" $* \""
    echo 'p=${@: -1}; case "$missing" in *" $p "*) exit 1;; esac; printf "install ok installed"'
  } > "$bin/dpkg-query"
  printf '#!/bin/bash\necho "apt-get $*" >> "%s/apt.log"\n' "$bin" > "$bin/apt-get"
  chmod +x "$bin"/*
}
failures=0
check() { # description, condition...
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}

# No sudo, two packages missing.
bin="$work/nosudo"
make_bin "$bin" xdotool qt6-translations-l10n
status=0
PATH="$bin" "$(command -v bash)" "$script" > "$work/out" 2> "$work/err" || status=$?
check "fails without sudo" [ "$status" -ne 0 ]
check "says it in one line" [ "$(wc -l < "$work/err")" -eq 1 ]
check "names the missing packages" grep -q 'xdotool qt6-translations-l10n' "$work/err"
check "says how to install them" grep -q 'as root with: apt-get install xdotool qt6-translations-l10n' "$work/err"
check "mentions sudo" grep -q 'sudo' "$work/err"
check "installs nothing" [ ! -e "$bin/apt.log" ]
check "no sudo: command not found" bash -c "! grep -q 'command not found' '$work/err'"

# Nothing missing: nothing to do, even without sudo.
bin="$work/complete"
make_bin "$bin"
status=0
PATH="$bin" "$(command -v bash)" "$script" > "$work/out" 2> "$work/err" || status=$?
check "nothing missing succeeds" [ "$status" -eq 0 ]
check "nothing missing says nothing" [ ! -s "$work/err" ]

# With sudo: the missing packages are installed through it.
bin="$work/withsudo"
make_bin "$bin" xdotool
printf '#!/bin/bash\necho "sudo $1" >> "%s/apt.log"\nexec "$@"\n' "$bin" > "$bin/sudo"
chmod +x "$bin/sudo"
status=0
PATH="$bin" "$(command -v bash)" "$script" > "$work/out" 2> "$work/err" || status=$?
check "with sudo succeeds" [ "$status" -eq 0 ]
check "installs through sudo" grep -q '^apt-get install .*xdotool' "$bin/apt.log"
check "sudo was used" grep -q '^sudo apt-get' "$bin/apt.log"

[ "$failures" -eq 0 ] || { cat "$work/err" >&2; exit 1; }
echo "setup-deps.sh: plain user with and without sudo behaves"
