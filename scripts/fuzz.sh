#!/usr/bin/env bash
# Runs every fuzz target of a build at once for SECONDS (default 60), each
# on a corpus of its own under BUILD/fuzz-corpus, seeded from the game folder.
# Usage: scripts/fuzz.sh [BUILD] [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-60}
bin=$build/tools/fuzz
game=$build/game
targets=(save_fuzz map_fuzz tagged_string_fuzz cp932_fuzz help_text_fuzz)
declare -A seeds=(
  [save_fuzz]="$game/savesub1.kvd"
  [map_fuzz]="$game/*.mdt"
  [tagged_string_fuzz]="$game/mati1.mdt"
  [cp932_fuzz]="$game/Lorvanik.txt"
  [help_text_fuzz]="$game/Lorvanik.txt"
)
pids=()
for t in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$t
  mkdir -p "$corpus"
  for f in ${seeds[$t]}; do [ -f "$f" ] && cp -n "$f" "$corpus/" || true; done
  "$bin/$t" -max_total_time="$seconds" -rss_limit_mb=1024 -max_len=70000 \
    -artifact_prefix="$build/fuzz-corpus/$t-" "$corpus" >"$build/fuzz-corpus/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -o 'Done [0-9]* runs' "$build/fuzz-corpus/${targets[$i]}.log" || echo 'no runs counted'), no fault"
  else
    echo "fuzz ${targets[$i]}: FAILED, see $build/fuzz-corpus/${targets[$i]}.log" >&2
    tail -40 "$build/fuzz-corpus/${targets[$i]}.log" >&2
    status=1
  fi
done
exit $status
