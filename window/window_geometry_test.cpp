// The public box helpers: clipping with side flags, scroll strips, gaps
// between boxes, run clipping and character-box conversions.
#include <gtest/gtest.h>

#include "px_window.h"

namespace {

// opbox_Set returns the box it was given, so the result is copied out before the local goes away.
opbox B(int x0, int x1, int y0, int y1) {
  opbox b;
  return *opbox_Set(&b, x0, x1, y0, y1);
}

::testing::AssertionResult same(const opbox &a, const opbox &b) {
  if (opbox_Equal(&a, &b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x0 << "," << a.x1 << "," << a.y0 << "," << a.y1 << ") vs (" << b.x0 << ","
         << b.x1 << "," << b.y0 << "," << b.y1 << ")";
}

TEST(Geometry, ClipGivesSideFlagsAndWhatIsLeft) {
  const opbox clip = B(0, 10, 0, 5);
  // A side flag tells that this side was cut. With nothing left the flags are 0 and the box
  // collapses onto the nearest edge: 12-14 against 0-10 becomes 10-10.
  struct Case {
    opbox box;
    int flags;
    opbox left;
  } cases[] = {
      {B(2, 4, 1, 3), OPBOX_INSIDE, B(2, 4, 1, 3)},
      {B(-3, 4, 1, 3), OPBOX_LEFT | OPBOX_INSIDE, B(0, 4, 1, 3)},
      {B(8, 14, -2, 7), OPBOX_RIGHT | OPBOX_TOP | OPBOX_BOTTOM | OPBOX_INSIDE, B(8, 10, 0, 5)},
      {B(12, 14, 1, 3), 0, B(10, 10, 1, 3)}, // wholly to the right
      {B(2, 4, -5, -1), 0, B(2, 4, 0, 0)},   // wholly above
      {B(2, 2, 1, 3), 0, B(2, 2, 1, 3)},     // empty inside: nothing left
  };
  for (const Case &c : cases) {
    opbox b = c.box;
    EXPECT_EQ(c.flags, opbox_Clip(&clip, &b));
    EXPECT_TRUE(same(c.left, b));
  }
  // ClipSize clips to 0-2 by 0-4, so -1 becomes 0, 3 becomes 2 and 9 becomes 4, while the top at 2
  // is not cut.
  opbox b = B(-1, 3, 2, 9);
  EXPECT_EQ(OPBOX_LEFT | OPBOX_RIGHT | OPBOX_BOTTOM | OPBOX_INSIDE, opbox_ClipSize(2, 4, &b));
  EXPECT_TRUE(same(B(0, 2, 2, 4), b));
}

TEST(Geometry, ScrollStripsKeepWhatComesIntoView) {
  // A positive shift keeps the strip at the far end (10 rows by 2 leaves 8-10), a negative one the
  // strip at the start. A shift of the full height keeps the whole box, and 0 answers 0 and
  // changes nothing.
  struct Case {
    int n;
    int ok;
    opbox left;
  } rows[] = {{2, 1, B(0, 5, 8, 10)},
              {-3, 1, B(0, 5, 0, 3)},
              {10, 1, B(0, 5, 0, 10)},
              {0, 0, B(0, 5, 0, 10)}};
  for (const Case &c : rows) {
    opbox b = B(0, 5, 0, 10);
    EXPECT_EQ(c.ok, opbox_ScrollRows(&b, c.n)) << c.n;
    EXPECT_TRUE(same(c.left, b)) << c.n;
  }
  opbox b = B(0, 5, 0, 10);
  EXPECT_EQ(1, opbox_ScrollCols(&b, 1));
  EXPECT_TRUE(same(B(4, 5, 0, 10), b));
}

TEST(Geometry, GapInEachDirection) {
  const opbox a = B(10, 20, 10, 12);
  // The gap runs from a to b in the given direction: a starts at row 10 and b ends at row 4, so 6.
  // Touching boxes give 0; -1 means they do not overlap across, or b lies on the other side.
  struct Case {
    opbox b;
    int dir, gap;
  } cases[] = {
      {B(12, 14, 2, 4), OPBOX_GAPUP, 6},     {B(12, 14, 9, 10), OPBOX_GAPUP, 0},
      {B(30, 34, 2, 4), OPBOX_GAPUP, -1},   // not across
      {B(12, 14, 15, 16), OPBOX_GAPUP, -1}, // lies the other way
      {B(19, 25, 15, 16), OPBOX_GAPDOWN, 3}, {B(25, 30, 11, 12), OPBOX_GAPRIGHT, 5},
      {B(0, 4, 10, 11), OPBOX_GAPLEFT, 6},   {B(0, 4, 13, 14), OPBOX_GAPLEFT, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.gap, opbox_Gap(&a, &c.b, c.dir)) << c.dir;
}

TEST(Geometry, RunClipping) {
  const opbox box = B(5, 10, 2, 4);
  // y is a baseline, so box rows 2 and 3 take baselines 3 and 4. A run of 6 from column 2 loses
  // columns 2-4 and stops at 8, which leaves 3 cells from column 5.
  struct Case {
    int x, y, count;
    int x_after, count_after;
  } cases[] = {
      {6, 3, 3, 6, 3},   // inside
      {2, 3, 6, 5, 3},   // skips three cells on the left
      {8, 4, 6, 8, 2},   // cut at the right edge (baseline 4: the last row)
      {6, 2, 3, 6, 0},   // baseline 2: the row above the box
      {6, 5, 3, 6, 0},   // below
      {12, 3, 2, 12, 0}, // right of the box
  };
  for (const Case &c : cases) {
    int x = c.x, n = c.count;
    EXPECT_EQ(c.count_after, opbox_ClipRun(&box, &x, c.y, &n, 1));
    // Once no cells remain, the start column is not checked.
    if (c.count_after) {
      EXPECT_EQ(c.x_after, x);
    }
  }
}

TEST(Geometry, CharacterBoxesRoundTowardMinusInfinity) {
  // Cells are 8 wide and 16 high. Character boxes include their last column while pixel boxes
  // exclude their right edge, so column 2 ends at (2 + 1) * 8 = 24.
  ofont_struct f{0, 8, 16};
  ocbox c{-1, 2, 0, 1};
  opbox b;
  ocbox_ToBox(&c, &b, &f);
  EXPECT_TRUE(same(B(-8, 24, 0, 32), b));
  ocbox back;
  opbox_ToCharBox(&b, &back, &f);
  EXPECT_EQ(-1, back.leftcol);
  EXPECT_EQ(2, back.rightcol);
  // Pixel -3 lies in column -1, where plain division would give 0. The right edge 9 is exclusive,
  // so the last pixel is 8, in column 1; likewise the bottom edge 17 ends in row 1.
  opbox odd = B(-3, 9, -1, 17);
  opbox_ToCharBox(&odd, &back, &f);
  EXPECT_EQ(-1, back.leftcol);
  EXPECT_EQ(1, back.rightcol);
  EXPECT_EQ(-1, back.toprow);
  EXPECT_EQ(1, back.botrow);
  EXPECT_EQ(-8, opbox_SnapDown(-3, 8));
  EXPECT_EQ(16, opbox_SnapDown(23, 8));
}

} // namespace
