#!/usr/bin/env bash
# A scripted sweep of many grids with --report: 1000 grids of 10 to 24
# points a side (GRIDS sets the count), each size in turn, both questions
# answered N. Targets: the whole session under 10 s, and a flat cost per
# grid, the last hundred grids no dearer than the first hundred. Prints the
# session's seconds with and without the report, what the report wrote, and
# the milliseconds per grid of each hundred, as the times at which each
# grid's last file (its page) was written tell.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
binary=build-bench/varno
grids=${GRIDS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$grids" >"$work/keys" <<'PY'
import sys
for i in range(int(sys.argv[1])):
    print(f"{10 + i % 15},{10 + i // 15 % 15}", end="\nnn")
print()
PY
now() { date +%s.%N; }
start=$(now)
"$binary" <"$work/keys" >/dev/null
plain=$(echo "$(now) - $start" | bc)
start=$(now)
"$binary" --report "$work/report" <"$work/keys" >/dev/null
reported=$(echo "$(now) - $start" | bc)
python3 - "$work/report" "$grids" "$plain" "$reported" <<'PY'
import glob, os, re, sys
report, grids, plain, reported = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
pages = sorted((p for p in glob.glob(f"{report}/*.html") if re.search(r"/\d+-\d+x\d+\.html$", p)),
               key=lambda p: int(os.path.basename(p).split("-")[0]))
done = [os.stat(p).st_mtime_ns / 1e9 for p in pages]
written = sum(os.path.getsize(f) for f in glob.glob(f"{report}/*"))
print(f"{grids} grids: {reported:.2f} s with --report (target 10 s), {plain:.2f} s without; "
      f"{len(pages)} grid pages, {written / 1e6:.0f} MB written")
print("ms per grid, by hundred (grid n's cost: the time from grid n-1's page to its own)")
costs = []
for first in range(1, len(done), 100):
    last = min(first + 99, len(done) - 1)
    costs.append((done[last] - done[first - 1]) / (last - first + 1) * 1e3)
    print(f"  grids {first + 1:4}-{last + 1:4}: {costs[-1]:6.2f}")
if len(costs) > 1:
    print(f"last hundred against the first: {costs[-1] / costs[0]:.2f} (target at most 1.00)")
PY
