#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIB_BENCH=ON -DQUIB_TESTS=OFF -DQUIB_APP=ON
cmake --build build-bench -j3
for b in build-bench/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
