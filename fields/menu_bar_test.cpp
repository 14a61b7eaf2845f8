// Menu bars built from framer items, driven by key scripts with mouse events
// on the memory display: the keys across the bar and through its pull-downs,
// clicks and drags that open a pull-down and pick an item, and the slug kind
// with a bob in a column and a row of items.
#include <gtest/gtest.h>

#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

// Mouse events in the key-script form: flags 1 a move, 4 a press, 2 a move
// with the button down, 0 the release.
std::string at(int x, int y, int flags) {
  return "{M}(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(flags) + ")";
}
std::string click(int x, int y) { return at(x, y, 1) + at(x, y, 4) + at(x, y, 0); }

class MenuBar : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
  }
  void TearDown() override {
    if (bar && sed_IsValid(bar)) sed_Close(bar);
    RuntimeTest::TearDown();
  }
  // A pull-down: a column of items with the values given, at row 1 under
  // the bar's column `col`.
  sed_type pulldown(const char *markup, const char *v1, const char *v2, const char *v3, int col,
                    field_funcs_ptr kind) {
    menu_type m = menu_Open();
    menu_Printf(m, markup, nullptr, kind, nullptr, v1, nullptr, kind, nullptr, v2, nullptr, kind,
                nullptr, v3);
    menu_Flush(m);
    sed_type s = sed_Open(m);
    sed_SetColors(s, 0x07, 0x07, 0x70);
    sed_SetPosition(s, 1, col);
    sed_SetMouse(s, sedmou_Framer);
    return sed_CreateBob(s, BOB_INDEPENDENT);
  }
  // The bar "File  Edit  Help" on row 0 (items at columns 0, 6 and 12):
  // File opens New, Open, Quit (11, 12, 13), Edit opens Cut, Copy (21, 22),
  // Help carries no pull-down and chooses its own value (3).
  void make_bar(field_funcs_ptr kind = framer_funcs) {
    sed_type file = pulldown("@fd2[New ]\n@fd2[Open]\n@fd2[Quit]", "11", "12", "13", 0, kind);
    sed_type edit = pulldown("@fd2[Cut ]\n@fd2[Copy]", "21", "22", nullptr, 6, kind);
    menu_type m = menu_Open();
    menu_Printf(m, "@fb[File]@p[0,6]@fb[Edit]@p[0,12]@f[Help]", nullptr, kind, file, nullptr, kind,
                edit, nullptr, kind);
    menu_Flush(m);
    bar = sed_Open(m);
    sed_SetColors(bar, 0x07, 0x07, 0x70);
    sed_SetMouse(bar, sedmou_Framer);
  }
  int run(const std::string &script) {
    sed_Repaint(bar);
    keys(script);
    const int baton = sed_Go(bar);
    if (all_read) {
      EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    }
    return baton;
  }
  sed_type bar = nullptr;
  bool all_read = true;
};

TEST_F(MenuBar, KeysAcrossTheBarAndThroughThePullDowns) {
  struct Case {
    std::string keys;
    int baton;
  } const cases[] = {
      {"{ENTER}{ENTER}", 11},                   // Enter opens File, Enter picks New
      {"{DOWN}{DOWN}{ENTER}", 12},              // Down opens too; Down moves in it
      {"{DOWN}{UP}{ENTER}", 13},                // Up from the first item wraps
      {"{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}", 11},  // and Down from the last
      {"{UP}{RIGHT}{ENTER}{DOWN}{ENTER}", 22},  // Up does nothing on the bar
      {"{DOWN}{RIGHT}{DOWN}{ENTER}", 22},       // Right in File opens Edit
      {"{RIGHT}{DOWN}{LEFT}{ENTER}", 11},       // Left in Edit opens File
      {"{DOWN}{LEFT}", 3},                      // the bar wraps onto Help, which chooses
      {"{LEFT}{LEFT}{ENTER}{ENTER}", 21},       // wrapping on the bar itself
      {"{DOWN}{ESC}{RIGHT}{ENTER}{ENTER}", 21}, // Esc closes the pull-down only
      {"{DOWN}{ESC}{ESC}", 0},
      {"e{DOWN}{ENTER}", 22}, // a letter on the bar opens its item
      {"ec", 22},             // and in a pull-down picks at once
      {"{END}{ENTER}", 3},
      {"{END}{HOME}{ENTER}q", 13},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    make_bar();
    EXPECT_EQ(c.baton, run(c.keys));
    EXPECT_EQ(0, sed_GetFieldNo(bar)) << "the bar starts again from its first item";
    EXPECT_EQ("                ", screen(0, 1, 16)) << "no pull-down is left on the screen";
    sed_Close(bar);
    bar = nullptr;
  }
}

