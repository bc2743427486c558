#!/usr/bin/env bash
# The Linux and the Windows build write the same bytes for the same input:
# one generated drawing, in code page 932 and in UTF-8, is read, echoed,
# given rectangles turned by many axis angles and written by each build (the
# Windows one under wine); the files must match byte for byte. Then a share
# of the differential test's drawings (every shape, every encoding, up to
# 40,000 entities) is read, echoed eight ways and written by each build; the
# digests of the files must match.
#   same-bytes.sh MINGW_BUILD_DIR LINUX_BUILD_DIR...
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=$(cd "$1" && pwd)
shift
[ $# -gt 0 ] || { echo "usage: same-bytes.sh MINGW_BUILD_DIR LINUX_BUILD_DIR..." >&2; exit 2; }
linux=()
for d in "$@"; do linux+=("$(cd "$d" && pwd)"); done

work=$(mktemp -d "${TMPDIR:-/tmp}/same-bytes.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# ASan's leak check covers the unit tests; here it would only slow the run.
export ASAN_OPTIONS=detect_leaks=0

"${linux[0]}/tests/cross/drawing_gen" 30000 cp932.txt
"${linux[0]}/tests/cross/drawing_gen" 30000 utf8.txt --utf8
for input in cp932 utf8; do
  # Relative names: wine maps the current directory to a drive.
  "$root/scripts/wine-run" "$windows/tests/cross/same_bytes.exe" "$input.txt" "$input-windows.txt" |
    tr -d '\r'
  for build in "${linux[@]}"; do
    name=$(basename "$build")
    "$build/tests/cross/same_bytes" "$input.txt" "$input-$name.txt" >/dev/null
    if ! cmp "$input-windows.txt" "$input-$name.txt"; then
      diff <(tr -d '\r' <"$input-windows.txt") <(tr -d '\r' <"$input-$name.txt") | head -20 >&2 || true
      echo "FAIL: the $name build and the Windows build wrote different bytes for $input.txt" >&2
      exit 1
    fi
    echo "$input: the $name build wrote the same $(wc -c <"$input-$name.txt") bytes"
  done
done
mkdir drawings
"${linux[0]}/tests/cross/differential_digest" write drawings
"$root/scripts/wine-run" "$windows/tests/cross/differential_digest.exe" read drawings |
  tr -d '\r' >digests-windows.txt
for build in "${linux[@]}"; do
  name=$(basename "$build")
  "$build/tests/cross/differential_digest" read drawings >"digests-$name.txt"
  if ! cmp -s digests-windows.txt "digests-$name.txt"; then
    diff digests-windows.txt "digests-$name.txt" | head -20 >&2 || true
    echo "FAIL: the $name build and the Windows build wrote different bytes for the drawings above" >&2
    exit 1
  fi
  echo "differential drawings: the $name build wrote the same bytes for $(wc -l <"digests-$name.txt") drawings"
done
echo PASS
