#!/usr/bin/env bash
# Installs what is missing, builds the test build (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test, then
# the tests of the work run side by side under ThreadSanitizer, then the
# fuzzers of the project file (from memory and through a file), the map
# file, the template file and the help text, 80 seconds between them, on
# the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIB_SANITIZE=ON -DQUIB_WERROR=ON
cmake --build build-test -j "$jobs"
(cd build-test && ctest --output-on-failure -j "$jobs" 2>&1 | tee ctest.log; exit "${PIPESTATUS[0]}")

# Every path that runs side by side, under ThreadSanitizer: the pool itself,
# the load in parts and the grid's frames, in a build of their own (the
# printouts and the thumbnails run on one thread).
tsan_programs=(platform_test project_test timetable_ui_test)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIB_TSAN=ON -DQUIB_WERROR=ON
cmake --build build-tsan -j "$jobs" --target "${tsan_programs[@]}"
side_by_side='SideBySideTest.*:ProjectLoadPartsTest.*:*RewrittenInPlace*:PlanCellPainting.*'
tsan_failed=0
for t in "${tsan_programs[@]}"; do
  QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" \
    "build-tsan/tests/$t" --gtest_filter="$side_by_side" || tsan_failed=$((tsan_failed + 1))
done
[ "$tsan_failed" -eq 0 ] || { echo "ThreadSanitizer: $tsan_failed test programs failed"; exit 1; }

if command -v clang++ >/dev/null 2>&1 && [ -d fuzz ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUIB_FUZZ=ON -DQUIB_TESTS=OFF -DQUIB_APP=OFF
  cmake --build build-fuzz -j "$jobs"
  bash fuzz/run.sh build-fuzz 80
fi

# The tests' closing line comes last, after the fuzzer's statistics.
summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' build-test/ctest.log | tail -n 1)
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"$summary")
echo "ctest: $((total - failed)) passed, $failed failed"
echo "ThreadSanitizer: the side-by-side tests of ${#tsan_programs[@]} test programs passed"