TEST_F(MenuBar, AnOpenPullDownShowsUnderItsItem) {
  make_bar();
  sed_Repaint(bar);
  // A special function sees the screen while the Edit pull-down runs.
  static std::string seen;
  seen.clear();
  sed_SetSpecial(sed_GetField(bar, 1)->bob, [](sed_type, int key) {
    if (key == 'z') seen = screen(0, 0, 16, 3);
    return 0;
  });
  EXPECT_EQ(22, run("{RIGHT}{ENTER}z{DOWN}{ENTER}"));
  EXPECT_EQ("File  Edit  Help\n      Cut       \n      Copy      \n", seen);
}

TEST_F(MenuBar, TheMouseOpensAPullDownAndPicksAnItem) {
  struct Case {
    const char *what;
    std::string script;
    int baton;
  } const cases[] = {
      {"a click on Edit, then on Copy", click(7, 0) + click(7, 2), 22},
      {"a click on File, then on Quit", click(1, 0) + click(1, 3), 13},
      {"press on File, drag to Open, release",
       at(1, 0, 1) + at(1, 0, 4) + at(1, 1, 2) + at(1, 2, 2) + at(1, 2, 0), 12},
      {"a click on Edit, then keys", click(7, 0) + "{DOWN}{ENTER}", 22},
      // (the rest is left for whatever reads the keys next)
      {"a press outside an open pull-down ends the menu",
       click(1, 0) + at(40, 20, 1) + at(40, 20, 4), MOU_OTHERWIN},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    make_bar();
    all_read = c.baton != MOU_OTHERWIN;
    EXPECT_EQ(c.baton, run(c.script));
    EXPECT_EQ("                ", screen(0, 1, 16));
    EXPECT_EQ(nullptr, mouse_Capture());
    sed_Close(bar);
    bar = nullptr;
  }
}

TEST_F(MenuBar, ABarRunAgainTakesAPressOnItsFirstItem) {
  // The first run ends with the release in the pull-down; the second press
  // lands on the bar's current item, File.
  make_bar();
  EXPECT_EQ(22, run(click(7, 0) + click(7, 2)));
  EXPECT_EQ(13, run(click(1, 0) + click(1, 3)));
}

