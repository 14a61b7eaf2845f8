// A sed over a text far beyond 16-bit rows and columns: 100,000 lines, the
// last of them 100,000 characters long. Scrolled to the far corner, the sed
// paints the characters that lie there, the default move method reaches the
// last row and column, and the extent and the border's scroll state stay
// true.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../testing/rt_fixture.h"
#include "px_border.h"
#include "px_spc.h"

using namespace rtt;

namespace {

constexpr int kLines = 100000;
constexpr int kLongWidth = 100000;

// The character at column c of the long line: a letter that differs from
// the ones at c - 65536 and c - 32768.
char long_char(long c) { return static_cast<char>('a' + c % 26); }

class LargeText : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    std::string text;
    text.reserve(kLines * 7 + kLongWidth);
    char line[16];
    for (int r = 0; r < kLines - 1; ++r) {
      std::snprintf(line, sizeof line, "L%05d\n", r);
      text += line;
    }
    for (long c = 0; c < kLongWidth; ++c)
      text += long_char(c);
    menu = menu_Open();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(1, tb_InsertAt(menu->tb, 0, text.data(), static_cast<long>(text.size()), 0));
    menu->flags |= MENU_DIRTY;
    menu_Flush(menu);
    sed = sed_Open(menu);
    ASSERT_NE(nullptr, sed);
    sed_SetHeight(sed, 10);
    sed_SetWidth(sed, 20);
    sed_SetPosition(sed, 1, 1);
  }
  void TearDown() override {
    if (sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  // What the screen should show at view (srow, scol): the text's cells.
  std::string expected(int srow, int scol) const {
    std::string out;
    for (int r = srow; r < srow + 10; ++r) {
      for (long c = scol; c < scol + 20; ++c) {
        char ch = ' ';
        if (r == kLines - 1) {
          if (c < kLongWidth) ch = long_char(c);
        } else if (r < kLines - 1 && c < 6) {
          char line[16];
          std::snprintf(line, sizeof line, "L%05d", r);
          ch = line[c];
        }
        out += ch;
      }
      out += '\n';
    }
    return out;
  }
  menu_type menu = nullptr;
  sed_type sed = nullptr;
};

TEST_F(LargeText, PaintsScrollsAndMovesBeyondSixteenBits) {
  EXPECT_EQ(kLines, menu_GetRows(menu));
  EXPECT_EQ(kLongWidth, menu_GetWidth(menu));
  sed_Repaint(sed);
  // Each view reached from the one before: far down, far right, back left
  // by less than a view, and by 65,536 and 65,537 rows or columns, which a
  // 16-bit offset would read as no move or a move by one.
  struct View {
    int srow, scol;
  } views[] = {{99990, 0},     {34453, 0},     {99990, 99990}, {99990, 34454},
               {99995, 99985}, {65540, 65530}, {3, 99999}};
  for (const View &v : views) {
    sed_Scroll(sed, v.srow - sed_GetScrollRow(sed), v.scol - sed_GetScrollCol(sed));
    ASSERT_EQ(v.srow, sed_GetScrollRow(sed));
    ASSERT_EQ(v.scol, sed_GetScrollCol(sed));
    EXPECT_EQ(expected(v.srow, v.scol), px::memdisp::text(1, 1, 20, 10))
        << "view " << v.srow << "," << v.scol;
  }
  // A full repaint paints the same as the scrolls did.
  sed_Scroll(sed, 99990 - sed_GetScrollRow(sed), 99990 - sed_GetScrollCol(sed));
  sed_Repaint(sed);
  EXPECT_EQ(expected(99990, 99990), px::memdisp::text(1, 1, 20, 10));

  // The default move method takes the cursor to the far corner, and to the
  // nearest existing position past it.
  struct Move {
    int row, col, wantrow, wantcol;
  } moves[] = {{99999, 99999, 99999, 99999},
               {99999, 200000, 99999, kLongWidth},
               {99998, 99999, 99998, 6},
               {150000, 70000, 99999, 70000},
               {40000, 3, 40000, 3}};
  for (const Move &m : moves) {
    EXPECT_EQ(1, sed->movemethod(sed, m.row, m.col));
    EXPECT_EQ(m.wantrow, sed->textrow) << m.row << "," << m.col;
    EXPECT_EQ(m.wantcol, sed->textcol) << m.row << "," << m.col;
  }
}

// The extent the window layer reads (16-bit box values) keeps telling the
// truth about what lies above, below, left and right of a far view, and a
// page down from the last page stays there.
TEST_F(LargeText, ExtentAndPagingAtTheFarEnd) {
  struct Case {
    int srow, scol;
    bool above, below, left, right;
  } cases[] = {
      {0, 0, false, true, false, true},
      {99990, 99980, true, false, true, false},
      {99989, 99979, true, true, true, true},
      {65536, 65536, true, true, true, true},
  };
  for (const Case &c : cases) {
    sed_Scroll(sed, c.srow - sed_GetScrollRow(sed), c.scol - sed_GetScrollCol(sed));
    wgetsize_struct g{};
    wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &g);
    const std::string at = std::to_string(c.srow) + "," + std::to_string(c.scol);
    EXPECT_EQ(c.above, g.y0 < 0) << at;
    EXPECT_EQ(c.below, g.y1 > 10) << at;
    EXPECT_EQ(c.left, g.x0 < 0) << at;
    EXPECT_EQ(c.right, g.x1 > 20) << at;
  }
  // A scroll bar's thumb sits where the view lies in the text.
  sed_Scroll(sed, 50000 - sed_GetScrollRow(sed), 25000 - sed_GetScrollCol(sed));
  wgetsize_struct mid{};
  wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &mid);
  EXPECT_NEAR(0.5, -mid.y0 / double(mid.y1 - mid.y0), 0.01);
  EXPECT_NEAR(0.25, -mid.x0 / double(mid.x1 - mid.x0), 0.01);

  sed_Scroll(sed, 99990 - sed_GetScrollRow(sed), 0);
  EXPECT_EQ(SED_STAYED, sed_PageDown(sed));
  EXPECT_EQ(SED_MOVED, sed_PageUp(sed));
  EXPECT_EQ(99980, sed_GetScrollRow(sed));
  EXPECT_EQ(SED_MOVED, sed_ScrollDown(sed, 100000));
  EXPECT_EQ(99990, sed_GetScrollRow(sed)) << "scrolling stops with the last row at the bottom";

  // sed_Scroll itself is not held to the text, but it stops short of
  // overflowing, however often it is asked.
  sed_Scroll(sed, INT_MAX, INT_MAX);
  sed_Scroll(sed, INT_MAX, 1);
  EXPECT_EQ(INT_MAX / 2, sed_GetScrollRow(sed));
  EXPECT_EQ(INT_MAX / 2, sed_GetScrollCol(sed));
  wgetsize_struct g{};
  wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &g);
  EXPECT_TRUE(g.y0 < 0 && g.y1 < 0 && g.x0 < 0 && g.x1 < 0) << "the text lies above and left";
  sed_Repaint(sed);
  EXPECT_EQ(std::string(10, ' '), screen(1, 1, 10));
  sed_Scroll(sed, INT_MIN, INT_MIN);
  EXPECT_EQ(0, sed_GetScrollRow(sed));
  EXPECT_EQ(0, sed_GetScrollCol(sed));
  EXPECT_EQ("L00000    ", screen(1, 1, 10));
}

