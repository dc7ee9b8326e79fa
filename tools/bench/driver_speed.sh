#!/bin/sh
# The headless driver's speed, five runs each: the wall time of start-up to
# the world map (startup.txt), and virtual time over wall time for ten
# virtual minutes of walking the world map into battles and fleeing them
# (the battle count is that of the end).
#   tools/bench/driver_speed.sh [BUILD_DIR]   (default build-rel, a Release build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-rel}" && pwd)
drive="$build/game/parvelin-drive"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
  echo "limit 700"
  sed -n '/^until/,/^until active MainF/p' "$here/startup.txt"
  # A hero the enemies cannot wear down, so the battles go on for the
  # whole ten minutes: walk into one, flee, walk on.
  echo "set HpM 30000"; echo "set Hp 30000"; echo "set Bou 500"
  i=0
  while [ $i -lt 1000 ]; do
    # d flees a battle; on the world map it asks whether to save: no.
    echo "key Down"; echo "wait 0.3"; echo "key Up"; echo "wait 0.3"; echo "answer no"; echo "key d"
    i=$((i + 1))
  done
  echo "dump state.json"
  echo "end"
} > "$tmp/battles.txt"
now() { date +%s.%N; }
for run in 1 2 3 4 5; do
  rm -rf "$tmp/s" && mkdir "$tmp/s"
  t0=$(now); "$drive" --folder "$tmp/s" "$here/startup.txt" > /dev/null 2>&1 || true; t1=$(now)
  rm -rf "$tmp/b" && mkdir "$tmp/b"
  t2=$(now); (cd "$tmp/b" && "$drive" --folder . "$tmp/battles.txt" > /dev/null 2>&1) || true; t3=$(now)
  virt=$(sed -n 's/.*"time_ms": *\([0-9.]*\).*/\1/p' "$tmp/b/state.json" | head -1)
  battles=$(sed -n 's/.*"battle_count": *\([0-9]*\).*/\1/p' "$tmp/b/state.json" | head -1)
  echo "run $run: start-up to the world map $(echo "$t1 - $t0" | bc) s wall;" \
       "battles: ${virt:-?} ms virtual in $(echo "$t3 - $t2" | bc) s wall," \
       "ratio $(echo "${virt:-0} / 1000 / ($t3 - $t2)" | bc -l | cut -c1-7), battles ${battles:-?}"
done
