// Painting through the window manager on the memory display: the bare
// background, overlapping windows with shadows, the exact shadow strips and
// the region walk's promise that every cell of a box is painted exactly once.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <map>

#include "testing/window_fixture.h"

using namespace wt;
namespace md = px::memdisp;

namespace {

TEST_F(WindowTest, BareBackgroundUsesScreenAttributesAndShadowAttribute) {
  // The screen starts blank in attribute 7; a shadow over the bare background
  // is filled with the screen window's shadow attribute (also 7) through the
  // painting lookup of the attribute map.
  EXPECT_EQ(std::string(80, ' '), md::row_text(0));
  EXPECT_EQ(0x07, md::attr_at(0, 0));
  wmgr_Screen()->shadow_attr = 0x70;
  show_fill(2, 1, 4, 2, 'A', 0x1e, 1);
  EXPECT_SCREEN(1, 0,
                (std::vector<std::string>{
                    "        ",
                    " AAAA   ",
                    " AAAA   ",
                    "        ",
                }));
  EXPECT_ATTRS(1, 0,
               (std::vector<std::string>{
                   "0707070707070707",
                   "071e1e1e1e070707",
                   "071e1e1e1e700707",
                   "0707707070700707",
               }));
}

TEST_F(WindowTest, OverlappingWindowsWithShadows) {
  wmgr_Screen()->shadow_attr = 0x08;
  show_fill(0, 0, 10, 5, 'a', 0x17, 1, 0x01);
  show_fill(3, 2, 6, 4, 'b', 0x27, 1, 0x02);
  show_fill(6, 1, 3, 2, 'c', 0x37, 1, 0x03);
  EXPECT_SCREEN(0, 0,
                (std::vector<std::string>{
                    "aaaaaaaaaa  ",
                    "aaaaaaccca  ",
                    "aaabbbccca  ",
                    "aaabbbbbba  ",
                    "aaabbbbbba  ",
                    "   bbbbbb   ",
                    "            ",
                }));
  // Shadows are drawn by the windows they fall on, in their shadow attribute
  // (a 01, b 02), and on the bare background in the screen's (08): c's shadow
  // falls on b and a, b's on a and the background.
  EXPECT_ATTRS(0, 0,
               (std::vector<std::string>{
                   "171717171717171717170707",
                   "171717171717373737170807",
                   "171717272727373737010807",
                   "171717272727270202010807",
                   "171717272727272727010807",
                   "070808272727272727080807",
                   "070707070808080808080707",
               }));
}

// Every cell of a window's visible area is reached by exactly one request.
std::map<std::pair<int, int>, int> coverage(const std::vector<Req> &log) {
  std::map<std::pair<int, int>, int> n;
  for (const Req &r : log)
    for (int y = r.box.y0; y < r.box.y1; ++y)
      for (int x = r.box.x0; x < r.box.x1; ++x)
        ++n[{x, y}];
  return n;
}

TEST_F(WindowTest, OneCellShadowGivesExactShadowPaintStrips) {
  win_type under = show_fill(0, 0, 20, 10, 'u');
  fw(under)->log->clear();
  win_type over = show_fill(4, 2, 6, 3, 'o', 0x17, 1);
  ASSERT_NE(nullptr, over);
  std::vector<Req> shadow, plain;
  for (const Req &r : *fw(under)->log)
    (r.msg == WMSG_SHADOWPAINT ? shadow : plain).push_back(r);
  // Right strip one cell wide starting one cell below the top, bottom strip
  // one cell high starting one cell right of the left edge.
  ASSERT_EQ(2u, shadow.size()) << stack_dump();
  EXPECT_TRUE(opbox_Equal(&shadow[0].box, std::vector<opbox>{{10, 11, 3, 5}}.data()));
  EXPECT_TRUE(opbox_Equal(&shadow[1].box, std::vector<opbox>{{5, 11, 5, 6}}.data()));
  // Everything else the walk gave `under` is plain paint, outside the shadow.
  for (const Req &r : plain) {
    EXPECT_FALSE(opbox_Meets(&r.box, &shadow[0].box));
    EXPECT_FALSE(opbox_Meets(&r.box, &shadow[1].box));
  }
  // A full repaint gives `under` every visible cell exactly once.
  fw(under)->log->clear();
  disp_Repaint();
  auto n = coverage(*fw(under)->log);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      bool covered = x >= 4 && x < 10 && y >= 2 && y < 5;
      EXPECT_EQ(covered ? 0 : 1, (n[{x, y}])) << x << "," << y;
    }
}

