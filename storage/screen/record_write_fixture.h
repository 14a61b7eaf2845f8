// Test fixture for the screen-record writer: the memory display, a screen
// file in a scratch folder with a lookup built from a small symbol table of
// its own, and helpers that save a window and give back the record text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelix.h"
#include "px_fields.h"
#include "px_sedwin.h"
#include "px_sfile.h"
#include "runtime/testing/rt_fixture.h"
#include "storage/bfile_testutil.h"

namespace wrt {

inline int my_special(sed_type, int) { return 0; }
inline int my_move(sed_type, int, int) { return 0; }
inline int my_user(void *, int v) { return v; }

// Names the tests bind: classes, a border, a mouse handler, an aux function,
// field kinds with their types, a special function, a move method and a
// user function.
inline const fsyminit_struct kTable[] = {
    {FSYM_CLASS},
    {"sedwin_Class", reinterpret_cast<VOID_FPTR>(sedwin_Class), nullptr},
    {"sledwin_Class", reinterpret_cast<VOID_FPTR>(sledwin_Class), nullptr},
    {"ufunc_Class", reinterpret_cast<VOID_FPTR>(ufunc_Class), nullptr},
    {FSYM_VARTYPES},
    {"char *\0string_funcs", nullptr, string_funcs},
    {"int *\0int_funcs", nullptr, int_funcs},
    {FSYM_BORDER},
    {"bd_1", reinterpret_cast<VOID_FPTR>(bd_1), nullptr},
    {"bd_std", reinterpret_cast<VOID_FPTR>(bd_std), nullptr},
    {FSYM_MOUSE},
    {"sedmou_Click", reinterpret_cast<VOID_FPTR>(sedmou_Click), nullptr},
    {FSYM_AUX},
    {"aux_Top", reinterpret_cast<VOID_FPTR>(aux_Top), nullptr},
    {FSYM_SPECIAL},
    {"my_special", reinterpret_cast<VOID_FPTR>(my_special), nullptr},
    {FSYM_MOVEMETHOD},
    {"my_move", reinterpret_cast<VOID_FPTR>(my_move), nullptr},
    {FSYM_USER},
    {"my_user", reinterpret_cast<VOID_FPTR>(my_user), nullptr},
    {FSYM_LISTEND},
};

// The lines of a text (the last newline ends the last line).
inline std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

class WriterTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    rtt::RuntimeTest::SetUp();
    path = dir.file("screens.tsy");
    sf = sfile_Open(path.c_str(), table, nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf);
  }
  void TearDown() override {
    close_file();
    rtt::RuntimeTest::TearDown();
  }
  void close_file() {
    if (sf) sfile_Close(sf);
    sf = nullptr;
  }

  // The named block as stored, "<none>" when there is none.
  std::string block(const std::string &name) {
    if (!bfile_Exists(sf->bf, name.c_str())) return "<none>";
    return bftest::read_all(sf->bf, name);
  }
  // Saves win as name and answers the record without its time line.
  std::string saved(win_type win, const std::string &name = "scr") {
    if (!sfile_SaveScreen(sf, win, name.c_str()))
      return "<refused: " + std::string(sf->error) + ">";
    std::string b = block(name);
    size_t end = b.rfind('\n', b.size() - 2);
    return b.substr(0, end + 1);
  }

  const fsyminit_struct *table = kTable; // the symbol table the file binds names with
  bftest::ScratchDir dir;
  std::string path;
  sfile_type sf = nullptr;
};

// A sed of the designer's class on a menu (flushed here).
inline sed_type open_sed(menu_type m) {
  menu_Flush(m);
  return sed_OpenClass(m, sedwin_Class);
}

} // namespace wrt
