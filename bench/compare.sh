#!/usr/bin/env bash
# A commit against a commit: builds jwcbench at REV beside the working tree's
# own (the release preset's), runs the two in alternating pairs on one core
# and on two, for `read` and for `roundtrip`, and prints the median of each
# stage on each side and their ratio (the working tree over REV).
#
#   bench/compare.sh REV FILE [PAIRS]
#
# REV is anything git names (a commit, a branch, HEAD~1); FILE a file from
# gen; PAIRS pairs of each kind (default 11). Within a pair the order
# alternates, so that neither side always runs first.
#
# REV is exported (git archive, no worktree of the repository is made) and
# built in the cache, one folder per commit, kept for the next comparison
# with it; the cache keeps the KEEP (default 4) most recently used builds.
# Settings from the environment:
#   CPUSETS     the processor sets to pin the runs to (default "0 0,1")
#   MODES       jwcbench modes (default "read roundtrip")
#   BUILD_CPUS  the processors the builds run on (default: all but those of
#               CPUSETS)
#   CACHE       the cache (default ${XDG_CACHE_HOME:-~/.cache}/k418-compare)
#   NEW         the working tree's jwcbench (default build/release/bench/
#               jwcbench, built first); set it to skip that build
#   OLD         REV's jwcbench: no REV build, REV only names it in the table
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
rev=$1
file=$(realpath "$2")
pairs=${3:-11}
cpusets=${CPUSETS:-0 0,1}
modes=${MODES:-read roundtrip}
keep=${KEEP:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/k418-compare}

# The builds keep off the processors the runs use.
if [ -z "${BUILD_CPUS:-}" ]; then
  BUILD_CPUS=$(echo "$cpusets" | tr ' ,' '\n\n' | awk -v all="$(nproc --all)" '
    /-/ {split($0, r, "-"); for (c = r[1]; c <= r[2]; ++c) used[c] = 1; next}
    NF {used[$1] = 1}
    END {for (c = 0; c < all; ++c) if (!(c in used)) printf "%s%d", n++ ? "," : "", c}')
fi
build_on() {
  if [ -n "$BUILD_CPUS" ]; then taskset -c "$BUILD_CPUS" "$@"; else "$@"; fi
}
jobs=$(build_on nproc)

if [ -z "${OLD:-}" ]; then
  sha=$(git -C "$root" rev-parse --verify "$rev^{commit}")
  dir=$cache/$sha
  OLD=$dir/build/bench/jwcbench
  if [ ! -x "$OLD" ]; then
    echo "building jwcbench at ${sha:0:12} in $dir" >&2
    rm -rf "$dir"
    mkdir -p "$dir/src"
    git -C "$root" archive "$sha" | tar -x -C "$dir/src"
    build_on cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER=g++ -DK418_BENCH=ON -DK418_TESTS=OFF >"$dir/configure.log"
    build_on cmake --build "$dir/build" -j "$jobs" --target jwcbench >"$dir/build.log"
  fi
  touch "$dir"
  # The builds not used lately go.
  find "$cache" -mindepth 1 -maxdepth 1 -type d -printf '%T@ %p\n' | sort -rn |
    tail -n +$((keep + 1)) | cut -d' ' -f2- | while read -r old; do rm -rf "$old"; done
fi
if [ -z "${NEW:-}" ]; then
  (cd "$root" && build_on cmake --preset release >/dev/null &&
    build_on cmake --build --preset release -j "$jobs" --target jwcbench >/dev/null)
  NEW=$root/build/release/bench/jwcbench
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=median.sh
source "$(dirname "$0")/median.sh"

# One run: the stages jwcbench prints and the process's wall time, in ms.
run() {
  local cpus=$1 bench=$2 mode=$3 start end
  start=$(date +%s%N)
  taskset -c "$cpus" "$bench" "$mode" "$file" "$work/out.txt" >"$work/report"
  end=$(date +%s%N)
  awk -v wall=$(((end - start) / 1000)) '
    $1 ~ /^(read|echo|write|total)$/ {printf "%s=%.1f ", $1, $2 * 1000}
    END {printf "wall=%.1f\n", wall / 1000}' "$work/report"
}

echo "$(basename "$file"): $rev (${OLD}) against the working tree (${NEW}), $pairs pairs"
printf '%-9s %-5s %-6s %9s %9s %7s\n' mode cpus stage "$rev" now ratio
for cpus in $cpusets; do
  for mode in $modes; do
    : >"$work/old"
    : >"$work/new"
    for i in $(seq "$pairs"); do
      if [ $((i % 2)) -eq 1 ]; then
        run "$cpus" "$OLD" "$mode" >>"$work/old"
        run "$cpus" "$NEW" "$mode" >>"$work/new"
      else
        run "$cpus" "$NEW" "$mode" >>"$work/new"
        run "$cpus" "$OLD" "$mode" >>"$work/old"
      fi
    done
    for stage in read echo write total wall; do
      grep -q "$stage=" "$work/old" || continue
      a=$(grep -o "$stage=[0-9.]*" "$work/old" | cut -d= -f2 | median)
      b=$(grep -o "$stage=[0-9.]*" "$work/new" | cut -d= -f2 | median)
      printf '%-9s %-5s %-6s %9.1f %9.1f %7.3f\n' "$mode" "$cpus" "$stage" "$a" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN {print (a > 0 ? b / a : 0)}')"
    done
  done
done
