#!/usr/bin/env bash
# A soak: one session of 10,000 grids (GRIDS sets the count) of 3 to 30
# points each way, both questions answered N, once without and once with
# --report. The first 1,000 grids are sizes drawn at random (a fixed seed);
# each later thousand repeats them, so that every thousand costs the same
# work. The input goes through a pipe, 1,000 grids first; once varno has
# read it all and sleeps at its prompt with its CPU time unchanged, its own
# peak memory (VmHWM in /proc/PID/status) and its times are taken, then the
# rest is fed and the same taken again at the end.
#
# The drawing processes that --report starts are not in varno's VmHWM: the
# largest peak of any of them is reported apart, from the resource usage of
# the processes waited for (its children's ru_maxrss, which the kernel
# hands up as each is waited for).
#
# Targets: the peak at 10,000 grids at most 1.5 times the peak at 1,000,
# and a grid of the later ones costing no more than one of the first 1,000.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
binary=build-bench/varno
grids=${GRIDS:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mode in plain report; do
  python3 - "$binary" "$grids" "$mode" "$work/report" <<'PY'
import fcntl, os, random, resource, struct, subprocess, sys, termios, time

binary, grids, mode, directory = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
first = min(1000, grids)
rng = random.Random(21)
sizes = [(rng.randint(3, 30), rng.randint(3, 30)) for _ in range(first)]

def keys(start, end):
    return "".join(f"{nx},{ny}\nnn" for nx, ny in (sizes[i % first] for i in range(start, end)))

def proc(pid, name):
    with open(f"/proc/{pid}/{name}") as f:
        return f.read()

def cpu_seconds(pid):
    fields = proc(pid, "stat").rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def peak_mb(pid):
    line = next(l for l in proc(pid, "status").splitlines() if l.startswith("VmHWM:"))
    return int(line.split()[1]) / 1024

def unread(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]

def settled(process):
    # At its prompt: the pipe empty, varno in read(2) on its standard input,
    # and its CPU time (every thread's) unchanged for a quarter of a second.
    # The time is when the last CPU time was first seen.
    seen, since = None, None
    while True:
        now, used = time.monotonic(), cpu_seconds(process.pid)
        reading = proc(process.pid, "syscall").startswith("0 0x0 ")
        if used != seen or not reading or unread(process.stdin.fileno()) > 0:
            seen, since = used, now
        elif now - since >= 0.25:
            return since, used, peak_mb(process.pid)
        time.sleep(0.01)

command = [binary] + (["--report", directory] if mode == "report" else [])
process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
checks = []
for begin, end in ((0, first), (first, grids)):
    fed = time.monotonic()
    process.stdin.write(keys(begin, end).encode())
    process.stdin.flush()
    checks.append((fed,) + settled(process))
process.stdin.write(b"\n")
process.stdin.close()
status = process.wait()
largest = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
(start, t1, cpu1, peak1), (fed, t2, cpu2, peak2) = checks
later = grids - first
print(f"{mode}: {grids} grids, exit status {status}")
print(f"  at {first:5} grids: {t1 - start:7.2f} s, {(t1 - start) / first * 1e3:6.2f} ms a grid "
      f"({cpu1 / first * 1e3:6.2f} ms of varno's CPU); peak {peak1:6.1f} MB")
if later:
    print(f"  at {grids:5} grids: {t1 - start + t2 - fed:7.2f} s, the later {later}: "
          f"{(t2 - fed) / later * 1e3:6.2f} ms a grid ({(cpu2 - cpu1) / later * 1e3:6.2f} ms of CPU); "
          f"peak {peak2:6.1f} MB")
    print(f"  peak at {grids} against {first}: {peak2 / peak1:.2f} (target at most 1.50); "
          f"a later grid's time against a first one's: "
          f"{(t2 - fed) / later / ((t1 - start) / first):.2f} (target at most 1.00, within noise)")
if mode == "report":
    print(f"  the largest of varno and its drawing processes: {largest:.1f} MB; "
          f"written {sum(e.stat().st_size for e in os.scandir(directory)) / 1e6:.0f} MB")
PY
done
