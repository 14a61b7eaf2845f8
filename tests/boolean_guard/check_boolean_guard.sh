#!/bin/bash
# C programs that bring their own boolean still compile against panelix.h:
# one that repeats the library's typedef, one that defines PX_NO_BOOLEAN with
# a type of its own, one that makes boolean a macro, and one that takes the
# library's. Arguments: the C compiler and the include folder.
set -u
cc=$1 inc=$2
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
fail=0
check() {
  printf '%s\n#include "panelix.h"\nboolean flag;\nint main(void) { return (int)flag; }\n' "$2" >"$tmp/p.c"
  if "$cc" -std=c11 -Wall -Wextra -Werror -fsyntax-only -I"$inc" "$tmp/p.c" 2>"$tmp/err"; then
    echo "ok: $1"
  else
    echo "FAILED: $1"; cat "$tmp/err"; fail=1
  fi
}
check "the library's boolean" ""
check "the same typedef first" "typedef int boolean;"
check "PX_NO_BOOLEAN and a type of its own" $'#define PX_NO_BOOLEAN\ntypedef unsigned char boolean;'
check "boolean as a macro" "#define boolean char"
exit $fail
