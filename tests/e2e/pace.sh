#!/usr/bin/env bash
# varno --pace KFLOPS in a transcript: the same transcript but for the CPU
# seconds, runs that take at least the time of their operations at the pace
# (as the manual page counts them), and a signal that ends a paced wait at
# once. The terminal's side is in terminal.sh.
set -u
binary=$1
. "$(dirname "$0")/lib.sh"
input='3,3\nyy10,10\nnn20,20\nnn17,5\nyn\n'

printf "$input" | "$binary" | mask >"$scratch/plain"
printf "$input" | "$binary" --pace 1000 --report "$scratch/out" >"$scratch/paced-raw"
check "exit 0 paced" test "${PIPESTATUS[1]}" = 0
mask <"$scratch/paced-raw" >"$scratch/paced"
check "the same transcript but for the CPU seconds" cmp -s "$scratch/plain" "$scratch/paced"

# Each run's operations, counted as the manual page says, against its
# seconds: the monotonic ones at least the paced time, and the report line's
# (hundredths of the time of day, a single-precision difference) at least
# that less 0.02; a run across midnight shows a negative figure and is let be.
at_least_paced() {
  "$(dirname "$0")/paced_operations.py" "$scratch/out" >"$scratch/runs" || return 1
  test "$(wc -l <"$scratch/runs")" = 12 || return 1
  awk -v rate=1e6 '{
    paced = $4 / rate
    if ($5 < paced || ($6 >= 0 && $6 < paced - 0.02)) {
      printf "%s %s: paced %.4f s, took %.4f s, showed %.3f s\n", $1, $2, paced, $5, $6
      bad = 1
    }
  } END { exit bad }' "$scratch/runs"
}
check "each run takes at least its paced time" at_least_paced

# The report says the pace: --pace 8087 is 50.
printf '3,3\nnn\n' | "$binary" --pace 8087 --report "$scratch/named" >/dev/null
pace_of() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["pace_kflops"])' "$1"; }
check "session.json: the pace" test "$(pace_of "$scratch/out/session.json")" = 1000
check "session.json: --pace 8087 is 50" test "$(pace_of "$scratch/named/session.json")" = 50
check "index.html: the pace" \
  grep -q "the solvers paced at 1000 thousand floating-point operations a second" "$scratch/out/index.html"

# SIGTERM in the middle of a wait of over a minute (the first sweep of an
# 80 by 80 grid at a thousand operations a second) ends the program at once.
printf '80,80\n' | "$binary" --pace 1 >/dev/null 2>&1 &
varno=$!
ended_by_term() {
  sleep 0.5  # in the first wait by then; were it not, the signal would be seen there
  kill -TERM "$varno"
  for _ in $(seq 100); do
    kill -0 "$varno" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$varno" 2>/dev/null; then
    kill -KILL "$varno"
    return 1
  fi
  wait "$varno"
  test $? = 143
}
check "SIGTERM ends a paced wait with 143" ended_by_term
finish
