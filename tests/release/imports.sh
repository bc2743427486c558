#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that does not come with Windows:
# k418.exe must run from a folder holding nothing but itself.
#   imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 exe=$2

# DLLs that every supported Windows (7 and later) has in its system folder.
system='^(advapi32|comctl32|comdlg32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|uxtheme|version|ws2_32)\.dll$'

dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "FAIL: no import table read from $exe" >&2; exit 1; }
echo "$exe imports:" $dlls
foreign=$(echo "$dlls" | tr 'A-Z' 'a-z' | grep -Ev "$system" || true)
[ -z "$foreign" ] || { echo "FAIL: $exe needs DLLs that Windows does not have:" $foreign >&2; exit 1; }
echo PASS
