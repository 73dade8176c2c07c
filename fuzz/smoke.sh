#!/usr/bin/env bash
# target runs seeds: runs the fuzz target for a fixed number of inputs,
# starting from the seeds, writing what it finds to a scratch folder.
set -eu
target=$1 runs=$2 seeds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$target" -runs="$runs" -max_len=256 -timeout=60 -seed=1 -artifact_prefix="${TMPDIR:-/tmp}/" "$scratch" "$seeds"
