#!/usr/bin/env bash
# The executable's own conventions: --help, --version, a wrong argument, and
# the manual page that the build installs. Arguments: the binary, the
# project's version, cmake and the build folder.
set -u
binary=$1 version=$2 cmake=$3 build=$4
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check() {  # name, expected status, actual status, condition
  if [ "$2" != "$3" ] || ! eval "$4"; then echo "FAIL $1"; failed=1; else echo "ok   $1"; fi
}
out=$("$binary" --help); status=$?
check "--help" 0 $status '[[ $out == usage:* && $out == *"Exit status"* ]]'
out=$("$binary" --version); status=$?
check "--version" 0 $status '[[ $out == "varno $version" ]]'
err=$("$binary" --frobnicate 2>&1 >/dev/null); status=$?
check "unknown argument" 2 $status '[[ $err == *"unexpected argument '"'--frobnicate'"'"*usage:* ]]'
err=$("$binary" --help extra 2>&1 >/dev/null); status=$?
check "two arguments" 2 $status '[[ $err == "varno: unexpected argument '"'extra'"'"*usage:* ]]'
# --pace takes a whole number of thousand operations a second, 1 to 1000000,
# or 8087; anything else is refused before the screen opens, with the usage.
needs="varno: --pace needs a whole number from 1 to 1000000 (thousand operations a second) or 8087"
refused() {  # the arguments, then the first line of the message expected
  local err status first rest expected=${*: -1}
  err=$("$binary" "${@:1:$#-1}" </dev/null 2>&1 >/dev/null); status=$?
  first=${err%%$'\n'*} rest=${err#*$'\n'}
  check "${*:1:$#-1} refused" 2 $status '[[ $first == "$expected" && $rest == usage:* ]]'
}
for value in 0 -5 abc 2.5 1e3 +50 " 50" 1000001 99999999999999999999 ""; do
  refused --pace "$value" "$needs, not '$value'"
done
refused --pace=0 "$needs, not '0'"
refused --pace "$needs"
refused --pace 50 --pace 60 "varno: --pace is given twice"
for arguments in "--pace 8087" "--pace=1" "--pace 1000000" "--pace 50 --report $scratch/paced"; do
  out=$(printf '\n' | "$binary" $arguments 2>&1); status=$?
  check "$arguments accepted" 0 $status '[[ $out == *"Stop - Program terminated." ]]'
done

for option in --help --version; do
  err=$("$binary" $option 2>&1 >/dev/full); status=$?
  check "$option to a full disk" 1 $status '[[ $err == "varno: cannot write to standard output: No space left on device" ]]'
done
"$cmake" --install "$build" --prefix "$scratch" >/dev/null; status=$?
page=$scratch/share/man/man1/varno.1
check "the installed manual page names the version" $status 0 \
  '[[ $(head -n 1 "$page") == *"\"varno $version\""* ]]'
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  check "the manual page reads without warnings" 0 0 '[[ -z $warnings ]]'
fi
# Nothing of the README or of the manual page's source said twice in a
# row: no line, and no two lines.
for text in README.md varno.1.in; do
  repeated=$(awk 'NF && ($0 == l1 || ($0 == l2 && l1 == l3)) { print } { l3 = l2; l2 = l1; l1 = $0 }' \
    "$(dirname "$0")/../../$text")
  check "$text says nothing twice in a row" 0 0 '[[ -z $repeated ]]'
done
exit $failed