// Asked for as many rows or columns as a large text has, a sed gets the
// largest window the 16-bit boxes allow, not a wrapped-around size.
TEST_F(LargeText, HeightAndWidthAskedForTheWholeText) {
  for (int n : {40000, 70000, kLines}) {
    sed_SetHeight(sed, n);
    sed_SetWidth(sed, n);
    EXPECT_EQ(16000, sed_GetHeight(sed)) << n;
    EXPECT_EQ(16000, sed_GetWidth(sed)) << n;
  }
  sed_SetHeight(sed, 10);
  sed_SetWidth(sed, 20);
  sed_Scroll(sed, 99990, 99990);
  sed_Repaint(sed);
  EXPECT_EQ(expected(99990, 99990), px::memdisp::text(1, 1, 20, 10));
}

// Lines with tabs and long runs, seen from views that start left of, inside
// and far right of them: the cells are those of the text with its tabs
// expanded, and past a line end the row shows the line end's attribute.
TEST_F(RuntimeTest, FarRightColumnsOfLinesWithTabs) {
  const std::string lines[] = {"ab\tc" + std::string(3000, 'x') + "\tyz\t\tq",
                               std::string(2999, 'm') + "\t" + std::string(40, 'n'), "\t\tend"};
  menu_type m = menu_Open();
  long at = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string l = lines[i] + "\n";
    ASSERT_EQ(1, tb_InsertAt(m->tb, at, l.data(), static_cast<long>(l.size()), i == 1 ? 0x4f : 0));
    at += static_cast<long>(l.size());
  }
  m->flags |= MENU_DIRTY;
  sed_type s = sed_Open(m);
  ASSERT_NE(nullptr, s);
  sed_SetHeight(s, 3);
  sed_SetWidth(s, 20);
  sed_Repaint(s);
  auto expand = [](const std::string &l) {
    std::string out;
    for (char c : l)
      if (c == '\t')
        out.append(4 - out.size() % 4, ' ');
      else
        out += c;
    return out;
  };
  for (int scol : {0, 3, 1500, 3001, 3003, 3005, 3010, 3040, 9000}) {
    sed_Scroll(s, 0, scol - sed_GetScrollCol(s));
    std::string want;
    for (const std::string &l : lines) {
      const std::string e = expand(l) + std::string(scol + 20, ' ');
      want += e.substr(static_cast<size_t>(scol), 20) + "\n";
    }
    EXPECT_EQ(want, px::memdisp::text(0, 0, 20, 3)) << "scrolled to " << scol;
    std::string coloured;
    for (int i = 0; i < 20; ++i)
      coloured += "4f";
    if (static_cast<size_t>(scol) > expand(lines[1]).size()) {
      EXPECT_EQ(coloured, attrs(0, 1, 20)) << "the line end's colour past it, at " << scol;
    }
  }
  sed_Close(s);
}

