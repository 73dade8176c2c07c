#!/usr/bin/env bash
# fuzz/long.sh [target...]: builds the fuzz targets and runs each one named
# (parsnm, puttxt, program, report; all four by default) in turn for
# SECONDS_EACH seconds (600 by default) on FUZZ_JOBS processes (every core by
# default), from its seeds and with its flags. Prints each target's runs, runs a
# second, coverage and longest input tried; its log and whatever it finds go
# to fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
. fuzz/targets.sh
seconds=${SECONDS_EACH:-600}
jobs=${FUZZ_JOBS:-$(nproc)}
names=("$@")
[ $# -gt 0 ] || names=(parsnm puttxt program report)
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVARNO_FUZZ=ON -DVARNO_TESTS=OFF >/dev/null
cmake --build build-fuzz >/dev/null
mkdir -p fuzz/findings
for name in "${names[@]}"; do
  scratch=$(mktemp -d)
  mkdir "$scratch/seeds" "$scratch/found"
  copy_seeds "$name" "$scratch/seeds"
  target_flags "$name"
  log=fuzz/findings/$name.log
  VARNO_FUZZ_LONGEST_INPUT=$scratch/longest build-fuzz/fuzz/${name}_fuzz "${flags[@]}" \
    -fork="$jobs" -max_total_time="$seconds" -artifact_prefix="fuzz/findings/$name-" \
    "$scratch/found" "$scratch/seeds" >"$log" 2>&1 || true
  # The last status line: "#runs: cov: N ft: N corp: N exec/s N oom/timeout/crash: a/b/c
  # time: Ns ..."; its own exec/s is the last job's, so the rate is worked out here.
  grep -E '^#[0-9]+: cov:' "$log" | tail -1 | awk -v name="$name" \
    -v longest="$(sort -n "$scratch/longest" 2>/dev/null | tail -1)" '{
      runs = substr($1, 2) + 0; time = $13 + 0
      printf "%s: %d runs in %d s, %d a second, coverage %s edges (%s features), corpus %s,",
             name, runs, time, runs / time, $3, $5, $7
      printf " longest input tried %s bytes, oom/timeout/crash %s\n", longest, $11
    }'
  ls fuzz/findings/"$name"-* 2>/dev/null | sed 's/^/  finding: /' || true
  rm -rf "$scratch"
done
