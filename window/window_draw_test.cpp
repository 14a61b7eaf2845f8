// Text, boxes and lines drawn into paint requests, the drag outline, and the
// explode effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "px_explode.h"
#include "testing/window_fixture.h"

using namespace wt;
namespace md = px::memdisp;

namespace {

// A paint request for the whole screen (screen coordinates).
struct Screen {
  opbox box{0, 80, 0, 25};
  ptd_struct ptd{nullptr, &box, nullptr};
};

TEST_F(WindowTest, DrawTextPadsAndCuts) {
  Screen s;
  EXPECT_EQ(5, win_DrawText(&s.ptd, 1, 2, "ab", 0x1e, 5));
  EXPECT_EQ(3, win_DrawText(&s.ptd, 2, 2, "abcdef", 0x1e, 3));
  EXPECT_EQ(3, win_DrawTextLines(&s.ptd, 3, 2, "one\ntwo-two\n", 0x1f, 4));
  EXPECT_SCREEN(0, 1,
                (std::vector<std::string>{
                    "  ab     ",
                    "  abc    ",
                    "  one    ",
                    "  two-   ",
                    "         ",
                }));
  EXPECT_EQ(0x1e, md::attr_at(6, 1)) << "the padding takes the attribute too";
  EXPECT_EQ(0x1f, md::attr_at(5, 5)) << "an empty last line is padded";
}

TEST_F(WindowTest, DrawBoxShapes) {
  Screen s;
  win_DrawBox(&s.ptd, "12345678", std::vector<ocbox>{{1, 5, 0, 3}}.data(), 0x07);
  win_DrawBox(&s.ptd, "abcdefgh", std::vector<ocbox>{{8, 10, 1, 1}}.data(), 0x07);
  win_DrawBox(&s.ptd, "ABCDEFGH", std::vector<ocbox>{{12, 12, 0, 2}}.data(), 0x07);
  EXPECT_SCREEN(0, 0,
                (std::vector<std::string>{
                    " 12223      A",
                    " 8   4  gfe H",
                    " 8   4      G",
                    " 76665       ",
                }));
}

TEST_F(WindowTest, DrawLineIsClippedAndKeepsEndsOnlyWhenNotCut) {
  struct Case {
    opbox clip;
    ocbox line;
    std::string row2; // columns 0-9 of row 2 (horizontal) or the column text
  } cases[] = {
      {{0, 80, 0, 25}, {1, 6, 2, 2}, " <====>   "},
      {{3, 80, 0, 25}, {1, 6, 2, 2}, "   ===>   "}, // start cut off
      {{0, 5, 0, 25}, {1, 6, 2, 2}, " <===     "},  // end cut off
      {{3, 5, 0, 25}, {1, 6, 2, 2}, "   ==     "},
      {{0, 80, 3, 25}, {1, 6, 2, 2}, "          "}, // wholly outside
      {{0, 80, 0, 25}, {1, 6, 2, 3}, "          "}, // neither a row nor a column
  };
  for (const Case &c : cases) {
    disp_Fill(7);
    opbox clip = c.clip;
    ptd_struct p{nullptr, &clip, nullptr};
    win_DrawLine(&p, "<=>", &c.line, 0x07);
    EXPECT_EQ(c.row2, md::text(0, 2, 10, 1).substr(0, 10));
  }
  disp_Fill(7);
  opbox clip{0, 80, 1, 4};
  ptd_struct p{nullptr, &clip, nullptr};
  win_DrawLine(&p, "^|v", std::vector<ocbox>{{3, 3, 0, 4}}.data(), 0x07);
  EXPECT_EQ("\n|\n|\n|\n\n", "\n" + md::text(3, 1, 1, 3) + "\n");
}

TEST_F(WindowTest, DrawingIntoAWindowIsClippedToItsPaintRequest) {
  win_type w = show_fill(10, 5, 6, 3, '.', 0x07);
  opbox b{0, 3, 0, 3}; // the left half of the content
  ptd_struct p{w, &b, nullptr};
  win_DrawText(&p, 1, 1, "abcdef", 0x1e, 6);
  EXPECT_SCREEN(10, 5, (std::vector<std::string>{"......", ".ab...", "......"}));
}

TEST_F(WindowTest, OutlineIsDrawnOverEverythingAndErasedByRepainting) {
  show_fill(0, 0, 20, 8, '.', 0x07);
  win_type w = show_fill(2, 1, 4, 2, 'w', 0x1f);
  opbox box{8, 13, 2, 6};
  disp_DrawOutline(w, &box);
  EXPECT_SCREEN(6, 1,
                (std::vector<std::string>{
                    ".........",
                    "..\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90..",
                    "..\xE2\x94\x82...\xE2\x94\x82..",
                    "..\xE2\x94\x82...\xE2\x94\x82..",
                    "..\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98..",
                    ".........",
                }));
  EXPECT_EQ(0x1f, md::attr_at(8, 2)) << "drawn in the window's attribute";
  auto counts = md::mouse_cursor_counts();
  EXPECT_EQ(0, counts.paint_depth());
  EXPECT_EQ(0, counts.cursor_depth());
  disp_EraseOutline(w, &box);
  EXPECT_SCREEN(6, 1,
                (std::vector<std::string>{".........", ".........", ".........", ".........",
                                          ".........", "........."}));
  // An installed outline hook that draws makes the default outline unused.
  disp_SetOutlineHook([](ptd_struct *, win_type, const opbox *) { return 1; });
  md::reset_counters();
  disp_DrawOutline(w, &box);
  EXPECT_EQ(0, md::cells_written());
  disp_SetOutlineHook(nullptr);
}

TEST_F(WindowTest, TextLineAndPlainWindows) {
  opbox b{2, 12, 1, 3};
  win_type line = win_Open(linewin_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  ASSERT_NE(nullptr, line);
  EXPECT_TRUE(wobj_IsA(line, WID_TEXTLINE));
  EXPECT_TRUE(wobj_IsA(line, WID_BASE));
  line->attr = 0x4f;
  static const char text[] = "a much longer prompt";
  linewin_SetText(line, text);
  win_Show(line);
  EXPECT_SCREEN(2, 1, (std::vector<std::string>{"a much lon", "          "}));
  EXPECT_EQ(0x4f, md::attr_at(11, 2));
  // A plain window is never painted: what lies below shows through.
  opbox p{0, 5, 0, 5};
  win_type plain = win_Open(plainwin_Class, &p, disp_DefaultFont(), wmgr_Unemployed());
  EXPECT_TRUE(wobj_IsA(plain, WID_PLAIN));
  md::reset_counters();
  win_Show(plain);
  EXPECT_FALSE(win_IsShown(plain)) << "a plain window does not employ itself";
  EXPECT_EQ(0, md::cells_written());
}

// Explode effects: the frames are caught at each delay of the device.
std::vector<std::string> frames;
void catch_frame(dig_struct *, int) { frames.push_back(md::text()); }

struct Explode : WindowTest {
  void SetUp() override {
    WindowTest::SetUp();
    frames.clear();
    disp_Device()->delay = catch_frame;
  }
  // Rows of a frame as row/column corners found in it.
  static std::vector<std::string> corners(const std::string &frame) {
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < frame.size()) {
      size_t nl = frame.find('\n', at);
      rows.push_back(frame.substr(at, nl - at));
      at = nl + 1;
    }
    return rows;
  }
};

// A window whose own painting leaves its content alone, so that what the
// effect drew stays on the screen.
int quiet_Class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_PAINT || msg == WMSG_SHADOWPAINT) return 1;
  return win_Class(cd, msg, in, out);
}

