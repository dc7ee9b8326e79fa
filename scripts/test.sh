#!/usr/bin/env bash
# Set up, build everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and run the whole test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug -DPARVELIN_SANITIZE=ON
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
