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
p = rows["BM_progress_and_poll"]["real_time"] / 1000
print(f"{'solver':8} {'iters':>6} {'us/iter':>9} {'(a) us':>8} {'(b) us':>8} {'(w) us':>8} "
      f"{'/(a)':>6} {'/(b)':>6} {'/(w)':>6} {'display':>8}  same as (a), (w)")
for solver, base in [("SOLVGS", "GS"), ("SOLVSR", "SOR"), ("SOLVHS", "HS")]:
    s, ra, rb = us("BM_" + solver), us(f"BM_{base}_a"), us(f"BM_{base}_b")
    w = f"BM_{base}_w"
    rw = us(w) if w in rows else None
    same = ["yes" if rows[n]["same_solution"] else "NO" for n in (f"BM_{base}_a", w) if n in rows]
    print(f"{solver:8} {rows['BM_' + solver]['iterations']:6.0f} {s:9.1f} {ra:8.1f} {rb:8.1f} "
          f"{rw if rw else float('nan'):8.1f} {s / ra:6.2f} {s / rb:6.2f} "
          f"{s / rw if rw else float('nan'):6.2f} {p / s:8.2%}  {', '.join(same)}")
print(f"progress line and key poll: {p:.2f} us per iteration ('display': its share of an iteration)")
print()
print("ns per node and iteration, by grid")
print(f"{'solver':8}" + "".join(f"{f'{n} by {n}':>10}" for n in (10, 20, 40, 80)))
for solver in ("SOLVGS", "SOLVSR", "SOLVHS"):
    cells = [rows[f"BM_size_{solver}/{n}"]["per_node_iteration"] * 1e9 for n in (10, 20, 40, 80)]
    print(f"{solver:8}" + "".join(f"{c:10.1f}" for c in cells))
PY
rm -f "$json"
