// The names a symbol table lists, class by class: one name list per class in
// the order the table is written, each list in name order with every name
// once, filled from the screens of a screen file.
#ifndef PX_SYMTAB_NAMES_H
#define PX_SYMTAB_NAMES_H

#include "px_cgen.h"

#include <array>
#include <string>

namespace px::symtab {

// A class as the table writes it: its number, header macro and first size.
struct ClassInfo {
  int cls;
  const char *header;
  unsigned slots;
};

// The classes in the order of the generated table.
constexpr std::array<ClassInfo, 9> kClasses{{
    {FSYMC_FIELDFUNCS, "FSYM_FIELDFUNCS", 40},
    {FSYMC_USER, "FSYM_USER", 15},
    {FSYMC_CLASS, "FSYM_CLASS", 2},
    {FSYMC_BORDER, "FSYM_BORDER", 15},
    {FSYMC_MOUSE, "FSYM_MOUSE", 5},
    {FSYMC_MOVEMETHOD, "FSYM_MOVEMETHOD", 2},
    {FSYMC_EXPLODE, "FSYM_EXPLODE", 2},
    {FSYMC_SPECIAL, "FSYM_SPECIAL", 15},
    {FSYMC_AUX, "FSYM_AUX", 15},
}};

// The name lists of one run; freed with the object.
class NameLists {
public:
  NameLists() = default;
  NameLists(const NameLists &) = delete;
  NameLists &operator=(const NameLists &) = delete;
  ~NameLists();

  // Creates the lists; false when memory ran out.
  bool open();
  // Adds every name of a loaded screen (and of the screens nested in its
  // fields). False with error set when a name cannot be listed.
  bool add_screen(const fsym_tables *lookup, win_type win, const std::string &screen);
  // The list of the class at position i of kClasses.
  nindex list(size_t i) const { return lists_[i]; }
  const std::string &error() const { return error_; }

private:
  bool add(int cls, const char *name);
  bool add_object(const fsym_tables *lookup, void *obj, int depth);
  bool add_sed(const fsym_tables *lookup, sed_type sed, int depth);

  std::array<nindex, kClasses.size()> lists_{};
  std::string screen_; // the screen being read, for messages
  std::string error_;
};

} // namespace px::symtab

#endif
