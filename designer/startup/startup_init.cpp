// Initialisation of the designer state: the configuration file, the work
// file with its templates, the help index, the cached dialogs, the display
// settings, and the default handles of the field dialog.
#include <cstring>

#include "startup_internal.h"
#include "tsy.h"

using namespace tsy_startup;

namespace {

void destroy(win_type w) {
  if (w) wobj_Close(w);
}

int handle_of(int cls, const char *name) {
  int h = -1;
  if (cls == FSYMC_FIELDFUNCS)
    fsym_FindFuncs(tsy.lookup, name, &h, nullptr);
  else if (cls == FSYMC_VARTYPE)
    h = tsy.lookup && tsy.lookup->table[cls] ? nindex_Find(tsy.lookup->table[cls], name) : -1;
  else
    fsym_FindFunc(tsy.lookup, cls, name, &h);
  return h < 0 ? -1 : h;
}

// Where the configuration file was looked for, for the failure message.
std::string searched_places(const char *name) {
  std::string s = std::string("TSY: Looked for '") + name +
                  "' as given, along TSYPATH and PATH, beside the program";
#ifdef TSY_DATADIR
  s += " and in " TSY_DATADIR;
#endif
  return s + ".";
}

// The help index, or the notice that there is none. After help the whole
// display is painted again.
void start_help(const char *helpname) {
  tsy.helppath[0] = '\0';
  if (tsy_FindDataFile(helpname, 0, tsy.helppath, TSY_PATHMAX)) {
    if (FILE *f = std::fopen(tsy.helppath, "rb")) {
      if (tsy_HelpInit(f, disp_Repaint, TSY_HELPTEXT, &tsy_HelpColors) == 0) return;
      std::fclose(f);
    }
  }
  tsy.helppath[0] = '\0';
  if (win_type w = tsy_LoadConfigScreen(nullptr, TSY_NOHELP)) {
    sed_type s = reinterpret_cast<sed_type>(w);
    sed_Repaint(s);
    sed_Go(s);
    destroy(w);
  }
}

// What the configuration loader said about the last screen it refused (a
// field wider than its buffer, a screen that is no screen): kept while
// start-up loads, so that the failure message can name the reason.
std::string g_config_message;
void keep_config_message(const char *text) { g_config_message = text ? text : ""; }

// The failure line, with the loader's reason on a line of its own.
std::string with_reason(std::string line) {
  if (!g_config_message.empty()) line += "\nTSY: " + g_config_message;
  return line;
}

int init(int big, int mono, const char *cfgname, const char *helpname, const char *demo) {
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));

  tsy.path = static_cast<char *>(mem_Alloc(TSY_TAG_PATH, TSY_PATHBUF));
  if (!tsy.path) return 1;
  tsy.path[0] = '\0';
  tsy.reserve = mem_Alloc(TSY_TAG_PATH, TSY_RESERVE);
  if (!tsy.reserve) return 1;

  if (!tsy_FindDataFile(cfgname, 1, tsy.cfgpath, sizeof tsy.cfgpath)) {
    set_detail(searched_places(cfgname));
    return 2;
  }
  tsy.demopath[0] = '\0';
  if (demo && std::strlen(demo) < sizeof tsy.demopath) std::strcpy(tsy.demopath, demo);

  tsy.fieldorder = darray_Create(300, 2);
  tsy.count = tsy.current = 0;
  tsy.cur = nullptr;
  tsy.screens = darray_Create(5, 0);
  if (!tsy.fieldorder || !tsy.screens) return 1;

  tsy.bdfeatures = 7;
  tsy.linetype = 1;
  tsy.blockattr = 7;
  tsy.lowmem = 0;
  tsy.resting = "";
  std::memset(tsy.fill, '#', TSY_FILLSIZE);
  tsy.fill[TSY_FILLSIZE] = '\0';

  tsy.lookup = sfile_SharedLookup(tsy_SymbolTable());
  if (!tsy.lookup) return 3;
  if (!create_work_file()) return 3;
  g_config_message.clear();
  tsy_ConfigMessageHook = keep_config_message;
  sfile_type cfg = tsy_OpenConfig(1);
  if (!cfg) {
    set_detail(std::string("TSY: Cannot read the configuration file ") + tsy.cfgpath);
    return 3;
  }

  start_help(helpname);

  // The templates of new screens go into the work file.
  for (int n : {TSY_EDIT, TSY_BIGSED, TSY_POP}) {
    win_type w = tsy_LoadConfigScreen(cfg, n);
    const bool saved = w && sfile_SaveScreen(tsy.work, w, tsy_ConfigNames[n]);
    destroy(w);
    if (!saved) {
      set_detail(with_reason(std::string("TSY: Cannot copy screen '") +
                             (tsy_ConfigNames[n] ? tsy_ConfigNames[n] : "?") +
                             "' into the work file."));
      sfile_Close(cfg);
      return 4;
    }
  }

  for (int n = TSY_PROMPT; n <= TSY_SPECCHAR; ++n)
    tsy.cache[n] = nullptr;
  for (int n = TSY_CUT; n <= TSY_GLOBAL; ++n)
    if (!tsy_LoadConfigScreen(cfg, n)) {
      set_detail(with_reason(std::string("TSY: Cannot load screen '") +
                             (tsy_ConfigNames[n] ? tsy_ConfigNames[n] : "?") + "' of " +
                             tsy.cfgpath));
      sfile_Close(cfg);
      return 3;
    }
  auto cached = [](int n) { return reinterpret_cast<sed_type>(tsy.cache[n]); };
  tsy.menubar = cached(TSY_MENU);
  tsy.memout = cached(TSY_MEMOUT);
  tsy.fieldbox = cached(TSY_FIELDBOX);
  tsy.sedbox = cached(TSY_SEDBOX);
  if (!tsy.settings) tsy.settings = cached(TSY_GLOBAL);
  // The window classes get the designer's part once its menu bar and
  // settings are there, before any screen is put under design.
  tsy_InstallDesigner();

  int *bigset = tsy_Setting("*big");
  if (pc_EgaPresent() && (big || (bigset && *bigset))) {
    // A mode that does not open leaves the display in the one it had.
    const int ok = disp_Reinit(pc_ModeEGA43);
    if (bigset) *bigset = ok ? 1 : 0;
  }
  int *monoset = tsy_Setting("*mono");
  if (mono && monoset) *monoset = 1;
  disp_MonoColors(monoset && *monoset);

  // The floating block screen: a second "cut", kept in slot 8; slot 0 keeps
  // the clipboard.
  win_type clip = tsy.cache[TSY_CUT];
  win_type fl = tsy_LoadConfigScreen(cfg, TSY_CUT);
  tsy.cache[TSY_CUT] = clip;
  if (fl) {
    tsy.cache[TSY_MOVE] = fl;
    tsy.floatblock = reinterpret_cast<sed_type>(fl);
    tsy_PutUnderDesign(tsy.floatblock);
    if (fl->border) sed_SetBorderFeature(tsy.floatblock, 5);
  }
  sfile_Close(cfg);

  tsy.h_string_funcs = handle_of(FSYMC_FIELDFUNCS, "string_funcs");
  tsy.h_bob_funcs = handle_of(FSYMC_FIELDFUNCS, "bob_funcs");
  tsy.h_charp = handle_of(FSYMC_VARTYPE, "char *");
  tsy.h_void = handle_of(FSYMC_VARTYPE, "void");
  tsy.h_spc_embed = handle_of(FSYMC_SPECIAL, "spc_Embed");

  if (!tsy.scrnames) tsy.scrnames = nindex_Create(10, 0);
  if (!tsy.filenames) tsy.filenames = nindex_Create(2, 0);
  if (!tsy.scrnames || !tsy.filenames) return 1;

  ufunc_DefaultFunc = tsy_UserPlaceholder;
  tsy_ConfigMessageHook = nullptr;
  return 0;
}

} // namespace

extern "C" int tsy_Init(int big, int mono, const char *cfgname, const char *helpname,
                        const char *demo) {
  set_detail("");
  return init(big, mono, cfgname ? cfgname : "tsy.zor", helpname ? helpname : "tsy.hlp", demo);
}
