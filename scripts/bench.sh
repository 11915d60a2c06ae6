#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised and runs each of
# them twice: as the machine is, and as a two-core machine (the process on
# two CPUs, and the program's side-by-side work capped at two threads), the
# run the speed goals count on. A benchmark's name as the first argument
# (e.g. print_bench) runs that one alone; further arguments go to it.
# The grid's benchmark (plan_grid_bench) clicks the timetable page in a
# window on an X server, as a user has it: each of its runs gets an Xvfb of
# its own (xcb), the server on the run's CPUs as well.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIB_BENCH=ON -DQUIB_TESTS=OFF -DQUIB_APP=ON
cmake --build build-bench -j3

only=${1:-}
[ $# -gt 0 ] && shift
# The two CPUs of the two-core run (QUIB_TWO_CPUS names two others, where
# these are taken by other work).
two=${QUIB_TWO_CPUS:-0,1}

xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
trap stop_xvfb EXIT

# Runs "$@" on a display of a new Xvfb of a 1280 x 1024 screen, the server
# on the CPUs $cpus (all of them when empty).
on_xvfb() {
  local cpus=$1
  shift
  local ready
  ready=$(mktemp)
  if [ -n "$cpus" ]; then
    taskset -c "$cpus" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  fi
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$ready" ] && break
    sleep 0.05
  done
  local display
  display=$(head -n 1 "$ready")
  rm -f "$ready"
  if [ -z "$display" ]; then
    echo "bench.sh: Xvfb did not start" >&2
    stop_xvfb
    return 1
  fi
  local status=0
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
  stop_xvfb
  return $status
}

for b in build-bench/bench/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  echo "=== $name: as the machine is ($(nproc) CPUs)"
  if [ "$name" = plan_grid_bench ]; then
    on_xvfb "" "$b" "$@"
  else
    "$b" "$@"
  fi
  echo "=== $name: as a two-core machine (CPUs $two, QUIB_THREADS=2)"
  if [ "$name" = plan_grid_bench ]; then
    on_xvfb "$two" env QUIB_THREADS=2 taskset -c "$two" "$b" "$@"
  else
    QUIB_THREADS=2 taskset -c "$two" "$b" "$@"
  fi
done
