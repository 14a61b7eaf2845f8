// Moving and sizing windows by their borders with the mouse, and the scroll
// bars' mouse, on the memory display. Events go through kb_Read and the mouse
// dispatch as they do in a program.
#include "bd_testutil.h"

using namespace px;
using namespace px::kbtest;

namespace {

class BorderMouse : public BorderTest {
protected:
  // A framed window with its content at 10, 5, 10 columns by 4 rows.
  win_type framed(int features, class_fptr border = bd_1) {
    win_type w = open_text_window(10, 5, 10, 4, 0x1F);
    win_SetBorder(w, border);
    bd_SetFeatures(w, features);
    win_Employ(w, wmgr_Employed());
    hard_InitMouse();
    return w;
  }
  // Over the border at the press point, press, drag to the end point, release.
  static void drag(int x0, int y0, int x1, int y1, bool release = true) {
    memdisp::feed_mouse(x0, y0, MOU_MOVED);
    memdisp::feed_mouse(x0, y0, MOU_LHOLD);
    memdisp::feed_mouse((x0 + x1) / 2, (y0 + y1) / 2, MOU_LDRAG);
    memdisp::feed_mouse(x1, y1, MOU_LDRAG);
    if (release) memdisp::feed_mouse(x1, y1, 0);
  }
  static opbox content_of(win_type w) {
    opbox b;
    win_ContentBox(w, &b);
    return b;
  }
};

::testing::AssertionResult content_is(win_type w, int x0, int y0, int width, int height) {
  opbox b;
  win_ContentBox(w, &b);
  if (b.x0 == x0 && b.y0 == y0 && b.x1 - b.x0 == width && b.y1 - b.y0 == height)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "content at " << b.x0 << "," << b.y0 << " size " << b.x1 - b.x0 << "x" << b.y1 - b.y0;
}

TEST_F(BorderMouse, FeaturesDecideWhatAPressMovesOrSizes) {
  // The outer box runs from 9, 4 to 20, 9.
  struct Case {
    const char *what;
    int features;
    int x0, y0, x1, y1;
    int cx, cy, width, height; // the content afterwards
  } cases[] = {
      {"move by the top line", BD_MOVE, 12, 4, 17, 7, 15, 8, 10, 4},
      {"move only: a corner moves too", BD_MOVE, 9, 4, 11, 6, 12, 7, 10, 4},
      {"resize only: a side does nothing", BD_RESIZE, 12, 4, 17, 7, 10, 5, 10, 4},
      {"bottom-right corner sizes", BD_RESIZE, 20, 9, 24, 11, 10, 5, 14, 6},
      {"top-left corner sizes, the opposite corner stays", BD_RESIZE, 9, 4, 7, 3, 8, 4, 12, 5},
      {"top-right corner", BD_RESIZE, 20, 4, 22, 6, 10, 7, 12, 2},
      {"bottom-left corner", BD_RESIZE | BD_MOVE, 9, 9, 12, 10, 13, 5, 7, 5},
      {"at least one cell is left", BD_RESIZE, 20, 9, 2, 2, 10, 5, 1, 1},
      {"no features: nothing", 0, 12, 4, 17, 7, 10, 5, 10, 4},
  };
  for (const Case &c : cases) {
    reopen();
    win_type w = framed(c.features);
    drag(c.x0, c.y0, c.x1, c.y1);
    memdisp::feed_key('q');
    EXPECT_EQ(kb_Read(), 'q') << c.what;
    EXPECT_TRUE(content_is(w, c.cx, c.cy, c.width, c.height)) << c.what;
  }
}

TEST_F(BorderMouse, APressThatArrivesWithTheButtonDownDoesNotDrag) {
  win_type w = framed(BD_MOVE);
  memdisp::feed_mouse(12, 4, MOU_LHOLD); // no motion over the border first
  memdisp::feed_mouse(17, 7, MOU_LDRAG);
  memdisp::feed_mouse(17, 7, 0);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  EXPECT_TRUE(content_is(w, 10, 5, 10, 4));
}

TEST_F(BorderMouse, WithOutlineTheWindowWaitsForTheRelease) {
  static win_type win = nullptr;
  static std::vector<opbox> seen;
  static int (*real)(dig_struct *, moupos_struct *) = nullptr;
  win = framed(BD_MOVE | BD_OUTLINE);
  seen.clear();
  real = disp_Device()->read_input;
  disp_Device()->read_input = [](dig_struct *d, moupos_struct *e) {
    seen.push_back(win->box);
    return real(d, e);
  };
  drag(12, 4, 17, 7);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  disp_Device()->read_input = real;
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 0; i + 1 < seen.size(); ++i)
    EXPECT_EQ(seen[i].x0, 9) << "read " << i << ": moved before the release";
  EXPECT_TRUE(content_is(win, 15, 8, 10, 4));
  // The outline is gone: the old place is repainted and the frame is whole.
  EXPECT_EQ(memdisp::text(14, 7, 12, 1), "┌──────────┐\n");
  const auto n = memdisp::mouse_cursor_counts();
  EXPECT_EQ(n.paint_depth(), 0);
}

