#!/usr/bin/env bash
# The terminal front end in a real terminal: tmux runs varno in an 80 by 25
# pane, the test types with send-keys and reads the screen with capture-pane.
set -u
binary=$(realpath "$1")
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed, so the terminal tests cannot run"
  exit 0
fi
socket=varno-test-$$
tm() { tmux -L "$socket" "$@"; }
scratch=$(mktemp -d)
trap 'tm kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
# One idle session keeps the server up while the test sessions come and go.
tm new-session -d -s keep -x 80 -y 25 "sleep 600"
failed=0 passed=0

screen() { tm capture-pane -t t -p; }
# Waits up to 10 s for the screen to hold a line matching the pattern.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
check() {  # name, then a command that must succeed
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    echo "---- screen:"
    screen
    echo "----"
    failed=$((failed + 1))
  fi
}
shell() {  # a fresh 80 by 25 pane running a shell
  tm kill-session -t t 2>/dev/null
  tm new-session -d -s t -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile"
}
start() {  # varno in a fresh pane, from a shell; $1 goes before the command, $2 after it
  shell
  tm send-keys -t t "${1:-} $binary ${2:-}; echo STATUS=\$?" Enter
  wait_for '^enter number of grid points NX,NY'
}
varno_pid() { pgrep -P "$(tm display -p -t t '#{pane_pid}')" varno; }
terminal_restored() {
  tm send-keys -t t "stty -a | tr ' ' '\n' | grep -xE 'echo|icanon' | sort | tr '\n' ' '; echo" Enter
  wait_for '^echo icanon ?$'
}
row() { screen | sed -n "$1p"; }
# Waits up to 10 s for row N of the screen to read TEXT.
wait_row() {
  for _ in $(seq 100); do
    [ "$(row "$1")" == "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# The banner, the help and the prompt, as the transcript shows them.
start
expected=$(printf '\n' | "$binary" | head -13)
check "banner and help" test "$(screen | head -13)" == "$expected"
check "cursor after the prompt" test "$(tm display -p -t t '#{cursor_x},#{cursor_y}')" == "34,12"

# A refused line, then an accepted grid with a key typed ahead of the map
# question, then Enter to quit.
tm send-keys -t t "2,2" Enter
check "refused line" wait_for '^too few nodes \(minimum is 3,3\)$'
tm send-keys -t t "3,3" Enter
check "accepted grid" wait_for '^do you want the solution listed\?\(Y/N\)$'
check "three reports" test "$(screen | grep -c '^error reduction')" == 3
tm send-keys -t t "yy"
check "typed-ahead key answers the map question" wait_for '^do you want a map of the solution\?\(Y/N\)Y$'
check "map drawn" wait_for '^9 0$'
tm send-keys -t t Enter
check "stop line" wait_for '^STATUS=0$'
check "stop line is the program's last row" \
  test "$(screen | grep -B1 '^STATUS=0$' | head -1)" == "Stop - Program terminated."
same_as_transcript() {
  local shown expected
  shown=$(screen | sed '/^STATUS=0$/,$d')
  expected=$(printf '2,2\n3,3\nyy\n' | "$binary" | tail -n "$(printf '%s\n' "$shown" | wc -l)")
  [ "$shown" == "$expected" ]
}
check "the final screen is the transcript's" same_as_transcript
check "terminal restored after the stop" terminal_restored

# A line longer than 82 characters counts its first 82 only; a non-ASCII
# key shows its code page 437 glyph; Backspace edits the line.
start
tm send-keys -t t "$(printf '%81s' '')5,5"
tm send-keys -t t Enter
check "long line cut at 82" wait_for '^too few nodes \(minimum is 3,3\)$'
tm send-keys -t t "é3x" BSpace ",3" Enter
check "non-ASCII key refused as a number" wait_for '^enter number of grid points NX,NY é3,3$'
check "the line after it stops the program" wait_for '^STATUS=0$'

# Ctrl-C at the prompt.
start
tm send-keys -t t C-c
check "Ctrl-C ends with 130" wait_for '^STATUS=130$'
check "terminal restored after Ctrl-C" terminal_restored

# SIGTERM and SIGHUP end the program with the terminal given back.
for signal in TERM:143 HUP:129; do
  start
  kill -s "${signal%:*}" "$(varno_pid)"
  check "SIG${signal%:*} ends with ${signal#*:}" wait_for "^STATUS=${signal#*:}$"
  check "terminal restored after SIG${signal%:*}" terminal_restored
done

# Ctrl-D on an empty line is end of input.
start
tm send-keys -t t C-d
check "Ctrl-D stops" wait_for '^STATUS=0$'

# A smaller terminal shows what fits, with the cursor's row; growing back
# shows the whole screen again.
start
for _ in 1 2 3; do tm send-keys -t t "2,2" Enter; done
for _ in $(seq 50); do [ "$(screen | grep -c '^too few')" = 3 ] && break; sleep 0.1; done
tm resize-window -t t -x 60 -y 20
check "small terminal keeps the cursor row" wait_row 20 "enter number of grid points NX,NY"
check "small terminal cuts columns" \
  wait_row 1 " solving Laplace's equation with Dirichlet boundary conditio"
tm resize-window -t t -x 80 -y 25
check "grown back" wait_row 1 "VARNO/V1.2: VARNO matrix solvers"
tm send-keys -t t Enter
check "quits after resizing" wait_for '^STATUS=0$'

# A key pressed during a long run breaks only the running solver.
start
tm send-keys -t t "80,80" Enter " "
check "the break" wait_for '^do you want the solution listed\?\(Y/N\)$'
check "one break only" test "$(screen | grep -c '^operator break!$')" == 1
check "the break is Gauss-Seidel's" \
  test "$(screen | grep -A1 '^solving using Gauss-Seidel$' | tail -1)" == "operator break!"
check "the others converge" test "$(screen | grep -c '^error reduction  5.E-04')" == 2
tm send-keys -t t n n Enter
check "after the break" wait_for '^STATUS=0$'

# A key storm while the solvers run: every solver breaks, the storm answers
# the questions and the typed line, and the program ends cleanly.
start
tm send-keys -t t "80,80" Enter
for _ in $(seq 20); do tm send-keys -t t "xxxxxxxxxx"; done
tm send-keys -t t Enter
check "storm ends the program" wait_for '^STATUS=0$'
check "terminal restored after the storm" terminal_restored

# SIGTERM in the middle of a run.
start
tm send-keys -t t "80,80" Enter
wait_for '^solving using' >/dev/null
kill -s TERM "$(varno_pid)"
check "SIGTERM during a run ends with 143" wait_for '^STATUS=143$'
check "terminal restored after SIGTERM during a run" terminal_restored

# A terminal of 10 by 5 shows the corner that holds the cursor's row.
tm kill-session -t t 2>/dev/null
tm new-session -d -s t -x 10 -y 5 "env PS1='$ ' bash --norc --noprofile"
tm send-keys -t t "$binary; echo STATUS=\$?" Enter
check "tiny terminal shows the prompt row" wait_for '^enter numb$'
tm send-keys -t t Enter
check "tiny terminal quits" wait_for '^STATUS=0$'
tm resize-window -t t -x 80 -y 25
check "terminal restored after the tiny terminal" terminal_restored

# The crash signals give the terminal back from their handler and end as
# the system ends such a signal; the others take the normal ending path.
for signal in QUIT:131 SEGV:139 USR1:138 ALRM:142; do
  shell
  tm send-keys -t t "stty -a >$scratch/before; $binary; echo STATUS=\$?; stty -a >$scratch/after; echo SAVED" Enter
  wait_for '^enter number of grid points NX,NY' >/dev/null
  kill -s "${signal%:*}" "$(varno_pid)"
  check "SIG${signal%:*} ends with ${signal#*:}" wait_for "^STATUS=${signal#*:}$"
  # The modes afterwards once they are saved, not the last round's.
  wait_for '^SAVED$' >/dev/null
  check "terminal modes as they were after SIG${signal%:*}" diff -q "$scratch/before" "$scratch/after"
  check "alternate screen closed after SIG${signal%:*}" \
    test "$(tm display -p -t t '#{alternate_on}')" == 0
done

# An unset or unknown TERM: a warning, and the session live on a built-in
# description.
for term in "env -u TERM" "TERM=foobar"; do
  start "$term"
  check "$term shows the prompt" wait_for '^enter number of grid points NX,NY$'
  tm send-keys -t t "3,3" Enter
  check "$term runs a grid" wait_for '^do you want the solution listed\?\(Y/N\)$'
  tm send-keys -t t n n Enter
  check "$term quits" wait_for '^STATUS=0$'
done
shell
tm send-keys -t t "TERM=foobar $binary 2>$scratch/warning; echo STATUS=\$?" Enter
wait_for '^enter number of grid points NX,NY' >/dev/null
tm send-keys -t t Enter
wait_for '^STATUS=0$' >/dev/null
check "one line of warning names the terminal type" \
  test "$(cat "$scratch/warning")" == "varno: unknown terminal type 'foobar'; using the built-in description of an ANSI terminal"

# TERM=dumb: line mode, the prompt shown as the program waits, rows as lines.
start "TERM=dumb"
check "dumb terminal shows the prompt" wait_for '^enter number of grid points NX,NY$'
tm send-keys -t t "3,3" Enter
check "dumb terminal asks the listing question" wait_for '^do you want the solution listed\?\(Y/N\)$'
tm send-keys -t t y y
check "dumb terminal draws the map" wait_for '^9 0$'
tm send-keys -t t Enter
check "dumb terminal quits" wait_for '^STATUS=0$'
dumb_session() {  # the seconds of the report lines differ from run to run
  local mask='s/CPU=.{8} sec/CPU=<seconds> sec/'
  tm capture-pane -t t -p -S -100 | sed -n '/^enter number of grid points NX,NY 3,3$/,/^Stop/p' |
    sed -E "$mask" >"$scratch/dumb"
  printf '3,3\nyy\n' | "$binary" | sed -n '/^enter number of grid points NX,NY 3,3$/,$p' |
    sed -E "$mask" | diff - "$scratch/dumb"
}
check "dumb terminal's lines are the transcript's" dumb_session
check "no progress rows in line mode" test "$(screen | grep -c '^iteration=')" == 0

# A terminal without an alternate screen shows the final screen once.
start "TERM=vt100"
tm send-keys -t t "3,3" Enter
wait_for '^do you want the solution listed' >/dev/null
tm send-keys -t t n n Enter
check "vt100 quits" wait_for '^STATUS=0$'
check "vt100 leaves the final screen once" \
  test "$(tm capture-pane -t t -p -S -100 | grep -c '^number of grid points= 3\* 3=   9$')" == 1
check "vt100 leaves the stop line above the status" \
  test "$(screen | grep -B1 '^STATUS=0$' | head -1)" == "Stop - Program terminated."

# LINES and COLUMNS left over in the environment do not shrink the screen.
start "LINES=10 COLUMNS=40"
check "the real size, not LINES and COLUMNS" wait_row 4 " (you can break out of iteration loop by tapping the space bar once)"
tm send-keys -t t Enter
wait_for '^STATUS=0$' >/dev/null

# Resizing to one column and back draws the whole screen again.
start
tm resize-window -t t -x 1 -y 5
sleep 0.3
tm resize-window -t t -x 80 -y 25
check "the whole screen after a resize from 1 by 5" wait_row 4 " (you can break out of iteration loop by tapping the space bar once)"
check "the cursor after the prompt after a resize" \
  test "$(tm display -p -t t '#{cursor_x},#{cursor_y}')" == "34,12"

# Bytes that are no UTF-8 are dropped alone: C3 41 is the key A.
tm send-keys -t t -l "$(printf '\xc3A')"
check "C3 41 gives the key A" wait_for '^enter number of grid points NX,NY A$'
tm send-keys -t t BSpace

# Ctrl-Z suspends with the terminal given back; fg brings the session back.
tm send-keys -t t C-z
check "Ctrl-Z suspends" wait_for 'Stopped'
check "terminal given back while suspended" terminal_restored
tm send-keys -t t clear Enter fg Enter
check "fg redraws the screen" wait_row 1 "VARNO/V1.2: VARNO matrix solvers"
tm send-keys -t t "3,3" Enter
check "the session works after fg" wait_for '^do you want the solution listed\?\(Y/N\)$'
tm send-keys -t t n n Enter
# (the shell does not go on with a command line whose job was stopped)
check "quits after fg" wait_for '^Stop - Program terminated.$'

# A report made in the terminal under a locale with a decimal comma writes
# its numbers as under C: the same pictures, and the same pages but for the
# measured milliseconds (and which of them is marked best, and the order of
# the ranking by them) and the screen's CPU seconds beside them, which must
# still have a decimal point. The picture drawn against the milliseconds has
# the same words, numbers aside, and none with a decimal comma.
report_in() {  # the locale; a 10 by 10 grid's report into $scratch/report-LOCALE
  shell
  tm send-keys -t t "LC_ALL=$1 $binary --report $scratch/report-$1; echo STATUS=\$?" Enter
  wait_for '^enter number of grid points NX,NY' >/dev/null
  tm send-keys -t t "10,10" Enter
  wait_for '^do you want the solution listed' >/dev/null
  tm send-keys -t t n n Enter
  check "a report under $1" wait_for '^STATUS=0$'
}
same_numbers() {  # the file under C and under de_DE.UTF-8
  local seconds='s#<td( class="best")?>[0-9]*\.[0-9]+ \([0-9]*\.[0-9]+ to [0-9]*\.[0-9]+\)<td>[0-9]+\.[0-9]{3}#<td>ms<td>CPU#g'
  local ranked='s#<li>1e-[0-9]: .*$#<li>ranked#'
  local milliseconds='s#[0-9]+(\.[0-9]+)? ms#ms#g'
  local started='s#, started [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{4},#, started then,#'
  local mask="$seconds; $ranked; $milliseconds; $started"
  if [[ $1 == *-work.svg ]]; then
    diff <(picture_words "$scratch/report-C/$1") <(picture_words "$scratch/report-de_DE.UTF-8/$1")
    return
  fi
  diff <(sed -E "$mask" "$scratch/report-C/$1") <(sed -E "$mask" "$scratch/report-de_DE.UTF-8/$1")
}
# The words of a picture, each number written N and the axes' numbers alone
# left out: "1,5" stays a number with a comma.
picture_words() {
  python3 - "$1" <<'PY'
import html, re, sys
for text in re.findall(r"<text[^>]*>(.*?)</text>", open(sys.argv[1]).read(), re.S):
    words = re.sub(r"[0-9]+(\.[0-9]+)?", "N", html.unescape(re.sub(r"<[^>]+>", "", text)))
    if words.strip() != "N":
        print(words)
PY
}
if locale -a | grep -qx de_DE.utf8; then
  report_in C
  report_in de_DE.UTF-8
  for file in "$scratch/report-C"/*.svg "$scratch/report-C"/*.html; do
    check "$(basename "$file") under de_DE.UTF-8 as under C" same_numbers "$(basename "$file")"
  done
else
  echo "FAIL the locale de_DE.UTF-8 is missing (scripts/deps.sh makes it)"
  failed=$((failed + 1))
fi

# At the coprocessor's pace the progress row is seen to count. A space
# about a second into the run (three iterations of a third of a second)
# breaks Gauss-Seidel at its next iteration and SOR starts at once; a space
# for SOR and one for the conjugate gradient break them in turn, and the
# listing and map questions take their own keys.
shown_count() {  # the count of the progress row under the heading $1, or 0
  screen | grep -A1 -x "$1" | sed -nE 's/^iteration= *([0-9]+)  error=.*/\1/p' | tail -1 |
    grep . || echo 0
}
count_passes() {  # waits up to 10 s for the progress row under $1 to pass $2
  for _ in $(seq 100); do
    [ "$(shown_count "$1")" -gt "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
counts_visibly() {  # two counts of the row, the second at least two larger
  count_passes "$1" 0 || return 1
  local first
  first=$(shown_count "$1")
  count_passes "$1" $((first + 1))
}
broken_after() {  # the row under the heading $1 reads "operator break!"
  test "$(screen | grep -A1 -x "$1" | tail -1)" == "operator break!"
}
start "" "--pace 8087"
tm send-keys -t t "40,40" Enter
check "the paced progress row counts" counts_visibly "solving using Gauss-Seidel"
tm send-keys -t t " "
check "a space breaks the paced Gauss-Seidel" wait_for '^solving using SOR$'
check "with the operator break" broken_after "solving using Gauss-Seidel"
check "SOR starts at once and counts" counts_visibly "solving using SOR"
tm send-keys -t t " "
check "a space breaks SOR" wait_for '^solving using vectorized Hestenes-Stiefel$'
check "SOR's operator break" broken_after "solving using SOR"
check "the conjugate gradient counts" count_passes "solving using vectorized Hestenes-Stiefel" 0
tm send-keys -t t " "
check "the listing question after the third run" wait_for '^do you want the solution listed\?\(Y/N\)$'
check "the conjugate gradient's operator break" \
  broken_after "solving using vectorized Hestenes-Stiefel"
check "three paced report lines" test "$(screen | grep -c '^error reduction')" == 3
tm send-keys -t t y
check "the listing question takes its Y" wait_for '^more\?\(Y/N\)$'
tm send-keys -t t n
check "the map question after the listing" wait_for '^do you want a map of the solution\?\(Y/N\)$'
tm send-keys -t t y
check "the map question takes its Y" wait_for "^9$(printf '0%.0s' $(seq 39))$"  # the last grid row
check "the prompt after the map" wait_for '^enter number of grid points NX,NY$'
tm send-keys -t t Enter
check "the paced session quits" wait_for '^STATUS=0$'

# Ctrl-C in the middle of a paced wait of over a minute (the first sweep of
# an 80 by 80 grid at a thousand operations a second), full screen and in
# line mode.
for term in "" "TERM=dumb"; do
  start "$term" "--pace 1"
  tm send-keys -t t "80,80" Enter
  wait_for '^solving using Gauss-Seidel$' >/dev/null
  tm send-keys -t t C-c
  check "${term:-a full screen}: Ctrl-C ends a paced wait with 130" wait_for '^STATUS=130$'
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
