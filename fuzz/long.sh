#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS seconds (default 600) from
# the checked-in seeds, in parallel; prints each target's closing figures.
# Crashes are written to fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
seconds=${SECONDS_EACH:-600}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVARNO_FUZZ=ON -DVARNO_TESTS=OFF >/dev/null
cmake --build build-fuzz >/dev/null
mkdir -p fuzz/findings
for seeds in parsnm puttxt program; do
  (
    scratch=$(mktemp -d)
    build-fuzz/fuzz/${seeds}_fuzz -max_total_time="$seconds" -max_len=256 -timeout=60 \
      -artifact_prefix=fuzz/findings/${seeds}- -print_final_stats=1 "$scratch" fuzz/corpus/$seeds \
      >"fuzz/findings/$seeds.log" 2>&1 || true
    rm -rf "$scratch"
    echo "$seeds: $(grep -E '^#[0-9]+.*(DONE|cov)' "fuzz/findings/$seeds.log" | tail -1)"
    grep -E 'stat::(number_of_executed_units|peak_rss)' "fuzz/findings/$seeds.log" | sed "s/^/  /"
    ls fuzz/findings/${seeds}-* 2>/dev/null | sed 's/^/  crash: /' || true
  ) &
done
wait
