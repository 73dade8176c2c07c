# What the smoke runs and the long runs share: each target's libFuzzer flags
# and its seeds. Sourced; `fuzz` is this folder.
fuzz=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# target_flags NAME: the flags of target NAME, into the array `flags`. The
# whole dialogue takes inputs of up to 2 KB from its first run, with its
# dictionary; the costliest such input, 80 by 80 grids one after another,
# takes about 100 seconds, so its timeout is three times that. A session with
# a report analyses and draws every grid, an 80 by 80 one in 8 to 30 seconds
# in this build: its inputs are sessions of up to 256 keys, with the same
# dictionary, and the costliest, 80 by 80 grids all through, takes about 600
# seconds.
target_flags() {
  case $1 in
    program) flags=(-max_len=2048 -len_control=0 -dict="$fuzz/program.dict" -timeout=300) ;;
    report) flags=(-max_len=256 -len_control=0 -dict="$fuzz/program.dict" -timeout=1500) ;;
    *) flags=(-max_len=256 -timeout=60) ;;
  esac
}

# copy_seeds NAME DIR: the seeds of target NAME into DIR; the whole dialogue
# also starts from the keys of every end-to-end case.
copy_seeds() {
  cp "$fuzz/corpus/$1"/* "$2"/
  if [ "$1" = program ]; then
    local keys
    for keys in "$fuzz"/../tests/e2e/cases/*/in; do
      cp "$keys" "$2/e2e-$(basename "$(dirname "$keys")")"
    done
  fi
}
