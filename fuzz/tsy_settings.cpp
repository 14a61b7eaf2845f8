// Fuzz target: the bytes are the settings lines behind the record of the
// designer's settings screen "global" in a configuration file. The record
// (ten settings fields, built once) and then the bytes are written into the
// block "global" of a fresh configuration file; the screen is loaded through
// the designer's loader, which reads the settings; the settings are looked
// up and applied to a screen with a text buffer, saved back into the file
// and read again. Nothing may crash or exit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designer/tsy.h"
#include "px_fields.h"
#include "px_memdisp.h"
#include "px_sedwin.h"
#include "px_window.h"

namespace {

int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

// A private folder made once (mkdtemp: nothing another user placed in /tmp
// is followed) and removed when the program ends.
std::string folder;

void remove_folder() {
  if (!folder.empty()) rmdir(folder.c_str());
}

std::string path() {
  static std::string p = [] {
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tsy_settings_fuzz.XXXXXX";
    if (!mkdtemp(tmpl.data())) return std::string();
    folder = tmpl;
    std::atexit(remove_folder);
    return folder + "/tsy.zor";
  }();
  return p;
}

// The record of a settings screen as the screen writer stores it.
const std::string &record() {
  static std::string text = [] {
    std::string out;
    std::remove(path().c_str());
    menu_type m = menu_Open();
    for (const char *t : {"*insert", "*showtab", "*shownew"})
      menu_Printf(m, "@f{%s}[###]\n", nullptr, yesno_funcs, t);
    menu_Printf(m, "@f{tabsize}[###]\n", nullptr, _tsyint_funcs);
    for (const char *t : {"*prompt", "*sound", "*mono", "*big"})
      menu_Printf(m, "@f{%s}[###]\n", nullptr, yesno_funcs, t);
    menu_Printf(m, "@fw40{cfgpath}[@[200,#]]\n@f{save}[ Save ]", nullptr, nowrite_funcs, nullptr,
                click_funcs);
    menu_Flush(m);
    sed_type sed = sed_Open(m);
    sfile_type sf = sfile_Open(path().c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 0);
    if (sf && sed && sfile_SaveScreen(sf, &sed->w, "global") &&
        bfile_OpenBlock(sf->bf, "global", BFILE_TAG_SCREEN)) {
      char buf[512];
      for (int k; (k = bfile_Read(sf->bf, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(k));
    }
    if (sf) sfile_Close(sf);
    if (sed) sed_Close(sed);
    return out;
  }();
  return text;
}

bool write_file(const uint8_t *data, size_t size) {
  std::remove(path().c_str());
  bfile_type bf = bfile_Open(path().c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
  if (!bf) return false;
  std::string bytes = record();
  bytes.append(reinterpret_cast<const char *>(data), size);
  bool ok = bfile_OpenBlock(bf, "global", BFILE_TAG_SCREEN) &&
            bfile_Write(bf, bytes.data(), static_cast<int>(bytes.size()));
  bfile_Close(bf);
  return ok;
}

void load_and_look() {
  win_type w = tsy_LoadConfigScreen(nullptr, TSY_GLOBAL);
  if (!w) return;
  int sum = 0;
  for (const char *n : {"*insert", "*showtab", "*shownew", "tabsize", "*prompt", "*sound", "*mono",
                        "*big", "cfgpath", "save", "nothing"})
    sum += *tsy_Setting(n);
  (void)sum;
  // The edit settings reach a text buffer: a bad "tabsize" meets the code
  // that lays out tabs.
  menu_type m = menu_Open();
  menu_Printf(m, "a\tb\t\tc\n\td");
  menu_Flush(m);
  if (sed_type sed = sed_Open(m)) {
    tsy_ApplyEditSettings(sed);
    sed_SetPosition(sed, 1, 1);
    sed_SetHeight(sed, 3);
    sed_SetWidth(sed, 20);
    sed_Repaint(sed);
    sed_Close(sed);
  } else {
    menu_Close(m);
  }
}

void drop_settings() {
  if (tsy.settings && sed_IsValid(tsy.settings)) sed_Close(tsy.settings);
  tsy.settings = nullptr;
  tsy.cache[TSY_GLOBAL] = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!disp_Init(mem_mode, nullptr)) return 0;
  sedwin_ClassInit();
  px::memdisp::set_on_keys_ended([] {});
  tsy.lookup = sfile_SharedLookup(tsy_SymbolTable());
  if (!path().empty() && !record().empty() && write_file(data, size)) {
    std::snprintf(tsy.cfgpath, sizeof tsy.cfgpath, "%s", path().c_str());
    load_and_look();
    // What was read saves and reads back.
    if (tsy.settings) tsy_StoreSettings();
    drop_settings();
    load_and_look();
    drop_settings();
  }
  std::remove(path().c_str());
  px::memdisp::set_on_keys_ended(nullptr);
  disp_Close();
  return 0;
}
