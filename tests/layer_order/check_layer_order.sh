#!/usr/bin/env bash
# Checks the one-way order of the layers: no layer's objects may reference a
# symbol that a layer above it defines.
#   check_layer_order.sh NM NAME=ARCHIVE...    (layers bottom to top)
# A symbol counts as a layer's reference when one of its objects needs it
# and neither the layer itself nor a layer below it defines it. Prints each
# upward reference and exits 1 when there is one.
set -euo pipefail
nm=$1
shift
[ $# -gt 0 ] || { echo "usage: $0 NM NAME=ARCHIVE..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=()
for arg in "$@"; do
  name=${arg%%=*}
  lib=${arg#*=}
  [ -f "$lib" ] || { echo "layer $name: no archive $lib" >&2; exit 2; }
  # nm -P: "name type [value size]", with a "lib[member]:" line per object.
  "$nm" -P -g --defined-only "$lib" | awk 'NF >= 2 {print $1}' | LC_ALL=C sort -u >"$work/$name.def"
  "$nm" -P -u "$lib" | awk 'NF >= 2 {print $1}' | LC_ALL=C sort -u >"$work/$name.und"
  names+=("$name")
done

bad=0
: >"$work/below"
for ((i = 0; i < ${#names[@]}; i++)); do
  low=${names[i]}
  LC_ALL=C sort -u "$work/below" "$work/$low.def" -o "$work/below"
  LC_ALL=C comm -23 "$work/$low.und" "$work/below" >"$work/$low.need"
  for ((j = i + 1; j < ${#names[@]}; j++)); do
    high=${names[j]}
    while read -r sym; do
      [ -n "$sym" ] || continue
      echo "layer $low references $sym, defined by the higher layer $high"
      bad=1
    done < <(LC_ALL=C comm -12 "$work/$low.need" "$work/$high.def")
  done
done
if [ $bad -ne 0 ]; then
  exit 1
fi
echo "layer order: ${names[*]}: no upward references"
