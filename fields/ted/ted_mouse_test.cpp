// The mouse in a ted (sedmou_Ted, installed on entry when the sed has no
// handler): a press places the text cursor, a drag marks a stream block, the
// wheel scrolls the view with the cursor kept inside it.
#include <gtest/gtest.h>

#include <string>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

class TedMouse : public TedTest {
protected:
  void SetUp() override {
    TedTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
  }
  static std::string ev(int x, int y, int flags) {
    return "{M}(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(flags) + ")";
  }
  static std::string rep(const std::string &s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
      r += s;
    return r;
  }
  static std::string click(int x, int y) { return ev(x, y, MOU_LHOLD) + ev(x, y, 0); }
};

TEST_F(TedMouse, APressPlacesTheCursor) {
  open("abcdef\nghijkl\nmn");
  run(click(5, 1) + "X" + click(15, 0) + "Y" + click(9, 7) + "Z");
  // On a cell: there; past a line end: the line end; below the text: the
  // last line's end.
  EXPECT_EQ("abcdefY\nghijkXl\nmnZ", text());
  EXPECT_EQ(sedmou_Ted, sed->w.mouse);
}

TEST_F(TedMouse, ADragMarksAStreamBlock) {
  open("abcdef\nghijkl\nmn");
  run(ev(1, 0, MOU_LHOLD) + ev(2, 1, MOU_LDRAG) + ev(3, 1, MOU_LDRAG) + ev(3, 1, 0));
  EXPECT_EQ(TB_STREAM, tb_BlockMode(sed));
  EXPECT_EQ("70", attrs(1, 0, 1));
  EXPECT_EQ("70", attrs(3, 1, 1));
  EXPECT_EQ("07", attrs(4, 1, 1));
  EXPECT_EQ("07", attrs(0, 0, 1));
  run("{DEL}");
  EXPECT_EQ("akl\nmn", text());
  // A new press removes the block.
  run(ev(1, 0, MOU_LHOLD) + ev(2, 0, MOU_LDRAG) + ev(2, 0, 0) + click(0, 1));
  EXPECT_EQ(TB_NOBLOCK, tb_BlockMode(sed));
  EXPECT_EQ((std::pair{1, 0}), cursor());
}

TEST_F(TedMouse, TheWheelScrollsWithTheCursorInTheView) {
  std::string lines;
  for (int i = 0; i < 50; ++i)
    lines += (i ? "\nL" : "L") + std::to_string(i);
  open(lines, 10, 20);
  run(ev(2, 2, MOU_WHEELDOWN) + ev(2, 2, MOU_WHEELDOWN));
  EXPECT_EQ(2 * MOU_WHEELROWS, sed_GetScrollRow(sed));
  EXPECT_EQ(2 * MOU_WHEELROWS, cursor().first);
  EXPECT_EQ("L6", screen(0, 0, 2));
  // Up: the cursor stays while the view still holds it, then keeps to its
  // last row; a view entered again stays where it was.
  run(ev(2, 2, MOU_WHEELUP));
  EXPECT_EQ(MOU_WHEELROWS, sed_GetScrollRow(sed));
  EXPECT_EQ(2 * MOU_WHEELROWS, cursor().first);
  run(ev(2, 2, MOU_WHEELUP));
  EXPECT_EQ(0, sed_GetScrollRow(sed));
  EXPECT_EQ(2 * MOU_WHEELROWS, cursor().first);
  run(rep(ev(2, 2, MOU_WHEELDOWN), 4) + rep(ev(2, 2, MOU_WHEELUP), 4));
  EXPECT_EQ(0, sed_GetScrollRow(sed));
  EXPECT_EQ(9, cursor().first);
}

} // namespace
