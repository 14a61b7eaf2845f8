// Building the symbol lookup from a table of fsyminit_struct entries, and
// freeing it. A table is read class header by class header; a malformed table
// (an unknown class number, a name before any header, a name too long to
// store whole, a type entry without its record name) fails the build.
#include "fsym_internal.h"

#include <cstring>

namespace {

// The class number of a header name ("$" and decimal digits), -1 when the
// text is not a header of a class that exists.
int header_class(const char *name) {
  const char *p = name + 1;
  if (!*p) return -1;
  int n = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9' || n > FSYM_NCLASSES) return -1;
    n = n * 10 + (*p - '0');
  }
  return fsym::valid_class(n) ? n : -1;
}

// Adds one record name of field funcs with its type handle (-1: none).
bool add_funcs(fsym_tables *lookup, const char *name, void *funcs, int type) {
  if (!fsym::storable(name)) return false;
  fsym_funcsdata d{funcs, type};
  return fsym::add_record(lookup->table[FSYMC_FIELDFUNCS], FSYMC_FIELDFUNCS, name, &d,
                          fsym::kTable) >= 0;
}

// Adds the names of one entry to the current class.
bool add_entry(fsym_tables *lookup, int cls, const fsyminit_struct &e) {
  if (cls == FSYMC_VARTYPE) {
    // Two strings in one: the variable type, its NUL, then the record name.
    const char *type = e.name;
    const char *record = type + std::strlen(type) + 1;
    if (!fsym::storable(type)) return false;
    int th = nindex_Add(lookup->table[FSYMC_VARTYPE], type, nullptr);
    return th >= 0 && add_funcs(lookup, record, e.data, th);
  }
  if (cls == FSYMC_FIELDFUNCS) return add_funcs(lookup, e.name, e.data, -1);
  if (!fsym::storable(e.name)) return false;
  // A function class binds the function, or the data pointer of an entry
  // that gives none.
  VOID_FPTR fn = e.func ? e.func : reinterpret_cast<VOID_FPTR>(e.data);
  return fsym::add_record(lookup->table[cls], cls, e.name, &fn, fsym::kTable) >= 0;
}

bool build(const fsyminit_struct *table, fsym_tables *lookup) {
  int cls = -1;
  bool types = false;
  for (const fsyminit_struct *e = table; e->name; ++e) {
    if (e->name[0] == '$') {
      cls = header_class(e->name);
      if (cls < 0 || !fsym::ensure(lookup, cls)) return false;
      if (cls == FSYMC_VARTYPE) {
        types = true;
        if (!fsym::ensure(lookup, FSYMC_FIELDFUNCS)) return false;
      }
      continue;
    }
    if (cls < 0 || !add_entry(lookup, cls, *e)) return false;
  }
  if (types)
    for (int c = 0; c < FSYM_NCLASSES; ++c)
      if (fsym::valid_class(c) && !fsym::ensure(lookup, c)) return false;
  return true;
}

} // namespace

extern "C" {

int fsym_Build(const fsyminit_struct *table, fsym_tables *lookup) {
  if (!lookup) return 0;
  *lookup = {};
  if (!table) return 0;
  if (build(table, lookup)) return 1;
  fsym_Free(lookup);
  return 0;
}

void fsym_Free(fsym_tables *lookup) {
  if (!lookup) return;
  for (nindex &x : lookup->table) {
    nindex_Destroy(x);
    x = nullptr;
  }
}

} // extern "C"
