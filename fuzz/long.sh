#!/usr/bin/env bash
# fuzz/long.sh [target...]: builds the fuzz targets and runs each one named
# (parsnm, puttxt, program, report; all four by default) for SECONDS_EACH
# seconds (600 by default), from its seeds and with its flags. Named as
# plain names, the targets run in turn, each on FUZZ_JOBS processes (every
# core by default); named as NAME:JOBS, they run side by side, each on JOBS
# processes kept to JOBS cores of its own. Prints each target's runs, runs a
# second, coverage and longest input tried; its log and whatever it finds go
# to fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
. fuzz/targets.sh
seconds=${SECONDS_EACH:-600}
[ $# -gt 0 ] || set -- parsnm puttxt program report

# The processors this script may use, one a line.
usable_cpus() {
  local range
  for range in $(sed -n 's/^Cpus_allowed_list:\s*//p' /proc/self/status | tr , ' '); do
    seq "${range%-*}" "${range#*-}"
  done
}

# run_target NAME JOBS [CPUS]: runs target NAME on JOBS processes, on the
# processors CPUS (a taskset list) when given, then prints its summary.
run_target() {
  local name=$1 jobs=$2 cpus=${3:-} scratch log pin=()
  scratch=$(mktemp -d)
  mkdir "$scratch/seeds" "$scratch/found"
  copy_seeds "$name" "$scratch/seeds"
  target_flags "$name"
  log=fuzz/findings/$name.log
  [ -z "$cpus" ] || pin=(taskset -c "$cpus")
  VARNO_FUZZ_LONGEST_INPUT=$scratch/longest "${pin[@]}" build-fuzz/fuzz/${name}_fuzz \
    "${flags[@]}" -fork="$jobs" -max_total_time="$seconds" \
    -artifact_prefix="fuzz/findings/$name-" "$scratch/found" "$scratch/seeds" >"$log" 2>&1 || true
  # The last status line: "#runs: cov: N ft: N corp: N exec/s N oom/timeout/crash: a/b/c
  # time: Ns ..."; its own exec/s is the last job's, so the rate is worked out here.
  grep -E '^#[0-9]+: cov:' "$log" | tail -1 | awk -v name="$name" -v jobs="$jobs" \
    -v longest="$(sort -n "$scratch/longest" 2>/dev/null | tail -1)" '{
      runs = substr($1, 2) + 0; time = $13 + 0
      printf "%s: %d runs in %d s on %d processes, %d a second, %d a second each,", name, runs,
             time, jobs, runs / time, runs / time / jobs
      printf " coverage %s edges (%s features), corpus %s, longest input tried %s bytes,", $3, $5,
             $7, longest
      printf " oom/timeout/crash %s\n", $11
    }'
  ls fuzz/findings/"$name"-* 2>/dev/null | sed 's/^/  finding: /' || true
  rm -rf "$scratch"
}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVARNO_FUZZ=ON -DVARNO_TESTS=OFF >/dev/null
cmake --build build-fuzz >/dev/null
mkdir -p fuzz/findings
if [[ "$*" != *:* ]]; then
  for name in "$@"; do run_target "$name" "${FUZZ_JOBS:-$(nproc)}"; done
  exit 0
fi
# Side by side: each target on the next JOBS of the usable processors, its
# summary printed once all have ended.
mapfile -t cpus < <(usable_cpus)
next=0 summaries=()
for named in "$@"; do
  name=${named%%:*} jobs=${named#*:}
  if [ "$name" = "$named" ] || [ $((next + jobs)) -gt ${#cpus[@]} ]; then
    echo "long.sh: give every target as NAME:JOBS, the JOBS adding up to at most ${#cpus[@]}" >&2
    exit 2
  fi
  list=$(IFS=,; echo "${cpus[*]:next:jobs}")
  next=$((next + jobs))
  summary=$(mktemp)
  summaries+=("$summary")
  run_target "$name" "$jobs" "$list" >"$summary" &
done
wait
cat "${summaries[@]}"
rm -f "${summaries[@]}"
