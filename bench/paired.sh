#!/bin/sh
# Times the benchmarks in pairs: catgame_bench runs RUNS times (default 9), and each run times
# every benchmark once, one right after the other, so the engine and the plain Box2D world of
# one run share the machine's load at that moment. Prints each benchmark's median over the
# runs and the median (and range) of the runs' ratios plain Box2D / engine.
#
#   bench/paired.sh [build folder] [runs]      (default build/default, 9)
set -eu
build=${1:-build/default}
runs=${2:-9}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/catgame_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, -v run="$i" '$1 ~ /^"BM_/ { gsub(/"/, "", $1); print run, $1, $4, $5 }' >>"$out"
  i=$((i + 1))
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "median CPU time per iteration over $runs runs:"
for name in $(awk '{ print $2 }' "$out" | sort -u); do
  unit=$(awk -v n="$name" '$2 == n { print $4; exit }' "$out")
  printf '  %-30s %10.1f %s\n' "$name" "$(awk -v n="$name" '$2 == n { print $3 }' "$out" | median)" "$unit"
done
ratios=$(awk '$2 == "BM_PhysicsUpdate_Engine" { e[$1] = $3 } $2 == "BM_PhysicsUpdate_PlainBox2D" { p[$1] = $3 }
              END { for (r in e) print p[r] / e[r] }' "$out" | sort -g)
printf 'plain Box2D / engine, median of the runs'"'"' ratios: %.1f (from %.1f to %.1f)\n' \
  "$(echo "$ratios" | median)" "$(echo "$ratios" | head -1)" "$(echo "$ratios" | tail -1)"
