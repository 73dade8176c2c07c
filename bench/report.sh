#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the report's on one core: each
# solver's time with its history recorded against its time without (target:
# within 1 %), the writing of an 80 by 80 grid's files (target: 100 ms), and
# its direct solve with the files that adds (target: 150 ms).
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
json=$(mktemp)
taskset -c 1 build-bench/bench/report_bench --benchmark_repetitions=10 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
rows = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
ms = lambda name: rows[name]["real_time"]
print(f"{'solver':8} {'plain ms':>9} {'recorded ms':>12} {'change':>8}")
for solver in ("SOLVGS", "SOLVSR", "SOLVHS"):
    plain, recorded = ms(f"BM_{solver}_plain"), ms(f"BM_{solver}_recorded")
    print(f"{solver:8} {plain:9.2f} {recorded:12.2f} {recorded / plain - 1:+8.2%}")
print(f"an 80 by 80 grid's files (json, two pictures): {ms('BM_grid_files_80x80'):.1f} ms"
      " (target 100 ms)")
print(f"its direct solve, distances, error picture and page: "
      f"{ms('BM_exact_and_its_files_80x80'):.1f} ms (target 150 ms)")
PY
rm -f "$json"
