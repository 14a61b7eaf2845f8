// Questions to the symbol lookup: a name's function or field funcs record,
// the name a function or record is bound to, the name of a handle, and
// adding names that a screen file brings and the table did not know.
#include "fsym_internal.h"

#include <cstring>

namespace {

nindex index_of(const fsym_tables *lookup, int cls) {
  return lookup && fsym::valid_class(cls) ? lookup->table[cls] : nullptr;
}

// The handle of a name, -1 when it is absent or could not be stored whole
// (a longer name would otherwise match its first NINDEX_NAMEMAX characters).
int find(nindex x, const char *name) {
  return x && fsym::storable(name) ? nindex_Find(x, name) : -1;
}

// The first name in name order whose data satisfies `match`, the table's
// own names before names added later.
template <class Match> const char *first_name(nindex x, int cls, Match match) {
  if (!x) return nullptr;
  const char *added = nullptr;
  for (int pos = 0, n = nindex_Count(x); pos < n; ++pos) {
    int h = nindex_HandleAt(x, pos);
    const void *data = nindex_Data(x, h);
    if (!match(data)) continue;
    const fsym::Origin from = fsym::origin(cls, data);
    if (from == fsym::kTable) return nindex_Name(x, h);
    if (from == fsym::kAdded && !added) added = nindex_Name(x, h);
  }
  return added;
}

VOID_FPTR stored_func(const void *data) {
  VOID_FPTR fn;
  std::memcpy(&fn, data, sizeof fn);
  return fn;
}

fsym_funcsdata stored_funcs(const void *data) {
  fsym_funcsdata d;
  std::memcpy(&d, data, sizeof d);
  return d;
}

} // namespace

extern "C" {

VOID_FPTR fsym_FindFunc(const fsym_tables *lookup, int cls, const char *name, int *handle) {
  nindex x = fsym::function_class(cls) ? index_of(lookup, cls) : nullptr;
  int h = find(x, name);
  if (handle) *handle = h;
  return h >= 0 ? stored_func(nindex_Data(x, h)) : nullptr;
}

void *fsym_FindFuncs(const fsym_tables *lookup, const char *name, int *handle, int *typehandle) {
  nindex x = index_of(lookup, FSYMC_FIELDFUNCS);
  int h = find(x, name);
  fsym_funcsdata d{nullptr, -1};
  if (h >= 0) d = stored_funcs(nindex_Data(x, h));
  if (handle) *handle = h;
  if (typehandle) *typehandle = d.type;
  return d.funcs;
}

const char *fsym_FuncName(const fsym_tables *lookup, int cls, VOID_FPTR fn) {
  if (!fn || !fsym::function_class(cls)) return nullptr;
  return first_name(index_of(lookup, cls), cls,
                    [fn](const void *d) { return stored_func(d) == fn; });
}

const char *fsym_FuncsName(const fsym_tables *lookup, const void *funcs) {
  if (!funcs) return nullptr;
  return first_name(index_of(lookup, FSYMC_FIELDFUNCS), FSYMC_FIELDFUNCS,
                    [funcs](const void *d) { return stored_funcs(d).funcs == funcs; });
}

const char *fsym_NameOf(const fsym_tables *lookup, int cls, int handle) {
  nindex x = index_of(lookup, cls);
  return x && handle >= 0 ? nindex_Name(x, handle) : nullptr;
}

int fsym_IsUnknown(const fsym_tables *lookup, int cls, int handle) {
  nindex x = index_of(lookup, cls);
  if (!x || handle < 0 || cls == FSYMC_VARTYPE) return 0;
  const void *data = nindex_Data(x, handle);
  return data && fsym::origin(cls, data) == fsym::kUnknown ? 1 : 0;
}

} // extern "C"

namespace {

// Adds a name bound to payload, or finds it: a name already there keeps its
// binding, except that a program's binding replaces an unknown one.
int add_name(fsym_tables *lookup, int cls, const char *name, const void *payload,
             fsym::Origin from) {
  nindex x = fsym::ensure(lookup, cls);
  if (!x) return -1;
  int h = nindex_Find(x, name);
  if (h < 0) return fsym::add_record(x, cls, name, payload, from);
  if (from == fsym::kAdded && fsym::origin(cls, nindex_Data(x, h)) == fsym::kUnknown) {
    unsigned char data[sizeof(fsym_funcsdata) + sizeof(VOID_FPTR) + 1] = {};
    std::memcpy(data, payload, fsym::payload_size(cls));
    data[fsym::payload_size(cls)] = fsym::kAdded;
    nindex_SetData(x, h, data);
  }
  return h;
}

int add_func(fsym_tables *lookup, int cls, const char *name, VOID_FPTR fn, fsym::Origin from) {
  if (!lookup || !fsym::function_class(cls) || !fsym::storable(name)) return -1;
  return add_name(lookup, cls, name, &fn, from);
}

int add_funcs(fsym_tables *lookup, const char *name, void *funcs, const char *type,
              fsym::Origin from) {
  if (!lookup || !fsym::storable(name)) return -1;
  int th = -1;
  if (type && *type && (th = fsym_AddType(lookup, type)) < 0) return -1;
  fsym_funcsdata d{funcs, th};
  return add_name(lookup, FSYMC_FIELDFUNCS, name, &d, from);
}

} // namespace

extern "C" {

int fsym_AddFunc(fsym_tables *lookup, int cls, const char *name, VOID_FPTR fn) {
  return add_func(lookup, cls, name, fn, fsym::kAdded);
}
int fsym_AddUnknownFunc(fsym_tables *lookup, int cls, const char *name, VOID_FPTR dflt) {
  return add_func(lookup, cls, name, dflt, fsym::kUnknown);
}

int fsym_AddType(fsym_tables *lookup, const char *type) {
  if (!lookup || !fsym::storable(type)) return -1;
  nindex x = fsym::ensure(lookup, FSYMC_VARTYPE);
  return x ? nindex_Add(x, type, nullptr) : -1;
}

int fsym_AddFuncs(fsym_tables *lookup, const char *name, void *funcs, const char *type) {
  return add_funcs(lookup, name, funcs, type, fsym::kAdded);
}
int fsym_AddUnknownFuncs(fsym_tables *lookup, const char *name, void *funcs, const char *type) {
  return add_funcs(lookup, name, funcs, type, fsym::kUnknown);
}

} // extern "C"
