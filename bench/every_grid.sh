#!/usr/bin/env bash
# Runs bench/every_grid for all 6084 grids from 3 by 3 to 80 by 80, one
# process a value of NX on every core, and sums the counts.
set -eu
cd "$(dirname "$0")/.."
bench/build.sh
seq 3 80 | xargs -P "$(nproc)" -n 1 build-bench/bench/every_grid | tee /dev/stderr |
  awk '/passed/ { p += $1; f += $3 } END { printf "%d passed, %d failed\n", p, f; exit f != 0 }' 2>/dev/null
