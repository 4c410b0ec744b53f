#!/usr/bin/env bash
# rm -rf of the tree cleaner_bench.exe cleaned, built the same way on the
# host, five times on fresh trees: the median with its spread, and the
# engine's median under Wine over it.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_time=$(cat "$root/build/test-artifacts/cleaner_bench.txt" 2>/dev/null) || { echo "no Wine figure"; exit 1; }
level=("")
all=()
for fan in 10 4 4 4; do
  next=()
  for p in "${level[@]}"; do for ((i = 0; i < fan; i++)); do next+=("$p/d$i"); done; done
  all+=("${next[@]}"); level=("${next[@]}")
done
for ((i = 0; i < 1150; i++)); do all+=("${level[i % ${#level[@]}]}/e$((i / ${#level[@]}))"); done
times=()
for round in 1 2 3 4 5; do
  tree=$root/build/test-sandbox/cleaner-bench-native-$$-$round
  for f in "${all[@]}"; do
    mkdir -p "$tree$f"
    for ((i = 0; i < 10; i++)); do printf 0123456789 > "$tree$f/f$i.tmp"; done
  done
  start=$(date +%s.%N)
  rm -rf "$tree"
  end=$(date +%s.%N)
  times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
done
printf '%s\n' "${times[@]}" | sort -g | awk -v w="$wine_time" '
  { t[NR] = $1 }
  END { m = t[3]; printf "native rm -rf %.3f s (spread %.3f - %.3f s over %d runs); engine under Wine %.3f s; ratio %.1f\n", m, t[1], t[NR], NR, w, w / m }'
