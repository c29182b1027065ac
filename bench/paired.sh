#!/bin/sh
# Times the benchmarks in pairs: catgame_bench runs RUNS times (default 9), and each run times
# every benchmark once, one right after the other, so the engine and the plain Box2D world of
# one run share the machine's load at that moment. Prints each benchmark's median over the
# runs and the median (and range) of the runs' ratios plain Box2D / engine.
#
# Given a second build folder, each run times the first build's program and then the
# second's, so a change is measured against the code before it under the same load: it
# prints each benchmark's median for both and the median (and range) of the runs' ratios
# first / second. BENCH_FILTER picks the benchmarks (a --benchmark_filter pattern); in one
# call they must share their counters (CSV has one header), so time BM_LevelFrame and
# BM_HomeFrame in calls of their own.
#
#   bench/paired.sh [build folder] [runs] [second build folder]   (default build/default, 9)
set -eu
build=${1:-build/default}
runs=${2:-9}
other=${3:-}
filter=${BENCH_FILTER:-.}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
time_once() {  # build, tag, run number
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$1/catgame_bench" --benchmark_format=csv \
    --benchmark_filter="$filter" 2>/dev/null |
    awk -F, -v run="$3" -v tag="$2" '$1 ~ /^"BM_/ { gsub(/"/, "", $1); print run, tag $1, $4, $5 }' >>"$out"
}
i=0
while [ "$i" -lt "$runs" ]; do
  time_once "$build" "" "$i"
  [ -n "$other" ] && time_once "$other" "new:" "$i"
  i=$((i + 1))
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() {  # median and range of the runs' ratios $1 / $2
  r=$(awk -v a="$1" -v b="$2" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
         END { for (k in x) if (k in y && y[k] > 0) print x[k] / y[k] }' "$out" | sort -g)
  [ -n "$r" ] && printf '%.2f (from %.2f to %.2f)' "$(echo "$r" | median)" "$(echo "$r" | head -1)" "$(echo "$r" | tail -1)"
}

echo "median CPU time per iteration over $runs runs:"
for name in $(awk '$2 !~ /^new:/ { print $2 }' "$out" | sort -u); do
  unit=$(awk -v n="$name" '$2 == n { print $4; exit }' "$out")
  if [ -n "$other" ]; then
    printf '  %-30s %10.3f -> %10.3f %s   ratio %s\n' "$name" "$(awk -v n="$name" '$2 == n { print $3 }' "$out" | median)" \
      "$(awk -v n="new:$name" '$2 == n { print $3 }' "$out" | median)" "$unit" "$(ratio "$name" "new:$name")"
  else
    printf '  %-30s %10.3f %s\n' "$name" "$(awk -v n="$name" '$2 == n { print $3 }' "$out" | median)" "$unit"
  fi
done
if awk '$2 == "BM_PhysicsUpdate_Engine" { f = 1 } END { exit !f }' "$out"; then
  printf 'plain Box2D / engine, median of the runs'"'"' ratios: %s\n' "$(ratio BM_PhysicsUpdate_PlainBox2D BM_PhysicsUpdate_Engine)"
fi
