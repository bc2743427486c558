#!/usr/bin/env bash
# Times each fast path on and off: jwcbench roundtrip in alternating pairs,
# the plain code (--off NAME) against the fast path, on one core and on two,
# and prints the median time of the stages each pair measured and the median
# saving.
#
#   bench/mechanisms.sh FILE [PAIRS] [NAME...]
#
# FILE is a file from gen; PAIRS pairs each (default 11); NAMEs the fast
# paths to time (default: every one jwcbench knows). CPUSETS (default
# "0 0,1") are the processor sets the runs are pinned to, one after the
# other.
set -euo pipefail
file=$1
pairs=${2:-11}
shift $(($# < 2 ? $# : 2))
bench=${JWCBENCH:-build/release/bench/jwcbench}
cpusets=${CPUSETS:-${CPUS:-0 0,1}}
if [ $# -eq 0 ]; then
  # The names are the last line of the usage text.
  read -r -a names < <("$bench" 2>&1 | tail -1 | sed 's/^.*of://')
  set -- "${names[@]}"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=median.sh
source "$(dirname "$0")/median.sh"

# The stage times of one run, in ms: read echo write total.
stages() {
  taskset -c "$cpus" "$bench" "$@" roundtrip "$file" "$work/out.txt" |
    awk '$1 ~ /^(read|echo|write|total)$/ {printf "%d ", $2 * 1000 + 0.5} END {print ""}'
}

printf '%-14s %-5s %-6s %9s %9s %8s\n' "fast path" cpus stage "on (ms)" "off (ms)" saving
for cpus in $cpusets; do
  for name in "$@"; do
    : >"$work/pairs"
    for i in $(seq "$pairs"); do
      # Which runs first alternates, so that neither side always follows the other.
      if [ $((i % 2)) -eq 1 ]; then
        on=$(stages) off=$(stages --off "$name")
      else
        off=$(stages --off "$name") on=$(stages)
      fi
      echo "$on $off" >>"$work/pairs"
    done
    column=1
    for stage in read echo write total; do
      on=$(awk -v c=$column '{print $c}' "$work/pairs" | median)
      off=$(awk -v c=$((column + 4)) '{print $c}' "$work/pairs" | median)
      saving=$(awk -v c=$column '$(c + 4) > 0 {print 1 - $c / $(c + 4)}' "$work/pairs" | median)
      printf '%-14s %-5s %-6s %9s %9s %7.1f%%\n' "$name" "$cpus" "$stage" "$on" "$off" \
        "$(awk -v s="$saving" 'BEGIN {print 100 * s}')"
      column=$((column + 1))
    done
  done
done
