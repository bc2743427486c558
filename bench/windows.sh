#!/usr/bin/env bash
# The Windows build beside the Linux one: jwcbench.exe of the MinGW build
# under wine and the Linux jwcbench, in alternating pairs on the same file,
# on one core and on two, for roundtrip and read; prints the median of each
# stage, and whether the two wrote the same bytes.
#
#   bench/windows.sh FILE [PAIRS]
#
# PAIRS pairs of each kind (default 11). WINDOWS is jwcbench.exe (default
# build/mingw-bench/bench/jwcbench.exe, made with
#   cmake --preset mingw -B build/mingw-bench -DK418_BENCH=ON -DK418_TESTS=OFF
#   cmake --build build/mingw-bench --target jwcbench
# ), LINUX the Linux one (default build/release/bench/jwcbench); CPUSETS as
# in compare.sh (default "0 0,1").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
file=$(realpath "$1")
pairs=${2:-11}
windows=$(realpath "${WINDOWS:-$root/build/mingw-bench/bench/jwcbench.exe}")
linux=$(realpath "${LINUX:-$root/build/release/bench/jwcbench}")
cpusets=${CPUSETS:-0 0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=median.sh
source "$(dirname "$0")/median.sh"
# wine maps the current folder to a drive: the files go by relative names.
cp "$file" "$work/in.txt"
cd "$work"

stages() {
  awk '$1 ~ /^(read|echo|write|total)$/ {printf "%s=%.1f ", $1, $2 * 1000} END {print ""}'
}

printf '%-9s %-5s %-6s %9s %9s\n' mode cpus stage Linux Windows
for cpus in $cpusets; do
  for mode in roundtrip read; do
    : >linux
    : >windows
    runLinux() { taskset -c "$cpus" "$linux" "$mode" in.txt out-linux.txt | stages >>linux; }
    runWindows() {
      taskset -c "$cpus" "$root/scripts/wine-run" "$windows" "$mode" in.txt out-windows.txt |
        tr -d '\r' | stages >>windows
    }
    for i in $(seq "$pairs"); do
      if [ $((i % 2)) -eq 1 ]; then
        runLinux
        runWindows
      else
        runWindows
        runLinux
      fi
    done
    for stage in read echo write total; do
      grep -q "$stage=" linux || continue
      a=$(grep -o "$stage=[0-9.]*" linux | cut -d= -f2 | median)
      b=$(grep -o "$stage=[0-9.]*" windows | cut -d= -f2 | median)
      printf '%-9s %-5s %-6s %9.1f %9.1f\n' "$mode" "$cpus" "$stage" "$a" "$b"
    done
    if [ "$mode" = roundtrip ]; then
      if cmp -s out-linux.txt out-windows.txt; then
        echo "the two builds wrote the same $(wc -c <out-linux.txt) bytes"
      else
        echo "the two builds wrote different files" >&2
        exit 1
      fi
    fi
  done
done
