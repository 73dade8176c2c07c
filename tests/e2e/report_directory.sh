#!/usr/bin/env bash
# The report's directory as users, and others who can write in it, meet it:
# which directories a session takes and which it refuses, every file that
# was there before unchanged; two sessions started together; links planted
# under the names of temporary files; paths too long for the report's names;
# and the arguments that name a directory.
set -u
binary=$1
. "$(dirname "$0")/lib.sh"
input='3,3\nnn\n'
printf "$input" | "$binary" | mask >"$scratch/plain"
# The files of a one-grid report, from a session of its own.
printf "$input" | "$binary" --report "$scratch/reference" >/dev/null
reference=$(ls "$scratch/reference")

# Every entry under a folder: a file's checksum, a link's target, a folder.
snapshot() {
  (cd "$1" && find . -mindepth 1 -type f -exec sha256sum {} + &&
    find . -mindepth 1 ! -type f -printf '%y %p %l\n') | sort
}
# Whether the report in `dir` is complete: each file a regular one, and
# nothing beside them but the names in `also` (one a line), no temporary
# file left.
complete() {  # dir, also
  local dir=$1 also=${2:-} name
  for name in $reference; do [ -f "$dir/$name" ] && [ ! -L "$dir/$name" ] || return 1; done
  test "$(ls -A -- "$dir")" == "$(printf '%s\n' $reference $also | sort)"
}

# One row: the setup runs in a folder of its own, then a session with
# --report ARGUMENT from that folder. STATUS 0: the transcript as without a
# report, the report complete in WHERE, every file that was there kept.
# STATUS 2: MESSAGE alone on standard error, nothing on the screen, nothing
# made or changed.
row() {  # name, setup, argument, status, message or where
  local name=$1 setup=$2 argument=$3 status=$4 expected=$5
  local base=$scratch/rows/$name
  mkdir -p "$base"
  (cd "$base" && eval "$setup")
  snapshot "$base" >"$base.before"
  local there=
  [ "$status" = 0 ] && there=$(ls -A "$base/$expected" 2>/dev/null)
  (cd "$base" && printf "$input" | "$binary" --report "$argument" >"$base.out" 2>"$base.err")
  check "$name: status $status" test $? = "$status"
  snapshot "$base" >"$base.after"
  if [ "$status" = 0 ]; then
    check "$name: the same session" cmp -s "$scratch/plain" <(mask <"$base.out")
    check "$name: nothing said" test ! -s "$base.err"
    check "$name: the report is complete" complete "$base/$expected" "$there"
    check "$name: every file there before is unchanged" \
      test -z "$(comm -23 "$base.before" "$base.after")"
  else
    check "$name: the message" test "$(cat "$base.err")" == "varno: --report: $expected"
    check "$name: nothing on the screen" test ! -s "$base.out"
    check "$name: nothing made or changed" cmp -s "$base.before" "$base.after"
  fi
}
holds_a_report="already holds a report; name a new or empty directory"
a_report="mkdir d && printf '$input' | '$binary' --report d >/dev/null"
row new ':' new/deeper 0 new/deeper
row empty 'mkdir d' d 0 d
row "other files" 'mkdir -p d/old && echo notes >d/notes.txt && echo grid >d/old/001-3x3.json &&
  echo left >d/session.json.tmp-4242 && echo kept >d/001-3x3.json.bak' d 0 d
row "a report" "$a_report" d 2 "'d' $holds_a_report"
row "a grid's picture" 'mkdir d && echo "<svg/>" >d/007-12x9-error.svg' d 2 "'d' $holds_a_report"
row "a dangling link" 'ln -s nowhere/deeper dl' dl 2 "'dl' is a link to a missing target 'nowhere/deeper'"
row "a link the user made" 'mkdir real && ln -s real linked' linked 0 real
row "a name with a newline" "$a_report && mv d \$'two\\nlines'" $'two\nlines' 2 "'two\\nlines' $holds_a_report"

# Links in a directory that everyone may write in and that keeps entries to
# their owners (sticky, as /tmp is): another user's link is not followed,
# wherever it stands in the path, unless that user owns the directory; the
# session's own user's link is. Root's sessions are the ones at stake, and
# only root can make another user's link.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  shared='mkdir shared real && chmod 1777 shared'
  planted="$shared && ln -s ../real shared/d && chown -h nobody shared/d"
  not_followed="'shared/d' is another user's link in 'shared', a directory that everyone may write in; it is not followed"
  row "another user's link in a shared directory" "$planted" shared/d 2 "$not_followed"
  row "below another user's link" "$planted" shared/d/deeper 2 "$not_followed"
  row "through a link to another user's link" "$planted && ln -s shared/d via" via 2 "$not_followed"
  row "the user's own link in a shared directory" "$shared && ln -s ../real shared/d" shared/d 0 real
  row "the shared directory's owner's link" "$planted && chown nobody shared" shared/d 0 real
  row "another user's link in a directory that is not sticky" \
    "mkdir open real && chmod 0777 open && ln -s ../real open/d && chown -h nobody open/d" open/d 0 real
else
  echo "SKIP links of another user: only root can make them"
fi

