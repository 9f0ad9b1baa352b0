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
#     polls, from the debug log), and the wake-ups a second in the seconds
#     that carried no command: what the program costs at rest besides the
#     polls' own exchanges;
#   - the same as "figure:" lines for bench/compare_builds.sh.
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
sleep "$seconds"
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
command_seconds = set()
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
        command_seconds.add(int(at))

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
    # The seconds that carried a command (the one before too: an
    # interval ends within a second of the log's clock).
    def quiet(t):
        second = int(start_wall + t)
        return not any(s in command_seconds for s in (second - 1, second, second + 1))
    quiet_switches = [i[2] for i in intervals if quiet(i[0])]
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
    quiet_switches, part_cpu, part_woken = [], [], []

print(f"Marentix at rest, connected, {elapsed} s ({how}):")
print(f"  processor time {cpu_ns / 1e9:.3f} s = {100 * cpu_ns / 1e9 / elapsed:.3f} % of one core")
print(f"  its threads were woken {int(woken)} times = {woken / elapsed:.2f} a second")
if part_cpu:
    print(f"  spread over the {len(part_cpu)} parts of 10 s: {min(part_cpu):.3f} / {statistics.median(part_cpu):.3f} / {max(part_cpu):.3f} % of a core, "
          f"{min(part_woken):.2f} / {statistics.median(part_woken):.2f} / {max(part_woken):.2f} wake-ups a second (least / median / most)")
if quiet_switches:
    print(f"  in the {len(quiet_switches)} seconds without a command (and not beside one): {sum(quiet_switches) / len(quiet_switches):.2f} wake-ups a second")
print("Commands sent meanwhile (from the debug log):")
for command, n in sorted(commands.items()):
    print(f"  {n:4d} {command}")
print(f"figure: idle.cpu_percent {100 * cpu_ns / 1e9 / elapsed:.4f}")
print(f"figure: idle.wakeups_per_s {woken / elapsed:.4f}")
if quiet_switches:
    print(f"figure: idle.wakeups_per_s_besides_polls {sum(quiet_switches) / len(quiet_switches):.4f}")
print(f"figure: idle.commands {sum(commands.values())}")
EOF
