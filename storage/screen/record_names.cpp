// The names a loaded screen keeps and how writers and generators ask for
// them. A kept name stands for a window's function only while the window
// still has the function that name is bound to (for a name the lookup did not
// know, the default it was bound to when read); otherwise the lookup's name
// of the function the window has now is the answer.
#include "px_border.h"
#include "px_fields.h"
#include "record_internal.h"

namespace {

// The function a window has for a class of names.
VOID_FPTR current(win_type win, int cls) {
  switch (cls) {
  case FSYMC_CLASS:
    return reinterpret_cast<VOID_FPTR>(win->cls);
  case FSYMC_BORDER: {
    bd_type b = bd_Of(win);
    return b ? reinterpret_cast<VOID_FPTR>(b->cls) : nullptr;
  }
  case FSYMC_MOUSE:
    return reinterpret_cast<VOID_FPTR>(win->mouse);
  case FSYMC_EXPLODE:
    return reinterpret_cast<VOID_FPTR>(win->extra);
  case FSYMC_AUX:
    return reinterpret_cast<VOID_FPTR>(win->aux);
  case FSYMC_MOVEMETHOD:
    return reinterpret_cast<VOID_FPTR>(reinterpret_cast<sed_type>(win)->movemethod);
  case FSYMC_SPECIAL:
    return reinterpret_cast<VOID_FPTR>(reinterpret_cast<sed_type>(win)->special);
  default:
    return nullptr;
  }
}

// What a name the lookup does not bind (or may not bind here) is read as.
VOID_FPTR default_of(int cls) {
  switch (cls) {
  case FSYMC_CLASS:
    return px_DefaultWindowClass();
  case FSYMC_BORDER:
    return reinterpret_cast<VOID_FPTR>(bd_prompt);
  case FSYMC_MOVEMETHOD:
    return reinterpret_cast<VOID_FPTR>(sed_DefaultMove);
  case FSYMC_USER:
    return reinterpret_cast<VOID_FPTR>(ufunc_DefaultFunc);
  default:
    return nullptr;
  }
}

// The kept name of handle h when it still describes fn.
const char *kept(const fsym_tables *lookup, int cls, int h, VOID_FPTR fn) {
  if (h < 0) return nullptr;
  const char *name = fsym_NameOf(lookup, cls, h);
  if (!name) return nullptr;
  if (fsym_FindFunc(lookup, cls, name, nullptr) == fn) return name;
  // A name the table does not bind, and a "_" name read from a file not the
  // designer's own, were read as the default.
  if ((name[0] == '_' || fsym_IsUnknown(lookup, cls, h)) && fn == default_of(cls)) return name;
  return nullptr;
}

bool is_sed(win_type win) { return wobj_IsLive(win) && wobj_IsA(win, WID_SED); }

darray make_ann(unsigned n) {
  darray a = darray_Create(n ? n : 1, sizeof(short));
  if (!a) return nullptr;
  const short none = -1;
  for (unsigned i = 0; i < n; ++i)
    darray_Put(a, i, &none);
  return a;
}

} // namespace

namespace px::sfile {

// Creates a menu's annotations, every slot none (-1). false on memory.
bool make_annotations(menu_type menu) {
  if (menu->ann_funcs && menu->ann_var && menu->ann_type) return true;
  unsigned n = static_cast<unsigned>(menu->nfields > 0 ? menu->nfields : 0);
  if (!menu->ann_funcs) menu->ann_funcs = make_ann(MENU_ANN_FIELDBASE + n);
  if (!menu->ann_var) menu->ann_var = make_ann(n);
  if (!menu->ann_type) menu->ann_type = make_ann(n);
  return menu->ann_funcs && menu->ann_var && menu->ann_type;
}

int ann_get(darray a, int i) {
  if (!a || i < 0) return -1;
  short h = -1;
  if (!darray_Get(a, static_cast<unsigned>(i), &h)) return -1;
  return h;
}

bool ann_put(darray a, int i, int h) {
  short v = static_cast<short>(h < 0 ? -1 : h);
  return a && i >= 0 && darray_Put(a, static_cast<unsigned>(i), &v);
}

} // namespace px::sfile

using px::sfile::ann_get;

