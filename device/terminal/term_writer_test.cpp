// The diffing writer against a real terminal emulator: random frames go
// through the writer into libvterm, whose cells, colours and cursor must equal
// the composed grid; plus the byte costs that matter for the common updates.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>

#include "cp437_utf8.h"
#include "screen_writer.h"
#include "vterm_screen_testutil.h"

using namespace px::term;
using px::term::testing::VtScreen;

namespace {
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int ansi(int pc) { return kAnsi[pc & 7] | (pc & 8); }
bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

// Compares what the emulator shows with the grid, cell by cell, as the eye
// sees it: a blank shows only its background (or reverse and underline).
::testing::AssertionResult shows(const VtScreen &vt, const Grid &g, const WriterOptions &o,
                                 int cols, int rows) {
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      Cell c = g.contains(x, y) ? g.at(x, y) : Cell{};
      auto v = vt.at(x, y);
      Pen p = pen_of(c.attr, o);
      const bool loose = is_blank(c.ch) && !o.exact_blanks;
      auto fail = [&](const char *what) {
        return ::testing::AssertionFailure()
               << what << " at col " << x << " row " << y << ": char " << int(c.ch) << " attr 0x"
               << std::hex << int(c.attr) << " shows U+" << uint32_t(v.ch) << std::dec << " fg "
               << v.fg << " bg " << v.bg << " blink " << v.blink;
      };
      if (v.ch != px::dev::cp437_to_unicode(c.ch)) return fail("char");
      if (o.mono) {
        if (v.rev != p.rev || v.ul != p.ul) return fail("reverse/underline");
        if (!loose && (v.bold != p.bold || v.blink != p.blink)) return fail("bold/blink");
        if (v.fg != -1 || v.bg != -1) return fail("colour in monochrome");
      } else {
        if (v.bg != ansi(p.bg)) return fail("background");
        if (!loose && (v.fg != ansi(p.fg) || v.blink != p.blink)) return fail("foreground");
      }
    }
  return ::testing::AssertionSuccess();
}

// No byte of the output is a control other than ESC, CR and LF, and no code
// point is a C1 control: everything else is the writer's own sequences or
// glyphs of the table.
bool clean_bytes(const std::string &s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 && b != 0x1B && b != '\r' && b != '\n') return false;
    if (b == 0x7F) return false;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
  }
  return true;
}

struct Rig {
  int cols, rows;
  WriterOptions opt;
  ScreenWriter w;
  VtScreen vt;
  std::string last;
  Rig(int c, int r, WriterOptions o = {}) : cols(c), rows(r), opt(o), vt(c, r) { w.reset(c, r, o); }
  size_t put(const Grid &g, CursorWant cur = {}) {
    last.clear();
    w.frame(g, cur, last);
    vt.feed(last);
    return last.size();
  }
};

rc::Gen<Cell> genCell() {
  return rc::gen::map(rc::gen::pair(rc::gen::arbitrary<uint8_t>(), rc::gen::arbitrary<uint8_t>()),
                      [](std::pair<uint8_t, uint8_t> p) {
                        return Cell{p.first, p.second};
                      });
}
} // namespace

