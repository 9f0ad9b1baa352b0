#!/usr/bin/env bash
# cleaning_instructions.sh: the instructions the number cleaning costs, as
# valgrind's callgrind counts them, in each of the given build folders:
#   - cleaning_list_instructions: one cleaning of bench_number_cleaning's
#     mixed list of 16 numbers;
#   - line_key_instructions: one LineKey, per number of the same list
#     (0 in a build whose bench has no LineKey);
#   - column_test_instructions: one test of the contact imports whether a
#     value is a phone number, per number of the same list;
#   - long_keypad_word_instructions: one cleaning of a long keypad word of
#     the bench's (60 to 100 characters), and ordinary_number_instructions
#     one of the list's numbers, measured alike, with the home countries
#     Italy and Germany;
#   - csv_row_instructions: one ordinary row of bench_address_book_csv
#     (--rows --no-lists), the whole run per row.
#
#   bench/cleaning_instructions.sh BUILD [BUILD...]
#
# Each BUILD holds bench/number_cleaning/bench_number_cleaning and
# bench/address_book_csv/bench_address_book_csv, made with the benches of
# this checkout so that every build is measured by the same bench programs:
#
#   MARENTIX_BUILD_TYPE=Debug bench/build_tree.sh a7ddc6b /work/wt/bench-before
#   bench/cleaning_instructions.sh /work/wt/bench-before/build build
#
# Any build type will do: Debug counts weigh the program's own code as a
# debug build runs it, Release ones as users get it (the phone-number
# library's share is the same in both).
#
# Each figure is the difference between two runs of different sizes,
# divided by the difference of their sizes, so that the start-up and the
# phone-number library's first loading fall out. Qt's hash seed is fixed
# (QT_HASH_SEED=0), so a build gives the same figures run after run. The
# script prints "figure: <name> <value>" lines per build; it never fails a
# build for its figures.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD [BUILD...]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_HASH_SEED=0

# The instructions of a run: all of them, or those inside the function
# named by the pattern.
instructions() {
    local out="$work/callgrind.out" pattern="$1"
    shift
    local collect=()
    [ -n "$pattern" ] && collect=(--collect-atstart=no "--toggle-collect=$pattern")
    valgrind --tool=callgrind "${collect[@]}" --callgrind-out-file="$out" "$@" >/dev/null 2>&1
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out"
}

# The instructions per unit between a run of `small` and one of `large`.
per() {
    echo $(( ($2 - $1) / $3 ))
}

# Prints "figure: NAME N": the instructions inside the function named by
# PATTERN ("" for the whole run) per one of UNITS, between a run of PROGRAM
# with the arguments SMALL and one with LARGE.
#   figure NAME PATTERN UNITS PROGRAM SMALL LARGE
figure() {
    local small large
    # (The arguments are words without blanks: split as written.)
    # shellcheck disable=SC2086
    small=$(instructions "$2" "$4" $5)
    # shellcheck disable=SC2086
    large=$(instructions "$2" "$4" $6)
    echo "figure: $1 $(per "${small:-0}" "${large:-0}" "$3")"
}

for build in "$@"; do
    cleaning="$build/bench/number_cleaning/bench_number_cleaning"
    csv="$build/bench/address_book_csv/bench_address_book_csv"
    [ -x "$cleaning" ] && [ -x "$csv" ] || { echo "$build: no bench_number_cleaning or bench_address_book_csv" >&2; exit 2; }
    echo "build: $build"
    list='*cleanedSize*'
    figure cleaning_list_instructions "$list" 8 "$cleaning" \
        "--numbers 32 --runs 1 --marks= --words 0" "--numbers 160 --runs 1 --marks= --words 0"
    figure line_key_instructions '*lineKeySize*' 128 "$cleaning" \
        "--numbers 32 --runs 1 --marks= --words 0" "--numbers 160 --runs 1 --marks= --words 0"
    figure column_test_instructions '*columnTestSize*' 128 "$cleaning" \
        "--numbers 16 --runs 1 --marks= --words 16" "--numbers 16 --runs 1 --marks= --words 80"
    figure long_keypad_word_instructions '*longWordSize*' 80 "$cleaning" \
        "--numbers 16 --runs 1 --marks= --words 10" "--numbers 16 --runs 1 --marks= --words 50"
    figure ordinary_number_instructions "$list" 128 "$cleaning" \
        "--numbers 1 --runs 1 --marks= --words 16" "--numbers 1 --runs 1 --marks= --words 80"
    figure csv_row_instructions "" 100 "$csv" "--rows 20 --runs 1 --no-lists" "--rows 120 --runs 1 --no-lists"
done
