#!/usr/bin/env bash
# Set up, build everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# run the whole test suite, then the whole test program once more in one
# process, shuffled, twice in a row (no test may depend on another's leftovers).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# In CI (CI=true) every warning is an error.
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
# The fuzz targets of the file readers are built (with clang) when clang is there.
fuzz=OFF
if command -v clang++-14 >/dev/null 2>&1 || command -v clang++ >/dev/null 2>&1; then fuzz=ON; fi
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug -DPARVELIN_SANITIZE=ON -DPARVELIN_WERROR="$werror" -DPARVELIN_FUZZ=$fuzz
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
# Then all of them at once, for a minute.
if [ "$fuzz" = ON ]; then "$top/scripts/fuzz.sh" "$top/build" 60; fi
cd "$top/build/tests"
LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" ASAN_OPTIONS=detect_leaks=1 \
  ./parvelin_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
