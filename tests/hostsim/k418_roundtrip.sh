#!/usr/bin/env bash
# Round trip through `hostsim run` with the Linux k418 under Xvfb, driven by
# xdotool: OK draws the rectangle in colour over the grey sample, Escape
# leaves the exchange file as the host wrote it.
#   k418_roundtrip.sh HOSTSIM K418
# Exit 77 (skipped) when k418, Xvfb or xdotool is missing.
set -euo pipefail

hostsim=$1 program=${2:-}
title='k418 - 矩形を作図'

skip() { echo "skipped: $*"; exit 77; }
fail() {
  echo "FAIL: $*" >&2
  # Whether the X server was still there says much about a GUI failure.
  if [ -s "${work:-}/xvfb.log" ]; then echo "-- Xvfb log:" >&2; cat "$work/xvfb.log" >&2; fi
  exit 1
}
[ -n "$program" ] && [ -x "$program" ] || skip "no k418 program"
command -v Xvfb >/dev/null || skip "Xvfb not installed"
command -v xdotool >/dev/null || skip "xdotool not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/hostsim-roundtrip.XXXXXX")
# shellcheck source=../../scripts/xvfb.sh
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/xvfb.sh"
run_pid=
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then kill "$run_pid" 2>/dev/null || true; fi
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$work/xvfb.log" || fail "Xvfb did not start"
# The toolkit keeps memory to the end of the process.
export ASAN_OPTIONS=detect_leaks=0

# Starts hostsim in the background; its output goes to $work/NAME.out and .err.
start() {  # name
  "$hostsim" run "$program" --svg "$work/$1.svg" >"$work/$1.out" 2>"$work/$1.err" &
  run_pid=$!
}

# The dialog's window, once it is there. The search pattern stays ASCII.
dialog() {
  local w
  for _ in $(seq 1800); do
    for w in $(xdotool search --onlyvisible --name '^k418 - ' 2>/dev/null || true); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then echo "$w"; return 0; fi
    done
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$run_pid" 2>/dev/null || echo "hostsim has ended" >&2
  cat "$work"/*.out "$work"/*.err >&2 2>/dev/null || true
  fail "no window titled '$title'"
}

focus() {  # window
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

finish() {  # expected exit status of hostsim
  local rc=0
  for _ in $(seq 600); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$run_pid" 2>/dev/null && fail "hostsim still running"
  wait "$run_pid" || rc=$?
  run_pid=
  [ "$rc" = "$1" ] || { cat "$work"/*.out "$work"/*.err >&2; fail "hostsim exit status $rc"; }
}

expect() {  # file text
  grep -qF -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks: $2"; }
}

# Line elements drawn in colour 6 (blue), the sample's current colour, as "x1 y1 x2 y2".
coloured_lines() {  # svg
  grep -o '<line [^>]*stroke="#0000ff"[^>]*>' "$1" |
    sed -E 's/.*x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)".*/\1 \2 \3 \4/'
}

echo "== OK: 100 x 50, centre"
start ok
window=$(dialog)
focus "$window"
xdotool type --delay 100 100; xdotool key Tab; xdotool type --delay 100 50
xdotool key --delay 120 Tab Right Right Return   # radio group: 左下 -> 中上 -> 中中
finish 0
expect "$work/ok.out" "program: $program (exit code 0)"
expect "$work/ok.out" "input: built-in sample, "
expect "$work/ok.out" "output: 9 lines: 4 lines"  # lg ly lc lt lw and the sides
[ ! -s "$work/ok.err" ] || { cat "$work/ok.err" >&2; fail "lines reported"; }
# y points down in SVG.
printf '%s\n' '-50 25 50 25' '50 25 50 -25' '50 -25 -50 -25' '-50 -25 -50 25' >"$work/expected"
coloured_lines "$work/ok.svg" >"$work/lines"
diff "$work/expected" "$work/lines" || fail "rectangle lines in the SVG"

echo "== Escape: cancelled"
start cancel
window=$(dialog)
focus "$window"
xdotool key Escape
finish 0
expect "$work/cancel.out" "output: unchanged: the run was cancelled; drawn grey"
[ -z "$(coloured_lines "$work/cancel.svg")" ] || fail "a cancelled run drew in colour"
expect "$work/cancel.svg" "(cancelled: unchanged)</title>"

echo "PASS"