TEST_F(Explode, StdDrawsThreeFramesFromTheCentreOutward) {
  opbox b{0, 60, 0, 20};
  win_type w = win_Open(fillwin_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  w->extra = exp_std;
  win_Show(w);
  ASSERT_EQ(3u, frames.size());
  struct Frame {
    int top, left, bottom, right;
  } want[] = {{6, 20, 14, 40}, {5, 15, 15, 45}, {4, 12, 16, 48}};
  const std::string tl = "\xE2\x94\x8C", br = "\xE2\x94\x98"; // 218 and 217 as UTF-8
  for (int i = 0; i < 3; ++i) {
    std::vector<std::string> rows = corners(frames[i]);
    // Row text is UTF-8: find the corner glyphs by cell.
    auto cell = [&](int row, int col) {
      std::string r = rows[row];
      int c = 0;
      for (size_t k = 0; k < r.size();) {
        int len = (static_cast<unsigned char>(r[k]) < 0x80) ? 1 : 3;
        if (c == col) return r.substr(k, len);
        k += len;
        ++c;
      }
      return std::string();
    };
    EXPECT_EQ(tl, cell(want[i].top, want[i].left)) << i;
    EXPECT_EQ(br, cell(want[i].bottom, want[i].right)) << i;
    // Only the current frame is visible: the one before was erased.
    if (i > 0) {
      EXPECT_EQ(" ", cell(want[i - 1].top, want[i - 1].left)) << i;
    }
  }
  // The window's own paint follows at once.
  EXPECT_EQ('#', md::char_at(20, 6));
  // Bringing a shown window to the top again does not run the effect.
  frames.clear();
  win_type other = show_fill(0, 0, 5, 5, 'o');
  win_Employ(w, nullptr);
  EXPECT_TRUE(frames.empty());
  (void)other;
}

TEST_F(Explode, OnlyTheVisiblePartsOfAPartlyCoveredWindowGetTheEffect) {
  win_type cover = show_fill(0, 0, 30, 25, 'c', 0x70);
  opbox b{0, 60, 0, 20};
  win_type w = win_Open(quiet_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  w->extra = exp_BeamMeUp;
  win_Employ(w, cover); // shown, but below the cover
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ('c', md::char_at(x, y)) << x << "," << y;
  int stars = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 30; x < 60; ++x)
      stars += md::char_at(x, y) == '*' || md::char_at(x, y) == '!';
  EXPECT_GT(stars, 20);
  for (int y = 20; y < 25; ++y)
    for (int x = 30; x < 80; ++x)
      ASSERT_EQ(' ', md::char_at(x, y));
}

TEST_F(Explode, EffectsIgnoreOtherMessagesAndEmptyWindows) {
  EXPECT_EQ(1, exp_std(nullptr, WMSG_PAINT, nullptr, nullptr));
  EXPECT_EQ(1, exp_BeamMeUp(nullptr, WMSG_PAINT, nullptr, nullptr));
  opbox b{3, 3, 3, 3};
  win_type w = win_Open(quiet_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  w->extra = exp_BeamMeUp;
  opbox empty{0, 0, 0, 0};
  ptd_struct p{w, &empty, nullptr};
  EXPECT_EQ(1, exp_BeamMeUp(w->cd, WMSG_EXTRA, &p, nullptr)) << "no cell to draw in: no crash";
  EXPECT_EQ(1, exp_std(w->cd, WMSG_EXTRA, &p, nullptr));
}

} // namespace
