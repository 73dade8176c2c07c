#!/usr/bin/env bash
# Builds varno and the benchmarks in Release, in build-bench/.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DVARNO_BENCH=ON -DVARNO_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench >/dev/null
