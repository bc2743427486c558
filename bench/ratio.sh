#!/usr/bin/env bash
# Times jwcbench beside iconv in alternating pairs, so that both sides of each
# ratio see the same machine load, and prints the median ratios.
#
#   bench/ratio.sh FILE [RUNS] [PAUSE]
#
# FILE is a code page 932 file from gen; RUNS pairs of each kind (default 9);
# PAUSE seconds before every run (default 0: memory freed by the last run is
# reused; a few seconds let a virtual machine hand it back first).
set -euo pipefail
file=$1
runs=${2:-9}
pause=${3:-0}
bench=${JWCBENCH:-build/release/bench/jwcbench}
out=$(mktemp)
trap 'rm -f "$out" "$out.txt"' EXIT

ms() {
  sleep "$pause"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

for _ in $(seq "$runs"); do
  a=$(ms iconv -f CP932 -t UTF-16LE "$file" -o /dev/null)
  r=$(ms "$bench" read "$file")
  b=$(ms iconv -f CP932 -t UTF-16LE "$file" -o /dev/null)
  w=$(ms "$bench" roundtrip "$file" "$out.txt")
  echo "$a $r $b $w"
done >"$out"

# shellcheck source=median.sh
source "$(dirname "$0")/median.sh"
echo "pairs (ms): iconv read | iconv roundtrip"
awk '{printf "  %5d %5d | %5d %5d\n", $1, $2, $3, $4}' "$out"
printf 'median read / iconv:      %.2f\n' "$(awk '{print $2 / $1}' "$out" | median)"
printf 'median roundtrip / iconv: %.2f\n' "$(awk '{print $4 / $3}' "$out" | median)"
