#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised and runs each of
# them twice: as the machine is, and as a two-core machine (the process on
# two CPUs, and the program's side-by-side work capped at two threads), the
# run the speed goals count on. A benchmark's name as the first argument
# (e.g. print_bench) runs that one alone; further arguments go to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIB_BENCH=ON -DQUIB_TESTS=OFF -DQUIB_APP=ON
cmake --build build-bench -j3

only=${1:-}
[ $# -gt 0 ] && shift
# The two CPUs of the two-core run.
two=0,1

for b in build-bench/bench/*_bench; do
  [ -x "$b" ] || continue
  [ -n "$only" ] && [ "$(basename "$b")" != "$only" ] && continue
  echo "=== $(basename "$b"): as the machine is ($(nproc) CPUs)"
  "$b" "$@"
  echo "=== $(basename "$b"): as a two-core machine (CPUs $two, QUIB_THREADS=2)"
  QUIB_THREADS=2 taskset -c "$two" "$b" "$@"
done