// Random frames of every kind: full repaints, single cells, colour changes of
// boxes, bright backgrounds and blink, line drawing, codes 1-31 and 127,
// rows shifted as by a scroll, and forgetting what the terminal shows.
RC_GTEST_PROP(TermWriterProperty, EmulatorShowsTheGrid, ()) {
  const int cols = *rc::gen::inRange(1, 90);
  const int rows = *rc::gen::inRange(1, 30);
  WriterOptions o;
  o.mono = *rc::gen::weightedElement<bool>({{1, true}, {4, false}});
  o.blink_bright = *rc::gen::arbitrary<bool>();
  o.exact_blanks = *rc::gen::weightedElement<bool>({{1, true}, {3, false}});
  Rig rig(cols, rows, o);
  Grid g(cols, rows);
  const int frames = *rc::gen::inRange(1, 12);
  for (int f = 0; f < frames; ++f) {
    switch (*rc::gen::inRange(0, 7)) {
    case 0: // full random screen
      for (Cell &c : g.cells)
        c = *genCell();
      break;
    case 1: { // single-cell changes
      int n = *rc::gen::inRange(1, 6);
      for (int i = 0; i < n; ++i)
        g.at(*rc::gen::inRange(0, cols), *rc::gen::inRange(0, rows)) = *genCell();
      break;
    }
    case 2: { // a box changes colour, or is filled with a line-drawing char
      int x0 = *rc::gen::inRange(0, cols), y0 = *rc::gen::inRange(0, rows);
      int x1 = *rc::gen::inRange(x0, cols), y1 = *rc::gen::inRange(y0, rows);
      uint8_t a = *rc::gen::arbitrary<uint8_t>();
      bool draw = *rc::gen::arbitrary<bool>();
      uint8_t ch = *rc::gen::inRange<uint8_t>(0xB3, 0xDB);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          g.at(x, y).attr = a;
          if (draw) g.at(x, y).ch = ch;
        }
      break;
    }
    case 3: // control-code glyphs and blanks of several kinds
      for (Cell &c : g.cells)
        if (*rc::gen::inRange(0, 4) == 0)
          c.ch = *rc::gen::element<uint8_t>(0, 1, 7, 8, 9, 10, 13, 27, 31, 127, ' ', 0xFF, 0x9B);
      break;
    case 4: // scroll up a band of rows by one
      for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x < cols; ++x)
          g.at(x, y) = g.at(x, y + 1);
      break;
    case 5: { // a uniform screen with some text, as after clear
      uint8_t a = *rc::gen::arbitrary<uint8_t>();
      for (Cell &c : g.cells)
        c = Cell{' ', a};
      int x = *rc::gen::inRange(0, cols);
      g.at(x, rows - 1) = Cell{'Z', uint8_t(a ^ 0x0F)};
      break;
    }
    case 6:
      rig.w.invalidate();
      rig.vt.feed("\x1b[0;31;44m\x1b[3;3HJUNK\x1b[?25h");
      break;
    }
    CursorWant cur;
    cur.visible = *rc::gen::arbitrary<bool>();
    cur.col = *rc::gen::inRange(0, cols);
    cur.row = *rc::gen::inRange(0, rows);
    cur.shape = *rc::gen::element(0, 1, 2, 3, 4, 5, 6);
    rig.put(g, cur);
    if (getenv("PX_TRACE"))
      fprintf(stderr, "frame %s\n", ::testing::PrintToString(rig.last).c_str());
    RC_ASSERT(clean_bytes(rig.last));
    auto same = shows(rig.vt, g, o, cols, rows);
    if (!same)
      RC_FAIL(std::string(same.message()) + " after bytes " + ::testing::PrintToString(rig.last));
    RC_ASSERT(rig.vt.cursor_visible == cur.visible);
    if (cur.visible) {
      RC_ASSERT(rig.vt.cursor_col() == cur.col);
      RC_ASSERT(rig.vt.cursor_row() == cur.row);
    }
  }
}

// A grid larger than the terminal is clipped and the last row says so; a
// smaller one leaves the rest of the terminal blank.
TEST(TermWriter, ClipsToTheTerminalWithANotice) {
  Rig rig(40, 10);
  Grid g(80, 25, Cell{'x', 0x1E});
  rig.w.set_clip_notice("clipped");
  rig.put(g);
  EXPECT_EQ(rig.vt.at(39, 8).ch, U'x');
  EXPECT_EQ(rig.vt.at(0, 9).ch, U'c');
  EXPECT_EQ(rig.vt.at(6, 9).ch, U'd');
  EXPECT_EQ(rig.vt.at(7, 9).ch, U' ');

  Rig big(100, 30);
  big.put(Grid(80, 25, Cell{'y', 0x1E}));
  EXPECT_EQ(big.vt.at(79, 24).ch, U'y');
  EXPECT_EQ(big.vt.at(80, 24).ch, U' ');
  EXPECT_EQ(big.vt.at(0, 25).ch, U' ');
}