TEST_F(BorderMouse, WithTopTheDragFirstBringsTheWindowUp) {
  win_type a = framed(BD_MOVE | BD_TOP);
  win_type b = open_text_window(15, 2, 10, 4, 0x70); // covers a's right part
  win_Employ(b, wmgr_Employed());
  drag(12, 4, 12, 4);
  memdisp::feed_key('q');
  kb_Read();
  EXPECT_EQ(wmgr_Employed()->next, a);
}

// A release that never comes must not hold the program: the drag also ends
// on a key (which reaches the program) and when the input ends.
TEST_F(BorderMouse, ALostReleaseEndsTheDragOnAKeyOrTheEndOfInput) {
  win_type w = framed(BD_MOVE);
  drag(12, 4, 17, 7, false);
  memdisp::feed_key('x');
  EXPECT_EQ(kb_Read(), 'x');
  EXPECT_TRUE(content_is(w, 15, 8, 10, 4));
  EXPECT_EQ(keys_ended(), 0);

  drag(17, 7, 19, 8, false); // from the new place of the top line
  EXPECT_EQ(kb_Read(), KEY_NONE);
  EXPECT_GE(keys_ended(), 1);
  EXPECT_TRUE(content_is(w, 17, 9, 10, 4));
}

// After a drag the mouse state is refreshed from the last event read, the
// release where the pointer now is, not from the press: the window that now
// lies under the press point is not told of a press that never happened there.
TEST_F(BorderMouse, TheRefreshAfterADragSeesTheReleaseNotThePress) {
  win_type under = open_window(5, 2, 20, 4); // below the frame's top line
  win_type w = framed(BD_MOVE);
  under->mouse = log_handler;
  ASSERT_EQ(wmgr_Employed()->next, w);
  drag(12, 4, 12, 12);
  memdisp::feed_keys("qr");
  EXPECT_EQ(kb_Read(), 'q');
  EXPECT_EQ(kb_Read(), 'r'); // the refresh runs here
  EXPECT_TRUE(content_is(w, 10, 13, 10, 4));
  for (const Call &c : calls())
    EXPECT_FALSE(MOU_BUTTONDOWN(c.event)) << "code " << c.code << " with a button down";
}

TEST_F(BorderMouse, TheAuxFunctionCanTakeTheDrag) {
  win_type w = framed(BD_MOVE);
  static int answer_word = 0, answer = 1;
  win_SetAux(w, [](win_type, int msg, void *, void *b) {
    if (msg != AUX_MOUSEFRAME) return 1;
    *static_cast<int *>(b) = answer_word;
    return answer;
  });
  struct Case {
    int word, result, want_key;
    bool moves;
  } cases[] = {{0x4609, 1, 0x4609, false}, {0, 0, 'q', false}, {0, 1, 'q', true}};
  for (const Case &c : cases) {
    answer_word = c.word;
    answer = c.result;
    const opbox before = content_of(w);
    const int x = before.x0 + 2, y = before.y0 - 1;
    memdisp::feed_mouse(x, y, MOU_MOVED);
    memdisp::feed_mouse(x, y, MOU_LHOLD);
    if (c.moves) memdisp::feed_mouse(x + 1, y, MOU_LDRAG);
    memdisp::feed_mouse(x + 1, y, 0);
    memdisp::feed_key('q');
    EXPECT_EQ(kb_Read(), c.want_key);
    if (c.want_key != 'q') {
      EXPECT_EQ(kb_Read(), 'q');
    }
    const opbox after = content_of(w);
    EXPECT_EQ(after.x0 != before.x0, c.moves) << c.word << " " << c.result;
  }
}

