// Test fixture for the designer's messages and pickers: the memory display
// with the window classes of loaded screens, a small status line built in
// code (message, row, column, version), a settings screen holding "*sound",
// and a temporary work file holding a "pop" template.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "px_memdisp.h"
#include "support/testing/fatal_trap.h"
#include "tsy.h"

namespace msgtest {

struct KeysEnded {};

inline int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

// A one-row sed of the given markup (each field takes a variable and funcs
// as arguments after the format's own).
template <class... A> sed_type open_sed(const char *markup, A... args) {
  menu_type m = menu_Open();
  menu_Printf(m, markup, args...);
  menu_Flush(m);
  return sed_Open(m);
}

class MsgTest : public ::testing::Test {
protected:
  static constexpr int kMsgWidth = 50; // writable width of the status line's message field
  static constexpr int kStatusRow = 24;

  void SetUp() override {
    old_trap_ = zor_SetTrap(px::test::throwing_trap);
    saved_ = new tsy_state(tsy);
    std::memset(&tsy, 0, sizeof tsy);
    ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    sedwin_ClassInit();
    px::memdisp::clear_input();
    px::memdisp::set_on_keys_ended([this] {
      if (on_keys_ended && on_keys_ended()) return;
      throw KeysEnded{};
    });

    // Status line: field 0 the message, 1 and 2 row and column, "ver".
    std::memset(msg_, 0, sizeof msg_);
    std::strcpy(ver_, "3.2");
    tsy.status =
        open_sed("@f{msg}[@[50,#]]@p[52]@fw5[#####]@p[58]@fw5[#####]@p[70]@f{ver}[###]", msg_,
                 string_funcs, &row_, int_funcs, &col_, int_funcs, ver_, string_funcs);
    sed_SetPosition(tsy.status, kStatusRow, 0);
    sed_SetHeight(tsy.status, 1);
    sed_SetWidth(tsy.status, 80);
    sed_SetColors(tsy.status, 0x30, 0x30, 0x4F);

    // Settings: "*sound" only.
    tsy.settings = open_sed("@f{*sound}[###]", &sound_, int_funcs);

    // Work file with the list popup template: a bordered, empty screen.
    const fsyminit_struct *table = tsy_SymbolTable() ? tsy_SymbolTable() : fsym_LibraryTable;
    tsy.lookup = sfile_SharedLookup(table);
    char tmpl[] = "/tmp/tsymsgXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(tmpl);
    workpath_ = tmpl;
    tsy.work = sfile_Open(workpath_.c_str(), table, nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, tsy.work);
    sed_type pop = open_sed("");
    sed_SetBorder(pop, bd_1);
    sed_SetHeight(pop, 1);
    sed_SetWidth(pop, 10);
    ASSERT_EQ(1, sfile_SaveScreen(tsy.work, &pop->w, "pop"));
    sed_Close(pop);
    tsy.scrnames = nindex_Create(10, 0);
    status_ = tsy.status;
    settings_ = tsy.settings;
  }

  void TearDown() override {
    px::memdisp::set_on_keys_ended(nullptr);
    tsy_ListFile = nullptr;
    if (tsy.work) sfile_Close(tsy.work);
    std::remove(workpath_.c_str());
    if (tsy.scrnames) nindex_Destroy(tsy.scrnames);
    if (tsy.specchar) sed_Close(tsy.specchar);
    sed_Close(status_);
    sed_Close(settings_);
    if (disp_IsOpen()) disp_Close();
    tsy = *saved_;
    delete saved_;
    zor_SetTrap(old_trap_);
  }

  static void keys(std::initializer_list<int> codes) {
    for (int k : codes)
      px::memdisp::feed_key(k);
  }
  static void type(const char *text) { px::memdisp::feed_keys(text); }
  static std::string row_text(int row) { return trim(px::memdisp::row_text(row)); }
  static std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    return s;
  }
  static int sounds() { return static_cast<int>(px::memdisp::sounds().size()); }

  // Runs when the keys run out; true when it fed more keys (no throw).
  std::function<bool()> on_keys_ended;
  char msg_[kMsgWidth + 1] = {};
  char ver_[4] = {};
  int row_ = 0, col_ = 0;
  int sound_ = 0; // the "*sound" setting
  std::string workpath_;

private:
  tsy_state *saved_ = nullptr;
  sed_type status_ = nullptr, settings_ = nullptr;
  zor_TrapFn old_trap_ = nullptr;
};

} // namespace msgtest
