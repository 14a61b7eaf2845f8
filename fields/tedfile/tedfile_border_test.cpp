// A text read into a ted inside a border with scroll marks: the mark of more
// text below follows the text read, whether the ted was painted before the
// read or after it, before anything scrolls.
#include <gtest/gtest.h>

#include <string>

#include "px_border.h"
#include "tedfile_fixture.h"

using namespace tft;

namespace {

constexpr int kRows = 10;

class TedFileBorder : public TedFileTest {
protected:
  void SetUp() override {
    TedFileTest::SetUp();
    ted = nullptr;
    ted_menu = menu_Open();
    ASSERT_NE(nullptr, ted_menu);
    menu_Printf(ted_menu, "@f[]", nullptr, ted_funcs);
    menu_Flush(ted_menu);
    ted = sed_Open(ted_menu);
    ASSERT_NE(nullptr, ted);
    sed_SetBorder(ted, bd_std);
    sed_SetHeight(ted, kRows);
    sed_SetWidth(ted, 30);
    sed_SetPosition(ted, 0, 0);
  }
  void TearDown() override {
    if (ted && sed_IsValid(ted)) sed_Close(ted);
    TedFileTest::TearDown();
  }
  static std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
      s += "line " + std::to_string(i) + "\n";
    return s;
  }
  long read(int n) {
    spit(path("in.txt"), lines(n));
    return ted_ReadFile(ted, path("in.txt").c_str());
  }
  // The cell of the border that shows whether there is more below.
  std::string below_mark() const {
    opbox c;
    win_ContentBox(&ted->w, &c);
    return screen(c.x0 - 2, c.y0 + kRows - 1, 1);
  }
  // The cell that shows the view's first line.
  std::string first_line() const {
    opbox c;
    win_ContentBox(&ted->w, &c);
    return screen(c.x0, c.y0, 6);
  }
  menu_type ted_menu = nullptr;
  sed_type ted = nullptr;
};

TEST_F(TedFileBorder, TheMarkOfMoreBelowFollowsTheTextRead) {
  const std::string more = "\xE2\x96\xBC"; // the down arrow
  struct Case {
    const char *name;
    bool painted_before; // the ted was on the screen when the text came
    int first, second;   // lines of the texts read one after the other (0: none)
    bool mark;
  } cases[] = {
      {"long text, painted after the read", false, 100, 0, true},
      {"long text read into a ted on the screen", true, 100, 0, true},
      {"text that fits", true, kRows, 0, false},
      {"a short text after a long one", true, 100, 3, false},
      {"a long text after a short one", true, 3, 100, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.painted_before) sed_Repaint(ted);
    ASSERT_EQ(static_cast<long>(lines(c.first).size()), read(c.first));
    if (c.second) {
      ASSERT_LT(0, read(c.second));
    }
    if (!c.painted_before) sed_Repaint(ted);
    EXPECT_EQ(c.mark, below_mark() == more) << below_mark();
    if (!c.painted_before) {
      EXPECT_EQ("line 1", first_line());
    }
    // Starting with an empty text again for the next case.
    ASSERT_LE(0, read(0));
    EXPECT_NE(more, below_mark());
  }
}

} // namespace
