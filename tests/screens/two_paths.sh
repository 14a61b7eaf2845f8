#!/usr/bin/env bash
# Two paths, one picture: each corpus screen marked for it is run twice with
# the same key script on the memory display, once loaded from the screen
# file by `tsy show` and once as the C program that `tsy gen --testcode
# --ansi` writes, built with -Wall -Werror against an installed copy of the
# library through pkg-config. The screen dumps and exit statuses must be the
# same, and so must the values the fields' variables end with: `tsy show`
# prints them, and each generated program is wrapped (its main renamed, the
# file included) by a printer that reports its static variables at exit.
# Last, the symbol table `tsy sym` writes binds every name of the screens.
#   two_paths.sh TSY CORPUS_DIR BUILD_DIR LIBDIR CC CMAKE PKG_CONFIG
set -euo pipefail
tsy=$1 dir=$2 build=$3 libdir=$4 cc=$5 cmake=$6 pkgconfig=$7
work=$(mktemp -d "${TMPDIR:-/tmp}/panelix-twopaths.XXXXXX")
trap 'rm -rf "$work"' EXIT
file=$dir/corpus.tsy
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
  { cat "$work/install.log"; echo "FAIL: install"; exit 1; }
export PKG_CONFIG_PATH=$work/prefix/$libdir/pkgconfig
flags=$("$pkgconfig" --cflags --libs panelix)

# The printer of one generated file: every "static TYPE x_NAME[N];" it
# declares, printed by its type as "NAME = VALUE" in declaration order; a
# text editor's text as tsy show prints it, on one line with its line ends
# written \n and its backslashes \\.
# shellcheck disable=SC2028 # the backslashes are C's, written as they are
printer() { # NAME GENERATED.c
  local name=$1 src=$2
  echo "void print_text_$name(const char *var, const char *s);"
  echo "void print_text_$name(const char *var, const char *s) {"
  echo "  char e[2 * 32769 + 1], u[3 * sizeof e + 1]; size_t n = 0;"
  echo "  for (; *s && n + 2 < sizeof e; ++s) {"
  echo "    if (*s == '\\n' || *s == '\\\\') e[n++] = '\\\\';"
  echo "    e[n++] = *s == '\\n' ? 'n' : *s; }"
  echo "  e[n] = 0; px_Cp437ToUtf8(u, sizeof u, e); printf(\"%s = %s\\n\", var, u); }"
  echo "static void print_$name(void) {"
  sed -n 's/^static \(.*[^ ]\) *x_\([A-Za-z_0-9]*\)\[[0-9]*\];$/\1|\2/p' "$src" |
    while IFS='|' read -r type var; do
      if grep -Eq "^[[:space:]]*$var, &?ted_funcs" "$src"; then
        echo "  print_text_$name(\"$var\", x_$var);"
        continue
      fi
      case $type in
      char)
        echo "  { char u[3 * sizeof x_$var + 1]; px_Cp437ToUtf8(u, sizeof u, x_$var);"
        echo "    printf(\"$var = %s\\n\", u); }"
        ;;
      int | boolean) echo "  printf(\"$var = %d\\n\", x_${var}[0]);" ;;
      long) echo "  printf(\"$var = %ld\\n\", x_${var}[0]);" ;;
      double) echo "  printf(\"$var = %.17g\\n\", x_${var}[0]);" ;;
      float) echo "  printf(\"$var = %.9g\\n\", (double)x_${var}[0]);" ;;
      "struct tm")
        echo "  printf(\"$var = %04d-%02d-%02d %02d:%02d:%02d\\n\", x_${var}[0].tm_year + 1900," \
          "x_${var}[0].tm_mon + 1, x_${var}[0].tm_mday, x_${var}[0].tm_hour, x_${var}[0].tm_min," \
          "x_${var}[0].tm_sec);" ;;
      *) echo "  printf(\"$var = (type $type)\\n\");" ;;
      esac
    done
  echo "  fflush(stdout);"
  echo "}"
}

# generate ID SCREEN OPTIONS...: the wrapped program ID of a screen.
generate() {
  local id=$1 name=$2
  shift 2
  if ! "$tsy" gen "$file" "$name" --testcode --ansi "$@" --name "scr_$id" -o "$work/$id.c" \
    2>"$work/$id.gen.err"; then
    fail "$id: tsy gen: $(cat "$work/$id.gen.err")"
    return
  fi
  {
    echo "#define main main_$id"
    echo "#include \"$id.c\""
    echo "#undef main"
    printer "$id" "$work/$id.c"
    echo "int run_$id(void) { atexit(print_$id); return main_$id(); }"
  } >"$work/wrap_$id.c"
  screens+=("$id")
  screen_of[$id]=$name
}

# Every screen the corpus marks, and the ones with characters beyond ASCII
# and controls once more with them written as octal escapes.
screens=()
declare -A screen_of
while read -r name compare keys; do
  [ "$compare" = 1 ] || continue
  generate "$name" "$name"
  case $name in
  markup_text | attributes | borders_1) generate "${name}_quotenp" "$name" --quotenp ;;
  esac
