#!/usr/bin/env bash
# idle_cpu.sh: the processor time and the wake-ups of Marentix connected to
# the simulated phone and left alone, status polling included.
#
#   bench/status_idle/idle_cpu.sh [seconds] [model]     (defaults: 60, s45)
#
# Starts the simulated phone on a pseudo-terminal and Marentix connected to
# it ("-c"), offscreen, with a program folder and settings of their own in
# build/bench-root/run-home. Marentix runs under `perf stat`, which counts
# the processor time (task-clock, in ns) and the context switches (each a
# wake-up) of every thread of the program, those that start or end during
# the interval included (a thread that ends hands its counts to the
# process), second by second. After the connect chain is over (8 s), the
# next `seconds` one-second intervals are summed. Printed:
#   - the share of one core and the wake-ups a second over the interval,
#     with their spread over its 10-second parts (least, median, most);
#   - the commands the phone received meanwhile (the battery and signal
#     polls, from the debug log), and the wake-ups a second besides the
#     polls' own exchanges: what the program costs at rest.
#   - the same as "figure:" lines for bench/compare_builds.sh.
# A context switch is a wake-up only when the thread went to sleep; one
# that another program's load took the processor from (preempted, still
# runnable) is counted apart. For this, `perf record` follows the threads'
# switches over the interval with their times, and the program's writes to
# and reads from the phone's port: an exchange runs from the write of a
# command to the last read of its reply (reads less than a second apart),
# and a wake-up is the exchange's own when the thread went to sleep after
# the exchange began and before its last read, and ran again by then. The
# status tick that writes a poll woke before the write: it stays a status
# tick; anything that wakes after the reply's last read (an LED tick that
# finds the link idle) is no part of the exchange.
# Without perf, the script reads /proc/<pid>/task/*/schedstat (ns) and the
# context switches of each thread at both ends instead, and says that
# threads ending meanwhile are lost. The simulated phone runs at real-time
# priority where the system allows it (chrt). Not a test.
set -euo pipefail
seconds="${1:-60}"
model="${2:-s45}"
settle=8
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
rm -f "$MARENTIX_HOME/debug22.dat" "$MARENTIX_HOME/debug22.dat.1"
marentix_start_phone "$model"
if chrt -f -p 10 "$MARENTIX_PHONE_PID" 2>/dev/null; then
    echo "The simulated phone runs at real-time priority (chrt -f 10)."
else
    echo "The simulated phone runs at NORMAL priority: real-time priority was refused."
fi
echo "Machine load (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores."

work="$XDG_RUNTIME_DIR/idle"
rm -rf "$work"
mkdir -p "$work"
runner=""
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    [ -n "$runner" ] && wait "$runner" 2>/dev/null || true
    marentix_stop_phone
}
trap cleanup EXIT

use_perf=0
if command -v perf >/dev/null && perf stat -e task-clock,context-switches -- true >/dev/null 2>&1; then
    use_perf=1
fi

start_wall="$(date +%s.%N)"
if [ "$use_perf" = 1 ]; then
    QT_QPA_PLATFORM=offscreen perf stat -x, -I 1000 -e task-clock,context-switches -o "$work/perf.csv" \
        -- "$program" -c > "$work/marentix.out" 2>&1 &
    runner=$!
    for _ in $(seq 100); do
        pid="$(pgrep -P "$runner" -x marentix || true)"
        [ -n "$pid" ] && break
        sleep 0.05
    done
else
    QT_QPA_PLATFORM=offscreen "$program" -c > "$work/marentix.out" 2>&1 &
    pid=$!
fi
[ -n "$pid" ] || { echo "Marentix did not start:" >&2; cat "$work/marentix.out" >&2; exit 1; }

# Per thread: "tid ns switches" (schedstat's run time; voluntary and
# involuntary context switches), for the run without perf.
threads() {
    for task in /proc/"$pid"/task/*; do
        local tid="${task##*/}" ns switches
        ns="$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)" || continue
        switches="$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null)" || continue
        echo "$tid $ns $switches"
    done
}

sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "Marentix ended early:" >&2; cat "$work/marentix.out" >&2; exit 1; }
threads > "$work/threads.before"
if [ "$use_perf" = 1 ]; then
    # The program's descriptor of the phone's port: its writes are the
    # commands, its reads the replies.
    port="$(readlink -f "$MARENTIX_PHONE_TTY")"
    port_fd=""
    for fd in /proc/"$pid"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$port" ] && { port_fd="${fd##*/}"; break; }
    done
    [ -n "$port_fd" ] || { echo "Marentix does not hold the phone's port $port open." >&2; exit 1; }
    recording_from=$SECONDS
    if ! perf record -q -e sched:sched_switch \
            -e syscalls:sys_enter_write --filter "fd == $port_fd" -e syscalls:sys_enter_read --filter "fd == $port_fd" \
            -p "$pid" -o "$work/switches.data" -- sleep "$seconds" 2> "$work/record.err" \
        || ! perf script -i "$work/switches.data" -F tid,time,event,trace > "$work/switches.txt" 2>> "$work/record.err"; then
        echo "perf could not follow the switches (see $work/record.err): no wake-ups besides the polls." >&2
        rm -f "$work/switches.txt"
        # The interval runs its full length all the same.
        rest=$((seconds - (SECONDS - recording_from)))
        [ "$rest" -gt 0 ] && sleep "$rest"
    fi
else
    sleep "$seconds"
fi
threads > "$work/threads.after"
sleep 1.5
kill "$pid" 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
pid=""
[ -n "$runner" ] && { wait "$runner" 2>/dev/null || true; runner=""; }

python3 - "$work" "$use_perf" "$start_wall" "$settle" "$seconds" "$MARENTIX_HOME/debug22.dat" <<'EOF'
import collections, datetime, re, statistics, sys
work, use_perf, start_wall, settle, seconds, log = sys.argv[1:]
use_perf, start_wall, settle, seconds = use_perf == "1", float(start_wall), int(settle), int(seconds)

# The commands the phone received in the interval, by the second of the day.
commands = collections.Counter()
start_day = datetime.datetime.fromtimestamp(start_wall)
midnight = start_day.replace(hour=0, minute=0, second=0, microsecond=0).timestamp()
try:
    lines = open(log, encoding="cp1252", errors="replace", newline="").read().split("\r\n")
except OSError:
    lines = []
for i, line in enumerate(lines):
    m = re.fullmatch(r"\[(\d\d):(\d\d):(\d\d)\]", line)
    if not m or i + 1 >= len(lines) or not lines[i + 1].startswith("AT"):
        continue
    at = midnight + int(m[1]) * 3600 + int(m[2]) * 60 + int(m[3])
    if at < start_wall - 43200:
        at += 86400  # past midnight
    if start_wall + settle <= at < start_wall + settle + seconds + 1:
        commands[lines[i + 1].rstrip()] += 1

if use_perf:
    # Second by second: (end of the interval since the start, ns of processor time, switches).
    rows = collections.defaultdict(dict)
    for line in open(f"{work}/perf.csv"):
        parts = line.strip().split(",")
        if len(parts) < 4 or parts[0].startswith("#"):
            continue
        try:
            t, value = float(parts[0]), float(parts[1])
        except ValueError:
            continue
        event = parts[3]
        rows[t]["cpu_ns" if event.startswith("task-clock") else "switches"] = value * (1e6 if event.startswith("task-clock") else 1)
    intervals = [(t, r.get("cpu_ns", 0), r.get("switches", 0)) for t, r in sorted(rows.items()) if settle < t <= settle + seconds + 0.5]
    intervals = intervals[:seconds]
    if not intervals:
        sys.exit("perf gave no intervals")
    elapsed = len(intervals)
    cpu_ns = sum(i[1] for i in intervals)
    woken = sum(i[2] for i in intervals)
    how = "perf stat, every thread including those that came and went"
    # Each thread's switches in time order, and the port's writes and reads.
    switches = collections.defaultdict(list)  # tid -> [(time, slept)]
    port = []  # (time, "write" or "read")
    try:
        recorded_lines = open(f"{work}/switches.txt").readlines()
    except OSError:
        recorded_lines = None
    for line in recorded_lines or []:
        m = re.match(r"\s*(\d+)\s+([\d.]+):\s+(\S+):\s*(.*)", line)
        if not m:
            continue
        tid, t, event, trace = int(m[1]), float(m[2]), m[3], m[4]
        if event == "sched:sched_switch":
            state = re.search(r"prev_state=(\S+)", trace)
            switches[tid].append((t, bool(state) and not state[1].startswith("R")))
        elif event.startswith("syscalls:sys_enter_"):
            port.append((t, event.rsplit("_", 1)[1]))
    port.sort()
    exchanges = []  # [begin, end]: a command's write to its reply's last read
    for t, kind in port:
        if exchanges and t - exchanges[-1][1] < 1.0:
            exchanges[-1][1] = t
        elif kind == "write":
            exchanges.append([t, t])
    # A thread that went to sleep during an exchange and ran again by its
    # end (the run that takes the last chunk of the reply ends a little
    # after the read: 50 ms are allowed for it).
    def own(slept_at, next_switch):
        return any(b <= slept_at < e and next_switch < e + 0.05 for b, e in exchanges)
    wakeups = preempted = polls_own = 0
    for tid, events in switches.items():
        for k, (t, slept) in enumerate(events):
            if not slept:
                preempted += 1
                continue
            wakeups += 1
            # Woken between this sleep and the thread's next switch (the
            # last sleep of the interval: woken after it, if at all).
            if k + 1 < len(events) and own(t, events[k + 1][0]):
                polls_own += 1
    recorded = float(seconds)
    if recorded_lines is None:
        wakeups = None
    parts = [intervals[k:k + 10] for k in range(0, elapsed, 10)]
    part_cpu = [100 * sum(i[1] for i in p) / 1e9 / len(p) for p in parts]
    part_woken = [sum(i[2] for i in p) / len(p) for p in parts]
else:
    def read(path):
        return {int(a): (int(b), int(c)) for a, b, c in (l.split() for l in open(path))}
    before, after = read(f"{work}/threads.before"), read(f"{work}/threads.after")
    cpu_ns = sum(ns - before.get(tid, (0, 0))[0] for tid, (ns, _) in after.items())
    woken = sum(sw - before.get(tid, (0, 0))[1] for tid, (_, sw) in after.items())
    elapsed = seconds
    how = "/proc schedstat (ns) and context switches; threads that ended meanwhile are LOST (perf was not available)"
    part_cpu, part_woken = [], []
    wakeups = None

print(f"Marentix at rest, connected, {elapsed} s ({how}):")
print(f"  processor time {cpu_ns / 1e9:.3f} s = {100 * cpu_ns / 1e9 / elapsed:.3f} % of one core")
print(f"  context switches (wake-ups and preemptions) {int(woken)} = {woken / elapsed:.2f} a second")
if part_cpu:
    print(f"  spread over the {len(part_cpu)} parts of 10 s: {min(part_cpu):.3f} / {statistics.median(part_cpu):.3f} / {max(part_cpu):.3f} % of a core, "
          f"{min(part_woken):.2f} / {statistics.median(part_woken):.2f} / {max(part_woken):.2f} context switches a second (least / median / most)")
if wakeups is not None:
    print(f"  recorded switch by switch: {wakeups} wake-ups ({wakeups / recorded:.2f} a second) and {preempted} preemptions by other load")
    print(f"  {len(exchanges)} exchanges with the phone took {polls_own} of the wake-ups; besides them: {(wakeups - polls_own) / recorded:.2f} wake-ups a second")
print("Commands sent meanwhile (from the debug log):")
for command, n in sorted(commands.items()):
    print(f"  {n:4d} {command}")
print(f"figure: idle.cpu_percent {100 * cpu_ns / 1e9 / elapsed:.4f}")
print(f"figure: idle.wakeups_per_s {woken / elapsed:.4f}")
if wakeups is not None:
    print(f"figure: idle.wakeups_per_s_besides_polls {(wakeups - polls_own) / recorded:.4f}")
    print(f"figure: idle.preemptions_per_s {preempted / recorded:.4f}")
print(f"figure: idle.commands {sum(commands.values())}")
EOF
