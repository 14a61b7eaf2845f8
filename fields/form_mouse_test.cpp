// Clicks into a form with a dependent bob, with the field kinds of the
// library: a click on a field of the bob moves the parent onto the bob's
// field and the bob's cursor onto the clicked field, where typing lands.
#include <gtest/gtest.h>

#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

char g_top[8], g_left[8], g_right[8];

class FormMouse : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
    g_top[0] = g_left[0] = g_right[0] = '\0';
  }
  void TearDown() override {
    if (parent && sed_IsValid(parent)) sed_Close(parent);
    RuntimeTest::TearDown();
  }
  // Parent at row 4, column 10: a field "top" at row 0 and, at row 2, the bob
  // of two fields "left" (columns 0-2) and "right" (columns 4-6).
  void make() {
    menu_type bm = menu_Open();
    menu_Printf(bm, "@f[###] @f[###]", g_left, string_funcs, g_right, string_funcs);
    menu_Flush(bm);
    sed_type bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
    sed_SetSpecial(bob, spc_Embed);
    menu_type m = menu_Open();
    menu_Printf(m, "@f[###]@p[2,0]@fb[]", g_top, string_funcs, nullptr, bob_funcs, bob);
    menu_Flush(m);
    parent = sed_Open(m);
    sed_SetPosition(parent, 4, 10);
    sed_SetHeight(parent, 3);
    sed_SetWidth(parent, 8);
    sed_SetColors(parent, 0x07, 0x07, 0x70);
    sed_SetColors(bob, 0x07, 0x07, 0x70);
    sed_SetTreeMouse(parent, sedmou_Click);
    sed_Repaint(parent);
  }
  static std::string click(int x, int y) {
    const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
    return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
  }
  sed_type parent = nullptr;
};

TEST_F(FormMouse, ClickIntoABobFieldTypesThere) {
  make();
  // Type into "top", click on the bob's right field and type, then Esc out of
  // the bob, which ends the top-level parent.
  keys("ab" + click(15, 6) + "xy{ESC}");
  EXPECT_EQ(0, sed_Go(parent));
  EXPECT_STREQ("ab", g_top);
  EXPECT_STREQ("", g_left);
  EXPECT_STREQ("xy", g_right);
  EXPECT_EQ("ab     \n       \n    xy \n", screen(10, 4, 7, 3));
}

TEST_F(FormMouse, ClickBackOnTheParentWhileTheBobIsIdle) {
  make();
  // A click on the bob's left field, then on the parent's own field with the
  // cursor outside the bob again (Up leaves the bob with its exit code).
  keys(click(11, 6) + "p{UP}" + click(11, 4) + "q{ESC}");
  EXPECT_EQ(0, sed_Go(parent));
  EXPECT_STREQ("p", g_left);
  EXPECT_STREQ("q", g_top);
  EXPECT_EQ(0, sed_GetFieldNo(parent));
}

} // namespace
namespace {

TEST_F(FormMouse, ClickOnTheParentWhileInTheBobEndsTheBobThere) {
  make();
  // In the bob's right field, a click on the parent's field: the bob ends and
  // the parent goes on in its field, where the typing lands; Esc then ends
  // the parent.
  keys(click(15, 6) + "xy" + click(11, 4) + "q{ESC}");
  EXPECT_EQ(0, sed_Go(parent));
  EXPECT_STREQ("xy", g_right);
  EXPECT_STREQ("q", g_top);
  EXPECT_EQ(0, sed_GetFieldNo(parent));
  EXPECT_EQ("q      \n       \n    xy \n", screen(10, 4, 7, 3));
}

} // namespace

namespace {

TEST_F(FormMouse, TypingAfterAClickReplacesTheValue) {
  make();
  std::snprintf(g_top, sizeof g_top, "abc");
  sed_UpdateField(parent, 0);
  // A click on the field (the current one), then typing: the value is
  // replaced, as after a key that moved there.
  keys(click(12, 4) + "z{ESC}");
  EXPECT_EQ(0, sed_Go(parent));
  EXPECT_STREQ("z", g_top);
}

} // namespace
