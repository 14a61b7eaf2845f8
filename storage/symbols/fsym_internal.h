// Shared by the symbol lookup's files: which class numbers exist, what each
// class's index stores, and how an index is made.
#ifndef PX_FSYM_INTERNAL_H
#define PX_FSYM_INTERNAL_H

#include "px_fsym.h"

#include <cstring>

namespace fsym {

constexpr unsigned INITIAL_SLOTS = 4;

// A class number that names an index (0..10 without 7).
constexpr bool valid_class(int cls) { return cls >= 0 && cls < FSYM_NCLASSES && cls != 7; }
// A class whose names bind a function (everything but field funcs and types).
constexpr bool function_class(int cls) {
  return valid_class(cls) && cls != FSYMC_FIELDFUNCS && cls != FSYMC_VARTYPE;
}

// What one record of a class binds: the function pointer itself, or the
// funcs record with its type handle; type names bind nothing.
constexpr unsigned payload_size(int cls) {
  return cls == FSYMC_VARTYPE      ? 0u
         : cls == FSYMC_FIELDFUNCS ? unsigned(sizeof(fsym_funcsdata))
                                   : unsigned(sizeof(VOID_FPTR));
}

// Data bytes of a record: the payload, then one byte that tells where the
// name came from. Reverse look-ups prefer the table's own names to names a
// program added, and never answer with an unknown name (one a screen file
// brought, bound to a default), so that it never becomes the name of that
// default.
constexpr unsigned data_size(int cls) { return cls == FSYMC_VARTYPE ? 0u : payload_size(cls) + 1u; }

enum Origin : unsigned char { kTable = 0, kAdded = 1, kUnknown = 2 };

inline Origin origin(int cls, const void *data) {
  return static_cast<Origin>(static_cast<const unsigned char *>(data)[payload_size(cls)]);
}

// Adds (or, from the table, rebinds) a name with its payload.
inline int add_record(nindex x, int cls, const char *name, const void *payload, Origin from) {
  unsigned char data[sizeof(fsym_funcsdata) + sizeof(VOID_FPTR) + 1] = {};
  std::memcpy(data, payload, payload_size(cls));
  data[payload_size(cls)] = from;
  return nindex_Add(x, name, data);
}

// A name that can be stored whole: not empty, at most NINDEX_NAMEMAX.
inline bool storable(const char *name) {
  return name && *name && strnlen(name, NINDEX_NAMEMAX + 1) <= NINDEX_NAMEMAX;
}

// The index of a class, created empty when missing; NULL on memory failure.
inline nindex ensure(fsym_tables *lookup, int cls) {
  if (!lookup->table[cls]) lookup->table[cls] = nindex_Create(INITIAL_SLOTS, data_size(cls));
  return lookup->table[cls];
}

} // namespace fsym

#endif
