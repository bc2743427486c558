#!/usr/bin/env bash
# A command's messages as a Windows user meets them: the probe under wine on
# Xvfb shows each message in a box titled with the program's name, and goes
# on only when the box is closed with OK (Enter); since the boxes could be
# shown, nothing reaches stderr. Screenshots of the boxes are left in WORKDIR.
#   message-box.sh PROGRAM.exe WORKDIR
# Exit 77 (skipped) when Xvfb, xdotool or wine are missing. A program that
# ends before its box appears fails the test.
set -euo pipefail

program=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
title=show_message_probe
timeout=120

need() { command -v "$1" >/dev/null || { echo "skipped: $1 not installed"; exit 77; }; }
need Xvfb
need xdotool
need wine

fail() {
  echo "FAIL: $*" >&2
  for log in stdout stderr; do
    [ -s "$work/$log" ] && { echo "-- program $log:" >&2; cat "$work/$log" >&2; }
  done
  exit 1
}

rm -rf "$work"
mkdir -p "$work/prog"
cp "$program" "$work/prog/$title.exe"

# shellcheck source=../../scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
prog_pid=
cleanup() {
  if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then kill "$prog_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  xvfb_stop
}
trap cleanup EXIT
xvfb_start "$work/xvfb.log" 800x600x24 || fail "Xvfb did not start"
# A prefix of its own, whose wine server knows this display.
export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/k418-wine-message"

(cd "$work/prog" && exec "$root/scripts/wine-run" "./$title.exe") >"$work/stdout" 2>"$work/stderr" &
prog_pid=$!

box() {  # the shown window titled as the program, if any
  xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true
}

wait_box() {  # other than the window given: waits for a box and prints it
  local w
  for _ in $(seq $((timeout * 20))); do
    w=$(box)
    if [ -n "$w" ] && [ "$w" != "${1:-}" ]; then
      echo "$w"
      return 0
    fi
    kill -0 "$prog_pid" 2>/dev/null || fail "the program ended while a box titled $title was expected"
    sleep 0.05
  done
  fail "no box titled $title"
}

close() {  # window: OK, by Enter, as a user would
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key --delay 100 Return
}

for n in 1 2; do
  echo "== message $n: a box titled $title, and the program waits for its OK"
  w=$(wait_box "${last:-}")
  sleep 1
  kill -0 "$prog_pid" 2>/dev/null || fail "the program went on without the box being closed"
  import -window root "$work/box-$n.png" 2>/dev/null || true
  close "$w"
  last=$w
done

for _ in $(seq $((timeout * 20))); do
  kill -0 "$prog_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$prog_pid" 2>/dev/null && fail "the program still runs after both boxes were closed"
rc=0
wait "$prog_pid" || rc=$?
prog_pid=
[ "$rc" = 0 ] || fail "exit code $rc"
[ ! -s "$work/stderr" ] || fail "messages on stderr although the boxes were shown"
echo PASS
