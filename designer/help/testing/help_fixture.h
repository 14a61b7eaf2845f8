// Test fixture for the help index and viewer: the memory display, a help
// file written to a temporary stream, and a run of tsy_Help on a key script
// that records the screen when the keys have run out (the viewer then reads
// "no input" and leaves).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/testing/rt_fixture.h"
#include "tsy.h"

namespace helptest {

inline int g_displays = 0;
inline void count_display() { ++g_displays; }

class HelpTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_displays = 0;
  }
  void TearDown() override {
    tsy_HelpFree();
    RuntimeTest::TearDown();
  }

  // Builds the index from `content`; the tsy_HelpInit result.
  static int init(const std::string &content, const tsy_helpcolors *colors = &tsy_HelpColors,
                  size_t textsize = TSY_HELPTEXT) {
    FILE *fp = std::tmpfile();
    if (!fp) return -1;
    std::fwrite(content.data(), 1, content.size(), fp);
    std::rewind(fp);
    const int r = tsy_HelpInit(fp, count_display, textsize, colors);
    if (r != 0) std::fclose(fp);
    return r;
  }

  struct Run {
    int result;         // tsy_Help's answer
    std::string screen; // the display when the keys ran out ("" when they never did)
  };
  // Shows help on the keys; the screen is taken when they run out.
  static Run help(int chapter, int paragraph, const std::string &script = "") {
    std::string shot;
    px::memdisp::set_on_keys_ended([&shot] { shot = px::memdisp::text(); });
    keys(script);
    const int r = tsy_Help(chapter, paragraph);
    px::memdisp::set_on_keys_ended([] { throw rtt::KeysEnded{}; });
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return {r, shot};
  }
  // The title row of a screen text (the viewer's border puts it on row 0).
  static std::string title_of(const std::string &screen) {
    std::string row = screen.substr(0, screen.find('\n'));
    while (!row.empty() && row.back() == ' ')
      row.pop_back();
    return row;
  }
};

} // namespace helptest
