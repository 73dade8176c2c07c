#!/usr/bin/env bash
# Runs the progress-row benchmark in an 80 by 25 tmux pane and prints the
# transcript and terminal durations, their ratio and the refreshes counted.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
out=$(mktemp)
socket=varno-bench-$$
tmux -L "$socket" new-session -d -x 80 -y 25 \
  "build-bench/bench/terminal_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out=$out --benchmark_out_format=json 2>/dev/null; tmux -L $socket wait-for -S done"
tmux -L "$socket" wait-for done
tmux -L "$socket" kill-server 2>/dev/null || true
python3 - "$out" <<'PY'
import json, sys
rows = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
transcript = rows["BM_progress_rows_transcript"]["real_time"]
terminal = rows["BM_progress_rows_terminal"]
print(f"6400 progress rows: transcript {transcript:.2f} ms, terminal {terminal['real_time']:.2f} ms, "
      f"ratio {terminal['real_time'] / transcript:.2f}")
print(f"terminal refreshes per loop: {terminal['refreshes']:.1f} (allowed {terminal['allowed']:.1f})")
PY
rm -f "$out"
