#!/usr/bin/env bash
# What a report costs beside the session without one, each figure a ratio
# of runs made side by side in this one run (plain and reported sessions
# taking turns, the median of each kind), with the load beside it:
#   1. 1000 grids of 10 to 24 a side (GRIDS sets the count): wall time with
#      --report against without (target at most 5); CPU time, user and
#      system, of varno and all its processes, against without (target at
#      most 15), and the system's share of it (target at most 10 %);
#   2. one 80 by 80 grid with every analysis of the report: wall time
#      against without (target at most 10);
#   3. 10,000 grids (LONG sets the count) fed through a pipe: the time per
#      grid of the last tenth against the first (target at most 1.05), from
#      the times at which each grid's page was written; and varno's resident
#      memory at its prompt at the end against after 100 grids (target at
#      most 1.10);
#   4. bytes written per grid in a session of 200 grids of 17 by 17 (target
#      at most 150 KB): every write into the report's directory, the
#      session's files each time they are written again included, counted
#      by strace; and what a grid's own files hold;
#   5. the conjugate gradient's time per iteration against the plain loop
#      of the same arithmetic (bench/run.sh's baseline (a); target at most
#      1.10), the two benchmarks interleaved on one core.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
binary=$(realpath build-bench/varno)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
taskset -c 1 build-bench/bench/solvers_bench --benchmark_filter='BM_SOLVHS$|BM_HS_a$' \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/cg.json"
python3 - "$binary" "$work" "${GRIDS:-1000}" "${LONG:-10000}" <<'PY'
import fcntl, json, os, re, resource, statistics, struct, subprocess, sys, termios, time

binary, work, grids, long_grids = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def load():
    return os.getloadavg()[0]

def sweep(count):
    return "".join(f"{10 + i % 15},{10 + i // 15 % 15}\nnn" for i in range(count)) + "\n"

def session(keys, report=None):
    """Wall seconds, and CPU seconds (user, system) of varno and every
    process it waited for (the drawing processes too)."""
    directory = os.path.join(work, report) if report else None
    command = [binary] + (["--report", directory] if directory else [])
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, input=keys.encode(), stdout=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    user, system = after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime
    if directory:
        subprocess.run(["rm", "-rf", directory], check=True)
    return wall, user, system

def side_by_side(keys, turns):
    plain, reported = [], []
    for turn in range(turns):
        plain.append(session(keys))
        reported.append(session(keys, f"report-{turn}"))
    return plain, reported

median = statistics.median
print(f"1. {grids} grids of 10 to 24 a side, plain and --report in turn (load {load():.1f})")
keys = sweep(grids)
plain, reported = side_by_side(keys, 3)
wall_p, wall_r = median(p[0] for p in plain), median(r[0] for r in reported)
cpu_p = median(p[1] + p[2] for p in plain)
cpu_r = median(r[1] + r[2] for r in reported)
system_r = median(r[2] for r in reported)
print(f"   wall: {wall_r:.2f} s against {wall_p:.2f} s: {wall_r / wall_p:.2f} (target at most 5)")
print(f"   CPU, user + system: {cpu_r:.2f} s against {cpu_p:.2f} s: {cpu_r / cpu_p:.1f} "
      f"(target at most 15); system {system_r:.2f} s, {system_r / cpu_r:.1%} of it "
      f"(target at most 10 %)")

print(f"2. one 80 by 80 grid, plain and --report in turn (load {load():.1f})")
plain, reported = side_by_side("80,80\nnn\n", 5)
wall_p, wall_r = median(p[0] for p in plain), median(r[0] for r in reported)
print(f"   wall: {wall_r:.3f} s against {wall_p:.3f} s: {wall_r / wall_p:.2f} (target at most 10)")

print(f"3. {long_grids} grids with --report through a pipe (load {load():.1f})")

def proc(pid, name):
    with open(f"/proc/{pid}/{name}") as f:
        return f.read()

def status_kb(pid, field):
    return int(next(l for l in proc(pid, "status").splitlines() if l.startswith(field)).split()[1])

