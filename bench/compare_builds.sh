#!/usr/bin/env bash
# compare_builds.sh: the figures of two builds side by side, measured in one
# run, the two builds taking turns.
#
#   bench/compare_builds.sh [options] BEFORE AFTER
#
# BEFORE and AFTER are Release build folders that hold the program, the
# simulated phone and the benches, best made by bench/build_tree.sh (which
# builds a commit with the benches of this checkout, so that both sides are
# measured by the same bench programs):
#
#   bench/build_tree.sh 06dca64 /work/wt/bench-before
#   bench/build_tree.sh HEAD    /work/wt/bench-after
#   bench/compare_builds.sh /work/wt/bench-before/build /work/wt/bench-after/build
#
# What is measured, each bench in turn on both builds, round after round
# (the build that goes first changes every round, so a machine that grows
# busier or quieter weighs on both alike; every bench also runs its own
# ways in turn within a round):
#   1. reads through the window against the same read headless and a bare
#      client on the same phone: SIM phonebook, SMS memories, address book
#      slots, reminder slots (bench_phonebook_read, bench_sms_read,
#      bench_addressbook_read, bench_organiser_read);
#   2. start to the first command and to the window showing the phone
#      connected (bench_startup);
#   3. idle processor time and wake-ups, connected (status_idle/idle_cpu.sh);
#   4. archived messages of one contact moved into a folder holding the same
#      names, 300, 1 000 and 3 000 (bench_sms_archive_move);
#   5. the search function and the window's Find through archives of
#      10 000, 100 000 and 200 000 messages (bench_search_stores).
# Every bench prints lines "figure: <name> <value>". The table gives, for
# each figure and build, the median over the rounds with the least and the
# most value of the rounds, and the ratio of the medians; a difference is
# marked as beyond the noise ("*") only when the two builds' ranges do not
# overlap, so that a ratio the rounds' own spread could give is not read
# as a change. The machine's load is noted at the start and the end.
#
# Options:
#   --rounds N        rounds (default 5)
#   --items LIST      the items to run, of 1 2 3 4 5 (default all: 12345)
#   --idle-seconds S  the idle interval (default 60)
#   --quick           a smoke run: one round, small sizes, 10 s of idle
#   --keep DIR        keep every bench's output in DIR (default: a temporary folder, removed)
# The peers (gammu) are left out here: the benches themselves time them in
# turn with the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rounds=5
items=12345
idle_seconds=60
quick=0
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds="$2"; shift 2 ;;
        --items) items="$2"; shift 2 ;;
        --idle-seconds) idle_seconds="$2"; shift 2 ;;
        --quick) quick=1; shift ;;
        --keep) keep="$2"; shift 2 ;;
        -h|--help) sed -n '2,45p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -eq 2 ] || { echo "usage: $0 [options] BEFORE AFTER (see --help)" >&2; exit 2; }
before="$(cd "$1" && pwd)"
after="$(cd "$2" && pwd)"
for tree in "$before" "$after"; do
    [ -x "$tree/src/marentix" ] || { echo "$tree: no program (src/marentix); build it first" >&2; exit 2; }
    grep -qs '^CMAKE_BUILD_TYPE:STRING=Release' "$tree/CMakeCache.txt" \
        || echo "note: $tree is not a Release build; its figures do not say what a user gets" >&2
done

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work="$(cd "$keep" && pwd)"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi
: > "$work/before.figures"
: > "$work/after.figures"

contacts=200
move_sizes=(300 1000 3000)
search_sizes=(10000 100000 200000)
search_rounds=3
if [ "$quick" = 1 ]; then
    rounds=1
    contacts=20
    move_sizes=(100 300)
    search_sizes=(2000 4000)
    search_rounds=1
    idle_seconds=10
fi

# One bench on one build in this round: its output kept, its figures added
# to the side's list.
run() {
    local side="$1" name="$2"
    shift 2
    local log="$work/$side.$name.$round.log"
    echo "  $side: $name" >&2
    if ! (cd "$work" && "$@") > "$log" 2>&1; then
        echo "    $name on $side ended with an error (see $log)" >&2
    fi
    grep -a '^figure: ' "$log" | sed 's/^figure: //' >> "$work/$side.figures" || true
}

bench() {
    local side="$1" tree="$2" item="$3"
    case "$item" in
        1)
            run "$side" phonebook_read "$tree/bench/phonebook_read/bench_phonebook_read" --runs 1 --no-gammu
            run "$side" sms_read "$tree/bench/sms_read/bench_sms_read" --runs 1 --no-gammu
            run "$side" addressbook_read "$tree/bench/addressbook_read/bench_addressbook_read" --runs 1 --no-irmc --contacts "$contacts"
            run "$side" organiser_read "$tree/bench/organiser_read/bench_organiser_read" --runs 1 ;;
        2) run "$side" startup "$tree/bench/startup/bench_startup" --runs 1 --no-gammu ;;
        3) run "$side" idle env MARENTIX_BUILD="$tree" "$here/status_idle/idle_cpu.sh" "$idle_seconds" ;;
        4) run "$side" archive_move "$tree/bench/sms_archive_move/bench_sms_archive_move" "${move_sizes[@]}" ;;
        5) run "$side" search "$tree/bench/search_stores/bench_search_stores" --rounds "$search_rounds" "${search_sizes[@]}" ;;
    esac
}

echo "before: $before ($(cat "$before/../commit" 2>/dev/null || echo '?'))" >&2
echo "after:  $after ($(cat "$after/../commit" 2>/dev/null || echo '?'))" >&2
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    for item in $(echo "$items" | grep -o '[1-5]'); do
        if [ $((round % 2)) = 1 ]; then
            bench before "$before" "$item"
            bench after "$after" "$item"
        else
            bench after "$after" "$item"
            bench before "$before" "$item"
        fi
    done
done

python3 - "$work/before.figures" "$work/after.figures" "$rounds" "$load_start" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)" <<'EOF'
import statistics, sys
def read(path):
    figures = {}
    for line in open(path):
        name, _, value = line.strip().partition(' ')
        try:
            figures.setdefault(name, []).append(float(value))
        except ValueError:
            pass
    return figures
before, after = read(sys.argv[1]), read(sys.argv[2])
names = list(dict.fromkeys(list(before) + list(after)))
print(f"medians of {sys.argv[3]} round(s), the two builds in turn; [least .. most] of the rounds")
print(f"machine load (1, 5, 15 min) at the start: {sys.argv[4]}, at the end: {sys.argv[5]}, on {sys.argv[6]} cores")
print(f"{'figure':44} {'before':>28} {'after':>28} {'after/before':>13}")
def cell(values):
    if not values:
        return f"{'-':>28}"
    text = f"{statistics.median(values):.4g} [{min(values):.4g} .. {max(values):.4g}]"
    return f"{text:>28}"
for name in names:
    b, a = before.get(name, []), after.get(name, [])
    ratio = ""
    if b and a and statistics.median(b):
        beyond = max(a) < min(b) or min(a) > max(b)
        ratio = f"{statistics.median(a) / statistics.median(b):.3f}{' *' if beyond else '  '}"
    print(f"{name:44} {cell(b)} {cell(a)} {ratio:>13}")
print("* the two builds' ranges do not overlap: a difference beyond the noise of these rounds")
EOF
