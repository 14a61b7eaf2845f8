#!/usr/bin/env bash
# tsy over the whole corpus: `tsy check` finds the file sound, `tsy list`
# names every screen, and for every screen `tsy dump --raw` gives the
# record's bytes as the block file holds them (bfdump FILE NAME) and
# `tsy dump` explains it.
#   tsy_over_corpus.sh TSY BFDUMP CORPUS_DIR
set -euo pipefail
tsy=$1 bfdump=$2 dir=$3
file=$dir/corpus.tsy
work=$(mktemp -d "${TMPDIR:-/tmp}/panelix-tsycorpus.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$tsy" check "$file" || fail "tsy check does not find the corpus sound"
"$tsy" list "$file" >"$work/list" || fail "tsy list failed"
n=0
while read -r name _; do
  n=$((n + 1))
  grep -q "^$name " "$work/list" || fail "$name: not in tsy list"
  "$bfdump" "$file" "$name" >"$work/bytes"
  if ! "$tsy" dump --raw "$file" "$name" >"$work/raw" 2>"$work/err"; then
    fail "$name: tsy dump --raw: $(cat "$work/err")"
  elif ! cmp -s "$work/bytes" "$work/raw"; then
    fail "$name: tsy dump --raw differs from the record's bytes"
  fi
  "$tsy" dump "$file" "$name" >/dev/null 2>"$work/err" ||
    fail "$name: tsy dump: $(cat "$work/err")"
done <"$dir/corpus.list"
[ "$n" -gt 0 ] || fail "the corpus list is empty"
if [ $failures -ne 0 ]; then
  echo "$failures problem(s)"
  exit 1
fi
echo "tsy reads all $n corpus screens"
