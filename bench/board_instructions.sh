#!/usr/bin/env bash
# Instructions per call of the board benchmarks' kernels, counted by callgrind,
# and their CPU time per call (the median of repetitions run interleaved in a
# random order, so that a busy machine weighs on each alike), with their ratios
# to the plain bitboard baseline.
#   bench/board_instructions.sh [build/release/bench/kovra_board_bench]
set -euo pipefail
bench=${1:-build/release/bench/kovra_board_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints the instructions per call of the kernel run by benchmark `$1` (a
# benchmark of a fixed count of iterations carries it in its name).
per_call() {
  local name=$1 kernel=$2
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$kernel" \
    --callgrind-out-file="$out/$name.out" "$bench" --benchmark_filter="^$name(/|\$)" \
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

# Median CPU nanoseconds per call of the model and baseline kernels.
times=$("$bench" --benchmark_filter="^BM_(Search|Turn)(Baseline|Model)\$" \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null)
# The driven turn's time, interleaved with the baseline turn's in a run of its
# own: the frames that settle the views between its turns make its repetitions
# slow.
driven_times=$("$bench" --benchmark_filter="^BM_(TurnBaseline|DrivenTurn)(/|\$)" \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.05 --benchmark_report_aggregates_only=true 2>/dev/null)
# The median CPU time of benchmark `$2` in run `$1`, in nanoseconds.
median_in() {
  echo "$1" | awk -v name="$2" '$1 ~ "^" name "(/[^ ]*)?_median$" {
    scale = $5 == "us" ? 1000 : $5 == "ms" ? 1000000 : 1
    printf "%d", $4 * scale
  }'
}
median_ns() { median_in "$times" "$1"; }
search_base_ns=$(median_ns BM_SearchBaseline)
search_model_ns=$(median_ns BM_SearchModel)
turn_base_ns=$(median_ns BM_TurnBaseline)
turn_model_ns=$(median_ns BM_TurnModel)
driven_base_ns=$(median_in "$driven_times" BM_TurnBaseline)
driven_ns=$(median_in "$driven_times" BM_DrivenTurn)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-34s %10s %8s %8s %8s\n' "kernel" "instr/call" "x base" "ns/call" "x base"
printf '%-34s %10d %8s %8s %8s\n' "search, bitboard baseline" "$search_base" "1.00" \
  "$search_base_ns" "1.00"
printf '%-34s %10d %8s %8s %8s  (goal 1.2 in time)\n' "search, board model" "$search_model" \
  "$(ratio "$search_model" "$search_base")" "$search_model_ns" \
  "$(ratio "$search_model_ns" "$search_base_ns")"
printf '%-34s %10d %8s %8s %8s\n' "turn, bitboard baseline" "$turn_base" "1.00" \
  "$turn_base_ns" "1.00"
printf '%-34s %10d %8s %8s %8s  (goal 1.3 in time)\n' "turn, board model" "$turn_model" \
  "$(ratio "$turn_model" "$turn_base")" "$turn_model_ns" \
  "$(ratio "$turn_model_ns" "$turn_base_ns")"
printf '%-34s %10d %8s %8s %8s  (goal 3 in instructions)\n' \
  "turn, driven with display rewrites" "$turn_driven" "$(ratio "$turn_driven" "$turn_base")" \
  "$driven_ns" "$(ratio "$driven_ns" "$driven_base_ns")"
