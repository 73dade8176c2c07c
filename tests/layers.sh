#!/usr/bin/env bash
# The layers' include paths: each layer's sources see its own folder and
# those of the layers below it, never one of a layer that sees theirs, and
# a header of any other folder of src/ is not found when one of its files
# includes it.
# Usage: layers.sh COMPILER LAYER_INCLUDES SRC
set -u
compiler=$1 includes=$2 src=$3
failures=0 checked=0
for seen in "$includes"/*/; do
  layer=$(basename "$seen")
  [ -e "$seen/$layer" ] || { echo "$layer does not see its own folder"; failures=$((failures + 1)); }
  for folder in "$src"/*/; do
    name=$(basename "$folder")
    header=$(cd "$folder" && ls ./*.h 2>/dev/null | head -n 1)
    [ -n "$header" ] || continue
    header=${header#./}
    if [ -e "$seen/$name" ]; then
      if [ "$name" != "$layer" ] && [ -e "$includes/$name/$layer" ]; then
        echo "$layer and $name see each other"
        failures=$((failures + 1))
      fi
      continue
    fi
    checked=$((checked + 1))
    if out=$(printf '#include "%s/%s"\n' "$name" "$header" |
             "$compiler" -std=c++20 -E -I"$seen" -x c++ - -o /dev/null 2>&1); then
      echo "$layer includes $name/$header, a header of a layer above or beside it"
      failures=$((failures + 1))
    elif ! grep -q "$name/$header: No such file" <<<"$out"; then
      echo "$layer: $name/$header failed otherwise: $out"
      failures=$((failures + 1))
    fi
  done
done
echo "$checked includes from a layer into a folder it may not see: $failures found"
[ $checked -gt 0 ] && [ $failures -eq 0 ]
