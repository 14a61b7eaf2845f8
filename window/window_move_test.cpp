// Moving, resizing, margins and scrolling of windows on the memory display:
// the pictures afterwards, and how much is repainted.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include "testing/window_fixture.h"

using namespace wt;
namespace md = px::memdisp;

namespace {

// Both the display's count of cells written and the manager's own statistics must come to the same
// 50 cells, so neither extra painting nor wrong bookkeeping goes unnoticed.
TEST_F(WindowTest, MovingOneColumnRepaintsOnlyTheLeftStripAndTheWindow) {
  show_fill(0, 0, 30, 12, '.', 0x07);
  win_type w = show_fill(5, 2, 8, 4, 'w', 0x1f, 1);
  md::reset_counters();
  wmgr_ResetStats();
  win_Move(w, 6, 2);
  // The strip left behind: one column as high as the box with shadow (5);
  // the window with its shadow: 9 x 5.
  EXPECT_EQ(5 + 9 * 5, md::cells_written()) << stack_dump();
  wmgr_stats s;
  wmgr_GetStats(&s);
  EXPECT_EQ(5 + 9 * 5, s.cells);
  EXPECT_SCREEN(4, 1,
                (std::vector<std::string>{
                    "............",
                    "..wwwwwwww..",
                    "..wwwwwwww..",
                    "..wwwwwwww..",
                    "..wwwwwwww..",
                    "............",
                }));
  // Two hex digits per cell. The shadow starts one row below and one column right of the window's
  // corner: column 14 turns 08 from row 3 on, and row 6 from column 7 on, while the dots beneath
  // stay as they are.
  EXPECT_ATTRS(4, 1,
               (std::vector<std::string>{
                   "070707070707070707070707",
                   "07071f1f1f1f1f1f1f1f0707",
                   "07071f1f1f1f1f1f1f1f0807",
                   "07071f1f1f1f1f1f1f1f0807",
                   "07071f1f1f1f1f1f1f1f0807",
                   "070707080808080808080807",
               }));
}

TEST_F(WindowTest, MovesInEveryDirectionAndFarAway) {
  show_fill(0, 0, 20, 10, '.', 0x07);
  win_type w = show_fill(4, 3, 3, 2, 'w', 0x1f);
  // The first four moves go one cell up, left, down and right, so the old and new places overlap.
  // The move to 15,7 shares no cell with the old place, which must then be repainted in full.
  struct Case {
    int x, y;
  } cases[] = {{4, 2}, {3, 2}, {3, 3}, {4, 3}, {15, 7}, {4, 3}};
  for (const Case &c : cases) {
    win_Move(w, c.x, c.y);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        // The window is 3 wide and 2 high, so after a move to 15,7 it holds columns 15-17 and rows
        // 7-8.
        bool in = x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 2;
        ASSERT_EQ(in ? 'w' : '.', md::char_at(x, y))
            << "after move to " << c.x << "," << c.y << " at " << x << "," << y << "\n"
            << md::text(0, 0, 20, 10);
      }
  }
  // Moving to where it is paints nothing.
  md::reset_counters();
  win_Move(w, 4, 3);
  EXPECT_EQ(0, md::cells_written());
}

TEST_F(WindowTest, MovingAHiddenWindowOnlyMovesItsBox) {
  // open_fill leaves the window unshown, so the move has no picture to update and must not write a
  // cell.
  win_type w = open_fill(1, 1, 3, 3, 'h');
  md::reset_counters();
  win_Move(w, 10, 5);
  EXPECT_EQ(0, md::cells_written());
  EXPECT_EQ(10, w->box.x0);
  EXPECT_EQ(5, w->box.y0);
}

TEST_F(WindowTest, AuxFunctionMayRefuseMovesAndResizes) {
  win_type w = show_fill(1, 1, 3, 3, 'r');
  // Answering 0 refuses the request. The other messages get 1, so the window otherwise behaves as
  // usual.
  win_SetAux(w, [](win_type, int msg, void *, void *) {
    return (msg == AUX_MOVE || msg == AUX_RESIZE) ? 0 : 1;
  });
  win_Move(w, 5, 5);
  win_Resize(w, 10, 10);
  // The left edge shows that the move was refused, and the right edge, still 1 + 3, that the
  // resize was.
  EXPECT_EQ(1, w->box.x0);
  EXPECT_EQ(4, w->box.x1);
}

