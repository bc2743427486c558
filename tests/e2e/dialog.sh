#!/usr/bin/env bash
# End-to-end test of the rectangle dialog: starts the real program in a
# temporary program directory under Xvfb, drives it with xdotool as a user
# would and checks the files it leaves.
#   dialog.sh native|wine PROGRAM WORKDIR [shipped]
# With "shipped", only the OK case runs, with PROGRAM where it stands (an
# unpacked release folder), not a copy of it.
# Screenshots of the dialog and the message box are left in WORKDIR.
# Exit 77 (skipped) when Xvfb, xdotool or wine are missing. A program that
# ends before its window appears fails the test: it is never started again.
set -euo pipefail

mode=$1 program=$2 work=$3 only=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
title='k418 - 矩形を作図'
screen_w=1024 screen_h=768
client_w=249 client_h=182

need() { command -v "$1" >/dev/null || { echo "skipped: $1 not installed"; exit 77; }; }
need Xvfb
need xdotool
need xwininfo
[ "$mode" = wine ] && need wine
# The Linux build meets a window manager in one case: full screen.
[ "$mode" = native ] && [ "$only" != shipped ] && need openbox && need xprop

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${work:-}/program.log" ]; then echo "-- program output:" >&2; cat "$work/program.log" >&2; fi
  # Whether the X server was still there says much about a GUI failure.
  if [ -s "${work:-}/xvfb.log" ]; then echo "-- Xvfb log:" >&2; cat "$work/xvfb.log" >&2; fi
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

# shellcheck source=../../scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
prog_pid= wm_pid=
cleanup() {
  if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then kill "$prog_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ "$mode" = wine ]; then wineserver -k 2>/dev/null || true; fi
  xvfb_stop
}
trap cleanup EXIT
xvfb_start "$work/xvfb.log" "${screen_w}x${screen_h}x24" || fail "Xvfb did not start"

# The program directory.
if [ "$mode" = wine ]; then exe=k418.exe; timeout=120; else exe=k418; timeout=60; fi
if [ "$only" = shipped ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  exe=$(basename "$program")
else
  dir="$work/prog"
  mkdir -p "$dir"
  cp "$program" "$dir/$exe"
fi
if [ "$mode" = wine ]; then
  # A prefix of its own: a wine server shared with headless test runs may
  # hold a desktop without this display.
  export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/k418-wine-e2e"
fi
export ASAN_OPTIONS=detect_leaks=0

# Host file in Shift-JIS: axis 0, layer group 1 named 壁, layer 3, colour 2, line type 1.
printf 'hk 0\r\nlg1 1\r\nlgn \x95\xc7\r\nly3 1\r\nlc2\r\nlt1\r\n0 0 100 0\r\n' >"$work/host.txt"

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
  for w in $(xdotool search --onlyvisible --name '^k418 - ' 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ] && echo "$w"
  done
  return 0
}

wait_windows() {  # count: waits until exactly that many are shown
  for _ in $(seq $((timeout * 20))); do
    [ "$(windows | wc -l)" -eq "$1" ] && return 0
    if ! kill -0 "$prog_pid" 2>/dev/null; then
      local rc=0
      wait "$prog_pid" || rc=$?
      prog_pid=
      fail "the program ended (exit code $rc) while $1 window(s) were expected"
    fi
    sleep 0.05
  done
  xdotool search --name '^k418' getwindowname %@ >&2 2>/dev/null || true
  fail "expected $1 window(s) titled '$title'"
}

focus() {  # window
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

keys() { xdotool key --delay 100 "$@"; }
type_text() { xdotool type --delay 100 "$1"; }

shot() {
  if command -v import >/dev/null; then import -window root "$work/$mode-$1.png" 2>/dev/null || true; fi
}

# Position and size of a window on the screen: "x y width height".
geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The dialog is mapped and lies wholly on the screen.
expect_on_screen() {  # window
  local x y w h
  read -r x y w h < <(geometry "$1")
  xwininfo -id "$1" | grep -q 'Map State: IsViewable' || fail "window $1 not viewable"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $screen_w ] && [ $((y + h)) -le $screen_h ] ||
    fail "window at $x,$y size ${w}x$h is not on the ${screen_w}x$screen_h screen"
}

