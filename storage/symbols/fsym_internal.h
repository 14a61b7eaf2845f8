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

// Data bytes of one record of a class: the function pointer itself, the
// funcs record with its type handle, or nothing for type names.
constexpr unsigned data_size(int cls) {
  return cls == FSYMC_VARTYPE      ? 0u
         : cls == FSYMC_FIELDFUNCS ? unsigned(sizeof(fsym_funcsdata))
                                   : unsigned(sizeof(VOID_FPTR));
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
