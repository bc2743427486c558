#!/usr/bin/env bash
# Generates a file of about 200 MB, reads it, echoes it as polylines and
# writes it back, once with every fast path and once on the plain one-thread
# code: both must hold every entity, and the two outputs must be the same
# bytes.
set -euo pipefail
gen=$1 jwcbench=$2 dir=$3
mkdir -p "$dir"
trap 'rm -f "$dir/in.txt" "$dir/out.txt" "$dir/plain.txt"' EXIT
"$gen" 4400000 "$dir/in.txt"
size=$(stat -c %s "$dir/in.txt")
[ "$size" -gt 200000000 ] || { echo "generated only $size bytes" >&2; exit 1; }
for run in fast plain; do
  off=()
  out=$dir/out.txt
  if [ "$run" = plain ]; then off=(--off all) out=$dir/plain.txt; fi
  "$jwcbench" "${off[@]}" roundtrip-p "$dir/in.txt" "$out" | tee "$dir/report-$run.txt"
  grep -q '^entities  4400000$' "$dir/report-$run.txt"
done
lines=$(wc -l < "$dir/out.txt")
[ "$lines" -gt 4400000 ] || { echo "output has only $lines lines" >&2; exit 1; }
cmp "$dir/out.txt" "$dir/plain.txt" || { echo "the fast paths and the plain code wrote different files" >&2; exit 1; }
echo "the fast paths and the plain code wrote the same $(stat -c %s "$dir/out.txt") bytes"
