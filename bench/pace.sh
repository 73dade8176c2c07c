#!/usr/bin/env bash
# varno --pace on the 80 by 80 grid: the pace each solver kept, its
# operations (as the manual page counts them, from the report's histories)
# over its seconds by the monotonic clock, beside the pace asked, RUNS times
# (3 by default). The slow paces run in an 80 by 25 tmux terminal, each
# solver broken off by a space after SECONDS seconds (6 by default); the fast
# ones through a pipe, to the end. Prints each solver's median pace with the
# least and the largest, and their ratio to the pace asked (target: within
# 10 %).
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
binary=$(realpath build-bench/varno)
runs=${RUNS:-3}
seconds=${SECONDS_PER_SOLVER:-6}
scratch=$(mktemp -d)
socket=varno-pace-$$
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
wait_for() { until tm capture-pane -t t -p | grep -qE -- "$1"; do sleep 0.05; done; }
tm new-session -d -s keep -x 80 -y 25 "sleep 3600"

in_terminal() {  # the pace's name, the report directory
  tm new-session -d -s t -x 80 -y 25 "$binary --pace $1 --report $2; sleep 1"
  wait_for '^enter number of grid points'
  tm send-keys -t t "80,80" Enter
  for heading in 'Gauss-Seidel' 'SOR' 'vectorized Hestenes-Stiefel'; do
    wait_for "^solving using $heading\$"
    sleep "$seconds"
    tm send-keys -t t " "
  done
  wait_for '^do you want the solution listed'
  tm send-keys -t t n n Enter
  while tm has-session -t t 2>/dev/null; do sleep 0.1; done
}

# name asked kflops, how it runs
for pace in "8087 50 terminal" "1000 1000 terminal" "100000 100000 pipe" "1000000 1000000 pipe"; do
  read -r name kflops how <<<"$pace"
  for run in $(seq "$runs"); do
    report=$scratch/$name-$run
    if [ "$how" = terminal ]; then
      in_terminal "$name" "$report"
    else
      printf '80,80\nnn\n' | "$binary" --pace "$name" --report "$report" >/dev/null
    fi
    tests/e2e/paced_operations.py "$report" | sed "s/^/$name $kflops /" >>"$scratch/runs"
  done
done

python3 - "$scratch/runs" <<'PY'
import statistics, sys
paces = {}
for line in open(sys.argv[1]):
    name, kflops, grid, solver, measures, operations, seconds, shown = line.split()
    key = (name, float(kflops), solver)
    paces.setdefault(key, []).append((float(operations) / float(seconds) / 1000, int(measures)))
print(f"{'--pace':>8} {'solver':18} {'measures':>9} {'kflops kept (median, least..largest)':>38}"
      f" {'ratio':>6}")
for (name, kflops, solver), kept in paces.items():
    rates = [rate for rate, _ in kept]
    median = statistics.median(rates)
    print(f"{name:>8} {solver.replace('_', ' '):18} {statistics.median(m for _, m in kept):9.0f}"
          f" {median:17.1f} ({min(rates):.1f}..{max(rates):.1f}) {median / kflops:6.3f}")
PY
