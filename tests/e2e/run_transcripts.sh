#!/usr/bin/env bash
# Runs the varno binary on every case folder: `in` is typed through a pipe,
# `out` is the transcript expected and `status` (optional, default 0) the exit
# status. The seconds of report lines vary from run to run and are masked.
set -u
binary=$1
cases=$2
failed=0
mask() { sed -E 's/CPU=.{8} sec/CPU=<seconds> sec/'; }
for case in "$cases"/*/; do
  name=$(basename "$case")
  expected_status=$(cat "$case/status" 2>/dev/null || echo 0)
  actual=$("$binary" <"$case/in" 2>/dev/null | mask; exit "${PIPESTATUS[0]}")
  status=$?
  if [ "$status" != "$expected_status" ]; then
    echo "FAIL $name: exit status $status, expected $expected_status"
    failed=1
  fi
  if ! diff -u <(mask <"$case/out") <(printf '%s\n' "$actual") >/tmp/varno-diff.$$; then
    echo "FAIL $name: transcript differs"
    cat /tmp/varno-diff.$$
    failed=1
  fi
  rm -f /tmp/varno-diff.$$
  [ "$failed" = 0 ] && echo "ok   $name"
done
exit "$failed"
