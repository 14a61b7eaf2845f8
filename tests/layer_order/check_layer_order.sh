#!/usr/bin/env bash
# Checks the one-way order of the layers over their archives:
#   check_layer_order.sh NM NAME=ARCHIVE[:USES]...    (layers bottom to top)
# No layer's objects may reference a symbol that a layer above it defines.
# A symbol counts as a layer's reference when one of its objects needs it and
# neither the layer itself nor a layer below it defines it. When USES is
# given (a comma-separated list, possibly empty after the colon), it must
# name exactly the lower layers whose symbols the layer references. Only
# strong definitions tie a symbol to the layer that defines it: weak ones
# (templates, inline functions) are emitted by every layer that uses them.
# Prints each fault and exits 1 when there is one (2 for a bad call).
set -euo pipefail
nm=$1
shift
[ $# -gt 0 ] || { echo "usage: $0 NM NAME=ARCHIVE[:USES]..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=()
declare -A declared
for arg in "$@"; do
  name=${arg%%=*}
  lib=${arg#*=}
  if [[ $lib == *:* ]]; then
    declared[$name]=" ${lib##*:} "
    declared[$name]=${declared[$name]//,/ }
    lib=${lib%:*}
  fi
  [ -f "$lib" ] || { echo "layer $name: no archive $lib" >&2; exit 2; }
  # nm -P: "name type [value size]", with a "lib[member]:" line per object.
  "$nm" -P -g --defined-only "$lib" | awk 'NF >= 2 {print $1}' | LC_ALL=C sort -u >"$work/$name.def"
  "$nm" -P -g --defined-only "$lib" | awk 'NF >= 2 && $2 !~ /^[WVwvu]$/ {print $1}' |
    LC_ALL=C sort -u >"$work/$name.strong"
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
    done < <(LC_ALL=C comm -12 "$work/$low.need" "$work/$high.strong")
  done
  [ -n "${declared[$low]+set}" ] || continue
  # The lower layers it references: a symbol belongs to the nearest layer below that defines it.
  LC_ALL=C comm -23 "$work/$low.und" "$work/$low.def" >"$work/rest"
  uses=" "
  for ((j = i - 1; j >= 0; j--)); do
    lower=${names[j]}
    LC_ALL=C comm -12 "$work/rest" "$work/$lower.strong" >"$work/hit"
    if [ -s "$work/hit" ]; then
      uses+="$lower "
      LC_ALL=C comm -23 "$work/rest" "$work/hit" >"$work/left"
      mv "$work/left" "$work/rest"
    fi
  done
  for l in $uses; do
    [[ ${declared[$low]} == *" $l "* ]] ||
      { echo "layer $low uses $l but does not list it among the layers it uses"; bad=1; }
  done
  for l in ${declared[$low]}; do
    [[ $uses == *" $l "* ]] ||
      { echo "layer $low lists $l among the layers it uses but references nothing of it"; bad=1; }
  done
done
if [ $bad -ne 0 ]; then
  exit 1
fi
echo "layer order: ${names[*]}: no upward references"