finish() {  # waits for the program to end with exit code 0
  local rc=0
  for _ in $(seq $((timeout * 20))); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.05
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
settings() { { printf '\xef\xbb\xbf'; crlf "$@"; } >"$dir/k418.dat"; }
expect_settings() {  # what lines...
  local what=$1
  shift
  { printf '\xef\xbb\xbf'; crlf "$@"; } >"$work/expected.dat"
  expect_file "$dir/k418.dat" "$work/expected.dat" "$what"
}
fresh() {  # the host's file again, and settings as given (none without arguments)
  cp "$work/host.txt" "$dir/JWC_TEMP.TXT"
  rm -f "$dir/k418.dat"
  [ $# -eq 0 ] || settings "$@"
}

if [ "$only" = shipped ]; then
  echo "== as shipped: sizes typed, the centre mode, Enter"
  fresh
  start
  wait_windows 1
  main=$(windows)
  focus "$main"
  type_text 100
  keys Tab
  type_text 50
  keys Tab Right Right   # radio group: 左下 -> 中上 -> 中中
  keys Return
  finish
  { crlf lg1 ly3 lc2 lt1 '-50 -25 50 -25' '50 -25 50 25' '50 25 -50 25' '-50 25 -50 -25'; } \
    >"$work/expected.txt"
  expect_file "$dir/JWC_TEMP.TXT" "$work/expected.txt" "rectangle drawn by the shipped program"
  expect_settings "settings of the shipped program" 50 50 100 50 4
  echo "PASS"
  exit 0
fi

echo "== run 1: invalid width (Enter), then a valid OK (Alt+Y) with the centre mode"
fresh
start
wait_windows 1
main=$(windows)
focus "$main"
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
box=$(windows | grep -vx "$main")
focus "$box"
keys Return
wait_windows 1
focus "$main"            # Xvfb has no window manager to hand the focus back
type_text 120            # the message named Edit1: its text is selected
keys alt+y
finish
{ crlf lg1 ly3 lc2 lt1 '-60 -6172839 60 -6172839' '60 -6172839 60 6172839' \
    '60 6172839 -60 6172839' '-60 6172839 -60 -6172839'; } >"$work/expected.txt"
expect_file "$dir/JWC_TEMP.TXT" "$work/expected.txt" "rectangle of run 1"
expect_settings "settings of run 1" 50 50 120 12345678 4

echo "== run 2: remembered position 120/80 and sizes 100/50; 7 Tab 9 Enter types over them"
fresh 120 80 100 50 2
start
wait_windows 1
main=$(windows)
focus "$main"
shot restored
# The client area's origin: the outer corner, plus the frame under wine.
read -r x y _ _ < <(geometry "$main")
if [ "$mode" = wine ]; then
  [ "$x" -ge 120 ] && [ "$x" -le 132 ] && [ "$y" -ge 80 ] && [ "$y" -le 120 ] || fail "window at $x,$y"
else
  [ "$x" = 120 ] && [ "$y" = 80 ] || fail "window at $x,$y"
fi
type_text 7
keys Tab
type_text 9
keys Return
finish
{ crlf lg1 ly3 lc2 lt1 '0 0 7 0' '7 0 7 9' '7 9 0 9' '0 9 0 0'; } >"$work/expected.txt"
expect_file "$dir/JWC_TEMP.TXT" "$work/expected.txt" "rectangle of run 2"
expect_settings "settings of run 2" 120 80 7 9 2

echo "== run 3: partly off the screen at -100/5, a remembered text longer than the typing limit typed over; Alt+N"
fresh -100 5 1234567890ab '' 2
start
wait_windows 1
main=$(windows)
focus "$main"
type_text 987654321      # replaces the selected text; a ninth character is refused
keys Tab Tab Down        # radio group from 左下 (2) to 中上 (3)
keys alt+n
finish
expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Alt+N"
expect_settings "settings of run 3" -100 5 98765432 '' 3

for position in "5000 5000" "2147483647 -2147483648"; do
  read -r left top <<<"$position"
  echo "== run 4: position $left/$top off the screen opens on it; Escape closes"
  fresh "$left" "$top" 1 2 4
  start
  wait_windows 1
  main=$(windows)
  expect_on_screen "$main"
  shot "offscreen-$left"
  focus "$main"
  keys Escape
  finish
  expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Escape"
  mapfile -t saved < <(tail -c +4 "$dir/k418.dat" | tr -d '\r')
  [ "${#saved[@]}" = 5 ] && [ "${saved[2]}" = 1 ] && [ "${saved[3]}" = 2 ] && [ "${saved[4]}" = 4 ] ||
    fail "settings of run 4: ${saved[*]}"
  [ "${saved[0]}" -ge 0 ] && [ "${saved[0]}" -le $((screen_w - client_w)) ] &&
    [ "${saved[1]}" -ge 0 ] && [ "${saved[1]}" -le $((screen_h - client_h)) ] ||
    fail "saved position ${saved[0]},${saved[1]} is not on the screen"
done

echo "== run 5: sizes that overflow when turned by 30 degrees are refused"
printf 'hk 30\r\n' >"$dir/JWC_TEMP.TXT"
cp "$dir/JWC_TEMP.TXT" "$work/host30.txt"
rm -f "$dir/k418.dat"
start
wait_windows 1
main=$(windows)
focus "$main"
type_text 1.7e308
keys Tab
type_text 1.7e308
keys Return
wait_windows 2
shot overflow
box=$(windows | grep -vx "$main")
focus "$box"
keys Return
wait_windows 1
expect_file "$dir/JWC_TEMP.TXT" "$work/host30.txt" "host file changed by a refused OK"
focus "$main"
keys Escape
finish
expect_file "$dir/JWC_TEMP.TXT" "$work/host30.txt" "host file changed by Escape"
expect_settings "settings of run 5" 50 50 1.7e308 1.7e308 2

echo "== run 6: 100 Enter with the height empty; after the message 50 goes into the height box"
fresh
start
wait_windows 1
main=$(windows)
focus "$main"
type_text 100
keys Return
wait_windows 2
box=$(windows | grep -vx "$main")
focus "$box"
keys Return
wait_windows 1
focus "$main"
type_text 50
keys Return
finish
{ crlf lg1 ly3 lc2 lt1 '0 0 100 0' '100 0 100 50' '100 50 0 50' '0 50 0 0'; } >"$work/expected.txt"
expect_file "$dir/JWC_TEMP.TXT" "$work/expected.txt" "rectangle of run 6"
expect_settings "settings of run 6" 50 50 100 50 2

if [ "$mode" = wine ]; then
  echo "== run 7: maximized from the system menu, then Escape: the restored position is saved"
  fresh 120 80 7 9 4
  start
  wait_windows 1
  main=$(windows)
  focus "$main"
  keys alt+space x       # the system menu, 最大化 (X)
  shot maximized
  keys Escape
  finish
  expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Escape"
  expect_settings "settings of run 7" 120 80 7 9 4
else
  # A window manager frames the window; its key Super+F11 makes it full
  # screen (a fixed-size window is not offered maximizing on X11).
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard>' \
    '<keybind key="W-F11"><action name="ToggleFullscreen"/></keybind>' \
    '</keyboard></openbox_config>' >"$work/openbox.xml"
  openbox --config-file "$work/openbox.xml" --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
    sleep 0.05
  done
  for how in framed "full screen"; do
    echo "== run 7: in a window manager's frame, $how, then Escape: the position it opened at is saved"
    fresh 120 80 7 9 4
    start
    wait_windows 1
    main=$(windows)
    focus "$main"
    if [ "$how" = "full screen" ]; then
      keys super+F11
      for _ in $(seq 100); do
        xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && break
        sleep 0.05
      done
      xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "not full screen"
      shot fullscreen
    fi
    keys Escape
    finish
    expect_file "$dir/JWC_TEMP.TXT" "$work/host.txt" "host file changed by Escape"
    expect_settings "settings of run 7, $how" 120 80 7 9 4
  done
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
fi

echo "PASS"