done <"$dir/corpus.list"
[ ${#screens[@]} -gt 0 ] || { echo "FAIL: no screen to compare"; exit 1; }

# One program for every screen: main picks the screen by name.
{
  echo "#include <string.h>"
  for s in "${screens[@]}"; do echo "int run_$s(void);"; done
  echo "int main(int argc, char **argv) {"
  for s in "${screens[@]}"; do
    echo "  if (argc > 1 && strcmp(argv[1], \"$s\") == 0) return run_$s();"
  done
  echo "  return 2;"
  echo "}"
} >"$work/screens.c"
# shellcheck disable=SC2086
if ! (cd "$work" && "$cc" -std=c11 -Wall -Werror -o screens screens.c wrap_*.c $flags) \
  >"$work/cc.log" 2>&1; then
  head -60 "$work/cc.log" || true
  echo "FAIL: the generated programs do not compile"
  exit 1
fi

run() { # OUT_PREFIX KEYS COMMAND...
  local out=$1 keys=$2 rc=0
  shift 2
  env -u PANELIX_BLINK PANELIX_DISPLAY=memory PANELIX_KEYS="$keys" PANELIX_SCREEN="$out.dump" \
    "$@" >"$out.out" 2>"$out.err" </dev/null || rc=$?
  echo $rc >"$out.rc"
}

for s in "${screens[@]}"; do
  keys=$dir/keys/${screen_of[$s]}.keys
  run "$work/$s.show" "$keys" "$tsy" show "$file" "${screen_of[$s]}"
  run "$work/$s.prog" "$keys" "$work/screens" "$s"
  a=$work/$s.show b=$work/$s.prog
  if [ "$(cat "$a.rc")" != "$(cat "$b.rc")" ]; then
    fail "$s: tsy show ended with $(cat "$a.rc"), the program with $(cat "$b.rc")"
    cat "$a.err" "$b.err"
  fi
  if ! cmp -s "$a.dump" "$b.dump"; then
    fail "$s: the screens differ (tsy show, then the generated program)"
    diff "$a.dump" "$b.dump" | head -20 || true
  fi
  # The values: those tsy show prints and those of the program's static
  # variables, sorted (a bob's fields come after its field in the one and
  # before it in the other). A sled keeps its values in its list, not in
  # the variables, so only its screens are compared.
  grep -q 'sled_Open(' "$work/$s.c" && continue
  sed -n 's/^[^=]* = //p' "$a.out" | sort >"$a.values"
  sed -n 's/^[^=]* = //p' "$b.out" | sort >"$b.values"
  if ! cmp -s "$a.values" "$b.values"; then
    fail "$s: the variables differ (tsy show, then the generated program)"
    diff "$a.out" "$b.out" | head -20 || true
  fi
done

# The symbol table that `tsy sym` writes for the screens that name only what
# the library has, compiled into a program that loads each screen through it:
# every name must bind to the library's own function or record, so each
# screen paints as it did when the corpus built it (a sled shows its rows
# only once loaded and a ted's text is the editor's: those are left out).
known=$dir/corpus_known.tsy
if ! "$tsy" sym "$known" --name corpus_symtab -o "$work/symtab.c" 2>"$work/sym.err"; then
  fail "tsy sym: $(cat "$work/sym.err")"
else
  cat >"$work/load.c" <<'LOAD'
#include <stdio.h>

#include "panelix.h"

extern fsyminit_struct corpus_symtab[];

/* load FILE SCREEN: loads the screen through the generated table and paints
 * it; the memory display writes its dump when it closes. */
int main(int argc, char **argv) {
  sfile_type sf;
  win_type w;
  if (argc != 3 || !disp_Init(def_ModeText, FNULL)) return 2;
  sedwin_ClassInit();
  sf = sfile_Open(argv[1], corpus_symtab, NULL, SFILE_TITLE, 1);
  w = sf ? sfile_LoadScreen(sf, argv[2], 0) : NULL;
  if (!w) {
    disp_Close();
    fprintf(stderr, "load: %s\n", sf ? sfile_Error(sf) : "cannot open the file");
    return 1;
  }
  sed_Repaint((sed_type)w);
  disp_Close();
  return 0;
}
LOAD
  # shellcheck disable=SC2086
  if ! (cd "$work" && "$cc" -std=c11 -Wall -Werror -o load load.c symtab.c $flags) \
    >"$work/cc2.log" 2>&1; then
    head -40 "$work/cc2.log" || true
    fail "the generated symbol table does not compile"
  else
    : >"$work/none.keys"
    while read -r name compare _; do
      [ "$compare" = 1 ] || continue
      case $name in sled_* | ted_*) continue ;; esac
      env -u PANELIX_BLINK PANELIX_DISPLAY=memory PANELIX_KEYS="$work/none.keys" \
        PANELIX_SCREEN="$work/$name.sym.dump" "$work/load" "$known" "$name" \
        >/dev/null 2>"$work/$name.sym.err" </dev/null ||
        { fail "$name: does not load through the symbol table: $(cat "$work/$name.sym.err")"; continue; }
      if ! cmp -s "$dir/pictures/$name.dump" "$work/$name.sym.dump"; then
        fail "$name: loaded through the symbol table it looks different (as built, then loaded)"
        diff "$dir/pictures/$name.dump" "$work/$name.sym.dump" | head -10 || true
      fi
    done <"$dir/corpus.list"
  fi
fi

echo "${#screens[@]} screens compared"
if [ $failures -ne 0 ]; then
  echo "$failures difference(s)"
  exit 1
fi
echo "two paths, one picture: all the same"
