// Loading the designer's configuration screens by number: the screen record
// is read with the designer's lookup from its own file (so the "_" hooks
// bind), every field the designer binds to one of its buffers is checked to
// fit that buffer, and the screen is prepared by its number (choice lists,
// the settings, the status and prompt lines) and kept in its cache slot.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config_internal.h"
#include "px_sedwin.h"

namespace {

// Fields the designer binds to buffers of its own when their screen loads.
// A field wider than its buffer would let typing write past the buffer, so
// such a screen is refused as a whole. Dialogs that bind more buffers add a
// line here.
struct Binding {
  int number;
  const char *field;
  char *buf;
  size_t size;
};
const Binding kBindings[] = {
    {TSY_GLOBAL, "cfgpath", tsy.cfgpath, sizeof tsy.cfgpath},
    {TSY_FILEBOX, "scr", tsy.scrname, sizeof tsy.scrname},
};

// Choice lists: a field whose data item 3 is a named index offers its names
// (data 4 is the popup's title, data 5 its help label). One copy per symbol
// class, shared by every screen that offers it and brought up to date with
// the lookup at each load, so that reloaded dialogs leave nothing behind.
nindex g_choices[FSYM_NCLASSES];

// The name of the configuration screen being loaded, for messages.
const char *g_loading = nullptr;

nindex choices_of(const fsym_tables *lookup, int cls) {
  nindex src = lookup ? lookup->table[cls] : nullptr;
  if (!src) return nullptr;
  if (!g_choices[cls]) g_choices[cls] = nindex_Create(4, src->dsize);
  nindex dst = g_choices[cls];
  if (!dst || dst->dsize != src->dsize) return nullptr;
  for (int i = 0, n = nindex_Count(src); i < n; ++i) {
    int h = nindex_HandleAt(src, i);
    const char *name = nindex_Name(src, h);
    if (name && nindex_Find(dst, name) < 0) nindex_Add(dst, name, nindex_Data(src, h));
  }
  return dst;
}

void offer(sed_type sed, const fsym_tables *lookup, const char *field, int cls) {
  int n = menu_FindFieldName(sed_GetMenu(sed), field);
  field_type f = n >= 0 ? sed_GetField(sed, n) : nullptr;
  if (!f || f->datacount < 4) return; // no room for a choice list
  nindex list = choices_of(lookup, cls);
  if (list) f->data[3] = list;
}

// Puts a text into a field and its variable when that is a string.
void set_text(sed_type sed, const char *field, const char *text) {
  int n = menu_FindFieldName(sed_GetMenu(sed), field);
  field_type f = n >= 0 ? sed_GetField(sed, n) : nullptr;
  if (!f) return;
  if (f->var && f->funcs && f->funcs->vsize == FIELD_VSTRING) {
    std::snprintf(static_cast<char *>(f->var), static_cast<size_t>(f->wcount) + 1, "%s", text);
  }
  field_SetRecord(f, text);
}

void last_row(sed_type sed) {
  sed_SetPosition(sed, disp_Rows() - 1, 0);
  sed_SetWidth(sed, disp_Cols());
}

bool bind_all(sed_type sed, int number) {
  for (const Binding &b : kBindings)
    if (b.number == number && !tsy_BindBuffer(sed, b.field, b.buf, b.size)) return false;
  return true;
}

// The settings screen: its record, then the settings lines behind it.
win_type load_global(sfile_type file) {
  const char *name = tsy_ConfigNames[TSY_GLOBAL];
  if (!file->bf || !bfile_Exists(file->bf, name) ||
      !bfile_OpenBlock(file->bf, name, BFILE_TAG_SCREEN))
    return nullptr;
  file->flags &= static_cast<unsigned char>(~SFILE_KEEPVARS);
  win_type w = sfile_ReadWindow(file, name, 0, 0);
  if (!w || !wobj_IsA(w, WID_SED)) return w; // the caller refuses a window of another class
  sed_type sed = reinterpret_cast<sed_type>(w);
  if (!tsy_ReadSettings(file, sed)) cfg_SetDefaults(sed);
  return w;
}

} // namespace

void cfg_CloseWindow(win_type win) {
  if (!win) return;
  if (wobj_IsA(win, WID_SED))
    sed_Close(reinterpret_cast<sed_type>(win));
  else
    wobj_Close(win);
}

void cfg_Report(const char *text) {
  if (tsy.status)
    tsy_Message(text, 2);
  else if (tsy_ConfigMessageHook)
    tsy_ConfigMessageHook(text);
  else
    std::fprintf(stderr, "%s\n", text);
}