TEST_F(MenuBar, AClickOnTheBarFromAFormOpensThePullDown) {
  // A form under the bar runs; a click on Edit ends it and runs the bar,
  // which opens Edit on the click's release; a click on Copy picks it.
  make_bar();
  static char text[8] = "";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[######]", text, string_funcs);
  menu_Flush(m);
  sed_type form = sed_Open(m);
  sed_SetPosition(form, 10, 0);
  sed_SetMouse(form, sedmou_Click);
  sed_Repaint(bar);
  sed_Repaint(form);
  keys("ab" + click(7, 0) + click(7, 2));
  EXPECT_EQ(22, sed_Go(form));
  EXPECT_EQ(0, px::memdisp::pending());
  EXPECT_EQ("ab", std::string(sed_GetField(form, 0)->record));
  sed_Close(form);
}

TEST_F(MenuBar, SlugItemsRunTheirBobs) {
  struct Case {
    std::string keys;
    int baton;
  } const cases[] = {
      {"{ENTER}{ENTER}", 11}, // a row of items: Enter runs File's bob
      {"{RIGHT}{ENTER}{DOWN}{ENTER}", 22},
      {"{DOWN}{RIGHT}{RIGHT}{ENTER}", 3},        // Down does nothing in a row
      {"{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}", 11},  // a column wraps
      {"{ENTER}{RIGHT}{ENTER}", 11},             // Left and Right do nothing in a column
      {"{ENTER}{ESC}{RIGHT}{ENTER}{ENTER}", 21}, // a bob ending with 0: the row stays
      {"fo", 12},                                // letters run their item at once
      {"{ESC}", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    make_bar(slug_funcs);
    sed_SetMouse(bar, nullptr);
    try {
      EXPECT_EQ(c.baton, run(c.keys));
    } catch (KeysEnded &) {
      ADD_FAILURE() << "keys ended";
    } catch (ZorError &e) {
      ADD_FAILURE() << "error " << e.cls << "/" << e.number;
    }
    sed_Close(bar);
    bar = nullptr;
  }
}

TEST_F(MenuBar, APullDownItemOpensASubMenu) {
  // A bar of one item, File, whose pull-down's Open carries a sub-menu of
  // two items (31, 32) beside it.
  sed_type sub = pulldown("@fd2[Recent]\n@fd2[Other ]", "31", "32", nullptr, 6, framer_funcs);
  sed_SetPosition(sub, 2, 6);
  menu_type fm = menu_Open();
  menu_Printf(fm, "@fd2[New ]\n@fd2b[Open]", nullptr, framer_funcs, nullptr, "11", nullptr,
              framer_funcs, nullptr, "12", sub);
  menu_Flush(fm);
  sed_type file = sed_Open(fm);
  sed_SetPosition(file, 1, 0);
  sed_SetMouse(file, sedmou_Framer);
  file = sed_CreateBob(file, BOB_INDEPENDENT);
  menu_type m = menu_Open();
  menu_Printf(m, "@fb[File]", nullptr, framer_funcs, file);
  menu_Flush(m);
  bar = sed_Open(m);
  sed_SetMouse(bar, sedmou_Framer);
  struct Case {
    const char *keys;
    int baton;
  } const cases[] = {
      {"{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}", 32},    // Enter on Open, Down, Enter
      {"{DOWN}{DOWN}{ENTER}{ESC}{UP}{ENTER}", 11}, // Esc closes the sub-menu only
      {"{DOWN}{DOWN}{ENTER}{ESC}{ESC}{ESC}", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(c.baton, run(c.keys));
    sed_GotoField(file, 0);
    sed_GotoField(sub, 0);
  }
}

TEST_F(MenuBar, ASlugColumnStepsOffTheScreenWhileItsBobRuns) {
  // A column of slug items; Open's bob is a one-item menu beside it that
  // ends with 0 on Esc, so the column comes back and keeps running.
  static std::string seen;
  seen.clear();
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[Sub]", nullptr, menu_funcs);
  menu_Flush(bm);
  sed_type b = sed_Open(bm);
  sed_SetPosition(b, 0, 10);
  sed_SetSpecial(b, [](sed_type, int key) {
    if (key == 'z') seen = screen(0, 0, 13, 2);
    return 0;
  });
  b = sed_CreateBob(b, BOB_INDEPENDENT);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[New ]\n@fb[Open]", nullptr, slug_funcs, nullptr, slug_funcs, b);
  menu_Flush(m);
  bar = sed_Open(m);
  EXPECT_EQ(0, run("{DOWN}{ENTER}z{ESC}{ESC}"));
  EXPECT_EQ("          Sub\n             \n", seen) << "the column is off the screen";
  EXPECT_EQ("New \nOpen\n", screen(0, 0, 4, 2)) << "and back after the bob";
}

} // namespace
