// Test fixture for text editors: a ted on the memory display at the top
// left corner (no border), loaded with a text, run on a key script, and
// helpers that read its lines, its cursor and the screen.
#pragma once

#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "px_ted.h"
#include "runtime/testing/rt_fixture.h"

namespace tedt {

class TedTest : public rtt::RuntimeTest {
protected:
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    rtt::RuntimeTest::TearDown();
  }
  // A ted of rows x cols cells holding text (in attribute 0).
  sed_type open(const std::string &text, int rows = 10, int cols = 40) {
    menu = menu_Open();
    menu_Printf(menu, "@f[]", nullptr, ted_funcs);
    menu_Flush(menu);
    if (!text.empty())
      tb_Write(menu, 0, 0, text.data(), ' ', static_cast<long>(text.size()), 0, 0, 3);
    tb_FindOffset(menu->tb, 0);
    sed = sed_Open(menu);
    sed_SetPosition(sed, 0, 0);
    sed_SetHeight(sed, rows);
    sed_SetWidth(sed, cols);
    sed_SetColors(sed, 0x07, 0x07, 0x70);
    sed_Repaint(sed);
    return sed;
  }
  // Runs the ted on the keys (an Esc is added to end it); the baton.
  int run(const std::string &script) {
    keys(script + "{ESC}");
    int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  std::string line(int row) const { return rtt::line_text(menu, row); }
  // The whole text, lines joined by '\n' (the final newline left out).
  std::string text() const {
    textbuf t = menu->tb;
    std::string s(static_cast<size_t>(tb_Length(t)), '\0');
    tb_Read(t, 0, s.data(), tb_Length(t));
    if (!s.empty()) s.pop_back();
    return s;
  }
  std::pair<int, int> cursor() const { return {sed->textrow, sed->textcol}; }
  menu_type menu = nullptr;
  sed_type sed = nullptr;
};

} // namespace tedt
