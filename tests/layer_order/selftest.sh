#!/usr/bin/env bash
# Shows that check_layer_order.sh finds an upward reference: three small
# archives where the bottom one calls a function of the top one, next to
# legitimate downward calls and a weak inline definition shared by two layers.
#   selftest.sh CHECKER NM CC AR
set -euo pipefail
check=$1 nm=$2 cc=$3 ar=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >low.c <<'C'
int high_hook(void);
int low_fn(void) { return 1; }
int low_calls_up(void) { return high_hook(); }
C
cat >mid.c <<'C'
int low_fn(void);
__attribute__((weak)) int shared_inline(void) { return 3; }
int mid_fn(void) { return low_fn() + shared_inline(); }
C
cat >high.c <<'C'
int mid_fn(void);
__attribute__((weak)) int shared_inline(void) { return 3; }
int high_hook(void) { return mid_fn(); }
C
for n in low mid high; do
  "$cc" -c "$n.c" -o "$n.o"
  "$ar" rcs "lib$n.a" "$n.o"
done

fail() { echo "selftest: $*"; exit 1; }

# The upward call is found and named; nothing else is reported.
set +e
out=$("$check" "$nm" low=liblow.a mid=libmid.a high=libhigh.a)
rc=$?
set -e
[ $rc -eq 1 ] || fail "exit status $rc for an upward reference, wanted 1: $out"
[ "$out" = "layer low references high_hook, defined by the higher layer high" ] ||
  fail "unexpected report: $out"

# Without the upward call the same layers pass.
printf 'int low_fn(void) { return 1; }\n' >low.c
"$cc" -c low.c -o low.o
rm -f liblow.a
"$ar" rcs liblow.a low.o
"$check" "$nm" low=liblow.a mid=libmid.a high=libhigh.a >/dev/null || fail "clean layers rejected"

# The lists of used layers must be exact: high uses mid only (low through mid).
"$check" "$nm" low=liblow.a: mid=libmid.a:low high=libhigh.a:mid >/dev/null ||
  fail "exact lists rejected"
set +e
out=$("$check" "$nm" low=liblow.a: mid=libmid.a: high=libhigh.a:mid,low)
rc=$?
set -e
[ $rc -eq 1 ] || fail "wrong lists gave status $rc: $out"
[ "$out" = "layer mid uses low but does not list it among the layers it uses
layer high lists low among the layers it uses but references nothing of it" ] ||
  fail "unexpected report for wrong lists: $out"

# The order matters: listed the other way round, mid's call to low is upward.
set +e
out=$("$check" "$nm" high=libhigh.a mid=libmid.a low=liblow.a)
rc=$?
set -e
[ $rc -eq 1 ] && grep -q "layer mid references low_fn" <<<"$out" || fail "reversed order passed: $out"

# A missing archive is an error of the call, not a pass.
set +e
"$check" "$nm" low=liblow.a gone=libgone.a >/dev/null 2>&1
rc=$?
set -e
[ $rc -eq 2 ] || fail "missing archive gave status $rc, wanted 2"
echo "selftest passed"
