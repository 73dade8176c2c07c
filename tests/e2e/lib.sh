# What the end-to-end scripts share: a scratch folder removed at the end,
# `check NAME COMMAND...` that counts the command's success, `finish` that
# prints the count in the form CI reads and fails on any failure, and `mask`
# that hides the report lines' CPU seconds, which vary from run to run.
failed=0 passed=0
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}
mask() { sed -E 's/CPU=.{8} sec/CPU=<seconds> sec/'; }
