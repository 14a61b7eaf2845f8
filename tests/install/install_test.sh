#!/usr/bin/env bash
# Installs libpanelix from a build tree into a scratch prefix and uses the
# copy as applications do: every C header compiles alone, a small bordered
# form builds with pkg-config alone (shared, then fully static) and through
# find_package(Panelix), and each program runs on the memory display, types a
# value and prints it. Also configures a project that adds the source tree
# with add_subdirectory().
#   install_test.sh BUILD_DIR SOURCE_DIR LIBDIR CC CMAKE PKG_CONFIG [GENERATOR]
set -euo pipefail
build=$1 src=$2 libdir=$3 cc=$4 cmake=$5 pkgconfig=$6 generator=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/panelix-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
step() { echo "== $*"; }
gen=()
[ -n "$generator" ] && gen=(-G "$generator")

step "cmake --install $build --prefix $prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; echo "FAIL: install"; exit 1; }

inc=$prefix/include/panelix
lib=$prefix/$libdir
for f in "$lib/libpanelix.a" "$lib/libpanelix.so" "$inc/panelix.h" "$inc/c++/px_memdisp.h" \
  "$lib/pkgconfig/panelix.pc" "$lib/cmake/Panelix/PanelixConfig.cmake" \
  "$lib/cmake/Panelix/PanelixConfigVersion.cmake"; do
  [ -e "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -e "$inc/px_memdisp.h" ] && fail "the C++ header px_memdisp.h is among the C headers"
[ -e "$lib/libpanelix.so" ] && ! readelf -d "$lib/libpanelix.so" | grep -q 'NEEDED.*libstdc++' &&
  fail "libpanelix.so does not record libstdc++"

# Test helpers (the failing operator new of support/testing) stay out of the library.
if nm -g --defined-only "$lib/libpanelix.a" 2>/dev/null | grep -qE ' T _Znwm$'; then
  fail "libpanelix.a defines operator new"
fi
if nm -D --defined-only "$lib/libpanelix.so" 2>/dev/null | grep -qE ' T _Znwm$'; then
  fail "libpanelix.so defines operator new"
fi

export PKG_CONFIG_PATH=$lib/pkgconfig
cflags=$("$pkgconfig" --cflags panelix)
libs=$("$pkgconfig" --libs panelix)
slibs=$("$pkgconfig" --static --libs panelix)

step "each installed header compiles alone as C with: $cflags"
for h in "$inc"/*.h; do
  n=$(basename "$h")
  printf '#include "%s"\nint header_alone;\n' "$n" >"$work/alone.c"
  # shellcheck disable=SC2086
  "$cc" -std=c11 -Wall -Wextra -Werror $cflags -c "$work/alone.c" -o "$work/alone.o" \
    >"$work/alone.log" 2>&1 || { cat "$work/alone.log"; fail "$n does not compile alone as C"; }
done

# run NAME PROGRAM: runs a form program on the memory display with form.keys
# and checks the value it prints and the border in its screen dump.
run() {
  local name=$1 prog=$2 out=$work/$1.out dump=$work/$1.dump rc=0
  env -u PANELIX_BLINK PANELIX_DISPLAY=memory PANELIX_KEYS="$here/form.keys" \
    PANELIX_SCREEN="$dump" "$prog" >"$out" 2>"$work/$name.err" </dev/null || rc=$?
  if [ $rc -ne 0 ]; then
    fail "$name: exit status $rc"
    cat "$work/$name.err"
    return
  fi
  grep -qx 'name \[Hello World\]' "$out" || { fail "$name printed:"; cat "$out"; }
  # The border of bd_std: a top-left corner, a line along the top and a side.
  if ! grep -q '┌──────' "$dump" || ! grep -q '│ *Name: Hello World' "$dump"; then
    fail "$name: no bordered form in the screen dump:"
    sed -n '1,/^--$/p' "$dump" 2>/dev/null | head -8
  fi
}

step "cc form.c $cflags $libs"
# shellcheck disable=SC2086
if "$cc" -o "$work/form_shared" "$here/form.c" $cflags $libs; then
  readelf -d "$work/form_shared" | grep -q 'NEEDED.*libpanelix\.so' ||
    fail "form_shared does not use the shared library"
  run form_shared "$work/form_shared"
else
  fail "building with pkg-config --libs"
fi

step "cc -static form.c $cflags $slibs"
# shellcheck disable=SC2086
if "$cc" -static -o "$work/form_static" "$here/form.c" $cflags $slibs 2>"$work/static.log"; then
  readelf -d "$work/form_static" 2>/dev/null | grep -q NEEDED &&
    fail "form_static is not linked statically"
  run form_static "$work/form_static"
else
  cat "$work/static.log"
  fail "building with pkg-config --static --libs"
fi

step "find_package(Panelix) in a C project"
if "$cmake" -S "$here/consumer" -B "$work/consumer" "${gen[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
  -DFORM_SOURCE="$here/form.c" -DCMAKE_C_COMPILER="$cc" >"$work/consumer.log" 2>&1 &&
  "$cmake" --build "$work/consumer" >>"$work/consumer.log" 2>&1; then
  run cmake_package "$work/consumer/form"
else
  cat "$work/consumer.log"
  fail "building through find_package(Panelix)"
fi

step "add_subdirectory() of the source tree (configure only)"
"$cmake" -S "$here/subdir" -B "$work/subdir" "${gen[@]}" -DPANELIX_SOURCE_DIR="$src" \
  -DFORM_SOURCE="$here/form.c" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
  >"$work/subdir.log" 2>&1 || { cat "$work/subdir.log"; fail "add_subdirectory() consumer"; }

if [ $failures -ne 0 ]; then
  echo "$failures install check(s) failed"
  exit 1
fi
echo "install checks passed"
