#!/usr/bin/env bash
# binary name runs: runs the fuzz target `name` for a fixed number of inputs
# from its seeds, with its flags, writing what it finds to a scratch folder.
set -eu
binary=$1 name=$2 runs=$3
. "$(dirname "$0")/targets.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/seeds" "$scratch/found"
copy_seeds "$name" "$scratch/seeds"
target_flags "$name"
"$binary" "${flags[@]}" -runs="$runs" -seed=1 -artifact_prefix="${TMPDIR:-/tmp}/" \
  "$scratch/found" "$scratch/seeds"
