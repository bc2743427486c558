#!/usr/bin/env bash
# Generates a file of about 200 MB, reads it, echoes it as polylines and
# writes it back; the output must hold every entity.
set -euo pipefail
gen=$1 jwcbench=$2 dir=$3
mkdir -p "$dir"
trap 'rm -f "$dir/in.txt" "$dir/out.txt"' EXIT
"$gen" 4400000 "$dir/in.txt"
size=$(stat -c %s "$dir/in.txt")
[ "$size" -gt 200000000 ] || { echo "generated only $size bytes" >&2; exit 1; }
"$jwcbench" roundtrip-p "$dir/in.txt" "$dir/out.txt" | tee "$dir/report.txt"
grep -q '^entities  4400000$' "$dir/report.txt"
lines=$(wc -l < "$dir/out.txt")
[ "$lines" -gt 4400000 ] || { echo "output has only $lines lines" >&2; exit 1; }
