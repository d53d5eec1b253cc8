#!/usr/bin/env bash
# Peak memory of a replay and of a scripted run against a run without input, side by side: a
# recording of about SIZE_MIB MiB and a touch script of 64 MiB (its limit), each read by
# `--replay` / `--input` for a few frames. Read as streams, both stay within a few MiB of the
# run without input, whatever their length.
#   bench/stream_memory.sh [BINARY] [SIZE_MIB]
set -euo pipefail
binary=${1:-build/release/bumper-rush}
size_mib=${2:-1020}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A recording of one finger sliding, frame after frame, and a script of as many moves as fit.
awk -v bytes=$((size_mib * 1048576)) 'BEGIN {
  printf "bumper-rush touches 2\nrun seed 1 step 0.016666668 content 0000000000000000\nscreen 1080 1920\n"
  for (i = 0; size < bytes; ++i) {
    line = sprintf("frame %d %.17g 1\n0 %s %d 960 %d 0\n", i, (i + 1) / 60, i ? "moved" : "began", 540 + i % 200, i ? 1 : 0)
    printf "%s", line; size += length(line)
  }
}' >"$dir/run.touches"
awk -v bytes=$((64 * 1048576 - 16)) 'BEGIN {
  print "0 down 540 960"; size = 15
  for (i = 1; ; ++i) {
    line = sprintf("%.4f move %d 960", i / 1000, 300 + i % 400)
    if (size + length(line) + 1 > bytes) break
    print line; size += length(line) + 1
  }
  printf "%.4f up\n", i / 1000
}' >"$dir/taps.txt"

peak() {  # peak resident set size in KiB and wall seconds of one run
  /usr/bin/time -f "%M %e" "$binary" --headless --frames 60 "$@" 2>&1 >/dev/null | tail -1
}
read -r none_kib none_s < <(peak)
read -r replay_kib replay_s < <(peak --replay "$dir/run.touches")
read -r script_kib script_s < <(peak --input "$dir/taps.txt")
printf "no input:              %8d KiB peak, %6.2f s\n" "$none_kib" "$none_s"
printf "replay of %6.1f MiB: %8d KiB peak, %6.2f s (%.2fx the run without input)\n" \
  "$(echo "scale=1; $(stat -c %s "$dir/run.touches") / 1048576" | bc)" "$replay_kib" "$replay_s" "$(echo "$replay_kib / $none_kib" | bc -l)"
printf "script of %6.1f MiB: %8d KiB peak, %6.2f s (%.2fx the run without input)\n" \
  "$(echo "scale=1; $(stat -c %s "$dir/taps.txt") / 1048576" | bc)" "$script_kib" "$script_s" "$(echo "$script_kib / $none_kib" | bc -l)"