// The cost of the updates that happen most: nothing, one cell, one row of a
// field, a colour change only, and the cursor moved by one.
TEST(TermWriter, SmallUpdatesCostFewBytes) {
  Rig rig(80, 25);
  Grid g(80, 25, Cell{' ', 0x17});
  rig.put(g);
  EXPECT_EQ(rig.put(g), 0u) << rig.last;

  g.at(10, 5) = Cell{'a', 0x17};
  rig.put(g);
  EXPECT_EQ(rig.last, "\x1b[6;11Ha") << "the pen is still the one the screen was cleared with";
  g.at(11, 5) = Cell{'b', 0x17};
  EXPECT_EQ(rig.put(g), 1u) << "the next cell needs neither move nor pen: " << rig.last;
  g.at(13, 5) = Cell{'d', 0x17};
  rig.put(g);
  EXPECT_EQ(rig.last, " d") << "a one-cell gap is rewritten, not moved over";
  g.at(13, 5).attr = 0x1F;
  rig.put(g);
  EXPECT_EQ(rig.last, "\x1b[D\x1b[97md");

  CursorWant cur{true, 14, 5, 0};
  rig.put(g, cur);
  EXPECT_EQ(rig.last, "\x1b[0 q\x1b[?25h");
  cur.col = 15;
  rig.put(g, cur);
  EXPECT_EQ(rig.last, "\x1b[C");
  cur.col = 0;
  cur.row = 6;
  EXPECT_EQ(rig.put(g, cur), 2u) << "CR LF: " << rig.last;
}

// A blank changes only when its background does: writing blanks never needs
// a foreground change, and a row cleared to one colour is one erase.
TEST(TermWriter, BlanksIgnoreTheForeground) {
  Rig rig(80, 25);
  Grid g(80, 25, Cell{' ', 0x17});
  rig.put(g);
  for (Cell &c : g.cells)
    c.attr = 0x1F;
  EXPECT_EQ(rig.put(g), 0u);
  for (int x = 0; x < 80; ++x)
    g.at(x, 3) = Cell{' ', 0x40};
  rig.put(g);
  EXPECT_EQ(rig.last, "\x1b[4H\x1b[41m\x1b[K");
  EXPECT_TRUE(shows(rig.vt, g, rig.opt, 80, 25));
}

TEST(TermWriter, EveryGlyphGoesOutThroughTheTable) {
  Rig rig(16, 16);
  Grid g(16, 16);
  for (int i = 0; i < 256; ++i)
    g.at(i % 16, i / 16) = Cell{uint8_t(i), 0x07};
  rig.put(g);
  EXPECT_TRUE(clean_bytes(rig.last));
  EXPECT_TRUE(shows(rig.vt, g, rig.opt, 16, 16));
  EXPECT_EQ(rig.vt.at(13, 0).ch, U'\u266A'); // 0x0D is a note, not a carriage return
  EXPECT_EQ(rig.vt.at(11, 1).ch, U'\u2190'); // 0x1B is an arrow, not an escape
  EXPECT_EQ(rig.vt.at(15, 7).ch, U'\u2302');
  EXPECT_EQ(rig.vt.at(11, 9).ch, U'\u00A2'); // 0x9B is a cent sign, not a C1 CSI
}

TEST(TermWriter, BlinkOrBrightBackground) {
  for (bool bright : {false, true}) {
    WriterOptions o;
    o.blink_bright = bright;
    Rig rig(10, 2, o);
    Grid g(10, 2);
    g.at(0, 0) = Cell{'M', 0xCF}; // bit 7 + red background, white text
    rig.put(g);
    auto v = rig.vt.at(0, 0);
    EXPECT_EQ(v.blink, !bright);
    EXPECT_EQ(v.bg, bright ? 9 : 1);
    EXPECT_EQ(v.fg, 15);
  }
}

TEST(TermWriter, MonochromeUsesAttributesOnly) {
  WriterOptions o;
  o.mono = true;
  Rig rig(10, 2, o);
  Grid g(10, 2);
  g.at(0, 0) = Cell{'R', 0x70};
  g.at(1, 0) = Cell{'U', 0x01};
  g.at(2, 0) = Cell{'B', 0x0F};
  g.at(3, 0) = Cell{'K', 0x87};
  rig.put(g);
  EXPECT_TRUE(rig.vt.at(0, 0).rev);
  EXPECT_TRUE(rig.vt.at(1, 0).ul);
  EXPECT_TRUE(rig.vt.at(2, 0).bold);
  EXPECT_TRUE(rig.vt.at(3, 0).blink);
  EXPECT_FALSE(rig.vt.at(3, 0).rev);
  EXPECT_EQ(rig.last.find("\x1b[3"), std::string::npos) << "no colour sequences";
}
