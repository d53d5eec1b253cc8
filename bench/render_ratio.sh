#!/usr/bin/env bash
# A rendered frame of normal play against the floor of a frame that only clears and swaps, at one
# window size, in repetitions run in random interleaved order (bench/render_frame.cpp).
#   bench/render_ratio.sh [BENCH_BINARY] [REPETITIONS] [WxH]
# Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24" bench/render_ratio.sh
# Prints the medians of real time and of the process's CPU time (a software GL draws on threads of
# its own, so on a busy machine CPU time is the steadier figure) and their ratios.
set -euo pipefail
binary=${1:-build/dev/bench/bench_render_frame}
repetitions=${2:-7}
size=${3:-540x960}
BR_WINDOW=$size "$binary" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, -v size="$size" '
    /_median"?,/ { name = $1; gsub(/"/, "", name); real[name] = $3; cpu[name] = $4 }
    END {
      f = "BM_ClearAndSwap/min_time:1.000/process_time/real_time_median"
      p = "BM_RenderedPlayFrame/min_time:3.000/process_time/real_time_median"
      if (!(f in real) || !(p in real)) { print "render_ratio: no results (is there a display?)" > "/dev/stderr"; exit 1 }
      printf "window %s: floor %.3f ms real, %.3f ms CPU; play frame %.3f ms real, %.3f ms CPU\n", size, real[f], cpu[f], real[p], cpu[p]
      printf "ratio: %.2f real, %.2f CPU\n", real[p] / real[f], cpu[p] / cpu[f]
    }'
