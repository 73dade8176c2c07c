#!/usr/bin/env bash
# The transcript when its output goes away or a signal arrives mid-run: the
# program ends at once with the documented status and says why.
set -u
binary=$1
. "$(dirname "$0")/lib.sh"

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

# A read error is no end of input: the screen so far, the reason, status 1.
"$binary" <"$scratch" >"$scratch/out" 2>"$scratch/err"
check "a read error ends with 1" test $? = 1
check "a read error is explained" grep -qx "varno: cannot read the input: Is a directory" "$scratch/err"
check "a read error leaves the screen so far" grep -qx "enter number of grid points NX,NY" "$scratch/out"

# Signals ignored at start stay ignored: under nohup a hang-up does not end
# a piped run.
for _ in $(seq 10); do printf '80,80\nnn'; done >"$scratch/in"
nohup "$binary" <"$scratch/in" >"$scratch/out" 2>/dev/null &
program=$!
sleep 0.2
kill -s HUP "$program"
wait "$program"
check "nohup keeps a hang-up from ending the run" test $? = 0
check "the whole run under nohup" grep -qx "Stop - Program terminated." "$scratch/out"

finish
