#!/usr/bin/env bash
# An 80 by 80 grid with the whole listing and the map, five times through
# the transcript (piped) and five times in an 80 by 25 tmux terminal. Prints
# the median CPU figures the program reports for its three solvers, and the
# median wall-clock seconds from the typed line to the map.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
binary=$(realpath build-bench/varno)
runs=${RUNS:-5}
results=$(mktemp)
now() { date +%s.%N; }
cpu_figures() { grep -o 'CPU= *[0-9.]*' | awk '{print $2}' | tr '\n' ' '; }

for _ in $(seq "$runs"); do
  start=$(now)
  figures=$(printf '80,80\ny\ry\n' | "$binary" | cpu_figures)
  echo "transcript $figures $(echo "$(now) - $start" | bc)" >>"$results"
done

socket=varno-whole-$$
tm() { tmux -L "$socket" "$@"; }
wait_for() { until tm capture-pane -t t -p | grep -qE -- "$1"; do sleep 0.01; done; }
tm new-session -d -s keep -x 80 -y 25 "sleep 600"
for _ in $(seq "$runs"); do
  tm new-session -d -s t -x 80 -y 25 "$binary; sleep 1"
  wait_for '^enter number of grid points'
  start=$(now)
  tm send-keys -t t "80,80" Enter
  wait_for '^do you want the solution listed'
  figures=$(tm capture-pane -t t -p | cpu_figures)
  tm send-keys -t t y Enter
  wait_for '^do you want a map'
  tm send-keys -t t y
  wait_for '^enter number of grid points NX,NY$'
  mapped=$(now)
  tm send-keys -t t Enter
  sleep 0.2
  tm kill-session -t t 2>/dev/null || true
  echo "terminal $figures $(echo "$mapped - $start" | bc)" >>"$results"
done
tm kill-server 2>/dev/null || true

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
for kind in ("transcript", "terminal"):
    runs = [list(map(float, r[1:])) for r in rows if r[0] == kind]
    med = [statistics.median(col) for col in zip(*runs)]
    print(f"{kind:10} runs {len(runs)}  CPU GS {med[0]:.3f}  SOR {med[1]:.3f}  HS {med[2]:.3f}  "
          f"wall {med[3]:.2f} s")
PY
rm -f "$results"