# Two sessions started together on one directory: each waits at a barrier,
# then claims it; the one that gets it waits for its keys, so the other
# finds it in use. Exactly one goes on, and nothing of the other is touched.
race() {  # round, setup
  local round=$1 setup=$2
  local base=$scratch/race$round
  mkdir -p "$base"
  (cd "$base" && eval "$setup")
  snapshot "$base" >"$base.before"
  local there
  there=$(ls -A "$base/d" 2>/dev/null)
  local s pids=()
  for s in 1 2; do
    mkfifo "$base.keys$s"
    exec {keys}<>"$base.keys$s"
    eval "keys$s=$keys"
    (while [ ! -e "$base.go" ]; do :; done
     exec "$binary" --report "$base/d" <"$base.keys$s" >"$base.out$s" 2>"$base.err$s") &
    pids+=($!)
  done
  touch "$base.go"
  local left
  for _ in $(seq 200); do
    left=0
    for s in 0 1; do kill -0 "${pids[s]}" 2>/dev/null && left=$((left + 1)); done
    [ "$left" -le 1 ] && break
    sleep 0.05
  done
  for s in 1 2; do
    eval "keys=\$keys$s"
    printf "$input" >&$keys
    exec {keys}>&-
  done
  local statuses=() winner
  for s in 0 1; do
    wait "${pids[s]}"
    statuses+=($?)
  done
  check "race $round: one session goes on, one is refused" \
    test "$(printf '%s\n' "${statuses[@]}" | sort | tr '\n' ' ')" == "0 2 "
  [ "${statuses[0]}" = 0 ] && winner=1 loser=2 || winner=2 loser=1
  check "race $round: the refusal" \
    test "$(cat "$base.err$loser")" == "varno: --report: '$base/d' is in use by another session"
  check "race $round: nothing on the refused screen" test ! -s "$base.out$loser"
  check "race $round: the session that goes on" cmp -s "$scratch/plain" <(mask <"$base.out$winner")
  snapshot "$base" >"$base.after"
  check "race $round: the files there before are unchanged" \
    test -z "$(comm -23 "$base.before" "$base.after")"
  check "race $round: one report, complete" complete "$base/d" "$there"
}
for round in 1 2 3; do race "$round" ':'; done
for round in 4 5 6; do race "$round" 'mkdir d && echo notes >d/notes.txt'; done

# Links planted under every name that the earlier scheme gave a temporary
# file (NAME.tmp-PID), pointing at a file outside: that file is unchanged,
# the links are left alone and the report is complete.
planted=$scratch/planted
mkdir "$planted"
echo "not the report's" >"$scratch/victim"
mkfifo "$scratch/planted.keys"
exec {keys}<>"$scratch/planted.keys"
"$binary" --report "$planted" <"$scratch/planted.keys" >"$scratch/planted.out" 2>&1 &
program=$!
links=
for name in $reference; do
  ln -s "$scratch/victim" "$planted/$name.tmp-$program"
  links+="$name.tmp-$program "
done
printf "$input" >&$keys
exec {keys}>&-
wait "$program"
check "planted links: status 0" test $? = 0
check "planted links: the same session, nothing said" test "$(mask <"$scratch/planted.out")" == "$(cat "$scratch/plain")"
check "planted links: the file outside is unchanged" test "$(cat "$scratch/victim")" == "not the report's"
check "planted links: the report is complete beside them" complete "$planted" "$(printf '%s\n' $links)"
for link in $links; do
  check "planted links: $link is still the link" test "$(readlink "$planted/$link")" == "$scratch/victim"
done

# A path near the system's limit of 4,095 bytes, too near for a file's whole
# path beside it: the files' names are
# relative to the directory, so every one is written. Past the limit, the
# directory is refused before anything is made.
# The path is as long as leaves room for the longest file's whole path, so
# that this test can look at every file.
longest=$(printf '%s\n' $reference | awk '{ print length }' | sort -n | tail -n 1)
long=$scratch/long
while [ ${#long} -lt 3940 ]; do long+=/$(printf '%0100d' 0); done
long+=/$(printf '%0*d' $((4095 - longest - 1 - ${#long} - 1)) 0)
printf "$input" | "$binary" --report "$long" >/dev/null 2>"$scratch/long.err"
check "a path of ${#long} bytes: status 0" test $? = 0
check "a path of ${#long} bytes: nothing said" test ! -s "$scratch/long.err"
check "a path of ${#long} bytes: the report is complete" complete "$long"
toolong=$scratch/toolong
while [ ${#toolong} -lt 4100 ]; do toolong+=/$(printf '%0100d' 0); done
printf "$input" | "$binary" --report "$toolong" >"$scratch/toolong.out" 2>"$scratch/toolong.err"
check "a path of ${#toolong} bytes: status 2" test $? = 2
check "a path of ${#toolong} bytes: refused" \
  test "$(cat "$scratch/toolong.err")" == "varno: --report: cannot open '$toolong': File name too long"
check "a path of ${#toolong} bytes: nothing made" test ! -e "$scratch/toolong"

# An option where the directory should be is a usage error, and a directory
# so named is written with ./ or after =.
mkdir "$scratch/arguments"
cd "$scratch/arguments" || exit 1
for option in --help -x -; do
  printf "$input" | "$binary" --report "$option" >"$scratch/out" 2>"$scratch/err"
  check "--report $option: status 2" test $? = 2
  check "--report $option: the missing directory" test "$(head -n 1 "$scratch/err")" == \
    "varno: --report needs a directory, not '$option' (write ./$option for a directory of that name)"
  check "--report $option: then the usage" test "$(sed -n 2p "$scratch/err")" == "usage: varno [--report DIR] [--pace KFLOPS] | --help | --version"
done
check "no directory made for an option" test -z "$(ls -A)"
for argument in "--report ./-x" "--report=./-y" "--report=-z"; do
  printf "$input" | "$binary" $argument >/dev/null 2>"$scratch/err"
  check "$argument: status 0" test $? = 0
  check "$argument: the report is complete" complete "${argument#--report[ =]}"
done
printf "$input" | "$binary" $'--fr\nob' >/dev/null 2>"$scratch/err"
check "an argument with a newline: one line" \
  test "$(head -n 1 "$scratch/err")" == "varno: unexpected argument '--fr\\nob'"

finish
