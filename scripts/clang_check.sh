#!/usr/bin/env bash
# Checks every unit of the tree with Clang, as the "clang" preset of
# CMakePresets.json configures it, without writing objects or linking
# (MARENTIX_SYNTAX_ONLY): the tree keeps building with both compilers, so
# the sanitizer and fuzzing builds that Clang offers can always be made. A
# Clang error fails the check; its warnings are shown.
#
# Usage: clang_check.sh <source folder> <build folder>
# The build folder keeps ninja's record of each unit's files, so a run after
# a change checks only the units that change touches, and a run with
# nothing changed takes well under a second. MARENTIX_JOBS sets how many
# compilers run at once.
set -euo pipefail

root="$1"
build="$2"

if [ ! -f "$build/build.ninja" ]; then
    (cd "$root" && cmake --preset clang -B "$build" -DMARENTIX_SYNTAX_ONLY=ON >/dev/null)
fi
ninja -C "$build" -j"${MARENTIX_JOBS:-$(nproc)}"
