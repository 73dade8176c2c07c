#!/usr/bin/env bash
# The transcript when its output goes away or a signal arrives mid-run: the
# program ends at once with the documented status and says why.
set -u
binary=$1
failed=0 passed=0
check() {  # name, then a command that must succeed
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Standard output closed.
printf '3,3\nyy\n' | "$binary" >&- 2>"$scratch/err"
check "closed output ends with 1" test $? = 1
check "closed output is explained" grep -q "cannot write the transcript" "$scratch/err"

# A reader that goes away: the rest of the output cannot be written.
{ printf '80,80\ny\ry\n' | "$binary" 2>"$scratch/err"; echo $? >"$scratch/status"; } | head -1 >/dev/null
check "lost reader ends with 1" test "$(cat "$scratch/status")" = 1
check "lost reader is explained" grep -q "Broken pipe" "$scratch/err"

# SIGTERM and SIGHUP during a run: the screen so far, then the status.
mkfifo "$scratch/keys"
for signal in TERM:143 HUP:129; do
  name=${signal%:*} expected=${signal#*:}
  "$binary" <"$scratch/keys" >"$scratch/out" &
  program=$!
  exec 3>"$scratch/keys"
  for _ in $(seq 20); do printf '80,80\nnn' >&3; done  # seconds of solver runs
  sleep 0.5
  kill -s "$name" "$program"
  wait "$program"
  status=$?
  exec 3>&-
  check "SIG$name ends with $expected" test "$status" = "$expected"
  check "SIG$name leaves the screen so far" grep -q "^number of grid points=80\*80=6400$" "$scratch/out"
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