TEST_F(WindowTest, AuxFunctionHearsOfEveryPaintWhenAsked) {
  static std::vector<Req> heard;
  heard.clear();
  show_fill(0, 0, 10, 6, 'u');
  win_type w = open_fill(2, 1, 4, 3, 'w');
  w->flags |= WF_AUXPAINT;
  win_SetAux(w, [](win_type, int msg, void *a, void *) {
    if (msg == AUX_PAINT || msg == AUX_SHADOWPAINT)
      heard.push_back(Req{msg, *static_cast<ptd_struct *>(a)->relboxp});
    return 1;
  });
  win_Show(w);
  ASSERT_EQ(1u, heard.size());
  EXPECT_EQ(AUX_PAINT, heard[0].msg);
  EXPECT_TRUE(opbox_Equal(&heard[0].box, std::vector<opbox>{{0, 4, 0, 3}}.data()));
  // Under another window's shadow the aux function hears of a shadow paint.
  show_fill(0, 0, 3, 2, 'o', 0x70, 1);
  // The right strip reaches w's top row, the bottom strip its second row.
  ASSERT_EQ(3u, heard.size()) << stack_dump();
  EXPECT_EQ(AUX_SHADOWPAINT, heard[1].msg);
  EXPECT_TRUE(opbox_Equal(&heard[1].box, std::vector<opbox>{{1, 2, 0, 1}}.data()));
  EXPECT_EQ(AUX_SHADOWPAINT, heard[2].msg);
  EXPECT_TRUE(opbox_Equal(&heard[2].box, std::vector<opbox>{{0, 2, 1, 2}}.data()));
}

TEST_F(WindowTest, EmployOnTopAndBehindTheWindowAboveIsANoOp) {
  win_type a = show_fill(0, 0, 5, 3, 'a');
  win_type b = show_fill(2, 1, 5, 3, 'b');
  EXPECT_EQ(b, wmgr_Employed()->next);
  // b is directly behind the head: employing it there again paints nothing.
  md::reset_counters();
  win_Employ(b, wmgr_Employed());
  EXPECT_EQ(0, md::cells_written());
  // a goes behind the head: on top, and the overlap shows a.
  win_Employ(a, nullptr);
  EXPECT_EQ(a, wmgr_Employed()->next);
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"aaaaa  ", "aaaaabb", "aaaaabb", "  bbbbb"}));
  // a behind b (the window directly above it is now the head): b back on top.
  win_Employ(a, b);
  EXPECT_EQ(b, wmgr_Employed()->next);
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"aaaaa  ", "aabbbbb", "aabbbbb", "  bbbbb"}));
}

TEST_F(WindowTest, MovingDownUncoversTheShadowOfWindowsThatComeAbove) {
  // b's shadow falls on c only; when b goes below c, c repaints the shadow.
  win_type c = show_fill(6, 0, 4, 4, 'c', 0x37);
  win_type b = show_fill(0, 0, 6, 3, 'b', 0x27, 1);
  EXPECT_EQ(0x08, md::attr_at(6, 1)) << stack_dump(); // b's shadow on c
  win_Employ(b, c);
  EXPECT_EQ(c, wmgr_Employed()->next);
  EXPECT_EQ(0x37, md::attr_at(6, 1)) << stack_dump();
  EXPECT_EQ('c', md::char_at(6, 1));
  // And the other way: c goes below b and now lies under b's shadow, which c
  // itself has to paint.
  win_Employ(c, b);
  EXPECT_EQ(b, wmgr_Employed()->next);
  EXPECT_EQ(0x08, md::attr_at(6, 1)) << stack_dump();
  EXPECT_EQ(0x08, md::attr_at(6, 3)) << "the bottom strip reaches under c as well";
  EXPECT_EQ(0x37, md::attr_at(7, 1));
}

