// The view of a ted scrolled by the wheel and then searched: the search and
// replace dialogs leave the view on the cursor (a wheel turn is never turned
// again when the screen under the mouse changes), and the match a replace run
// asks about is on the screen; a border's mark of more text below follows a
// variable's text loaded into the ted.
#include "ted_search_fixture.h"

#include <cstring>
#include <string>

#include "px_spc.h"

using namespace tst;

namespace {

constexpr int kRows = 10;

class TedView : public TedTest {
protected:
  void SetUp() override {
    TedTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
    ted_SearchBuffer[0] = '\0';
    ted_ReplaceBuffer[0] = '\0';
  }
  // 60 lines "line 1" .. "line 60", lines n1 and n2 replaced by `special`.
  void open_lines(int n1 = 0, int n2 = 0, const std::string &special = "") {
    std::string text;
    for (int i = 1; i <= 60; ++i)
      text += (i == n1 || i == n2 ? special : "line " + std::to_string(i)) + "\n";
    open(text, kRows, 30);
  }
  // A wheel turn down over the text (screen column 19, row 5).
  static std::string wheel_down() { return "{M}(19,5," + std::to_string(MOU_WHEELDOWN) + ")"; }
  // Whether snapshot i shows `what` on one of the view's rows.
  static bool shown(size_t i, const std::string &what) {
    for (int r = 1; r <= kRows; ++r)
      if (snap_inner(i, r) == what) return true;
    return false;
  }
};

TEST_F(TedView, DialogsLeaveTheViewOnTheCursor) {
  // A wheel turn, then the cursor to the top; a dialog (accepted with
  // nothing found, or left with Esc) must not scroll the view back down.
  const char *dialogs[] = {"{ALT_S}{ESC}", "{ALT_R}{ESC}", "{ALT_S}zzz{ENTER}"};
  for (const char *dialog : dialogs) {
    open_lines();
    snaps().clear();
    run(wheel_down() + "{FN10}{CTRL_HOME}" + dialog + "{FN10}{ESC}");
    ASSERT_EQ(2u, snaps().size()) << dialog;
    EXPECT_EQ("line 4", snap_inner(0, 1)) << "the wheel scrolled: " << dialog;
    EXPECT_EQ("line 1", snap_inner(1, 1)) << dialog;
    EXPECT_EQ(0, sed_GetScrollRow(sed)) << dialog;
    EXPECT_EQ(std::make_pair(0, 0), cursor()) << dialog;
    sed_Close(sed);
  }
  // Without the cursor moved, the view stays where the wheel left it.
  open_lines();
  run(wheel_down() + "{ALT_S}{ESC}{ESC}");
  EXPECT_EQ(MOU_WHEELROWS, sed_GetScrollRow(sed));
}

TEST_F(TedView, ReplaceFromAScrolledViewAsksAboutVisibleMatches) {
  // Two wheel turns put the view and the cursor on line 7; the matches are
  // on the line below it and far below the view.
  open_lines(8, 40, "the target");
  snaps().clear();
  run(wheel_down() + wheel_down() + "{ALT_R}target{ENTER}hit{ENTER}{FN10}y{FN10}y{FN10}{ESC}");
  ASSERT_EQ(3u, snaps().size());
  EXPECT_EQ("line 7", snap_inner(0, 1));
  EXPECT_TRUE(shown(0, "the target")) << snaps()[0];
  EXPECT_TRUE(shown(1, "the target")) << snaps()[1];
  EXPECT_FALSE(shown(1, "the hit")) << "the second match is far below the first";
  EXPECT_EQ("the hit", rtt::line_text(sed_GetMenu(sed), 7));
  EXPECT_EQ("the hit", rtt::line_text(sed_GetMenu(sed), 39));
  // The run ends with the cursor back where it started, and the view on it.
  EXPECT_EQ(std::make_pair(2 * MOU_WHEELROWS, 0), cursor());
  EXPECT_TRUE(shown(2, "line 7")) << snaps()[2];
}

TEST_F(TedView, AVariablesTextShowsTheMarkOfMoreBelow) {
  const std::string more = "\xE2\x96\xBC"; // the down arrow in the border's left column
  static char var[1000];
  for (int n : {100, 3}) {
    std::string text;
    for (int i = 1; i <= n; ++i)
      text += "line " + std::to_string(i) + "\n";
    std::memcpy(var, text.c_str(), text.size() + 1);
    menu_type m = menu_Open();
    ASSERT_EQ(1, menu_Printf(m, "@f[]", var, ted_funcs));
    menu_Flush(m);
    sed = sed_Open(m);
    ted_SetMaxSize(sed, sizeof var);
    sed_SetBorder(sed, bd_std);
    sed_SetHeight(sed, kRows);
    sed_SetWidth(sed, 30);
    sed_SetPosition(sed, 0, 0);
    sed_Repaint(sed);
    snaps().clear();
    run("{FN10}{ESC}");
    ASSERT_EQ(1u, snaps().size());
    // The last row of the view: the mark in the border's second column.
    EXPECT_EQ(n > kRows, snap_row(0, kRows).rfind("\xE2\x94\x82" + more, 0) == 0) << n << " lines\n"
                                                                                  << snaps()[0];
    sed_Close(sed);
  }
}

} // namespace