// A click on a row of a sed scrolled 65,536 rows down lands on that row,
// which holds no field, not on the field of row 0.
TEST_F(RuntimeTest, AClickFarDownTheTextFindsNoFieldOfTheFirstRows) {
  menu_type m = menu_Open();
  static field_funcs_struct none[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, 0}};
  menu_Printf(m, "@f[###]  @f[###]", nullptr, none, nullptr, none);
  menu_Flush(m);
  const std::string lines(70000, '\n');
  ASSERT_EQ(1, tb_InsertAt(m->tb, tb_Length(m->tb), lines.data(), 70000, 0));
  m->flags |= MENU_DIRTY;
  sed_type s = sed_Open(m);
  ASSERT_NE(nullptr, s);
  struct Case {
    int srow, scol, x, y, field;
  } cases[] = {{0, 0, 6, 0, 1}, {65536, 0, 6, 0, 0}, {0, 65536, 6, 0, 0}, {65536, 65536, 6, 0, 0}};
  for (const Case &c : cases) {
    sed_GotoField(s, 0);
    sed_Scroll(s, c.srow - sed_GetScrollRow(s), c.scol - sed_GetScrollCol(s));
    mouse_struct rec{static_cast<short>(c.x), static_cast<short>(c.y), MOU_LHOLD, &s->w, 0};
    sedmou_Click(&s->w, 6, &rec);
    mouse_struct up{static_cast<short>(c.x), static_cast<short>(c.y), 0, &s->w, 0};
    sedmou_Click(&s->w, 6, &up);
    EXPECT_EQ(c.field, sed_GetFieldNo(s)) << c.srow << "," << c.scol;
  }
  sed_Close(s);
}

} // namespace
