#!/usr/bin/env bash
# Runs the fuzzers (the project file from memory and through a real file, the school map file, the template file
# and the help text readers) on a copy of their committed seeds, sharing the
# time between them.
#   bash fuzz/run.sh <build-dir> <seconds> [libFuzzer flags...]
# Each fuzzer starts from the seeds of its own format (fuzz/seeds/*.fpl,
# *.fms, *.fwz, *.rtf; the help text also from data/pomoc.rtf). Inputs may
# grow to 128 KB (-max_len), past the largest seed, so the later sections of
# a real-sized project are mutated too. Further flags (-jobs=4 -workers=4, a
# -max_len of its own) go to each fuzzer as given, the later -max_len
# winning. The help text has a per-input time limit of 10 s (the others 30 s):
# its seeds hold one long paragraph of formatted runs and many empty ones,
# which a reader whose time grows with the square of a paragraph takes
# minutes over. Exits non-zero when a fuzzer finds a crash; the failing input is
# kept in the temporary folder it prints.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: fuzz/run.sh <build-dir> <seconds>}" && pwd)"
seconds="${2:-60}"
shift $(( $# < 2 ? $# : 2 ))
# target:seed pattern
targets=(fuzz_load_project:'*.fpl' fuzz_load_project_file:'*.fpl' fuzz_map_file:'*.fms' fuzz_template_file:'*.fwz' fuzz_rtf:'*.rtf')
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

for target in "${targets[@]}"; do
name="${target%%:*}"
pattern="${target#*:}"
fuzzer="$build/fuzz/$name"
if [ ! -x "$fuzzer" ]; then
  echo "fuzz/run.sh: no fuzzer at $fuzzer (configure with -DQUIB_FUZZ=ON and clang++)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quib-fuzz.XXXXXX")"
mkdir "$work/corpus" "$work/crashes"
cp "$here"/seeds/$pattern "$work/corpus/"
if [ "$name" = fuzz_rtf ]; then cp "$here/../data/pomoc.rtf" "$work/corpus/"; fi

# The fuzzer reports every new input; its log stays in the work folder and
# only the closing statistics are shown, unless it fails.
timeout=30
if [ "$name" = fuzz_rtf ]; then timeout=10; fi

status=0
(cd "$work" && "$fuzzer" -max_total_time="$share" -timeout="$timeout" -print_final_stats=1 -max_len=131072 \
  -artifact_prefix="$work/crashes/" "$@" corpus) > "$work/fuzz.log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/fuzz.log" >&2
  echo "fuzz/run.sh: $name failed (exit $status); inputs kept in $work/crashes" >&2
  ls -l "$work/crashes" >&2 || true
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
echo "$name: no crash in ${share} s"
rm -rf "$work"
done
