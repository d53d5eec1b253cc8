#!/usr/bin/env bash
# A rendered frame of normal play against the floor of a frame that only clears and swaps, at one
# window size (bench/render_frame.cpp).
#   bench/render_ratio.sh [BENCH_BINARY...] [REPETITIONS] [WxH]
# Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24" bench/render_ratio.sh
# Prints the medians of real time and of the process's CPU time (a software GL draws on threads of
# its own, so on a busy machine CPU time is the steadier figure) and their ratios.
# With one binary its repetitions run in random interleaved order in one process. With several
# (say main's build and yours) each repetition is a round that runs every binary once, in turn,
# the order turned round every other round; a round's ratio pairs its floor and frame, which move
# with the machine's load together, and the ratios printed are the medians of the rounds'.
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/render_ratio.sh MAIN/bench_render_frame build/release/bench/bench_render_frame 7
set -euo pipefail
binaries=() repetitions=7 size=540x960
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ ]]; then repetitions=$arg
  elif [[ $arg =~ ^[0-9]+x[0-9]+$ ]]; then size=$arg
  else binaries+=("$arg"); fi
done
((${#binaries[@]})) || binaries=(build/dev/bench/bench_render_frame)

# One line per measurement: "floor|play real cpu".
measure() {
  BR_WINDOW=$size "$1" --benchmark_repetitions="$2" --benchmark_enable_random_interleaving=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '
      $1 ~ /BM_ClearAndSwap\/[^"]*process_time\/real_time"?$/ { print "floor", $3, $4 }
      $1 ~ /BM_RenderedPlayFrame\/[^"]*process_time\/real_time"?$/ { print "play", $3, $4 }'
}

# Reads "binary round kind real cpu" lines; prints each binary's medians. Paired: the ratio is
# the median of the rounds' ratios, else the ratio of the medians.
report() {
  awk -v size="$size" -v paired="$1" '
    function median(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { key = $1 SUBSEP $2; real[key, $3] = $4; cpu[key, $3] = $5; if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 }
      rounds[key] = 1 }
    END {
      for (k in rounds) {
        split(k, part, SUBSEP); b = part[1]
        if (!((k, "floor") in real) || !((k, "play") in real)) continue
        if (paired) line[part[2] + 0, b] = sprintf("round %d %s: floor %.3f / %.3f ms, play %.3f / %.3f ms (real / CPU), ratio %.2f / %.2f", part[2], b, real[k, "floor"], cpu[k, "floor"], real[k, "play"], cpu[k, "play"], real[k, "play"] / real[k, "floor"], cpu[k, "play"] / cpu[k, "floor"])
        fr[b] = fr[b] " " real[k, "floor"]; fc[b] = fc[b] " " cpu[k, "floor"]
        pr[b] = pr[b] " " real[k, "play"]; pc[b] = pc[b] " " cpu[k, "play"]
        rr[b] = rr[b] " " real[k, "play"] / real[k, "floor"]; rc[b] = rc[b] " " cpu[k, "play"] / cpu[k, "floor"]
        n[b]++
      }
      if (!count) { print "render_ratio: no results (is there a display?)" > "/dev/stderr"; exit 1 }
      for (r = 1; paired && r <= 999; ++r) for (i = 1; i <= count; ++i) if ((r, order[i]) in line) print line[r, order[i]]
      for (i = 1; i <= count; ++i) {
        b = order[i]
        if (!n[b]) { print b ": no results (is there a display?)" > "/dev/stderr"; failed = 1; continue }
        if (count > 1) printf "%s (%d rounds, medians):\n", b, n[b]
        printf "window %s: floor %.3f ms real, %.3f ms CPU; play frame %.3f ms real, %.3f ms CPU\n", size, median(fr[b]), median(fc[b]), median(pr[b]), median(pc[b])
        if (paired) printf "ratio: %.2f real, %.2f CPU (median of the rounds)\n", median(rr[b]), median(rc[b])
        else printf "ratio: %.2f real, %.2f CPU\n", median(pr[b]) / median(fr[b]), median(pc[b]) / median(fc[b])
      }
      exit failed
    }'
}

if ((${#binaries[@]} == 1)); then
  measure "${binaries[0]}" "$repetitions" | awk -v b="${binaries[0]}" '{ print b, ++round[$1], $0 }' | report 0
  exit
fi
for ((round = 1; round <= repetitions; ++round)); do
  turn=("${binaries[@]}")
  if ((round % 2 == 0)); then
    turn=()
    for ((i = ${#binaries[@]} - 1; i >= 0; --i)); do turn+=("${binaries[i]}"); done
  fi
  for b in "${turn[@]}"; do measure "$b" 1 | awk -v b="$b" -v r="$round" '{ print b, r, $0 }'; done
done | report 1