def cpu_ticks(pid):
    fields = proc(pid, "stat").rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])

def unread(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]

def settle(process):
    # At its prompt: the pipe empty, varno in read(2) on its standard
    # input, its CPU time unchanged for a quarter of a second.
    seen, since = None, time.monotonic()
    while True:
        now, used = time.monotonic(), cpu_ticks(process.pid)
        reading = proc(process.pid, "syscall").startswith("0 0x0 ")
        if used != seen or not reading or unread(process.stdin.fileno()) > 0:
            seen, since = used, now
        elif now - since >= 0.25:
            return
        time.sleep(0.01)

directory = os.path.join(work, "long")
keys = sweep(long_grids)[:-1].split("nn")
process = subprocess.Popen([binary, "--report", directory], stdin=subprocess.PIPE,
                           stdout=subprocess.DEVNULL)
first = 100
process.stdin.write(("nn".join(keys[:first]) + "nn").encode())
process.stdin.flush()
settle(process)
resident_early = status_kb(process.pid, "VmRSS:")
process.stdin.write(("nn".join(keys[first:long_grids]) + "nn").encode())
process.stdin.flush()
settle(process)
resident_late = status_kb(process.pid, "VmRSS:")
process.stdin.write(b"\n")
process.stdin.close()
process.wait()
pages = {}
for name in os.listdir(directory):
    match = re.fullmatch(r"(\d+)-\d+x\d+\.html", name)
    if match:
        pages[int(match.group(1))] = os.stat(os.path.join(directory, name)).st_mtime_ns / 1e9
done = [pages[n] for n in sorted(pages)]
costs = [b - a for a, b in zip(done, done[1:])]
del costs[first - 1]  # from grid 100 to 101: the pause while varno was measured
tenth = len(costs) // 10
early, late = sum(costs[:tenth]) / tenth, sum(costs[-tenth:]) / tenth
print(f"   time per grid: {early * 1e3:.2f} ms in the first tenth, {late * 1e3:.2f} ms in the "
      f"last: {late / early:.2f} (target at most 1.05; load {load():.1f})")
print(f"   resident memory at the prompt: {resident_early / 1024:.1f} MB after {first} grids, "
      f"{resident_late / 1024:.1f} MB after {long_grids}: {resident_late / resident_early:.2f} "
      f"(target at most 1.10)")
subprocess.run(["rm", "-rf", directory], check=True)

print(f"4. 200 grids of 17 by 17 with --report (load {load():.1f})")
directory = os.path.join(work, "bytes")
trace = os.path.join(work, "trace")
# A file of each process's calls (-ff), so that none is cut by another's.
subprocess.run(["strace", "-ff", "-qq", "-y", "-e", "trace=write", "-e", "signal=none", "-o",
                trace, binary, "--report", directory], input=("17,17\nnn" * 200 + "\n").encode(),
               stdout=subprocess.DEVNULL, check=True)
written = 0
for name in os.listdir(work):
    if name.startswith("trace."):
        for line in open(os.path.join(work, name)):
            match = re.search(r'^write\(\d+<([^>]*)>.*= (\d+)$', line)
            if match and match.group(1).startswith(directory + "/"):
                written += int(match.group(2))
own = sum(os.path.getsize(os.path.join(directory, name)) for name in os.listdir(directory)
          if name.startswith("100-"))
print(f"   {written / 200 / 1e3:.1f} KB written a grid, the session's files included "
      f"(target at most 150 KB); a grid's own files {own / 1e3:.1f} KB")

rows = {b["run_name"]: b for b in json.load(open(os.path.join(work, "cg.json")))["benchmarks"]
        if b.get("aggregate_name") == "median"}
solver, plain = rows["BM_SOLVHS"]["per_iteration"], rows["BM_HS_a"]["per_iteration"]
print(f"5. the conjugate gradient: {solver * 1e6:.1f} us an iteration against {plain * 1e6:.1f} us "
      f"for the plain loop: {solver / plain:.3f} (target at most 1.10; medians of 15, "
      f"interleaved on one core)")
PY