TEST_F(WindowTest, ResizeGrowsAndShrinksWithShadow) {
  show_fill(0, 0, 14, 8, '.', 0x07);
  win_type w = show_fill(2, 1, 4, 2, 'w', 0x1f, 1);
  // The window now holds columns 2-7 and rows 1-4. Its shadow is column 8 from row 2 and row 5
  // from column 3, so the cell at 2,5 just left of it keeps 07.
  win_Resize(w, 6, 4);
  EXPECT_SCREEN(0, 0,
                (std::vector<std::string>{
                    "..............",
                    "..wwwwww......",
                    "..wwwwww......",
                    "..wwwwww......",
                    "..wwwwww......",
                    "..............",
                    "..............",
                }));
  EXPECT_EQ(0x08, md::attr_at(8, 2));
  EXPECT_EQ(0x08, md::attr_at(3, 5));
  EXPECT_EQ(0x07, md::attr_at(2, 5));
  // Shrinking has to give back both the cells the window leaves and those its old shadow darkened.
  win_Resize(w, 2, 1);
  EXPECT_SCREEN(0, 0,
                (std::vector<std::string>{
                    "..............",
                    "..ww..........",
                    "..............",
                    "..............",
                    "..............",
                    "..............",
                }));
  // Only the new shadow remains shadowed.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 14; ++x) {
      // The window is now only columns 2-3 of row 1, so its shadow is down to two cells on row 2:
      // column 3 below it and column 4 at the corner.
      bool shadow = (x == 4 && y == 2) || (x == 3 && y == 2);
      bool inside = y == 1 && (x == 2 || x == 3);
      int want = inside ? 0x1f : shadow ? 0x08 : 0x07;
      EXPECT_EQ(want, md::attr_at(x, y)) << x << "," << y;
    }
}

TEST_F(WindowTest, SetMarginsKeepsTheContentAndGrowsTheBox) {
  win_type w = show_fill(5, 5, 4, 3, 'm');
  // Margins are offsets from the content's edges, so left and top are negative to grow outward:
  // content 5-9 by 5-8 gives the box 4-10 by 4-9.
  win_SetMargins(w, -1, -1, 1, 1);
  EXPECT_EQ(4, w->box.x0);
  EXPECT_EQ(10, w->box.x1);
  EXPECT_EQ(4, w->box.y0);
  EXPECT_EQ(9, w->box.y1);
  opbox c;
  win_ContentBox(w, &c);
  EXPECT_TRUE(opbox_Equal(&c, std::vector<opbox>{{5, 9, 5, 8}}.data()));
  int l, t, r, b;
  // The character margins come back as widths, so the -1 offsets on the left and top read as 1.
  EXPECT_EQ(0, win_GetCharMargins(w, &l, &t, &r, &b));
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), (std::vector<int>{l, t, r, b}));
  int row, col;
  // The position is that of the content, so it stays at 5,5 although the box now starts at 4,4.
  win_GetPosition(w, &row, &col);
  EXPECT_EQ(5, row);
  EXPECT_EQ(5, col);
  // Zero margins bring the box back to the content.
  win_SetMargins(w, 0, 0, 0, 0);
  EXPECT_EQ(5, w->box.x0);
  EXPECT_EQ(9, w->box.x1);
}

TEST_F(WindowTest, MarginsThatGrowOverTheCurrentWindowsCursorHideItUntilTheyGoAgain) {
  win_type low = show_fill(0, 0, 20, 10, 'l');
  wmgr_SetCurrent(low, nullptr);
  win_SetCursor(low, 6, 4); // the cell at column 6, row 3
  // The window starts one column right of and one row below the cursor's cell, so the cursor stays
  // visible until the margins stretch the box to start at 6,3.
  win_type top = show_fill(7, 4, 4, 2, 't');
  ASSERT_TRUE(md::cursor().visible());
  win_SetMargins(top, -1, -1, 1, 1); // the new left margin covers the cursor's cell
  EXPECT_FALSE(md::cursor().visible());
  win_SetMargins(top, 0, 0, 0, 0);
  EXPECT_TRUE(md::cursor().visible());
  EXPECT_EQ(6, md::cursor().col);
  EXPECT_EQ(3, md::cursor().row);
}

