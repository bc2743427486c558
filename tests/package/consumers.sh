#!/usr/bin/env bash
# The library as other commands use it. Installs the release (Linux) and the
# mingw (Windows) builds as the CMake package JwwGaibu, builds each command of
# examples/ against each installed package as a project of its own and runs
# its tests (jwwgaibu_add_command_test: through the installed hostsim, the
# Windows one under wine), which must all pass; the Windows builds use the
# toolchain file that the package installs. A command's project with tests
# that must pass and tests that must fail (tests/package/command-test) shows
# each ends as it should in both builds, and a Windows build without wine
# reports its tests as skipped. Then takes the library into a project with
# add_subdirectory and with FetchContent, which must bring nothing else, set
# JwwGaibu_VERSION and add nothing of the library to the project's install
# unless the project sets K418_INSTALL.
#   consumers.sh RELEASE_BUILD_DIR MINGW_BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=$(cd "$1" && pwd)
mingw=$(cd "$2" && pwd)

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
# The kit: hostsim (with the script it runs Windows programs through) and gen
# in the Linux package; the Windows package runs its tests through that hostsim.
for file in bin/hostsim bin/gen libexec/jwwgaibu/wine-run lib/cmake/JwwGaibu/JwwGaibuTools.cmake; do
  [ -f "$work/linux/$file" ] || fail "the Linux package has no $file"
done
[ ! -e "$work/windows/bin" ] || fail "the Windows package has programs: $(ls "$work/windows/bin")"
"$work/linux/bin/hostsim" sample "$work/sample.txt" >/dev/null || fail "hostsim sample"
"$work/linux/bin/gen" 100 "$work/gen.txt" --points 2 >/dev/null || fail "gen --points 2"

# A project outside this tree, with nothing but its own files: configured,
# built and tested against the Linux package (which finds its own hostsim)
# and the Windows one (the Linux hostsim from PATH, or named by
# JWWGAIBU_HOSTSIM), each with its toolchain file.
build() {  # source build linux|windows [cmake options...]
  local source=$1 dir=$2 kind=$3
  shift 3
  if [ "$kind" = linux ]; then
    quiet cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$work/linux" "$@"
  else
    quiet cmake -S "$source" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$work/windows/lib/cmake/JwwGaibu/mingw-w64-x86_64.cmake" \
      -DCMAKE_PREFIX_PATH="$work/windows" "$@"
  fi
  quiet cmake --build "$dir"
}

for example in $(cd "$root/examples" && ls -d */ | tr -d /); do
  echo "== examples/$example against the installed packages, with its tests"
  cp -r "$root/examples/$example" "$work/$example"
  build "$work/$example" "$work/$example-linux" linux
  PATH=$work/linux/bin:$PATH build "$work/$example" "$work/$example-windows" windows
  for kind in linux windows; do
    log=$work/$example-$kind.log
    ctest --test-dir "$work/$example-$kind" --output-on-failure </dev/null >"$log" 2>&1 ||
      { cat "$log" >&2; fail "the tests of $example ($kind)"; }
    ! grep -q "Skipped\|Not Run" "$log" || { cat "$log" >&2; fail "$example ($kind): tests did not run"; }
    echo "$kind: $(grep -o '[0-9]* tests failed out of [0-9]*' "$log")"
  done
done

# What an example says when it cannot do its work: with no display (a message
# box cannot open) ShowMessage writes it on stderr, and nothing else is said.
echo "== the examples' messages"
messages() {
  printf '%s\n' \
    "move-selection|texts.txt|move-selection: 移動の元と先の 2 点を指示してください。" \
    "layer-count|no-point.txt|layer-count: 指示点 1 がありません。件数を書く位置を指示してください。"
}
while IFS='|' read -r example input said; do
  input=$root/examples/$example/test/$input
  for program in "$work/$example-linux/$example" "$work/$example-windows/$example.exe"; do
    env -u DISPLAY "$work/linux/bin/hostsim" run "$program" --input "$input" --expect "$input" \
      </dev/null >"$work/run.out" 2>"$work/run.err" ||
      { cat "$work/run.out" "$work/run.err" >&2; fail "hostsim run $program --input $input"; }
    # Under wine, hostsim also passes on wine's words that the box could not open.
    [ "$(grep -v ':err:winediag:' "$work/run.err")" = "$said" ] ||
      { cat "$work/run.err" >&2; fail "$program on $input said other than: $said"; }
    echo "$(basename "$program"): said so, and left the file as the host wrote it"
  done
done < <(messages)

echo "== a command's tests pass and fail as they should"
cp -r "$root/tests/package/command-test" "$work/command-test"
build "$work/command-test" "$work/command-test-linux" linux
build "$work/command-test" "$work/command-test-windows" windows \
  -DJWWGAIBU_HOSTSIM="$work/linux/bin/hostsim"
# Each test: pass or fail, and what hostsim says in the test's output.
cases() {
  printf '%s\n' \
    "draws|pass|expected: met: the file is" \
    "cancels|pass|output: unchanged: the run was cancelled" \
    "draws-other|fail|  line 2, expected: 10 0 10 6" \
    "cancels-unexpectedly|fail|(the program left it as the host wrote it)" \
    "fails|fail|failed: exit code 3" \
    "crashes|fail|result: not as expected: the program crashed (status 4)"
}
for kind in linux windows; do
  while IFS='|' read -r name result text; do
    log=$work/case.log
    status=0
    ctest --test-dir "$work/command-test-$kind" -R "^$name\$" --output-on-failure </dev/null >"$log" 2>&1 ||
      status=$?
    if [ "$result" = pass ]; then
      [ "$status" = 0 ] && grep -q "Passed" "$log" || { cat "$log" >&2; fail "$name ($kind) did not pass"; }
      text="Passed"
    else
      [ "$status" != 0 ] && grep -q "\*\*\*Failed" "$log" || { cat "$log" >&2; fail "$name ($kind) did not fail"; }
      grep -qF -- "$text" "$log" || { cat "$log" >&2; fail "$name ($kind): no \"$text\""; }
    fi
    echo "$kind: $name: $result ($text)"
  done < <(cases)
done
# Without wine, or without a hostsim, a Windows build's tests are skipped.
for missing in JWWGAIBU_WINE JWWGAIBU_HOSTSIM; do
  dir=$work/command-test-windows-no-$missing
  build "$work/command-test" "$dir" windows -DJWWGAIBU_HOSTSIM="$work/linux/bin/hostsim" \
    -D$missing="$work/nowhere/program"
  ctest --test-dir "$dir" -R '^draws$' </dev/null >"$work/case.log" 2>&1 ||
    { cat "$work/case.log" >&2; fail "a skipped test failed"; }
  grep -q "\*\*\*Skipped" "$work/case.log" || { cat "$work/case.log" >&2; fail "no skip without $missing"; }
  echo "windows without $missing: skipped"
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
