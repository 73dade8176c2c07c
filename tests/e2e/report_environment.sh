#!/usr/bin/env bash
# A report made where the session's surroundings are against it: standard
# streams closed at start, a processor's name with control characters, a
# soft limit of CPU time, a limit of address space. The second argument,
# "sanitized" or "plain", names the build: the sanitizers cannot live under
# a limit of address space.
set -u
binary=$(realpath "$1")
build=${2:-plain}
. "$(dirname "$0")/lib.sh"
input='3,3\nnn4,4\nnn\n'
printf "$input" | "$binary" --report "$scratch/reference" >/dev/null
printf '3,3\nnn\n' | "$binary" --report "$scratch/reference-1" >/dev/null

# Whether each file in `dir` is whole, its documents parsed and its pages
# ended, and its pages link only files that are there; with "pictures and
# data", a grid's page may link a session's page that could not be written.
sound() {
  local dir=$1 page target data
  for data in "$dir"/*.json; do [ -e "$data" ] || continue; python3 -m json.tool "$data" >/dev/null || return 1; done
  for page in "$dir"/*.html; do
    [ -e "$page" ] || continue
    grep -q '</html>' "$page" || return 1
    for target in $(grep -oE '(href|src)="[^"]*"' "$page" | sed -E 's/^[a-z]+="(.*)"$/\1/'); do
      [ "${2:-}" = "pictures and data" ] && [ "$target" = index.html ] && continue
      test -f "$dir/$target" || { echo "$page links $target, which is not there"; return 1; }
    done
  done
}
# Whether the report in `dir` has the files of the reference (the session
# of `input`, or of its first grid alone with "1"), all sound.
complete() {  # dir, reference
  test "$(ls "$1")" == "$(ls "$scratch/reference${2:+-$2}")" && sound "$1"
}

# Standard streams closed at start, for a session of one grid: none of
# their numbers goes to the
# report's directory or to one of its files. The session's other streams
# behave as they do when they are closed: a closed input cannot be read, a
# closed output cannot be written.
closed() {  # name, status, what standard error must say, then the redirections
  local name=$1 status=$2 said=$3
  shift 3
  local report=$scratch/closed-${name//[^a-z0-9]/-}
  printf '3,3\nnn\n' >"$scratch/input"
  (exec <"$scratch/input" >"$scratch/closed.out" 2>"$scratch/closed.err"
   eval "exec $*"
   exec "$binary" --report "$report")
  check "$name closed: status $status" test $? = "$status"
  check "$name closed: standard error" test "$(cat "$scratch/closed.err")" == "$said"
  if [ "$status" = 0 ] || [ -e "$report/001-3x3.json" ]; then
    check "$name closed: the report is complete" complete "$report" 1
    check "$name closed: no file holds the session's text" \
      bash -c "! grep -lE 'varno:|enter number|Stop - ' '$report'/*.json '$report'/*.csv"
  fi
}
closed "standard input" 1 "varno: cannot read the input: Bad file descriptor" "0<&-"
closed "standard output" 1 "varno: cannot write the transcript: Bad file descriptor" "1>&-"
closed "standard error" 0 "" "2>&-"
closed "standard output and error" 1 "" "1>&- 2>&-"
closed "all three streams" 1 "" "0<&- 1>&- 2>&-"

# A disk that fills during the session: a small file system of the test's
# own, in a mount namespace. Whatever could be written is whole and no page
# links a picture or a data file that is not there (a page that shows a
# picture that could not be written, and cannot be written again, is
# removed); every grid's file missing is named or counted, on a line per
# grid and cause, none twice. The session's files are written again and
# again: one whose last writing failed may be there as it was before.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  grids='10,10\nnn25,25\nnn80,80\nnn\n'
  printf "$grids" | "$binary" --report "$scratch/unlimited" >/dev/null
  for size in 100 200 300 600 1200; do
    printf "$grids" | unshare -m sh -c '
      mkdir -p "$1" && mount -t tmpfs -o size="$2"k tmpfs "$1" && "$3" --report "$1/report"
      status=$?; cp -a "$1/report" "$1.kept"; exit $status' \
      - "$scratch/disk$size" "$size" "$binary" >/dev/null 2>"$scratch/disk.err"
    status=$?
    kept=$scratch/disk$size.kept
    check "a disk of $size kB: status 1" test "$status" = 1
    check "a disk of $size kB: what is written is sound" sound "$kept" "pictures and data"
    check "a disk of $size kB: no temporary file left" test -z "$(ls "$kept" | grep tmp)"
    check "a disk of $size kB: no file named twice" \
      test -z "$(grep -oE "report/[^ :]*" "$scratch/disk.err" | sort | uniq -d)"
    for group in 001-10x10 002-25x25 003-80x80 session; do
      pattern="^$group"; of=$group
      [ $group = session ] && pattern='^[a-z]' of="the session"
      missing=$(comm -23 <(ls "$scratch/unlimited" | grep "$pattern") <(ls "$kept" | grep "$pattern") | wc -l)
      counted=$(sed -nE "s#^varno: cannot (write|make) the report file $scratch/disk$size/report/${pattern#^}[^ ]*( and ([0-9]+) more files? of $of)?: .*#\3#p" \
        "$scratch/disk.err" | awk '{ sum += 1 + $1 } END { print sum + 0 }')
      if [ $group = session ]; then
        check "a disk of $size kB: the session's files missing, $missing, named or counted" \
          test "$counted" -ge "$missing" -a "$counted" -le 3
      else
        check "a disk of $size kB: the files of $of missing, $missing, named or counted" \
          test "$counted" = "$missing"
      fi
    done
    [ "$failed" = 0 ] || cat "$scratch/disk.err"
  done
else
  echo "SKIP a full disk: it needs root and a mount namespace"
fi

# A processor's name with control characters (ESC, 0x01, DEL, a C1 control,
# a tab), as the system would report it: seen in a mount namespace of the
# test's own, over /proc/cpuinfo. The pages show each control escaped, the
# JSON documents escape them and read back the name as it was.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  name=$'Odd\e[31mRed\x01one\x7ftwo\xc2\x9bthree\tCPU'
  printf 'processor\t: 0\nmodel name\t: %s\n' "$name" >"$scratch/cpuinfo"
  printf "$input" | unshare -m sh -c 'mount --bind "$1" /proc/cpuinfo && exec "$2" --report "$3"' \
    - "$scratch/cpuinfo" "$binary" "$scratch/named" >/dev/null 2>"$scratch/named.err"
  check "a processor's name with controls: status 0" test $? = 0
  check "a processor's name with controls: the report is complete" complete "$scratch/named"
  check "a processor's name with controls: session.json reads it back" test "$(python3 -c '
import json, sys; print(json.load(open(sys.argv[1]))["processor"] == sys.argv[2])' \
    "$scratch/named/session.json" "$name")" = True
  for file in "$scratch"/named/*.html "$scratch"/named/*.json; do
    check "a processor's name with controls: none raw in $(basename "$file")" \
      test "$(LC_ALL=C grep -c $'[\x01-\x09\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' "$file")" = 0
  done
  check "a processor's name with controls: the page shows them escaped" \
    grep -qF 'Odd\x1b[31mRed\x01one\x7ftwo\xc2\x9bthree\tCPU' "$scratch/named/index.html"
else
  echo "SKIP a processor's name with controls: it needs root and a mount namespace"
fi

# A soft limit of CPU time: the session ends as it does on SIGTERM, with
# 128 + SIGXCPU's number, the transcript's final screen written and the
# session's files naming every grid whose page was written.
for _ in $(seq 60); do printf '80,80\nnn'; done >"$scratch/long"
echo >>"$scratch/long"
(ulimit -S -t 1 && "$binary" --report "$scratch/cpu" <"$scratch/long" >"$scratch/cpu.out" 2>"$scratch/cpu.err"
 echo $? >"$scratch/cpu.status")
check "a soft CPU limit: status 152" test "$(cat "$scratch/cpu.status")" = 152
check "a soft CPU limit: nothing said" test ! -s "$scratch/cpu.err"
pages=$(ls "$scratch/cpu" | grep -c '^[0-9]*-80x80\.html$')
check "a soft CPU limit: session.json names every grid with a page" test "$(python3 -c '
import json, sys; print(len(json.load(open(sys.argv[1]))["grids"]))' "$scratch/cpu/session.json")" = "$pages"
check "a soft CPU limit: index.html links every grid's page" \
  test "$(grep -c '<tr class="grid"><td colspan="8"><a href=' "$scratch/cpu/index.html")" = "$pages"
check "a soft CPU limit: the final screen written, every grid with a page on it" \
  test "$(grep -c '^number of grid points=80\*80=6400$' "$scratch/cpu.out")" -ge "$pages"

# A limit of address space a little above what a session takes with one
# processor: the same session on all of them takes no more, however its
# threads happen to run.
if [ "$build" = sanitized ]; then
  echo "SKIP the address space rows: the sanitizers' shadow memory cannot live under ulimit -v"
else
  grids='10,10\nnn40,40\nnn80,80\nnn80,80\nnn'
  # The size of a session pinned to one processor, read once it waits at the
  # prompt after its last grid, its files written.
  mkfifo "$scratch/keys"
  first=$(taskset -pc $$ | sed -E 's/.*: *([0-9]+).*/\1/')
  taskset -c "$first" "$binary" --report "$scratch/one" <"$scratch/keys" >/dev/null &
  program=$!
  exec 3>"$scratch/keys"
  printf "$grids" >&3
  for _ in $(seq 600); do [ -f "$scratch/one/004-80x80-spectrum.svg" ] && break; sleep 0.1; done
  sleep 0.5
  peak=$(awk '/^VmPeak/ {print $2}' "/proc/$program/status")
  exec 3>&-
  wait "$program"
  # Room for the session's files at the end, and for what does grow with
  # the processors: a helper thread's stack of a quarter megabyte each.
  limit=$((peak + 8 * 1024 + $(nproc) * 512))  # kB
  echo "address space: $peak kB on one processor; the limit $limit kB on $(nproc)"
  for round in 1 2 3; do
    printf "$grids\n" | (ulimit -v "$limit" && exec "$binary" --report "$scratch/limited$round") \
      >/dev/null 2>"$scratch/limited.err"
    check "address space of one processor's session, round $round: status 0" test $? = 0
    check "address space of one processor's session, round $round: nothing said" \
      test ! -s "$scratch/limited.err"
    check "address space of one processor's session, round $round: the report is complete" \
      test "$(ls "$scratch/limited$round" | wc -l)" = "$(ls "$scratch/one" | wc -l)"
  done
fi

finish
