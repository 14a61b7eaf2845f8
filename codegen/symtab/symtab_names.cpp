// Collecting the names a loaded screen uses: its own window class, border,
// mouse handler, move method, explode, special and aux functions, then per
// field its field funcs name and, for a field carrying a bob, the bob's class
// and, for a screen, all of its names; for a user-function object, its
// function's name.
#include "symtab_names.h"
#include "c_names.h"

#include "panelix.h"

#include <cstring>
#include <string_view>

namespace px::symtab {

namespace {

// Nesting deeper than a screen file can hold is never followed.
constexpr int kMaxDepth = SFILE_MAXDEPTH + 1;

// The classes a window itself names, before its fields.
constexpr int kWindowClasses[] = {FSYMC_CLASS,   FSYMC_BORDER,  FSYMC_MOUSE, FSYMC_MOVEMETHOD,
                                  FSYMC_EXPLODE, FSYMC_SPECIAL, FSYMC_AUX};

const char *class_label(int cls) {
  switch (cls) {
  case FSYMC_FIELDFUNCS:
    return "field funcs";
  case FSYMC_USER:
    return "user function";
  case FSYMC_CLASS:
    return "window class";
  case FSYMC_BORDER:
    return "border";
  case FSYMC_MOUSE:
    return "mouse handler";
  case FSYMC_MOVEMETHOD:
    return "move method";
  case FSYMC_EXPLODE:
    return "explode function";
  case FSYMC_SPECIAL:
    return "special function";
  default:
    return "aux function";
  }
}

// Whether the record gave field n a funcs name. A loaded screen keeps the
// names its record gave (none: -1), and a field without one still has the
// fallback funcs, whose name is not the field's. A menu without kept names
// counts every field as named by its funcs.
bool has_funcs_name(menu_type menu, int n) {
  if (!menu->ann_funcs) return true;
  short h = 0;
  darray_Get(menu->ann_funcs, unsigned(MENU_ANN_FIELDBASE + n), &h);
  return h >= 0;
}

} // namespace

NameLists::~NameLists() {
  for (nindex x : lists_)
    nindex_Destroy(x);
}

bool NameLists::open() {
  for (size_t i = 0; i < kClasses.size(); ++i)
    if (!lists_[i] && !(lists_[i] = nindex_Create(kClasses[i].slots, 0))) return false;
  return true;
}

bool NameLists::add(int cls, const char *name) {
  if (!name || !*name) return true; // nothing named, nothing listed
  if (!px::cgen::is_c_identifier(name)) {
    error_ = "screen \"" + screen_ + "\": the " + class_label(cls) + " name \"" +
             std::string(name).substr(0, 60) + "\" is not a C identifier";
    return false;
  }
  for (size_t i = 0; i < kClasses.size(); ++i)
    if (kClasses[i].cls == cls) {
      if (nindex_Add(lists_[i], name, nullptr) >= 0) return true;
      error_ = "out of memory";
      return false;
    }
  return true;
}

bool NameLists::add_screen(const fsym_tables *lookup, win_type win, const std::string &screen) {
  screen_ = screen;
  return add_object(lookup, win, 0);
}

bool NameLists::add_object(const fsym_tables *lookup, void *obj, int depth) {
  if (!obj || depth > kMaxDepth) return true;
  if (ufunc_IsUfunc(obj)) {
    const auto *o = static_cast<const wobj_struct *>(obj);
    const char *cls = fsym_FuncName(lookup, FSYMC_CLASS, reinterpret_cast<VOID_FPTR>(o->cls));
    return add(FSYMC_CLASS, cls ? cls : "ufunc_Class") &&
           add(FSYMC_USER, sfile_FuncNameOf(lookup, static_cast<win_type>(obj), FSYMC_USER));
  }
  auto *win = static_cast<win_type>(obj);
  for (int cls : kWindowClasses)
    if (!add(cls, sfile_FuncNameOf(lookup, win, cls))) return false;
  auto *sed = reinterpret_cast<sed_type>(win);
  return sed_IsValid(sed) ? add_sed(lookup, sed, depth) : true;
}

bool NameLists::add_sed(const fsym_tables *lookup, sed_type sed, int depth) {
  menu_type menu = sed_GetMenu(sed);
  const int n = menu ? menu_FieldCount(menu) : 0;
  for (int i = 0; i < n; ++i) {
    const char *funcs = nullptr;
    if (has_funcs_name(menu, i)) sfile_GetFieldNames(lookup, menu, i, &funcs, nullptr, nullptr);
    if (!add(FSYMC_FIELDFUNCS, funcs)) return false;
    field_type f = menu_GetField(menu, i);
    if (f && f->bob && !add_object(lookup, f->bob, depth + 1)) return false;
  }
  return true;
}

} // namespace px::symtab
