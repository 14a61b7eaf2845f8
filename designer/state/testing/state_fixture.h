// Test fixture of the designer state: the memory display with the designer's
// sed classes, a fresh temporary folder as the current directory (and two
// more as $HOME and the work file's folder), a work file holding an "edit"
// (text editor) and a "!bigsed" (bordered blank) screen built in code, a
// clean state record with its memory reserve, and helpers that make list
// screens, screen files and text files.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "px_memdisp.h"
#include "support/testing/fatal_trap.h"
#include "tsy.h"

namespace state_testing {

inline void remove_tree(const std::string &path) {
  if (DIR *d = opendir(path.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string p = path + "/" + n;
      struct stat st;
      if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        remove_tree(p);
      else
        unlink(p.c_str());
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

inline std::string read_file(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// The names in the current directory, sorted.
inline std::vector<std::string> listing(const std::string &dir = ".") {
  std::vector<std::string> out;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

class StateTest : public ::testing::Test {
protected:
  void SetUp() override {
    old_trap_ = zor_SetTrap(px::test::throwing_trap);
    ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    px::memdisp::clear_input();
    px::memdisp::set_on_keys_ended([] { throw KeysEnded{}; });
    sedwin_ClassInit();
    old_class_ = px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    old_cwd_ = cwd;
    char tmpl[] = "/tmp/tsy_state_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    base_ = tmpl;
    dir_ = base_ + "/cwd";
    home_ = base_ + "/home";
    tmp_ = base_ + "/tmp";
    for (const std::string *d : {&dir_, &home_, &tmp_})
      ASSERT_EQ(0, mkdir(d->c_str(), 0700));
    ASSERT_EQ(0, chdir(dir_.c_str()));
    // Dumps that cannot be made here go home, then beside the work file:
    // both are the test's own folders.
    if (const char *h = std::getenv("HOME")) old_home_ = h;
    had_home_ = std::getenv("HOME") != nullptr;
    setenv("HOME", home_.c_str(), 1);
    std::snprintf(tsy.workpath, sizeof tsy.workpath, "%s/tsywork.test", tmp_.c_str());

    reset_state();
    tsy.screens = darray_Create(5, 0);
    tsy.filenames = nindex_Create(2, 0);
    tsy.scrnames = nindex_Create(10, 0);
    tsy.reserve = mem_Alloc(TSY_TAG_PATH, TSY_RESERVE);
    make_work_file();
    make_status_line();
  }

  void TearDown() override {
    mem_FailOff();
    mem_SetLowMemoryHandler(nullptr);
    px::memdisp::set_on_keys_ended(nullptr);
    for (int i = 0; i < tsy.count; ++i)
      if (sed_type s = scrlist_Get(i); s && sed_IsValid(s)) sed_Close(s);
    for (sed_type *s : {&tsy.memout, &tsy.fieldbox, &tsy.sedbox, &tsy.colorpick, &tsy.specchar,
                        &tsy.status, &tsy.menubar, &tsy.settings, &tsy.mouprompt})
      if (*s && sed_IsValid(*s)) sed_Close(*s);
    if (tsy.work) sfile_Close(tsy.work);
    if (tsy.screens) darray_Destroy(tsy.screens);
    if (tsy.filenames) nindex_Destroy(tsy.filenames);
    if (tsy.scrnames) nindex_Destroy(tsy.scrnames);
    if (tsy.reserve) mem_Free(TSY_TAG_PATH, tsy.reserve);
    reset_state();
    if (disp_IsOpen()) disp_Close();
    px_SetDefaultWindowClass(old_class_);
    zor_SetTrap(old_trap_);
    if (chdir(old_cwd_.c_str()) != 0) ADD_FAILURE() << "chdir back";
    tsy.workpath[0] = '\0';
    if (had_home_)
      setenv("HOME", old_home_.c_str(), 1);
    else
      unsetenv("HOME");
    remove_tree(base_);
  }

  struct KeysEnded {};

  static void reset_state() {
    tsy.screens = nullptr;
    tsy.count = tsy.current = 0;
    tsy.cur = nullptr;
    tsy.filenames = tsy.scrnames = nullptr;
    tsy.reserve = nullptr;
    tsy.work = nullptr;
    tsy.lowmem = 0;
    tsy.flags = tsy.flags2 = 0;
    for (win_type &w : tsy.cache)
      w = nullptr;
    tsy.menubar = tsy.memout = tsy.fieldbox = tsy.sedbox = tsy.settings = tsy.status = nullptr;
    tsy.mouprompt = tsy.floatblock = tsy.colorpick = tsy.specchar = nullptr;
    tsy.resting = "";
    tsy_SetBusy(nullptr);
  }

  // A screen of text rows (markup allowed), opened as a sed of the
  // designer's class.
  static sed_type make_sed(const std::string &text, bool border = false) {
    menu_type m = menu_Open();
    menu_Printf(m, text.c_str());
    menu_Flush(m);
    sed_type s = sed_Open(m);
    if (border) sed_SetBorder(s, bd_1);
    return s;
  }

  // The work file: "edit", a bordered text editor, and "!bigsed", a
  // bordered blank screen.
  void make_work_file() {
    tsy.work = sfile_Open((dir_ + "/.work").c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, tsy.work);
    menu_type m = menu_Open();
    menu_Printf(m, "@f[]", nullptr, ted_funcs);
    menu_Flush(m);
    sed_type edit = sed_Open(m);
    sed_SetBorder(edit, bd_std);
    sed_SetHeight(edit, 5);
    sed_SetWidth(edit, 30);
    sed_SetPosition(edit, 2, 1);
    sed_type big = make_sed("blank", true);
    ASSERT_EQ(1, sfile_SaveScreen(tsy.work, &edit->w, "edit"));
    ASSERT_EQ(1, sfile_SaveScreen(tsy.work, &big->w, "!bigsed"));
    sed_Close(edit);
    sed_Close(big);
  }

  // The status line on the last row: one field of the whole width.
  void make_status_line() {
    menu_type m = menu_Open();
    menu_Printf(m, ("@f[" + std::string(79, '#') + "]").c_str(), status_buf_, string_funcs);
    menu_Flush(m);
    tsy.status = sed_Open(m);
    sed_SetPosition(tsy.status, disp_Rows() - 1, 0);
  }
  static std::string status_text() {
    std::string t = px::memdisp::row_text(px::memdisp::rows() - 1);
    while (!t.empty() && t.back() == ' ')
      t.pop_back();
    return t;
  }

  // A screen file holding a screen per name, each showing its own name.
  static void make_screen_file(const std::string &path, const std::vector<std::string> &names) {
    sfile_type sf = sfile_Open(path.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf);
    for (const std::string &n : names) {
      sed_type s = make_sed("screen " + n);
      ASSERT_EQ(1, sfile_SaveScreen(sf, &s->w, n.c_str()));
      sed_Close(s);
    }
    sfile_Close(sf);
  }

  // Adds a screen made in code under a file and screen name; its index.
  static int add(const std::string &text, const char *file = nullptr, const char *name = "s") {
    EXPECT_EQ(1, scrlist_Add(nullptr, name, nullptr, make_sed(text)));
    int i = tsy.count - 1;
    scrlist_SetNames(file, name, i);
    return i;
  }

  // Adds a text-file screen from the work file's "edit" holding text.
  static int add_text(const std::string &path, const std::string &text) {
    EXPECT_EQ(1, scrlist_Add(tsy.work, "edit", path.c_str(), nullptr));
    sed_type s = scrlist_Current();
    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    EXPECT_GE(ted_Read(s, f), 0);
    fclose(f);
    return tsy.count - 1;
  }

  static void set_modified(int i, bool on) {
    sedwin_data *d = sedwin_Data(scrlist_Get(i));
    if (on)
      d->flags |= SEDWIN_MODIFIED;
    else
      d->flags &= static_cast<unsigned char>(~SEDWIN_MODIFIED);
  }

  // The names of the list's screens, in list order.
  static std::vector<std::string> list_names() {
    std::vector<std::string> out;
    for (int i = 0; i < tsy.count; ++i)
      out.push_back(scrlist_ScreenName(i));
    return out;
  }

  // The work set block of a screen file, "" when it has none.
  static std::string work_block(const std::string &path) {
    bfile_type bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, nullptr, 1);
    if (!bf) return "<no file>";
    std::string out;
    if (bfile_Exists(bf, "__work") && bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN)) {
      char buf[256];
      for (int n; (n = bfile_Read(bf, buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    }
    bfile_Close(bf);
    return out;
  }

  static void write_work_block(const std::string &path, const std::string &bytes) {
    bfile_type bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf);
    ASSERT_EQ(1, bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN));
    ASSERT_EQ(1, bfile_Write(bf, bytes.data(), int(bytes.size())));
    bfile_Close(bf);
  }

  std::string dir_;  // the current directory
  std::string home_; // $HOME
  std::string tmp_;  // the work file's folder (tsy.workpath)
  char status_buf_[81] = "";

private:
  std::string base_; // holds the three folders
  std::string old_home_;
  bool had_home_ = false;
  zor_TrapFn old_trap_ = nullptr;
  VOID_FPTR old_class_ = nullptr;
  std::string old_cwd_;
};

} // namespace state_testing
