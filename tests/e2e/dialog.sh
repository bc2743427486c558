#!/usr/bin/env bash
# End-to-end test of the rectangle dialog: starts the real program in a
# temporary program directory under Xvfb, drives it with xdotool and checks
# the files it leaves.
#   dialog.sh native|wine PROGRAM WORKDIR
# Screenshots of the dialog and the message box are left in WORKDIR.
# Exit 77 (skipped) when Xvfb, xdotool or wine are missing.
set -euo pipefail

mode=$1 program=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
title='k418 - 矩形を作図'

need() { command -v "$1" >/dev/null || { echo "skipped: $1 not installed"; exit 77; }; }
need Xvfb
need xdotool
[ "$mode" = wine ] && need wine

fail() {
  echo "FAIL: $*" >&2
  # Whether the X server was still there says much about a GUI failure.
  if [ -s "${work:-}/xvfb.log" ]; then echo "-- Xvfb log:" >&2; cat "$work/xvfb.log" >&2; fi
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

# A free display number: no lock file and no socket.
display=
for n in $(seq 140 240); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free display"
# -noreset: the server must not reset (and refuse connections for a moment)
# when the last client leaves, as it does between two programs of a test.
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
prog_pid=
cleanup() {
  if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then kill "$prog_pid" 2>/dev/null || true; fi
  if [ "$mode" = wine ]; then wineserver -k 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start"

# The program directory.
dir="$work/prog"
mkdir -p "$dir"
if [ "$mode" = wine ]; then exe=k418.exe; timeout=120; else exe=k418; timeout=60; fi
if [ "$mode" = wine ]; then
  # A prefix of its own: a wine server shared with headless test runs may
  # hold a desktop without this display.
  export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/k418-wine-e2e"
fi
cp "$program" "$dir/$exe"
export ASAN_OPTIONS=detect_leaks=0

# Host file in Shift-JIS: axis 0, layer group 1 named 壁, layer 3, colour 2, line type 1.
printf 'hk 0\r\nlg1 1\r\nlgn \x95\xc7\r\nly3 1\r\nlc2\r\nlt1\r\n0 0 100 0\r\n' >"$dir/JWC_TEMP.TXT"
cp "$dir/JWC_TEMP.TXT" "$work/host.txt"

start() {
  if [ "$mode" = wine ]; then
    (cd "$dir" && exec "$root/scripts/wine-run" "./$exe") >"$work/program.log" 2>&1 &
  else
    (cd "$dir" && exec "./$exe") >"$work/program.log" 2>&1 &
  fi
  prog_pid=$!
}

# Windows titled like the dialog, oldest first. The search pattern stays
# ASCII: xdotool matches it against the Latin-1 WM_NAME as well.
windows() {
  local w
  for w in $(xdotool search --name '^k418 - ' 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ] && echo "$w"
  done
  return 0
}

wait_windows() {  # count [retry]
  for _ in $(seq $((timeout * 10))); do
    [ "$(windows | wc -l)" -ge "$1" ] && return 0
    # A program that ended before its first window never got our input: on a
    # heavily loaded machine its display connection can fail. Say so and start
    # it once more.
    if [ "$1" = 1 ] && [ -z "${2:-}" ] && ! kill -0 "$prog_pid" 2>/dev/null; then
      local rc=0
      wait "$prog_pid" || rc=$?
      echo "the program ended before its window appeared (exit code $rc):" >&2
      cat "$work/program.log" >&2 || true
      start
      wait_windows 1 retry
      return 0
    fi
    sleep 0.1
  done
  kill -0 "$prog_pid" 2>/dev/null || echo "the program has ended" >&2
  xdotool search --name '^k418' getwindowname %@ >&2 2>/dev/null || true
  fail "expected $1 window(s) titled '$title'"
}

focus() {  # window
  xdotool windowactivate "$1" 2>/dev/null || true
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  sleep 0.5
}

keys() { xdotool key --delay 120 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 120 "$1"; sleep 0.3; }

shot() {
  if command -v import >/dev/null; then import -window root "$work/$mode-$1.png" 2>/dev/null || true; fi
}

finish() {  # waits for the program to end with exit code 0
  local rc=0
  for _ in $(seq $((timeout * 10))); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$prog_pid" 2>/dev/null && fail "program still running"
  wait "$prog_pid" || rc=$?
  prog_pid=
  [ "$rc" = 0 ] || fail "exit code $rc"
}

expect_file() {  # file expected-bytes-file what
  cmp -s "$1" "$2" || { od -c "$1" | head -20 >&2; fail "$3"; }
}

crlf() { local l; for l in "$@"; do printf '%s\r\n' "$l"; done; }

echo "== run 1: invalid width (Enter), then a valid OK (Alt+Y) with the centre mode"
start
wait_windows 1
main=$(windows | head -1)
focus "$main"
sleep 1
shot dialog
type_text abc            # focus starts in Edit1
keys Tab
type_text 123456789      # Edit2 takes eight characters
keys Tab Right Right     # radio group: 左下 -> 中上 -> 中中
keys Return
wait_windows 2
shot message
expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by a rejected OK"
[ -e "$dir/k418.dat" ] && fail "settings written while the dialog is open"
box=$(windows | grep -vx "$main" | head -1)
focus "$box"
keys Return
for _ in $(seq 50); do [ "$(windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
[ "$(windows | wc -l)" -eq 1 ] || fail "message box still open"
focus "$main"
keys shift+Tab shift+Tab  # back to Edit1, its text selected
type_text 120
keys alt+y
finish
{ crlf lg1 ly3 lc2 lt1 '-60 -6172839 60 -6172839' '60 -6172839 60 6172839' \
    '60 6172839 -60 6172839' '-60 6172839 -60 -6172839'; } >"$work/expected.txt"
expect_file "$dir/JWC_TEMP.TXT" "$work/expected.txt" "rectangle of run 1"
{ printf '\xef\xbb\xbf'; crlf 50 50 120 12345678 4; } >"$work/expected.dat"
expect_file "$dir/k418.dat" "$work/expected.dat" "settings of run 1"

echo "== run 2: restored position, sizes (one longer than the typing limit) and mode; Escape"
cp "$work/host.txt" "$dir/JWC_TEMP.TXT"
{ printf '\xef\xbb\xbf'; crlf 200 120 120 1234567890ab 4; } >"$dir/k418.dat"
start
wait_windows 1
main=$(windows | head -1)
focus "$main"
sleep 1
shot restored
# The client area's origin: the outer corner, plus the frame under wine.
read -r x y < <(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
if [ "$mode" = wine ]; then
  [ "$x" -ge 200 ] && [ "$x" -le 212 ] && [ "$y" -ge 120 ] && [ "$y" -le 160 ] || fail "window at $x,$y"
else
  [ "$x" = 200 ] && [ "$y" = 120 ] || fail "window at $x,$y"
fi
keys Escape
finish
expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Escape"
{ printf '\xef\xbb\xbf'; crlf 200 120 120 1234567890ab 4; } >"$work/expected.dat"
expect_file "$dir/k418.dat" "$work/expected.dat" "settings of run 2"

echo "== run 3: Alt+N cancels, a ninth character is refused"
cp "$work/host.txt" "$dir/JWC_TEMP.TXT"
rm -f "$dir/k418.dat"
start
wait_windows 1
main=$(windows | head -1)
focus "$main"
type_text 987654321
keys Tab Tab Down        # radio group from 左下 (2) to 中上 (3)
keys alt+n
finish
expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Alt+N"
{ printf '\xef\xbb\xbf'; crlf 50 50 98765432 '' 3; } >"$work/expected.dat"
expect_file "$dir/k418.dat" "$work/expected.dat" "settings of run 3"

echo "PASS"
