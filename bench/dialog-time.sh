#!/usr/bin/env bash
# Time to dialog: from launching the Linux k418 with FILE as its exchange file
# until its window is mapped on a private Xvfb screen, beside the time that
# `jwcbench read` takes for the same file. The two alternate, so that both
# see the same machine; medians at the end.
#
#   bench/dialog-time.sh FILE [RUNS] [PAUSE]
#
# RUNS of each (default 9); PAUSE seconds before every run (default 0).
# BUILD names the build folder (default build/release): it needs app/k418,
# bench/mapwatch and bench/jwcbench. xdotool closes each dialog with Escape.
set -euo pipefail
file=$(realpath "$1")
runs=${2:-9}
pause=${3:-0}
build=$(realpath "${BUILD:-build/release}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"

work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$work/xvfb.log"
cp "$build/app/k418" "$work/k418"

ms() { echo $((($2 - $1) / 1000000)); }
for _ in $(seq "$runs"); do
  cp "$file" "$work/JWC_TEMP.TXT"
  sleep "$pause"
  exec 3< <("$build/bench/mapwatch")
  if ! read -r -t 30 ready <&3 || [ "$ready" != ready ]; then
    echo "mapwatch could not watch the display" >&2
    exit 1
  fi
  start=$(date +%s%N)
  (cd "$work" && exec ./k418) &
  program=$!
  if ! read -r -t 60 mapped <&3; then
    echo "k418 showed no window within 60 s" >&2
    kill "$program" 2>/dev/null || true
    exit 1
  fi
  exec 3<&-
  window=$(xdotool search --onlyvisible --name '^k418' | head -1)
  xdotool windowfocus --sync "$window" key Escape
  if ! wait "$program"; then
    echo "k418 ended with an error" >&2
    exit 1
  fi

  sleep "$pause"
  begin=$(date +%s%N)
  "$build/bench/jwcbench" read "$file" >/dev/null
  end=$(date +%s%N)
  echo "$(ms "$start" "$mapped") $(ms "$begin" "$end")"
done >"$work/times"

# shellcheck source=median.sh
source "$here/median.sh"
echo "runs (ms): launch to dialog | jwcbench read"
awk '{printf "  %5d | %5d\n", $1, $2}' "$work/times"
printf 'median launch to dialog: %s ms\n' "$(awk '{print $1}' "$work/times" | median)"
printf 'median jwcbench read:    %s ms\n' "$(awk '{print $2}' "$work/times" | median)"
printf 'median difference:       %s ms\n' "$(awk '{print $1 - $2}' "$work/times" | median)"
