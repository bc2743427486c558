#!/usr/bin/env bash
# The library as other commands use it. Installs the release (Linux) and the
# mingw (Windows) builds as the CMake package JwwGaibu, builds each command of
# examples/ against each installed package as a project of its own, runs
# every program through hostsim (the Windows one under wine) and compares what
# it wrote with the expected file; then takes the library into a project with
# add_subdirectory, which must bring nothing else.
#   consumers.sh RELEASE_BUILD_DIR MINGW_BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=$(cd "$1" && pwd)
mingw=$(cd "$2" && pwd)
hostsim=$release/hostsim/hostsim
expected=$root/tests/fixtures/package

work=$(mktemp -d "${TMPDIR:-/tmp}/jwwgaibu-consumers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
quiet() {  # runs a command, showing its output only when it fails
  local log=$work/step.log
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

echo "== install"
quiet cmake --install "$release" --prefix "$work/linux"
quiet cmake --install "$mingw" --prefix "$work/windows"
for prefix in linux windows; do
  [ "$(ls "$work/$prefix/include")" = jwwgaibu ] ||
    fail "the $prefix package's include directory holds more than jwwgaibu/: $(ls "$work/$prefix/include")"
done

for example in bbox centre-points; do
  echo "== examples/$example against the installed packages"
  # Outside this tree: the project has nothing but its own files.
  cp -r "$root/examples/$example" "$work/$example"
  quiet cmake -S "$work/$example" -B "$work/$example-linux" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/linux"
  quiet cmake --build "$work/$example-linux"
  quiet cmake -S "$work/$example" -B "$work/$example-windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$work/windows"
  quiet cmake --build "$work/$example-windows"
  for program in "$work/$example-linux/$example" "$work/$example-windows/$example.exe"; do
    "$hostsim" run "$program" --input "$root/examples/JWC_TEMP.TXT" --keep >"$work/run.out" ||
      { cat "$work/run.out" >&2; fail "hostsim run $program"; }
    dir=$(sed -n 's/^program directory: //p' "$work/run.out")
    cmp "$dir/JWC_TEMP.TXT" "$expected/$example.txt" ||
      { iconv -f CP932 -t UTF-8 "$dir/JWC_TEMP.TXT" >&2; fail "$program wrote other lines"; }
    rm -rf "$dir"
    echo "$(basename "$program"): the expected $(wc -l <"$expected/$example.txt") lines"
  done
done

echo "== add_subdirectory brings only the library"
quiet cmake -S "$root/tests/package/subproject" -B "$work/subproject" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DK418_SOURCE="$root"
quiet cmake --build "$work/subproject"
[ -x "$work/subproject/bbox" ] || fail "no command built"
echo PASS