// A window whose rows show their line numbers; scrolling moves the view.
struct Lines : WindowTest {
  // Opened anew for each test by SetUp.
  win_type w = nullptr;
  void SetUp() override {
    WindowTest::SetUp();
    // The window is opened hidden so that rows_differ is set before win_Show paints it for the
    // first time.
    w = open_fill(2, 1, 5, 4, 'A', 0x1f);
    fw(w)->rows_differ = true;
    win_Show(w);
  }
  // Reads the screen, not the window: the content starts at column 2, row 1 and is 4 rows high.
  std::string column() { // first character of each content row
    std::string s;
    for (int y = 1; y < 5; ++y)
      s += static_cast<char>(md::char_at(2, y));
    return s;
  }
};

TEST_F(Lines, ScrollingRowsUsesTheDeviceAndPaintsOnlyTheNewRow) {
  EXPECT_EQ("ABCD", column());
  fw(w)->log->clear();
  // The view moves before the scroll, because win_Scroll paints the new row at once and the
  // window's painting must already show the new lines.
  fw(w)->top = 1;
  win_Scroll(w, 0, 1);
  EXPECT_EQ("BCDE", column());
  // One request in the log means the other three rows were shifted by the device. Its box is in
  // content coordinates: row 3, the last of four.
  ASSERT_EQ(1u, fw(w)->log->size());
  EXPECT_TRUE(opbox_Equal(&(*fw(w)->log)[0].box, std::vector<opbox>{{0, 5, 3, 4}}.data()));
  fw(w)->top = 0;
  win_Scroll(w, 0, -1);
  EXPECT_EQ("ABCD", column());
  // A scroll as large as the window repaints it all.
  fw(w)->top = 4;
  // A shift of 4 leaves none of the 4 rows to keep, so the device's scroll is of no use here.
  win_Scroll(w, 0, 4);
  EXPECT_EQ("EFGH", column());
}

TEST_F(Lines, ScrollingMovesTheCursorTheOtherWay) {
  // y is a baseline, so 3 means content row 2; with the content at column 2, row 1 the cursor
  // shows at column 3, row 3.
  win_SetCursor(w, 1, 3); // content column 1, row 2
  wmgr_SetCurrent(w, nullptr);
  EXPECT_EQ(3, md::cursor().col);
  EXPECT_EQ(3, md::cursor().row);
  fw(w)->top = 1;
  win_Scroll(w, 0, 1); // the text moves up a row, and the cursor with it
  EXPECT_EQ(2, w->cursy);
  EXPECT_EQ(2, md::cursor().row);
  EXPECT_TRUE(md::cursor().visible());
}

TEST_F(Lines, ScrollingAPartlyCoveredWindowKeepsEveryVisibleCellRight) {
  // The cover takes columns 4-13 of rows 2-3, and its shadow falls on row 4 from column 5. The
  // scrolled window thus has free, hidden and shadowed cells at once, which a plain shift of the
  // whole box would mix up.
  win_type cover = show_fill(4, 2, 10, 2, 'x', 0x70, 1);
  fw(w)->top = 2;
  win_Scroll(w, 0, 2);
  EXPECT_SCREEN(2, 1,
                (std::vector<std::string>{
                    "CCCCC",
                    "DDxxx",
                    "EExxx",
                    "FFFFF",
                }));
  // Under the cover's shadow the rows are repainted in the shadow attribute.
  EXPECT_EQ(0x08, md::attr_at(5, 4));
  EXPECT_EQ('F', md::char_at(5, 4));
  // Column 4 is one cell left of where the shadow starts, so it keeps the window's own attribute.
  EXPECT_EQ(0x1f, md::attr_at(4, 4));
  (void)cover;
}

TEST_F(Lines, ScrollingColumnsAndDiagonally) {
  md::reset_counters();
  win_Scroll(w, 1, 0);
  // The strip is 1 column by 4 rows.
  EXPECT_EQ(4, md::cells_written()) << "one column comes into view";
  md::reset_counters();
  fw(w)->top = 1;
  win_Scroll(w, -1, 1); // diagonal: the whole window is repainted
  // With both offsets set neither a row nor a column scroll fits, so all 5 x 4 cells are painted.
  EXPECT_EQ(20, md::cells_written());
  EXPECT_EQ("BCDE", column());
}

