#!/usr/bin/env bash
# Runs the project-file fuzzer on a copy of the committed seeds.
#   bash fuzz/run.sh <build-dir> <seconds>
# Exits non-zero when the fuzzer finds a crash; the failing input is kept in
# the temporary folder it prints.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: fuzz/run.sh <build-dir> <seconds>}" && pwd)"
seconds="${2:-60}"
fuzzer="$build/fuzz/fuzz_load_project"
if [ ! -x "$fuzzer" ]; then
  echo "fuzz/run.sh: no fuzzer at $fuzzer (configure with -DQUIB_FUZZ=ON and clang++)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quib-fuzz.XXXXXX")"
mkdir "$work/corpus" "$work/crashes"
cp "$here"/seeds/* "$work/corpus/"

# The fuzzer reports every new input; its log stays in the work folder and
# only the closing statistics are shown, unless it fails.
status=0
(cd "$work" && "$fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" corpus) > "$work/fuzz.log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/fuzz.log" >&2
  echo "fuzz/run.sh: fuzz_load_project failed (exit $status); inputs kept in $work/crashes" >&2
  ls -l "$work/crashes" >&2 || true
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
echo "fuzz_load_project: no crash in ${seconds} s"
rm -rf "$work"
