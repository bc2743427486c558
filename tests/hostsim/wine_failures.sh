#!/usr/bin/env bash
# hostsim run with Windows programs under wine: one that needs a DLL that is
# not beside it cannot start, one that writes through a null pointer crashes.
# Each is named so, with wine's own message, and hostsim exits with 5 or 4.
# One that shows a message box without a display is told that wine could not
# show it (MessageBoxW returns -1 at once); the status stays 0.
# Skipped without the MinGW compiler or wine.
#   wine_failures.sh HOSTSIM [MINGW_GCC]
set -euo pipefail
hostsim=$1 gcc=${2:-}
if [ -z "$gcc" ] || ! command -v wine >/dev/null; then
  echo "SKIP: no MinGW compiler or no wine"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hostsim-wine.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

cat >probe.c <<'C'
__declspec(dllexport) int probe_value(void) { return 7; }
C
cat >needs.c <<'C'
__declspec(dllimport) int probe_value(void);
int main(void) { return probe_value() == 7 ? 0 : 1; }
C
cat >crash.c <<'C'
int main(void) { volatile int* p = 0; *p = 1; return 0; }
C
# A GUI program, as a command is: it says what MessageBoxW returned.
cat >box.c <<'C'
#include <windows.h>
#include <stdio.h>
int main(void) {
  int answer = MessageBoxW(NULL, L"3 layers", L"layer count", MB_OK);
  fprintf(stderr, "MessageBoxW gave %d\n", answer);
  return 0;
}
C
"$gcc" -shared -o probe.dll probe.c -Wl,--out-implib,libprobe.a
"$gcc" -o needs.exe needs.c -L. -lprobe
"$gcc" -o crash.exe crash.c
"$gcc" -mwindows -o box.exe box.c
# With its DLL beside it the program runs: what fails below is the DLL's absence.
"$(dirname "$hostsim")/wine-run" ./needs.exe </dev/null || fail "needs.exe does not run beside probe.dll"

run() {  # program expected-status texts-of-stdout...
  local program=$1 expected=$2 status=0
  shift 2
  # No display: wine's crash handler then writes its report instead of
  # opening a window.
  env -u DISPLAY -u WAYLAND_DISPLAY "$hostsim" run "$program" </dev/null >out 2>err || status=$?
  [ "$status" = "$expected" ] || { cat out err >&2; fail "$program: hostsim exit status $status, not $expected"; }
  for text in "$@"; do
    grep -qF -- "$text" out || { cat out err >&2; fail "$program: no \"$text\""; }
  done
  head -1 out
}
run ./needs.exe 5 "program: ./needs.exe could not start: " \
  ":err:module:import_dll Library probe.dll (which is needed by " \
  "output: none: the program did not start; drawn grey"
run ./crash.exe 4 "program: ./crash.exe crashed: exit code " \
  "; wine: Unhandled page fault on write access to 0000000000000000" \
  "output: unchanged: the program crashed; drawn grey"
run ./box.exe 0 "program: ./box.exe (exit code 0)" \
  "window: not shown: the program tried to open a window (a message box or a dialog) and wine, without a display, could not create it" \
  ":err:winediag:nodrv_CreateWindow Application tried to create a window, but no driver could be loaded." \
  "output: unchanged: the program's window could not be shown (no display); drawn grey"
grep -qF "MessageBoxW gave -1" err || { cat out err >&2; fail "MessageBoxW did not give -1"; }
grep -q "^window: " out && ! grep -q "^window: " <(env -u DISPLAY -u WAYLAND_DISPLAY "$hostsim" run ./crash.exe </dev/null 2>/dev/null) ||
  fail "a crash handler's window was taken for the program's"
echo PASS
