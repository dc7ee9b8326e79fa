#!/usr/bin/env bash
# Set up, build everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# run the whole test suite, then the whole test program once more in one
# process, shuffled, twice in a row (no test may depend on another's leftovers).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug -DPARVELIN_SANITIZE=ON
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
cd "$top/build/tests"
LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" ASAN_OPTIONS=detect_leaks=1 \
  ./parvelin_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
