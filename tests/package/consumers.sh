#!/usr/bin/env bash
# The library as other commands use it. Installs the release (Linux) and the
# mingw (Windows) builds as the CMake package JwwGaibu, builds each command of
# examples/ against each installed package as a project of its own, runs
# every program through hostsim (the Windows one under wine) and compares what
# it wrote with the expected file; the Windows builds use the toolchain file
# that the package installs. Then takes the library into a project with
# add_subdirectory and with FetchContent, which must bring nothing else, set
# JwwGaibu_VERSION and add nothing of the library to the project's install
# unless the project sets K418_INSTALL.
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

# Each example's runs: the input, the file the program must leave and what
# it must say on stderr (where ShowMessage writes without a display), if
# anything.
runs() {  # example
  echo "$root/examples/JWC_TEMP.TXT $expected/$1.txt"
  case $1 in
    bbox) echo "$expected/bbox-texts-input.txt $expected/bbox-texts.txt" ;;
    # No indicated points: the file stays as the host wrote it.
    move-selection) echo "$expected/bbox-texts-input.txt $expected/bbox-texts-input.txt" \
      "move-selection: 移動の元と先の 2 点を指示してください。" ;;
    layer-count)
      echo "$expected/layer-count-input.txt $expected/layer-count-layers.txt"
      echo "$expected/bbox-texts-input.txt $expected/bbox-texts-input.txt" \
        "layer-count: 指示点 1 がありません。件数を書く位置を指示してください。" ;;
  esac
}

for example in $(cd "$root/examples" && ls -d */ | tr -d /); do
  echo "== examples/$example against the installed packages"
  # Outside this tree: the project has nothing but its own files.
  cp -r "$root/examples/$example" "$work/$example"
  quiet cmake -S "$work/$example" -B "$work/$example-linux" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/linux"
  quiet cmake --build "$work/$example-linux"
  quiet cmake -S "$work/$example" -B "$work/$example-windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/windows/lib/cmake/JwwGaibu/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$work/windows"
  quiet cmake --build "$work/$example-windows"
  while read -r input result said; do
    for program in "$work/$example-linux/$example" "$work/$example-windows/$example.exe"; do
      # No display: a message box cannot open, so a message goes to stderr.
      env -u DISPLAY "$hostsim" run "$program" --input "$input" --keep </dev/null \
        >"$work/run.out" 2>"$work/run.err" ||
        { cat "$work/run.out" "$work/run.err" >&2; fail "hostsim run $program --input $input"; }
      dir=$(sed -n 's/^program directory: //p' "$work/run.out")
      cmp "$dir/JWC_TEMP.TXT" "$result" ||
        { iconv -f CP932 -t UTF-8 "$dir/JWC_TEMP.TXT" >&2; fail "$program on $input wrote other lines"; }
      rm -rf "$dir"
      [ "$(cat "$work/run.err")" = "$said" ] ||
        { cat "$work/run.err" >&2; fail "$program on $input said other than: ${said:-nothing}"; }
      echo "$(basename "$program") on $(basename "$input"): the expected $(wc -l <"$result") lines${said:+, and said so}"
    done
  done < <(runs "$example")
done

# The files under an install prefix, one per line, sorted.
installed() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }

version=$(cat "$release/k418-version.txt")
for via in add_subdirectory FetchContent; do
  echo "== $via brings only the library and installs nothing of it unless asked"
  build=$work/subproject-$via
  quiet cmake -S "$root/tests/package/subproject" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DK418_SOURCE="$root" -DVIA=$via -DEXPECTED_VERSION="$version"
  quiet cmake --build "$build"
  [ -x "$build/bbox" ] || fail "$via: no command built"
  quiet cmake --install "$build" --prefix "$work/$via-default"
  [ "$(installed "$work/$via-default")" = bin/bbox ] ||
    fail "$via: the project's install holds more than its command:" $(installed "$work/$via-default")
  quiet cmake "$build" -DK418_INSTALL=ON
  quiet cmake --install "$build" --prefix "$work/$via-asked"
  for file in bin/bbox lib/libJwwGaibu.a include/jwwgaibu/JwwGaibu.h \
    lib/cmake/JwwGaibu/JwwGaibuConfig.cmake lib/cmake/JwwGaibu/JwwGaibuConfigVersion.cmake \
    lib/cmake/JwwGaibu/mingw-w64-x86_64.cmake; do
    [ -f "$work/$via-asked/$file" ] || fail "$via with K418_INSTALL=ON does not install $file"
  done
  echo "$via: JwwGaibu $version; installs bin/bbox alone, with K418_INSTALL=ON the package too"
done
echo PASS
