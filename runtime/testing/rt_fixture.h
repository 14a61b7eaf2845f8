// Test fixture for the screen runtime: the memory display opened through
// disp_Init, a trap that turns zor_Error into an exception carrying the error
// number, key scripts fed to the display, and helpers that read a menu's text
// buffer and parts of the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "px_kb.h"
#include "px_keys.h"
#include "px_memdisp.h"
#include "px_menu.h"
#include "px_sed.h"
#include "px_window.h"
#include "support/testing/fatal_trap.h"

namespace rtt {

using ZorError = px::test::FatalError;
using px::test::error_of;
using px::test::throwing_trap;
struct KeysEnded {};

inline int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

class RuntimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    old_trap_ = zor_SetTrap(throwing_trap);
    ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    px::memdisp::clear_input();
    px::memdisp::set_on_keys_ended([] { throw KeysEnded{}; });
  }
  void TearDown() override {
    px::memdisp::set_on_keys_ended(nullptr);
    if (disp_IsOpen()) disp_Close();
    zor_SetTrap(old_trap_);
  }

  // Key script: plain characters, and {NAME} tokens of the keystroke format.
  static void keys(const std::string &script) {
    std::string errors;
    px::memdisp::feed_script(script, &errors);
    ASSERT_EQ("", errors) << script;
  }
  static std::string screen(int col, int row, int width, int height = 1) {
    std::string t = px::memdisp::text(col, row, width, height);
    if (height == 1 && !t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }
  static std::string attrs(int col, int row, int width, int height = 1) {
    std::string t = px::memdisp::attrs(col, row, width, height);
    if (height == 1 && !t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }

private:
  zor_TrapFn old_trap_ = nullptr;
};

// The text of one line of a menu's text buffer, without its line end.
inline std::string line_text(menu_type m, int row) {
  textbuf t = m->tb;
  if (tb_FindLine(t, row) != 1) return "<none>";
  long n = t->linelen - ((t->flags & TB_NEWLINE) ? 1 : 0);
  std::string s(static_cast<size_t>(n), ' ');
  tb_Read(t, t->linestart, s.data(), n);
  return s;
}

// The attribute of the character at a row and column (-1 outside the text).
inline int attr_at(menu_type m, int row, int col) {
  textbuf t = m->tb;
  if (tb_FindLine(t, row) != 1) return -1;
  return tb_AttrAt(t, t->linestart + col);
}

} // namespace rtt