TEST_F(BorderMouse, HoldingTheDownArrowScrollsThenRepeats) {
  // 20 rows in a view of 6; the down triangle is at column 15, row 9.
  win_type w = open_scroller(5, 4, 10, 6, bd_sidebar, 20, 10);
  hard_InitMouse();
  memdisp::feed_mouse(15, 9, MOU_MOVED);
  memdisp::feed_mouse(15, 9, MOU_LHOLD);
  memdisp::feed_pause(50);
  memdisp::feed_mouse(15, 9, 0);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  const auto &t = scroller().times;
  ASSERT_EQ(t.size(), 5u);
  const std::vector<long> gaps{t[1] - t[0], t[2] - t[1], t[3] - t[2], t[4] - t[3]};
  EXPECT_EQ(gaps, (std::vector<long>{30, 5, 5, 5}));
  EXPECT_EQ(scroller().top, 5);

  // Held long enough, it stops at the end of the extent.
  memdisp::feed_mouse(15, 9, MOU_MOVED);
  memdisp::feed_mouse(15, 9, MOU_LHOLD);
  memdisp::feed_pause(1000);
  memdisp::feed_mouse(15, 9, 0);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  EXPECT_EQ(scroller().top, 14);
  EXPECT_EQ(memdisp::text(15, 4, 1, 6), "▲\n░\n░\n░\n▓\n \n");
  (void)w;
}

TEST_F(BorderMouse, DraggingTheThumbScrollsTheView) {
  open_scroller(5, 4, 10, 6, bd_sidebar, 20, 10);
  hard_InitMouse();
  // Track rows 5..8 on the display, thumb on row 5; three cells of travel
  // stand for the 14 rows the view can move.
  memdisp::feed_mouse(15, 5, MOU_MOVED);
  memdisp::feed_mouse(15, 5, MOU_LHOLD);
  memdisp::feed_mouse(15, 6, MOU_LDRAG);
  memdisp::feed_mouse(15, 12, MOU_LDRAG); // beyond the track: clamped to the end
  memdisp::feed_mouse(15, 12, 0);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  ASSERT_EQ(scroller().times.size(), 2u);
  EXPECT_EQ(scroller().top, 14);
}

TEST_F(BorderMouse, Mouse2BarsScrollBothWaysAndTheFrameMovesAndSizes) {
  // 8 rows by 30 columns in a view of 4 by 10 at 5, 4: the vertical bar is
  // column 15, the horizontal one row 9 with its right triangle at column 14.
  win_type w = open_scroller(5, 4, 10, 4, bd_mouse2, 8, 30);
  EXPECT_EQ(bd_GetFeatures(w), BD_MOVE | BD_RESIZE);
  hard_InitMouse();
  struct Click {
    int x, y;
    int top, left; // the view afterwards
  } clicks[] = {{14, 9, 0, 1}, {14, 9, 0, 2}, {5, 9, 0, 1}, {15, 7, 1, 1}, {15, 4, 0, 1}};
  for (const Click &c : clicks) {
    memdisp::feed_mouse(c.x, c.y, MOU_MOVED);
    memdisp::feed_mouse(c.x, c.y, MOU_LHOLD);
    memdisp::feed_mouse(c.x, c.y, 0);
    memdisp::feed_key('q');
    EXPECT_EQ(kb_Read(), 'q');
    EXPECT_EQ(scroller().top, c.top) << c.x << "," << c.y;
    EXPECT_EQ(scroller().left, c.left) << c.x << "," << c.y;
  }
  // The bottom-right corner of the frame still sizes the window.
  drag(15, 9, 17, 10);
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  EXPECT_TRUE(content_is(w, 5, 4, 12, 5));
}

} // namespace
