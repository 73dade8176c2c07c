#!/usr/bin/env bash
# The outside world's faults met by a report: the plotting library without
# drivers, with too few descriptors or with a damaged font file, crafted
# support files in the working directory, and too little memory for the
# direct solve. One row a fault: the session goes on with the transcript it
# has without the fault, the rest of the report is written, the part that
# cannot be made is named on standard error, and the status is 1; support
# files in the working directory are not read at all. The second argument,
# "sanitized" or "plain", names the build: the sanitizers cannot work under
# a memory limit, nor with too few descriptors (they try memory through a
# pipe of their own).
set -u
binary=$(realpath "$1")
build=${2:-plain}
. "$(dirname "$0")/lib.sh"
input='3,3\nnn4,4\nnn\n'
printf "$input" | "$binary" | mask >"$scratch/plain"
printf "$input" | "$binary" --report "$scratch/whole" >/dev/null
mkdir "$scratch/no-drivers" "$scratch/damaged" "$scratch/crafted"
printf '\377\377\377\377' >"$scratch/damaged/plxtnd5.fnt"  # an index of -1 entries

# A row: its name, the files expected, the reason every picture must give,
# then the command that runs the session (the input and --report DIR are
# added).
row() {
  local name=$1 files=$2 reason=$3
  shift 3
  local report=$scratch/report-${name// /-}
  printf "$input" | "$@" --report "$report" 2>"$scratch/stderr" | mask >"$scratch/stdout"
  local status=${PIPESTATUS[1]}
  check "$name: status 1" test "$status" = 1
  check "$name: the transcript as without the fault" cmp -s "$scratch/plain" "$scratch/stdout"
  check "$name: the files written" test "$(ls "$report" | tr '\n' ' ')" = "$files"
  # A line per grid and cause: the first picture named, the others counted.
  for pictures in 001-3x3:9 002-4x4:9 scaling:1; do
    local stem=${pictures%:*} of=${pictures%:*}
    [ "$stem" = scaling ] && of="the session"
    check "$name: the pictures of $stem named or counted" test "$(
      sed -nE "s#^varno: cannot make the report file $report/$stem[-a-z]*\.svg( and ([0-9]+) more files? of $of)?: $reason.*#\2#p" \
        "$scratch/stderr" | awk '{ sum += 1 + $1 } END { print sum + 0 }')" = "${pictures#*:}"
  done
  check "$name: every line names a picture" \
    test "$(grep -cv '^varno: cannot make the report file .*\.svg\( and [0-9]* more files\? of .*\)\?: ' "$scratch/stderr")" = 0
  check "$name: no file named twice" \
    test -z "$(grep -oE "$report/[^ :]*" "$scratch/stderr" | sort | uniq -d)"
  # The pages name the pictures that are missing, and neither show nor link them.
  for page in 001-3x3.html:001-3x3 002-4x4.html:002-4x4 index.html:scaling; do
    local file=$report/${page%%:*} stem=${page#*:}
    check "$name: ${page%%:*} names its missing pictures" \
      test "$(grep -c "<figure class=\"[a-z]* missing\">$stem[-a-z]*\.svg could not be written" "$file")" \
      = "$([ "$stem" = scaling ] && echo 1 || echo 9)"
    check "$name: ${page%%:*} links no picture" bash -c "! grep -q '\.svg\"' '$file'"
  done
  # A grid's page written again for its missing pictures shows the theory
  # beside the measurement as the page of the session without the fault.
  for page in 001-3x3.html 002-4x4.html; do
    check "$name: $page still holds the theory beside the measurement" \
      cmp -s <(grep '<tr class="theory">' "$report/$page") \
      <(grep '<tr class="theory">' "$scratch/whole/$page")
  done
}
others="001-3x3-history.csv 001-3x3.html 001-3x3.json 002-4x4-history.csv 002-4x4.html 002-4x4.json index.html session.json "
row "no drivers" "$others" \
  "(the plotting library failed: No device drivers found|its drawing process ended)" \
  env PLPLOT_DRV_DIR="$scratch/no-drivers" "$binary"
row "a damaged font" "$others" \
  "(the plotting library failed: plfntld: |its drawing process ended)" \
  env PLPLOT_LIB="$scratch/damaged" "$binary"
# Too few descriptors for the library's driver files: it would ask for a
# device on the terminal, and read the session's next lines as the answer.
if [ "$build" = sanitized ]; then
  echo "SKIP the five descriptors row: the sanitizers' own checks need descriptors"
else
  # Only the three standard streams open, whatever the test runner left open.
  row "five descriptors" "$others" "" bash -c '
    for fd in $(ls /proc/$$/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
    ulimit -n 5 && exec "$0" "$@"' "$binary"
  check "five descriptors: the library asked nothing" bash -c "! grep -q 'Enter device' '$scratch/stdout'"
fi

# Support files in the working directory, a damaged font and colour maps
# among them: the library reads its own, and the pictures are those made
# elsewhere.
cp "$scratch/damaged/plxtnd5.fnt" "$scratch/crafted/"
echo 'not a colour map' >"$scratch/crafted/cmap0_default.pal"
echo 'not a colour map' >"$scratch/crafted/cmap1_default.pal"
(cd "$scratch/crafted" && printf "$input" | "$binary" --report "$scratch/from-crafted" \
  >/dev/null 2>"$scratch/stderr")
check "crafted support files: status 0" test $? = 0
check "crafted support files: nothing said" test ! -s "$scratch/stderr"
printf "$input" | "$binary" --report "$scratch/from-elsewhere" >/dev/null
for picture in 001-3x3-convergence.svg 001-3x3-map.svg 002-4x4-error.svg 002-4x4-omega.svg \
               002-4x4-spectrum.svg 002-4x4-modes.svg 002-4x4-discretisation.svg; do
  check "crafted support files: $picture as made elsewhere" \
    cmp -s "$scratch/from-crafted/$picture" "$scratch/from-elsewhere/$picture"
done

# Too little memory for the 80 by 80 band's Cholesky factors (four
# megabytes): three and a half more than the program takes at its first prompt, which
# leaves too little for the grid's document as well.
if [ "$build" = sanitized ]; then
  echo "SKIP the memory limit row: the sanitizers' shadow memory cannot live under ulimit -v"
else
  mkfifo "$scratch/keys"
  "$binary" <"$scratch/keys" >/dev/null &
  program=$!
  exec 3>"$scratch/keys"
  at_prompt=0  # its size once it waits, asleep, twice the same
  for _ in $(seq 100); do
    sleep 0.1
    size=$(awk '/^VmSize/ {print $2}' "/proc/$program/status")
    grep -q '^State:.*S' "/proc/$program/status" && [ "$size" = "$at_prompt" ] && break
    at_prompt=$size
  done
  exec 3>&-
  wait "$program"
  limit=$((at_prompt + 3584))
  printf '80,80\nnn\n' | (ulimit -v "$limit" && "$binary") | mask >"$scratch/plain"
  check "too little memory: the plain session runs" grep -qx "Stop - Program terminated." "$scratch/plain"
  printf '80,80\nnn\n' | (ulimit -v "$limit" && "$binary" --report "$scratch/memory") \
    2>"$scratch/stderr" | mask >"$scratch/stdout"
  check "too little memory: status 1" test "${PIPESTATUS[1]}" = 1
  check "too little memory: the transcript as without the report" cmp -s "$scratch/plain" "$scratch/stdout"
  check "too little memory: the exact solution named" test "$(head -1 "$scratch/stderr")" = \
    "varno: cannot make the exact solution of 001-80x80: std::bad_alloc"
  check "too little memory: every part that could not be made named" \
    test "$(grep -cv '^varno: cannot make .*: std::bad_alloc$' "$scratch/stderr")" = 0
  for file in 001-80x80-convergence.svg 001-80x80-map.svg 001-80x80.html index.html session.json; do
    check "too little memory: $file written" test -s "$scratch/memory/$file"
  done
fi

finish
