// The menu item kinds driven by key scripts on the memory display: the value
// an item ends its sed with (its data 1, else its field number + 1), moves by
// the exit keys, Home, End and selection letters, grid moves by position, and
// the click kind's letters that choose at once.
#include <gtest/gtest.h>

#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

class MenuItems : public RuntimeTest {
protected:
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  // Runs the sed from field `start` on the keys; the baton.
  int run(int start, const std::string &script) {
    sed_Repaint(sed);
    sed_GotoField(sed, start);
    keys(script);
    const int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  sed_type sed = nullptr;
};

// A column of four items: Open, Save (value 42), a protected Print, Quit;
// and Exit (value 7), whose selection letter is its highlighted 'x'.
void column(sed_type *s, field_funcs_ptr kind) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[Open]\n@fd2[Save]\n@fp[Print]\n@f[Quit]\n@fd2h1[Exit]", nullptr, kind, nullptr,
              kind, nullptr, "42", nullptr, kind, nullptr, kind, nullptr, kind, nullptr, "7");
  menu_Flush(m);
  *s = sed_Open(m);
}

TEST_F(MenuItems, MenuValuesAndMoves) {
  struct Case {
    int start;
    const char *keys;
    int baton;
    int field; // where the sed ends
  } const cases[] = {
      {0, "{ENTER}", 1, 0},             // no data 1: field number + 1
      {3, "{ENTER}", 4, 3},             // field 3 ends the sed with 4
      {1, "{ENTER}", 42, 1},            // data 1 is the value
      {0, "{DOWN}{DOWN}{ENTER}", 4, 3}, // the protected item is passed over
      {3, "{UP}{ENTER}", 42, 1},
      {2, "{END}{ENTER}", 7, 4},
      {4, "{HOME}{ENTER}", 1, 0},
      {0, "q{ENTER}", 4, 3}, // a selection letter moves, ignoring case
      {0, "Q{ENTER}", 4, 3},
      {4, "o{ENTER}", 1, 0}, // letters wrap round
      {0, "x{ENTER}", 7, 4}, // the highlighted letter, not the first
      {0, "e{ENTER}", 1, 0}, // 'e' is no item's letter: Exit's is 'x'
      {0, "p{ENTER}", 1, 0}, // a protected item is never chosen
      {0, "z{ESC}", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    column(&sed, menu_funcs);
    EXPECT_EQ(c.baton, run(c.start, c.keys));
    EXPECT_EQ(c.field, sed_GetFieldNo(sed));
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST_F(MenuItems, TheSelectionKeyChoosesLikeEnter) {
  column(&sed, menu_funcs);
  kb_SetPending(1, KEY_SELECT);
  EXPECT_EQ(42, run(1, ""));
}

TEST_F(MenuItems, ClickItemsChooseByLetter) {
  struct Case {
    const char *keys;
    int baton;
  } const cases[] = {
      {"q", 4}, // chosen at once
      {"x", 7},
      {"{DOWN}{ENTER}", 42},
      {"z{ESC}", 0}, // no item: nothing chosen
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    column(&sed, click_funcs);
    EXPECT_EQ(c.baton, run(0, c.keys));
    sed_Close(sed);
    sed = nullptr;
  }
}

// A grid of items: "A B C" over "D   F", moved through by position.
TEST_F(MenuItems, GridMovesByPosition) {
  struct Case {
    int start;
    const char *keys;
    int baton;
  } const cases[] = {
      {0, "{RIGHT}{RIGHT}{ENTER}", 3},
      {0, "{DOWN}{ENTER}", 4},
      {2, "{DOWN}{ENTER}", 5},
      {3, "{UP}{RIGHT}{ENTER}", 2},
      {0, "{TAB}{ENTER}", 2},
      {1, "{SHFT_TAB}{ENTER}", 1},
      {4, "{DOWN}{ENTER}", 5}, // nothing below: stays
      {0, "d{ENTER}", 4},      // letters as in the menu kind
      {3, "{ESC}", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    menu_type m = menu_Open();
    menu_Printf(m, "@f[A] @f[B] @f[C]\n@f[D] @p[1,4]@f[F]", nullptr, gmenu_funcs, nullptr,
                gmenu_funcs, nullptr, gmenu_funcs, nullptr, gmenu_funcs, nullptr, gmenu_funcs);
    menu_Flush(m);
    sed = sed_Open(m);
    EXPECT_EQ(c.baton, run(c.start, c.keys));
    sed_Close(sed);
    sed = nullptr;
  }
}

} // namespace