TEST_F(WindowTest, UnemployRepaintsWhatWasBelow) {
  show_fill(0, 0, 6, 3, 'a');
  win_type b = show_fill(2, 1, 3, 3, 'b', 0x17, 1);
  win_Unemploy(b);
  EXPECT_FALSE(win_IsShown(b));
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"aaaaaa", "aaaaaa", "aaaaaa", "      ", "      "}));
}

// Random stacks of windows with shadows: a repaint of a random box paints
// every cell of it exactly once (the device's cell counter equals the area
// of the box clipped to the display), and the screen matches a plain model.
TEST(RegionWalk, EveryCellOfABoxIsPaintedExactlyOnce) {
  zor_TrapFn old = zor_SetTrap(throwing_trap);
  EXPECT_TRUE(rc::check([](void) {
    RC_ASSERT(disp_Init(mem_mode, nullptr) == 1);
    struct W {
      int x, y, w, h, s;
      char ch;
    };
    int n = *rc::gen::inRange(1, 9);
    std::vector<W> ws;
    for (int i = 0; i < n; ++i) {
      W w{*rc::gen::inRange(-5, 80), *rc::gen::inRange(-3, 25), *rc::gen::inRange(1, 30),
          *rc::gen::inRange(1, 12),  *rc::gen::inRange(0, 3),   static_cast<char>('a' + i)};
      ws.push_back(w);
      show_fill(w.x, w.y, w.w, w.h, w.ch, 0x10 + i, w.s, 0x80 + i);
    }
    // The model: paint bottom-up, shadows first marking cells below.
    std::vector<std::vector<std::pair<char, int>>> model(
        25, std::vector<std::pair<char, int>>(80, {' ', 7}));
    std::vector<std::vector<int>> owner(25, std::vector<int>(80, -1));
    for (int i = 0; i < n; ++i) {
      const W &w = ws[i];
      // A shadow is never wider or taller than its window.
      int sw = std::min(w.s, w.w), sh = std::min(w.s, w.h);
      for (int y = w.y; y < w.y + w.h + sh; ++y)
        for (int x = w.x; x < w.x + w.w + sw; ++x) {
          if (x < 0 || x >= 80 || y < 0 || y >= 25) continue;
          bool inside = x < w.x + w.w && y < w.y + w.h;
          bool inshadow =
              !inside && ((x >= w.x + w.w && y >= w.y + sh) || (y >= w.y + w.h && x >= w.x + sw));
          if (inside) {
            model[y][x] = {w.ch, 0x10 + i};
            owner[y][x] = i;
          } else if (inshadow) {
            int o = owner[y][x];
            model[y][x].second = o < 0 ? 7 : 0x80 + o;
          }
        }
    }
    opbox box{static_cast<short>(*rc::gen::inRange(-10, 90)), 0,
              static_cast<short>(*rc::gen::inRange(-5, 30)), 0};
    box.x1 = static_cast<short>(box.x0 + *rc::gen::inRange(0, 90));
    box.y1 = static_cast<short>(box.y0 + *rc::gen::inRange(0, 30));
    md::reset_counters();
    wmgr_PaintRegion(wmgr_Employed(), nullptr, &box, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT,
                     nullptr);
    opbox clipped = box;
    long area = (opbox_ClipSize(80, 25, &clipped) & OPBOX_INSIDE)
                    ? long(opbox_Width(&clipped)) * opbox_Height(&clipped)
                    : 0;
    long written = md::cells_written();
    bool same = true;
    for (int y = 0; y < 25 && same; ++y)
      for (int x = 0; x < 80; ++x)
        if (md::char_at(x, y) != static_cast<unsigned char>(model[y][x].first) ||
            md::attr_at(x, y) != model[y][x].second) {
          same = false;
          break;
        }
    std::string dump = stack_dump();
    disp_Close();
    RC_ASSERT(written == area);
    if (!same) RC_FAIL("screen differs from the model\n" + dump);
  }));
  zor_SetTrap(old);
}

} // namespace
