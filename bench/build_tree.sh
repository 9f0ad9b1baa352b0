#!/usr/bin/env bash
# build_tree.sh: a Release build of the program as it was at a commit, with
# the benches of this checkout, for bench/compare_builds.sh.
#
#   bench/build_tree.sh COMMIT DIR      (for example: 06dca64 /work/wt/bench-before)
#
# DIR/src receives the commit's files (git archive), with this checkout's
# bench/ folder in place of the commit's own, so that both sides of a
# comparison are measured by the same bench programs; DIR/build is its
# Release build of the program, the simulated phone, the infrared bridge and
# the benches (the tests are not built). Run it again to bring DIR up to
# date; MARENTIX_JOBS sets the compilers run at once (default 4), and
# MARENTIX_BUILD_TYPE another build type for a new DIR (Debug, for the
# instruction counts of bench/cleaning_instructions.sh).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 COMMIT DIR" >&2; exit 2; }
commit="$1"
build_type="${MARENTIX_BUILD_TYPE:-Release}"
dir="$(mkdir -p "$2" && cd "$2" && pwd)"
here="$(cd "$(dirname "$0")/.." && pwd)"
case "$dir/" in "$here"/*) echo "$dir lies inside this checkout: choose a folder outside it" >&2; exit 2;; esac

rm -rf "$dir/src.new"
mkdir -p "$dir/src.new"
git -C "$here" archive "$commit" | tar -x -C "$dir/src.new"
rm -rf "$dir/src.new/bench"
cp -a "$here/bench" "$dir/src.new/bench"
# git archive gives every file the commit's time, and cp -a keeps the
# benches' own: a second run for the same commit rebuilds only what changed.
rm -rf "$dir/src"
mv "$dir/src.new" "$dir/src"
git -C "$here" rev-parse --short "$commit" > "$dir/commit"

if [ ! -f "$dir/build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" >/dev/null
fi
mapfile -t benches < <(sed -n 's/^ *add_executable(\(bench_[a-z0-9_]*\).*/\1/p' "$dir"/src/bench/*/CMakeLists.txt)
targets=(marentix phonesim "${benches[@]}")
[ -f "$dir/src/pentoirda/CMakeLists.txt" ] && targets+=(pentoirda)
cmake --build "$dir/build" -j"${MARENTIX_JOBS:-4}" --target "${targets[@]}"
echo "$dir/build: $(cat "$dir/commit") ($(sed -n "s/^CMAKE_BUILD_TYPE:STRING=//p" "$dir/build/CMakeCache.txt")) with the benches of $(git -C "$here" rev-parse --short HEAD)"
