// Test fixture of the configuration part: the memory display with the
// designer's sed classes, a scratch folder, a clean designer state bound to
// the designer's lookup, and configuration files built in code: a settings
// screen "global" with the designer's ten settings fields (or fewer), other
// small screens, and any bytes as the settings lines behind the record.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "px_fields.h"
#include "px_memdisp.h"
#include "px_sedwin.h"
#include "px_sfile.h"
#include "runtime/testing/rt_fixture.h"
#include "tsy.h"

namespace cfgtest {

inline std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fresh folder, removed with its contents at the end of the scope.
struct Scratch {
  std::string path;
  Scratch() {
    char tmpl[] = "/tmp/tsy_config_test.XXXXXX";
    // Canonical, as the file search gives found files back.
    char *made = mkdtemp(tmpl);
    char *real = made ? realpath(made, nullptr) : nullptr;
    path = real ? real : made ? made : "";
    std::free(real);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string &name) const { return path + "/" + name; }
  std::string dir(const std::string &name) const {
    std::filesystem::create_directories(file(name));
    return file(name);
  }
};

// Sets or clears an environment variable for the life of the object.
struct EnvVar {
  std::string name, old;
  bool had;
  EnvVar(const char *n, const char *value) : name(n) {
    const char *o = std::getenv(n);
    had = o != nullptr;
    if (o) old = o;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~EnvVar() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// The settings fields in their order; a spec can leave some out.
struct GlobalSpec {
  bool cfgpath = true;
  bool sound = true;
  int cfgwidth = 60; // writable positions of "cfgpath"
};

// A sed of the designer's class from markup built by fn (menu_Printf calls).
template <class F> sed_type make_sed(F fn) {
  menu_type m = menu_Open();
  fn(m);
  menu_Flush(m);
  return sed_Open(m);
}

inline sed_type make_global(const GlobalSpec &spec = {}) {
  return make_sed([&](menu_type m) {
    const char *toggles[] = {"*insert", "*showtab", "*shownew"};
    for (const char *t : toggles)
      menu_Printf(m, "@f{%s}[###]\n", nullptr, yesno_funcs, t);
    menu_Printf(m, "@f{tabsize}[###]\n", nullptr, _tsyint_funcs);
    menu_Printf(m, "@f{*prompt}[###]\n", nullptr, yesno_funcs);
    if (spec.sound) menu_Printf(m, "@f{*sound}[###]\n", nullptr, yesno_funcs);
    menu_Printf(m, "@f{*mono}[###]\n@f{*big}[###]\n", nullptr, yesno_funcs, nullptr, yesno_funcs);
    if (spec.cfgpath)
      menu_Printf(m, "@fw40{cfgpath}[@[%d,#]]\n", nullptr, nowrite_funcs, spec.cfgwidth);
    menu_Printf(m, "@f{save}[ Save ]", nullptr, click_funcs);
  });
}

// A one-field screen whose field has a name and a number of writable
// positions (and data pointers).
inline sed_type make_named(const char *name, int width, int data = 1) {
  return make_sed([&](menu_type m) {
    std::string markup =
        "@fD" + std::to_string(data) + "{" + name + "}[@[" + std::to_string(width) + ",#]]";
    menu_Printf(m, markup.c_str(), nullptr, string_funcs);
  });
}

// Writes a configuration file: the screens under their names, and behind
// the record of "global" (when given) exactly the bytes given as its
// settings lines. Closes the screens. false when a write failed.
inline bool write_config(const std::string &path, std::map<std::string, sed_type> screens,
                         const std::string &settings = "") {
  std::remove(path.c_str());
  sfile_type sf = sfile_Open(path.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 0);
  if (!sf) return false;
  bool ok = true;
  for (auto &[name, sed] : screens) {
    ok = ok && sfile_SaveScreen(sf, &sed->w, name.c_str());
    if (ok && name == "global" && !settings.empty())
      ok = bfile_AppendBlock(sf->bf, "global", BFILE_TAG_SCREEN) &&
           bfile_Write(sf->bf, settings.data(), static_cast<int>(settings.size()));
    sed_Close(sed);
  }
  sfile_Close(sf);
  return ok;
}

class ConfigTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    rtt::RuntimeTest::SetUp();
    sedwin_ClassInit();
    reset_state();
    tsy.lookup = sfile_SharedLookup(tsy_SymbolTable());
    ASSERT_NE(nullptr, tsy.lookup);
    cfg = dir.file("tsy.zor");
  }
  void TearDown() override {
    close_loaded();
    reset_state();
    rtt::RuntimeTest::TearDown();
  }
  static void reset_state() {
    tsy.settings = tsy.status = tsy.menubar = tsy.memout = nullptr;
    tsy.fieldbox = tsy.sedbox = tsy.mouprompt = nullptr;
    for (win_type &w : tsy.cache)
      w = nullptr;
    tsy.cfgpath[0] = 0;
    tsy.scrname[0] = 0;
    tsy.flags = 0;
    tsy.work = nullptr;
    tsy.count = tsy.current = 0;
    tsy.cur = nullptr;
  }
  // Uses path as the configuration file in use.
  void use(const std::string &path) {
    std::snprintf(tsy.cfgpath, sizeof tsy.cfgpath, "%s", path.c_str());
  }
  // Loads a configuration screen from the configuration file in use and
  // remembers it for closing.
  sed_type load(int number) {
    win_type w = tsy_LoadConfigScreen(nullptr, number);
    if (w) loaded.push_back(w);
    return w && wobj_IsA(w, WID_SED) ? reinterpret_cast<sed_type>(w) : nullptr;
  }
  void close_loaded() {
    for (win_type w : loaded)
      if (wobj_IsLive(w)) {
        if (wobj_IsA(w, WID_SED))
          sed_Close(reinterpret_cast<sed_type>(w));
        else
          wobj_Close(w);
      }
    loaded.clear();
  }
  static std::string record_of(sed_type sed, const char *name) {
    int n = menu_FindFieldName(sed_GetMenu(sed), name);
    field_type f = n >= 0 ? sed_GetField(sed, n) : nullptr;
    return f ? f->record : "<no field>";
  }

  Scratch dir;
  std::string cfg;
  std::vector<win_type> loaded;
};

} // namespace cfgtest
