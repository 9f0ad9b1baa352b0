#!/usr/bin/env bash
# idle_cpu.sh: the processor time of Marentix connected to the simulated
# phone and left alone, status polling included.
#
#   bench/status_idle/idle_cpu.sh [seconds] [model]     (defaults: 60, s45)
#
# Starts the simulated phone on a pseudo-terminal and Marentix connected to
# it ("-c"), offscreen, with a program folder and settings of their own in
# build/bench-home; waits until the connect chain is over, then reads the
# program's user and system time from /proc/<pid>/stat at the start and at
# the end of the interval, and the times its threads were woken (their
# context switches, from /proc/<pid>/task/*/status). Prints the share of
# one core, the wake-ups a second and the commands the phone received
# meanwhile (the battery and signal polls), and the same as "figure:" lines
# for bench/compare_builds.sh. The simulated phone runs at real-time
# priority where the system allows it (chrt). Not a test.
set -euo pipefail
seconds="${1:-60}"
model="${2:-s45}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
MARENTIX_BUILD="${MARENTIX_BUILD:-$root/build}"
source "$root/scripts/simulated_phone.sh"

program="$MARENTIX_BUILD/src/marentix"
[ -x "$program" ] || { echo "Build first: $program is missing." >&2; exit 1; }

# A home of its own below the build folder, as run.sh keeps one.
orig_build="$MARENTIX_BUILD"
MARENTIX_BUILD="$orig_build/bench-root"
mkdir -p "$MARENTIX_BUILD/tests/phonesim" "$MARENTIX_BUILD/pentoirda"
ln -sf "$orig_build/tests/phonesim/phonesim" "$MARENTIX_BUILD/tests/phonesim/phonesim"
ln -sf "$orig_build/pentoirda/pentoirda" "$MARENTIX_BUILD/pentoirda/pentoirda"
marentix_private_home "$model"
marentix_start_phone "$model"
if chrt -f -p 10 "$MARENTIX_PHONE_PID" 2>/dev/null; then
    echo "The simulated phone runs at real-time priority (chrt -f 10)."
else
    echo "The simulated phone runs at NORMAL priority: real-time priority was refused."
fi
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    marentix_stop_phone
}
trap cleanup EXIT

QT_QPA_PLATFORM=offscreen "$program" -c > "$XDG_RUNTIME_DIR/marentix.out" 2>&1 &
pid=$!
ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Every thread's context switches, thread by thread ("tid count"): each is a
# wake-up of that thread.
wakeups() {
    for status in /proc/"$pid"/task/*/status; do
        awk '/^Pid:/ { tid = $2 } /^(non)?voluntary_ctxt_switches/ { n += $2 } END { if (tid) print tid, n + 0 }' "$status" 2>/dev/null || true
    done
}
# The wake-ups between two such lists: a thread in both counts what it gained,
# a thread that started meanwhile counts all of its own, and a thread that
# ended meanwhile takes its count along (so the figure is a lower bound when
# threads come and go, never less than nothing).
wakeups_between() {
    awk 'NR == FNR { before[$1] = $2; next } { n += $2 - ($1 in before ? before[$1] : 0) } END { print n + 0 }' \
        <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

# The connect chain, the identification and the first polls take a few seconds.
sleep 8
kill -0 "$pid" 2>/dev/null || { echo "Marentix ended early:" >&2; cat "$XDG_RUNTIME_DIR/marentix.out" >&2; exit 1; }
log="$MARENTIX_HOME/debug22.dat"
lines_before="$(wc -l < "$log" 2>/dev/null || echo 0)"
start="$(cpu_ticks)"
start_wakeups="$(wakeups)"
start_ns="$(date +%s%N)"
sleep "$seconds"
end="$(cpu_ticks)"
end_wakeups="$(wakeups)"
end_ns="$(date +%s%N)"
elapsed="$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')"
awk -v t="$((end - start))" -v hz="$ticks_per_second" -v s="$elapsed" \
    'BEGIN { printf "Marentix at rest, connected: %.2f s of processor time in %.1f s = %.2f %% of one core\n", t / hz, s, 100 * t / hz / s }'
woken="$(wakeups_between "$start_wakeups" "$end_wakeups")"
awk -v w="$woken" -v s="$elapsed" \
    'BEGIN { printf "its threads were woken %d times = %.1f a second\n", w, w / s }'
awk -v t="$((end - start))" -v hz="$ticks_per_second" -v s="$elapsed" -v w="$woken" \
    'BEGIN { printf "figure: idle.cpu_percent %.4f\nfigure: idle.wakeups_per_s %.3f\n", 100 * t / hz / s, w / s }'
echo "Commands sent meanwhile (from the debug log):"
tail -n +"$((lines_before + 1))" "$log" 2>/dev/null | grep -a '^AT' | sort | uniq -c || true