extern "C" {

const char *sfile_FuncNameOf(const fsym_tables *lookup, win_type win, int cls) {
  if (!lookup || !win || !wobj_IsLive(win)) return nullptr;
  if (cls == FSYMC_USER) {
    if (!ufunc_IsUfunc(win)) return nullptr;
    VOID_FPTR fn = reinterpret_cast<VOID_FPTR>(ufunc_GetFunc(win));
    if (const char *k = kept(lookup, cls, ufunc_GetNameHandle(win), fn)) return k;
    return fn ? fsym_FuncName(lookup, cls, fn) : nullptr;
  }
  int slot = -1;
  switch (cls) {
  case FSYMC_CLASS:
    slot = SFILE_SLOT_CLASS;
    break;
  case FSYMC_BORDER:
    slot = SFILE_SLOT_BORDER;
    break;
  case FSYMC_MOUSE:
    slot = SFILE_SLOT_MOUSE;
    break;
  case FSYMC_EXPLODE:
    slot = SFILE_SLOT_EXPLODE;
    break;
  case FSYMC_AUX:
    slot = SFILE_SLOT_AUX;
    break;
  case FSYMC_MOVEMETHOD:
  case FSYMC_SPECIAL:
    if (!is_sed(win)) return nullptr;
    break;
  default:
    return nullptr;
  }
  if (ufunc_IsUfunc(win)) return nullptr;
  VOID_FPTR fn = current(win, cls);
  int h = -1;
  if (slot >= 0) {
    h = win->subclass[slot];
  } else {
    menu_type m = reinterpret_cast<sed_type>(win)->menu;
    h = m && menu_IsValid(m) ? ann_get(m->ann_funcs, cls == FSYMC_MOVEMETHOD ? 1 : 2) : -1;
  }
  if (const char *k = kept(lookup, cls, h, fn)) return k;
  return fn ? fsym_FuncName(lookup, cls, fn) : nullptr;
}

void sfile_GetFieldNames(const fsym_tables *lookup, menu_type menu, int n, const char **funcs,
                         const char **var, const char **type) {
  if (funcs) *funcs = nullptr;
  if (var) *var = nullptr;
  if (type) *type = nullptr;
  if (!menu || !menu_IsValid(menu)) return;
  field_type f = menu_GetField(menu, n);
  if (!f) return;
  const char *fname = nullptr;
  if (lookup) {
    int h = ann_get(menu->ann_funcs, MENU_ANN_FIELDBASE + n);
    if (h >= 0) {
      const char *name = fsym_NameOf(lookup, FSYMC_FIELDFUNCS, h);
      void *bound = name ? fsym_FindFuncs(lookup, name, nullptr, nullptr) : nullptr;
      if (name &&
          (bound == f->funcs || ((name[0] == '_' || fsym_IsUnknown(lookup, FSYMC_FIELDFUNCS, h)) &&
                                 f->funcs == px::sfile::fallback_funcs())))
        fname = name;
    }
    if (!fname) fname = fsym_FuncsName(lookup, f->funcs);
  }
  if (funcs) *funcs = fname;
  if (var) {
    int h = ann_get(menu->ann_var, n);
    *var = h >= 0 && menu->strings ? nindex_Name(menu->strings, h) : nullptr;
  }
  if (type && lookup) {
    int h = ann_get(menu->ann_type, n);
    const char *t = h >= 0 ? fsym_NameOf(lookup, FSYMC_VARTYPE, h) : nullptr;
    if (!t && fname) {
      int th = -1;
      fsym_FindFuncs(lookup, fname, nullptr, &th);
      t = th >= 0 ? fsym_NameOf(lookup, FSYMC_VARTYPE, th) : nullptr;
    }
    *type = t;
  }
}

int sfile_SetFieldNames(fsym_tables *lookup, menu_type menu, int n, const char *funcs,
                        const char *var, const char *type) {
  if (!menu || !menu_IsValid(menu)) return 0;
  field_type f = menu_GetField(menu, n);
  if (!f) return 0;
  if (!px::sfile::make_annotations(menu)) return 0;
  int fh = -1, vh = -1, th = -1;
  if (type && *type && lookup) {
    th = fsym_AddType(lookup, type);
    if (th < 0) return 0;
  }
  if (funcs && *funcs && lookup) {
    if (!fsym_FindFuncs(lookup, funcs, &fh, nullptr) && fh < 0)
      fh = fsym_AddUnknownFuncs(lookup, funcs, f->funcs, type);
    if (fh < 0) return 0;
  }
  if (var && *var) {
    if (!menu->strings) menu->strings = nindex_Create(8, 0);
    if (!menu->strings) return 0;
    vh = nindex_Add(menu->strings, var, nullptr);
    if (vh < 0) return 0;
  }
  using px::sfile::ann_put;
  return ann_put(menu->ann_funcs, MENU_ANN_FIELDBASE + n, fh) && ann_put(menu->ann_var, n, vh) &&
                 ann_put(menu->ann_type, n, th)
             ? 1
             : 0;
}

} // extern "C"
