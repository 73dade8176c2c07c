#!/usr/bin/env bash
# varno --report DIR as a user runs it: the same transcript, files that open
# as pictures, the refusals before the screen opens, and a directory lost in
# the middle of a session.
set -u
binary=$1
. "$(dirname "$0")/lib.sh"
input='10,10\nnn25,25\nnn80,80\nnn\n'

# The same session, with the report beside it.
printf "$input" | "$binary" | mask >"$scratch/plain"
printf "$input" | "$binary" --report "$scratch/out/deep" | mask >"$scratch/reported"
check "exit 0 with a report" test "${PIPESTATUS[1]}" = 0
check "the transcript does not change" cmp -s "$scratch/plain" "$scratch/reported"
expected=""
for grid in 001-10x10 002-25x25 003-80x80; do
  expected+="$grid-convergence.svg $grid-discretisation.svg $grid-error.svg $grid-history.csv
$grid-map.svg $grid-modes.svg $grid-omega.svg $grid-snapshots.svg $grid-spectrum.svg $grid-work.svg
$grid.html $grid.json "
done
expected+="index.html scaling.svg session.json"
check "the files of three grids" test "$(ls "$scratch/out/deep" | tr '\n' ' ')" == "$(echo $expected) "
if command -v rsvg-convert >/dev/null; then
  for svg in "$scratch"/out/deep/*.svg; do
    rsvg-convert "$svg" -o "$scratch/picture.png" 2>/dev/null
    check "$(basename "$svg") converts to a picture" \
      test "$(head -c 8 "$scratch/picture.png" | od -An -tx1 | tr -d ' ')" == 89504e470d0a1a0a
  done
else
  echo "FAIL rsvg-convert is not installed, so the pictures cannot be checked"
  failed=$((failed + 1))
fi
printf '3,3\nnn\n' | "$binary" --report="$scratch/joined" >/dev/null
check "--report=DIR" test -f "$scratch/joined/001-3x3.json"

# The largest grid's pictures stay light.
for svg in "$scratch"/out/deep/003-80x80-*.svg; do
  check "$(basename "$svg") is at most 500 KB" test "$(stat -c %s "$svg")" -le 500000
done
# The 3 by 3 grid's exact answers, rendered: Gauss-Seidel's and the
# conjugate gradient's panels in the colour of 0 (c8c8c8, as its swatch),
# and the convergence picture's floor line (969696) where their histories end.
if command -v rsvg-convert >/dev/null; then
  for picture in error convergence; do
    rsvg-convert "$scratch/joined/001-3x3-$picture.svg" -o "$scratch/$picture.png"
  done
  read -r width height zero < <(python3 "$(dirname "$0")/png_colours.py" "$scratch/error.png" c8c8c8)
  check "the 3 by 3 error picture shows 0 in its own colour" test "$zero" -gt $((width * height / 4))
  read -r width height floor < <(python3 "$(dirname "$0")/png_colours.py" "$scratch/convergence.png" 969696)
  check "the 3 by 3 convergence picture has its floor of zeros" test "$floor" -gt 400
fi

# Refused before the screen opens: one line, status 2, nothing else touched.
refused() {  # name, expected reason, then the arguments
  local name=$1 reason=$2
  shift 2
  printf '3,3\nnn\n' | "$binary" "$@" >"$scratch/stdout" 2>"$scratch/stderr"
  local status=$?
  check "$name: status 2" test "$status" = 2
  check "$name: nothing on the screen" test ! -s "$scratch/stdout"
  check "$name: the reason" grep -qE "$reason" "$scratch/stderr"
}
touch "$scratch/a-file"
refused "a file" "^varno: --report: '.*/a-file' is not a directory$" --report "$scratch/a-file"
refused "under a file" "^varno: --report: cannot create '.*/a-file/sub': " \
  --report "$scratch/a-file/sub"
check "under a file: nothing made" test -f "$scratch/a-file"
if [ "$(id -u)" = 0 ]; then unwritable=/proc/1; else
  unwritable=$scratch/locked
  mkdir "$unwritable" && chmod 500 "$unwritable"
fi
refused "not writable" "^varno: --report: cannot write in '$unwritable': " --report "$unwritable"
refused "given twice" "^varno: --report is given twice$" --report "$scratch/x" --report "$scratch/y"
refused "no directory" "^varno: --report needs a directory$" --report
refused "an empty directory" "^varno: --report needs a directory$" --report=
check "refusals make no directory" test ! -e "$scratch/x"

# The directory removed during the session: the session goes on, and at the
# end each file it could not write is named and the status is 1.
mkfifo "$scratch/keys"
"$binary" --report "$scratch/lost" <"$scratch/keys" >"$scratch/stdout" 2>"$scratch/stderr" &
program=$!
exec 3>"$scratch/keys"
printf '3,3\nnn' >&3
for _ in $(seq 100); do [ -f "$scratch/lost/session.json" ] && break; sleep 0.05; done
rm -rf "$scratch/lost"
printf '4,4\nnn\n' >&3
exec 3>&-
wait "$program"
check "a lost directory ends with 1" test $? = 1
check "the session went on" grep -q "^number of grid points= 4\* 4=  16$" "$scratch/stdout"
check "the session ended normally" grep -qx "Stop - Program terminated." "$scratch/stdout"
# One line a grid and cause: the first file named, the others counted.
printf '4,4\nnn\n' | "$binary" --report "$scratch/just-4x4" >/dev/null
others=$(($(ls "$scratch/just-4x4" | grep -c '^001-4x4') - 1))
check "the lost grid's files on one line, the session's on another" test "$(cat "$scratch/stderr")" == \
  "varno: cannot write the report file $scratch/lost/002-4x4.json and $others more files of 002-4x4: No such file or directory
varno: cannot write the report file $scratch/lost/session.json and 2 more files of the session: No such file or directory"

# A session ended by a signal: the session's files, which wait a second
# between writes, are brought up to date and name every grid that ended
# before it, twenty grids in much less than a second.
for signal in TERM:143 HUP:129; do
  name=${signal%:*} expected=${signal#*:} report=$scratch/ended-by-$name
  "$binary" --report "$report" <"$scratch/keys" >/dev/null 2>"$scratch/stderr" &
  program=$!
  exec 3>"$scratch/keys"
  for n in $(seq 3 22); do printf '%d,3\nnn' "$n" >&3; done
  for _ in $(seq 200); do [ -f "$report/020-22x3.html" ] && break; sleep 0.05; done
  kill -s "$name" "$program"
  wait "$program"
  status=$?
  exec 3>&-
  check "SIG$name ends the report's session with $expected" test "$status" = "$expected"
  check "SIG$name: nothing on standard error" test ! -s "$scratch/stderr"
  check "SIG$name: session.json names the twenty grids" \
    test "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["grids"]))' "$report/session.json")" = 20
  check "SIG$name: index.html links the twenty grids' pages" \
    test "$(grep -c '<tr class="grid"><td colspan="8"><a href="0[0-9][0-9]-[0-9]*x3.html">' "$report/index.html")" = 20
  check "SIG$name: scaling.svg written after the last grid" test ! "$report/scaling.svg" -ot "$report/020-22x3.html"
  check "SIG$name: no temporary file left" test -z "$(ls "$report" | grep tmp)"
done

finish
