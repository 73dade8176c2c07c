#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the report's on one core: each
# solver's time with its history recorded against its time without (target:
# within 1 %), the writing of an 80 by 80 grid's files (target: 100 ms), and
# its direct solve with the files that adds (target: 150 ms), each picture
# alone with its size, and the session's files after 100 and 1000 grids. Then, on all
# the machine's cores, the analysis of that grid with its files and the
# pictures it draws (target: 500 ms), with each of its parts alone: the
# replays and the sweep run side by side in it, the pictures in a drawing
# process of their own.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
json=$(mktemp)
analysis=$(mktemp)
taskset -c 1 build-bench/bench/report_bench --benchmark_repetitions=10 \
  --benchmark_filter=-analysis --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
build-bench/bench/report_bench --benchmark_repetitions=10 --benchmark_filter=analysis \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$analysis"
python3 - "$json" "$analysis" <<'PY'
import json, sys
rows = {b["run_name"]: b for name in sys.argv[1:] for b in json.load(open(name))["benchmarks"]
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
print("each picture alone (17 by 17 is a grid of bench/many_grids.sh):")
for name, row in sorted(rows.items()):
    if name.startswith("BM_picture"):
        shown = name[len("BM_picture<"):].replace("report::", "").replace(">", "")
        print(f"  {shown:22} {row['real_time']:7.2f} ms {row['KB']:8.1f} KB")
print("the session's files after n grids of 17 by 17 (written at most once a second):")
for name, row in sorted(rows.items()):
    if name.startswith("BM_session_files"):
        kind, grids = name.split("/")[1:3]
        file = ["session.json", "index.html", "scaling.svg"][int(kind)]
        print(f"  {file:12} after {grids:>4}: {row['real_time']:7.2f} ms {row['KB']:8.1f} KB")
whole = ms("BM_analysis_80x80/real_time")
print(f"its analysis on all cores: {whole:.1f} ms (target 500 ms); each part alone:")
for part, name in [("replays, side by side", "BM_analysis_replays_80x80/real_time"),
                   ("sweep, side by side", "BM_analysis_sweep_80x80/real_time"),
                   ("Ritz values", "BM_analysis_ritz_80x80"),
                   ("files, pictures apart", "BM_analysis_files_80x80/real_time")]:
    print(f"  {part:22} {ms(name):7.1f} ms {ms(name) / whole:6.1%}")
print("  of which each picture alone, drawn in the benchmark's own process:")
for name, row in sorted(rows.items()):
    if name.startswith("BM_analysis_picture"):
        shown = name[len("BM_analysis_picture<"):].replace("report::", "").replace(">", "")
        print(f"    {shown:20} {row['real_time']:7.2f} ms {row['KB']:8.1f} KB")
PY
rm -f "$json" "$analysis"
