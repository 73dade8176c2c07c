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
exit $failed
