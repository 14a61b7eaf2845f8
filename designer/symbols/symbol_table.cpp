// The designer's symbol table: every entry of the library's table followed by
// the designer's own hooks, field kinds and user function, so that the
// configuration screens and the user's screens bind them by name. The table
// is filled once into a static buffer and never moves, because the shared
// lookup (sfile_SharedLookup) is keyed by the table's address.
#include <cstddef>

#include "tsy.h"

namespace {

#define TSY_FUNC(name)                                                                             \
  { #name, reinterpret_cast < VOID_FPTR>(name), nullptr }
#define TSY_KIND(name, type)                                                                       \
  { type "\0" #name, nullptr, name }

// The designer's own names, class by class (a class may appear again after
// the library's entries of it; the lookup builder adds to the class's index).
const fsyminit_struct kOwn[] = {
    {FSYM_VARTYPES},
    TSY_KIND(_tsy_funcs, "boolean *"),
    TSY_KIND(_tsydir_funcs, "char *"),
    TSY_KIND(_tsyfile_funcs, "char *"),
    TSY_KIND(_tsyhex_funcs, "int *"),
    TSY_KIND(_tsyint_funcs, "int *"),
    TSY_KIND(_tsylong_funcs, "int *"),

    {FSYM_SPECIAL},
    TSY_FUNC(_spc_ListPopup),
    TSY_FUNC(_spc_FieldEdit),
    TSY_FUNC(_spc_FileBox),

    {FSYM_AUX},
    TSY_FUNC(_aux_FileBox),
    TSY_FUNC(_aux_FieldBox),
    TSY_FUNC(_aux_CodeBox),
    TSY_FUNC(_aux_SymBox),
    TSY_FUNC(_aux_EditBox),

    {FSYM_USER},
    TSY_FUNC(tsy_Beep),
};

constexpr size_t kOwnCount = sizeof kOwn / sizeof kOwn[0];
constexpr size_t kCapacity = 400; // the library's table holds about 80 entries

fsyminit_struct g_table[kCapacity];

const fsyminit_struct *fill() {
  size_t n = 0;
  for (const fsyminit_struct *e = fsym_LibraryTable; e->name; ++e) {
    // A library grown past the buffer still gets a usable table: its own.
    if (n + kOwnCount + 1 > kCapacity) return fsym_LibraryTable;
    g_table[n++] = *e;
  }
  for (const fsyminit_struct &e : kOwn)
    g_table[n++] = e;
  g_table[n] = {FSYM_LISTEND};
  return g_table;
}

} // namespace

extern "C" const fsyminit_struct *tsy_SymbolTable(void) {
  static const fsyminit_struct *table = fill();
  return table;
}