// Random moves, resizes and z-order changes keep the screen equal to a
// picture painted from scratch.
TEST(WindowOps, RandomOperationsKeepTheScreenRight) {
  // The trap stays in place for all runs of the property and the old one is put back at the end.
  zor_TrapFn old = zor_SetTrap(throwing_trap);
  EXPECT_TRUE(rc::check([](void) {
    // Each run opens and closes its own display, as this is a plain test without the window
    // fixture.
    RC_ASSERT(disp_Init(mem_mode, nullptr) == 1);
    wmgr_Screen()->shadow_attr = 0x08;
    std::vector<win_type> ws;
    // The upper bound of inRange is exclusive: widths are 1-19, heights 1-7 and shadows 0 or 1.
    // Each window gets its own letter and attributes, so a wrong cell shows whose it is.
    for (int i = 0; i < 5; ++i)
      ws.push_back(show_fill(*rc::gen::inRange(0, 70), *rc::gen::inRange(0, 20),
                             *rc::gen::inRange(1, 20), *rc::gen::inRange(1, 8), char('a' + i),
                             0x10 + i, *rc::gen::inRange(0, 2), 0x80 + i));
    for (win_type w : ws)
      fw(w)->rows_differ = true;
    // rows_differ was set after the windows had been painted, so the screen is brought in line
    // before the first step; otherwise that stale picture would count as a difference.
    disp_Repaint();
    int steps = *rc::gen::inRange(1, 12);
    std::string trace; // the operations, for the failure message
    for (int k = 0; k < steps; ++k) {
      int i = *rc::gen::inRange(0, 5);
      win_type w = ws[i];
      char line[80];
      // Draws 0-8. Cases 5 and 8 have no branch of their own and fall to the default, which makes
      // showing a window likelier than any other step.
      switch (*rc::gen::inRange(0, 9)) {
      case 0: {
        int dx = *rc::gen::inRange(-3, 4), dy = *rc::gen::inRange(-3, 4);
        // Half of the draws drop the vertical part, so that purely sideways moves come up often.
        if (*rc::gen::inRange(0, 2)) dy = 0;
        std::snprintf(line, sizeof line, "move %c by %d,%d\n", 'a' + i, dx, dy);
        win_Move(w, w->box.x0 + dx, w->box.y0 + dy);
        break;
      }
      case 1: {
        int cw = *rc::gen::inRange(1, 20), ch = *rc::gen::inRange(1, 8);
        std::snprintf(line, sizeof line, "resize %c to %dx%d\n", 'a' + i, cw, ch);
        win_Resize(w, cw, ch);
        break;
      }
      case 2:
        std::snprintf(line, sizeof line, "raise %c\n", 'a' + i);
        win_Employ(w, nullptr);
        break;
      case 3: {
        // j may equal i or name a window that is not shown, so employing a window behind itself or
        // behind a hidden one is tried too.
        int j = *rc::gen::inRange(0, 5);
        std::snprintf(line, sizeof line, "employ %c behind %c\n", 'a' + i, 'a' + j);
        win_Employ(w, ws[j]);
        break;
      }
      case 6: {
        int n = *rc::gen::inRange(0, 3);
        std::snprintf(line, sizeof line, "shadow %c %d\n", 'a' + i, n);
        win_SetShadow(w, n);
        break;
      }
      case 7: {
        int n = *rc::gen::inRange(-3, 4);
        std::snprintf(line, sizeof line, "scroll %c by %d rows\n", 'a' + i, n);
        // The view and the scroll go by the same amount, with the view first; otherwise the
        // shifted rows would not match what a full repaint draws.
        fw(w)->top += n;
        win_Scroll(w, 0, n);
        break;
      }
      case 4:
        std::snprintf(line, sizeof line, "unemploy %c\n", 'a' + i);
        win_Unemploy(w);
        break;
      default:
        std::snprintf(line, sizeof line, "show %c\n", 'a' + i);
        win_Show(w);
        break;
      }
      trace += line;
    }
    std::string start; // where the windows ended up
    for (int i = 0; i < 5; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "%c at %d,%d\n", 'a' + i, ws[i]->box.x0, ws[i]->box.y0);
      start += line;
    }
    // The order matters: the screen is taken as the steps left it, then painted afresh and taken
    // again. The stack dump has to come before disp_Close, while the windows still exist.
    std::string before = md::dump();
    disp_Repaint();
    std::string after = md::dump();
    std::string dump = stack_dump();
    disp_Close();
    // Checked only after the close, so that a failing run does not leave the display open for the
    // next one.
    RC_ASSERT(md::mouse_cursor_counts().paint_depth() == 0);
    if (before != after) {
      std::string where;
      for (size_t k = 0; k < before.size() && k < after.size(); ++k)
        if (before[k] != after[k]) {
          where = "first difference at byte " + std::to_string(k) + "\n";
          break;
        }
      RC_FAIL("screen differs from a full repaint after\n" + trace + start + where + dump);
    }
  }));
  zor_SetTrap(old);
}

} // namespace
