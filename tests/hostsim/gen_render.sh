#!/usr/bin/env bash
# bench/gen writes drawings as the host writes them: hostsim renders each
# (code page 932 and UTF-8) without a line it cannot interpret, and the
# font line reaches it whole. --points adds indicated points and nothing else. Skipped where gen is not built (it is in the
# release preset).
#   gen_render.sh HOSTSIM [GEN]
set -euo pipefail
hostsim=$1 gen=${2:-}
[ -n "$gen" ] || { echo "SKIP: gen is not built here"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/gen-render.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for encoding in cp932 utf8; do
  file=$work/$encoding.txt
  flag=()
  [ "$encoding" = utf8 ] && flag=(--utf8)
  "$gen" 3000 "$file" "${flag[@]}" >/dev/null || fail "gen 3000 $file ${flag[*]}"
  "$hostsim" render "$file" --svg "$work/$encoding.svg" >"$work/out" 2>"$work/err" ||
    { cat "$work/out" "$work/err" >&2; fail "hostsim render of gen's $encoding file"; }
  [ ! -s "$work/err" ] || { cat "$work/err" >&2; fail "hostsim complained about gen's $encoding file"; }
  grep -q "font-family=\"'ＭＳ ゴシック', " "$work/$encoding.svg" ||
    fail "the texts of gen's $encoding file lack the font <ＭＳ ゴシック>"
  echo "$encoding: $(head -1 "$work/out")"
done

"$gen" 3000 "$work/points.txt" --points 7 >/dev/null || fail "gen 3000 --points 7"
"$hostsim" render "$work/points.txt" --svg "$work/points.svg" >"$work/out" 2>"$work/err" ||
  { cat "$work/out" "$work/err" >&2; fail "hostsim render of gen's file with points"; }
[ ! -s "$work/err" ] || { cat "$work/err" >&2; fail "hostsim complained about gen's points"; }
[ "$(grep -c '<path data-number=' "$work/points.svg")" = 7 ] || fail "not 7 indicated points drawn"
grep -av '^hp[0-9]' "$work/points.txt" | cmp - "$work/cp932.txt" ||
  fail "--points changed more than the indicated points"
"$gen" 10 "$work/x.txt" --points 100 >/dev/null 2>&1 && fail "gen took 100 points"
echo "points: 7 indicated points, the rest as without them"
echo PASS
