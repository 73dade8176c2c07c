#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them on one core; prints each
# solver's time per iteration beside its baselines, with the ratios.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
json=$(mktemp)
taskset -c 1 build-bench/bench/solvers_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
rows = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
us = lambda name: rows[name]["per_iteration"] * 1e6
print(f"{'solver':8} {'iters':>6} {'us/iter':>9} {'(a) us':>8} {'(b) us':>8} {'/(a)':>6} {'/(b)':>6}  same as (a)")
for solver, a, b in [("SOLVGS", "GS_a", "GS_b"), ("SOLVSR", "SOR_a", "SOR_b"), ("SOLVHS", "HS_a", "HS_b")]:
    s, ra, rb = us("BM_" + solver), us("BM_" + a), us("BM_" + b)
    print(f"{solver:8} {rows['BM_' + solver]['iterations']:6.0f} {s:9.1f} {ra:8.1f} {rb:8.1f} "
          f"{s / ra:6.2f} {s / rb:6.2f}  {'yes' if rows['BM_' + a]['same_solution'] else 'NO'}")
p = rows["BM_progress_and_poll"]["real_time"] / 1000
print(f"progress line and key poll: {p:.2f} us per iteration")
PY
rm -f "$json"
