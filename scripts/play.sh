#!/usr/bin/env bash
# Set up, build the game (release) into build-release/ and start it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build-release" -j"$(nproc)"
exec "$top/build-release/game/parvelin"