extern "C" {

void (*tsy_ConfigMessageHook)(const char *text) = nullptr;

sfile_type tsy_OpenConfig(int readonly) {
  if (!tsy.cfgpath[0]) return nullptr;
  // Opening for update would create a missing file: an empty configuration
  // file in its place would hide the real one from every later search.
  struct stat st;
  if (stat(tsy.cfgpath, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  sfile_type sf = sfile_Open(tsy.cfgpath, tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, readonly);
  if (sf) sfile_SetOwnFile(sf, 1);
  return sf;
}

int tsy_BindBuffer(sed_type sed, const char *name, char *buf, size_t size) {
  if (!sed || !name || !buf) return 0;
  int n = menu_FindFieldName(sed_GetMenu(sed), name);
  field_type f = n >= 0 ? sed_GetField(sed, n) : nullptr;
  if (!f) return -1;
  if (f->wcount < 0 || static_cast<size_t>(f->wcount) >= size) {
    char msg[200];
    std::snprintf(msg, sizeof msg,
                  "Configuration screen %s: field %s has %d positions, its buffer holds %zu.",
                  g_loading ? g_loading : "(dialog)", name, f->wcount, size - 1);
    cfg_Report(msg);
    return 0;
  }
  f->var = buf;
  if (f->funcs && f->funcs->senter) f->funcs->senter(sed, n);
  return 1;
}

win_type tsy_LoadConfigScreen(sfile_type file, int number) {
  if (number < 0 || number >= TSY_NCONFIG) return nullptr;
  const bool opened = !file;
  if (opened && !(file = tsy_OpenConfig(1))) return nullptr;
  // The designer's own screens bind its "_" hooks; a caller's file gets its
  // own mark back afterwards.
  const bool own = file->flags & SFILE_OWNFILE;
  sfile_SetOwnFile(file, 1);
  win_type w =
      number == TSY_GLOBAL ? load_global(file) : sfile_LoadScreen(file, tsy_ConfigNames[number], 0);
  if (w && !wobj_IsA(w, WID_SED)) {
    // Every caller takes a configuration screen for a sed; a record of
    // another class (a user function, say) in its block is refused here.
    cfg_CloseWindow(w);
    w = nullptr;
    std::string msg =
        std::string("Configuration screen ") + tsy_ConfigNames[number] + " is not a screen.";
    cfg_Report(msg.c_str());
  }
  sed_type sed = reinterpret_cast<sed_type>(w);
  g_loading = tsy_ConfigNames[number];
  const bool fits = !sed || bind_all(sed, number);
  g_loading = nullptr;
  if (w && !fits) {
    cfg_CloseWindow(w);
    w = nullptr;
    sed = nullptr;
  }
  if (sed) {
    const fsym_tables *lookup = file->tables;
    switch (number) {
    case TSY_FIELDBOX:
    case TSY_GLOBFLD:
      // Both fields of the pair offer the field funcs names: a choice in
      // either fills the funcs and the variable type they take.
      offer(sed, lookup, "func", FSYMC_FIELDFUNCS);
      offer(sed, lookup, "type", FSYMC_FIELDFUNCS);
      break;
    case TSY_SEDBOX:
      offer(sed, lookup, "exp", FSYMC_EXPLODE);
      offer(sed, lookup, "spc", FSYMC_SPECIAL);
      offer(sed, lookup, "bord", FSYMC_BORDER);
      offer(sed, lookup, "mous", FSYMC_MOUSE);
      offer(sed, lookup, "move", FSYMC_MOVEMETHOD);
      offer(sed, lookup, "aux", FSYMC_AUX);
      break;
    case TSY_USER:
      offer(sed, lookup, "ufunc", FSYMC_USER);
      break;
    case TSY_GLOBAL:
      tsy.settings = sed;
      break;
    case TSY_MOUPROMPT:
      if (sedwin_data *dz = sedwin_Data(sed)) dz->role = SEDWIN_PROMPT;
      tsy.mouprompt = sed;
      tsy.flags |= TSY_F_MOUPROMPT;
      [[fallthrough]];
    case TSY_PROMPT:
      set_text(sed, "ver", TSY_VERSION);
      last_row(sed);
      break;
    case TSY_MENU:
      sed_SetWidth(sed, disp_Cols());
      break;
    default:
      break;
    }
  }
  if (w && number < TSY_CACHE) tsy.cache[number] = w;
  if (opened)
    sfile_Close(file);
  else
    sfile_SetOwnFile(file, own ? 1 : 0);
  return w;
}

} // extern "C"
