#!/usr/bin/env bash
# Instructions per call of the board benchmarks' kernels, counted by callgrind,
# and their ratios to the plain bitboard baseline.
#   bench/board_instructions.sh [build/release/bench/kovra_board_bench]
set -euo pipefail
bench=${1:-build/release/bench/kovra_board_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints the instructions per call of the kernel run by benchmark `$1`.
per_call() {
  local name=$1 kernel=$2
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$kernel" \
    --callgrind-out-file="$out/$name.out" "$bench" --benchmark_filter="^$name\$" \
    --benchmark_min_time=0.05 >/dev/null 2>"$out/$name.err"
  local instructions calls
  instructions=$(awk '/^summary:/ {print $2}' "$out/$name.out")
  calls=$(awk '/^kernel calls:/ {print $3}' "$out/$name.err")
  echo $((instructions / calls))
}

search_base=$(per_call BM_SearchBaseline '*BaselineSearchKernel*')
search_model=$(per_call BM_SearchModel '*ModelSearchKernel*')
turn_base=$(per_call BM_TurnBaseline '*BaselineTurnKernel*')
turn_model=$(per_call BM_TurnModel '*ModelTurnKernel*')
turn_driven=$(per_call BM_DrivenTurn '*DrivenTurnKernel*')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-34s %10s %8s\n' "kernel" "instr/call" "x base"
printf '%-34s %10d %8s\n' "search, bitboard baseline" "$search_base" "1.00"
printf '%-34s %10d %8s  (goal 2)\n' "search, board model" "$search_model" "$(ratio "$search_model" "$search_base")"
printf '%-34s %10d %8s\n' "turn, bitboard baseline" "$turn_base" "1.00"
printf '%-34s %10d %8s  (goal 2)\n' "turn, board model" "$turn_model" "$(ratio "$turn_model" "$turn_base")"
printf '%-34s %10d %8s  (goal 3)\n' "turn, driven with display rewrites" "$turn_driven" "$(ratio "$turn_driven" "$turn_base")"
