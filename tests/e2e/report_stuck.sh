#!/usr/bin/env bash
# A report whose pictures are stuck: the plotting library's data directory
# (PLPLOT_LIB) holds FIFOs named like its font and colour-map files, which
# no one writes, so that every drawing waits on its first file for ever.
# SIGTERM, SIGINT and SIGHUP, sent to the session or to its process group
# (as Ctrl-C sends it), end the session all the same, within a second or
# two (ten allowed here): with the signal's status, the session's files
# naming every grid that ended, the stuck pictures named on standard error
# and on their page, and no drawing process left over, the directory's lock
# free.
set -u
binary=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
mkdir "$scratch/stuck"
for file in plxtnd5.fnt plstnd5.fnt cmap0_default.pal cmap1_default.pal; do
  mkfifo "$scratch/stuck/$file"
done

# The processes, other than the session, that hold a descriptor of `dir`.
holders() {
  local dir=$1
  for fd in /proc/[0-9]*/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$dir" ] && echo "${fd#/proc/}" | cut -d/ -f1
  done | sort -u
}

for signal in TERM:143 INT:130 HUP:129; do
  for to in session group; do
    name=${signal%:*} expected=${signal#*:} report=$scratch/report-$name-$to
    # A process group of its own, whose leader is the session, which heeds
    # SIGINT (a shell's background command ignores it).
    printf '3,3\nnn4,4\nnn5,5\nnn\n' | PLPLOT_LIB="$scratch/stuck" python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execv(sys.argv[1], sys.argv[1:])' "$binary" --report "$report" >"$scratch/stdout" 2>"$scratch/stderr" &
    program=$!
    for _ in $(seq 200); do [ -f "$report/001-3x3.html" ] && break; sleep 0.05; done
    sleep 0.2  # on to the second grid, whose timed runs wait for the first one's pictures
    target=$program
    [ "$to" = group ] && target=-$program
    kill -s "$name" -- "$target"
    ended=no
    for _ in $(seq 100); do
      kill -0 "$program" 2>/dev/null || { ended=yes; break; }
      sleep 0.1
    done
    check "SIG$name to the $to: the session ended" test "$ended" = yes
    [ "$ended" = no ] && kill -s KILL "$program"
    wait "$program"
    status=$?
    check "SIG$name to the $to: status $expected" test "$status" = "$expected"
    check "SIG$name to the $to: session.json names the first grid" \
      python3 -c 'import json, sys; assert len(json.load(open(sys.argv[1]))["grids"]) >= 1' \
      "$report/session.json"
    check "SIG$name to the $to: index.html links the first grid" \
      grep -q '<a href="001-3x3.html">' "$report/index.html"
    # A line for the first grid's pictures: the first named, the others
    # counted, as the session ended before they were drawn, or as the signal
    # sent to the group ended their drawing processes.
    check "SIG$name to the $to: the first grid's nine pictures named or counted" test "$(
      sed -nE "s#^varno: cannot make the report file $report/001-3x3[-a-z]*\.svg( and ([0-9]+) more files? of 001-3x3)?: (the session ended before it was drawn|its drawing process was ended by signal [0-9]+ \([A-Za-z ]+\))\$#\2#p" \
        "$scratch/stderr" | awk '{ sum += 1 + $1 } END { print sum + 0 }')" = 9
    check "SIG$name to the $to: every line names a picture" \
      test "$(grep -cv '^varno: cannot make the report file .*\.svg\( and [0-9]* more files\? of .*\)\?: ' "$scratch/stderr")" = 0
    check "SIG$name to the $to: the first grid's page names its pictures missing" \
      test "$(grep -c '<figure class="[a-z]* missing">001-3x3-[a-z]*\.svg could not be written' \
        "$report/001-3x3.html")" = 9
    check "SIG$name to the $to: no temporary file left" test -z "$(ls "$report" | grep tmp)"
    check "SIG$name to the $to: the directory's lock is free" flock -n "$report" true
    left=$(holders "$report")
    for _ in $(seq 50); do [ -z "$left" ] && break; sleep 0.1; left=$(holders "$report"); done
    check "SIG$name to the $to: no drawing process left" test -z "$left"
  done
done

finish
