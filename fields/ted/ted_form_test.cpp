// A ted editing a string variable inside a form: a dependent bob with
// spc_EmbedTed at a field of its parent, its text shown from the variable
// when the form is painted and stored back when the bob is left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fields/ted/testing/ted_fixture.h"

using namespace rtt;

namespace {

char g_name[8];
char g_note[24];

class TedForm : public RuntimeTest {
protected:
  void TearDown() override {
    if (parent && sed_IsValid(parent)) sed_Close(parent);
    RuntimeTest::TearDown();
  }
  // Row 0: the name field at column 6; rows 2-4: the ted of 3 x 12 cells.
  void make() {
    menu_type tm = menu_Open();
    menu_Printf(tm, "@f[]", g_note, ted_funcs);
    menu_Flush(tm);
    ted = sed_Open(tm);
    ted_SetMaxSize(ted, sizeof g_note);
    sed_SetHeight(ted, 3);
    sed_SetWidth(ted, 12);
    sed_SetSpecial(ted, spc_EmbedTed);
    sed_CreateBob(ted, BOB_DEPENDENT);
    menu_type m = menu_Open();
    menu_Printf(m, "Name: @f[#####]@p[2,0]@fb[]", g_name, string_funcs, nullptr, bob_funcs, ted);
    menu_Flush(m);
    parent = sed_Open(m);
    sed_SetPosition(parent, 0, 0);
    sed_SetHeight(parent, 6);
    sed_SetWidth(parent, 20);
    sed_Repaint(parent);
  }
  sed_type parent = nullptr, ted = nullptr;
};

TEST_F(TedForm, TheVariableIsShownOnEntryAndStoredOnExit) {
  std::strcpy(g_name, "");
  std::strcpy(g_note, "hello\nworld");
  make();
  EXPECT_EQ("hello", screen(0, 2, 5));
  EXPECT_EQ("world", screen(0, 3, 5));
  // Enter moves from the name into the ted, where Tab and Enter edit the text;
  // Esc leaves the ted and the form.
  keys("Bob{ENTER}{CTRL_END}!{ENTER}{TAB}x{ESC}");
  sed_Go(parent);
  EXPECT_STREQ("Bob", g_name);
  EXPECT_STREQ("hello\nworld!\n\tx", g_note);
  EXPECT_EQ("world!", screen(0, 3, 6));
  EXPECT_EQ("    x", screen(0, 4, 5));
}

TEST_F(TedForm, TheVariableLimitsTheText) {
  std::strcpy(g_note, std::string(20, 'a').c_str());
  make();
  keys("{ENTER}{END}bcdef{ESC}"); // room for three more before the NUL
  sed_Go(parent);
  EXPECT_EQ(std::string(20, 'a') + "bcd", g_note);
}

TEST_F(TedForm, CtrlPgDnLeavesTheTedAndAnAbortKeepsTheVariable) {
  std::strcpy(g_note, "keep");
  make();
  keys("{ENTER}xyz{CTRL_PGDN}{ESC}");
  sed_Go(parent);
  EXPECT_STREQ("xyzkeep", g_note);
  sed_SetSpecial(ted, spc_Abort); // Esc in the ted now aborts: nothing stored
  keys("{ENTER}gone{ESC}{ESC}");
  sed_Go(parent);
  EXPECT_STREQ("xyzkeep", g_note);
}

TEST_F(TedForm, TrimReachesTheTedsInside) {
  std::strcpy(g_note, "ab  \ncd\t");
  make();
  EXPECT_EQ(1, ted_Trim(parent));
  EXPECT_EQ("ab", rtt::line_text(sed_GetMenu(ted), 0));
  EXPECT_EQ("cd", rtt::line_text(sed_GetMenu(ted), 1));
}

TEST_F(TedForm, AClickOnTheTedPlacesItsCursor) {
  ASSERT_NE(0, hard_InitMouse());
  std::strcpy(g_name, "");
  std::strcpy(g_note, "hello\nworld");
  make();
  sed_SetMouse(parent, sedmou_Click);
  sed_SetMouse(ted, sedmou_Ted);
  auto click = [](int x, int y) {
    const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
    return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
  };
  // From the name field a click on "world" after its "r": typing lands there.
  keys("N" + click(3, 3) + "!{ESC}");
  sed_Go(parent);
  EXPECT_STREQ("N", g_name);
  EXPECT_STREQ("hello\nwor!ld", g_note);
  // Run again (the form starts on the ted), the cursor is where it was left.
  keys("?{ESC}");
  sed_Go(parent);
  EXPECT_STREQ("hello\nwor!?ld", g_note);
}

} // namespace
