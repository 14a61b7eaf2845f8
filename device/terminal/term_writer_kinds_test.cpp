// The writer on terminals that are not 16-colour UTF-8 ones: eight colours
// (bright as bold), one-byte glyphs through the line-drawing set or plain
// ASCII, and no cursor shapes. Random frames go through the writer into
// libvterm, which must show what the grid holds as such a terminal can.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "../cp437.h"

#include "screen_writer.h"
#include "vterm_screen_testutil.h"

using namespace px::term;
using px::term::testing::VtScreen;

namespace {
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

const std::string kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// What a VT100's line-drawing set shows for a character (as libvterm has it).
char32_t dec_graphic(char c) {
  switch (c) {
  case 'j':
    return U'┘';
  case 'k':
    return U'┐';
  case 'l':
    return U'┌';
  case 'm':
    return U'└';
  case 'n':
    return U'┼';
  case 'q':
    return U'─';
  case 't':
    return U'├';
  case 'u':
    return U'┤';
  case 'v':
    return U'┴';
  case 'w':
    return U'┬';
  case 'x':
    return U'│';
  case 'a':
    return U'▒';
  default:
    return 0;
  }
}

// The character a cell must show: its glyph for UTF-8, else the one byte,
// through the line-drawing set when it is one of those.
char32_t want_char(uint8_t ch, const WriterOptions &o, const NarrowGlyph *table) {
  if (o.glyphs == GlyphSet::utf8) return px::dev::cp437_to_unicode(ch);
  const NarrowGlyph &g = table[ch];
  if (g.acs) {
    const char32_t d = dec_graphic(g.byte);
    return d ? d : char32_t(g.byte);
  }
  return char32_t(g.byte);
}

::testing::AssertionResult shows(const VtScreen &vt, const Grid &g, const WriterOptions &o) {
  NarrowGlyph table[256];
  narrow_glyphs(o.glyphs == GlyphSet::acs ? o.acsc : "", table);
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.cols; ++x) {
      const Cell c = g.at(x, y);
      const auto v = vt.at(x, y);
      auto fail = [&](const char *what) {
        return ::testing::AssertionFailure()
               << what << " at col " << x << " row " << y << ": char " << int(c.ch) << " attr 0x"
               << std::hex << int(c.attr) << " shows U+" << uint32_t(v.ch) << std::dec << " fg "
               << v.fg << " bg " << v.bg << " bold " << v.bold;
      };
      if (v.ch != want_char(c.ch, o, table)) return fail("char");
      const int bg =
          kAnsi[(c.attr >> 4) & 7] | (o.blink_bright && !o.colors8 ? c.attr >> 4 & 8 : 0);
      if (v.bg != bg) return fail("background");
      if (is_blank(c.ch)) continue;
      if (o.colors8) {
        if (v.fg != kAnsi[c.attr & 7] || v.bold != bool(c.attr & 8)) return fail("foreground");
      } else if (v.fg != (kAnsi[c.attr & 7] | (c.attr & 8))) {
        return fail("foreground");
      }
    }
  return ::testing::AssertionSuccess();
}

// The SGR parameters of the output; bright colour codes are 90-97 and 100-107.
bool has_bright_codes(const std::string &s) {
  for (size_t i = 0; (i = s.find("\x1b[", i)) != std::string::npos; i += 2) {
    size_t j = i + 2;
    while (j < s.size() && (isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';'))
      ++j;
    if (j >= s.size() || s[j] != 'm') continue;
    const std::string params = s.substr(i + 2, j - i - 2);
    for (size_t k = 0; k < params.size();) {
      const int n = atoi(params.c_str() + k);
      if ((n >= 90 && n <= 97) || (n >= 100 && n <= 107)) return true;
      const size_t semi = params.find(';', k);
      if (semi == std::string::npos) break;
      k = semi + 1;
    }
  }
  return false;
}

bool all_ascii(const std::string &s) {
  for (unsigned char b : s)
    if (b >= 0x80) return false;
  return true;
}

constexpr uint8_t kGlyphs[] = {'a',  'Z',  '0',  ' ',  0x00, 0xFF, 0xC4, 0xB3, 0xDA,
                               0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5, 0xCD,
                               0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCE, 0xD5, 0xB0, 0xB1,
                               0xB2, 0xDB, 0x84, 0x01, 0x1B, 'q',  'l',  '?'};

rc::Gen<Cell> genCell() {
  return rc::gen::map(rc::gen::pair(rc::gen::elementOf(std::vector<uint8_t>(std::begin(kGlyphs),
                                                                            std::end(kGlyphs))),
                                    rc::gen::arbitrary<uint8_t>()),
                      [](std::pair<uint8_t, uint8_t> p) {
                        return Cell{p.first, p.second};
                      });
}

} // namespace

// Random frames (full screens, single cells, boxes, rows scrolled, the
// terminal left in the line-drawing set with a foreign pen) on every kind.
RC_GTEST_PROP(TermWriterKinds, EmulatorShowsTheGrid, ()) {
  const int cols = *rc::gen::inRange(2, 60);
  const int rows = *rc::gen::inRange(1, 16);
  WriterOptions o;
  o.colors8 = *rc::gen::arbitrary<bool>();
  o.blink_bright = *rc::gen::arbitrary<bool>();
  o.cursor_shape = *rc::gen::arbitrary<bool>();
  switch (*rc::gen::inRange(0, 4)) {
  case 0:
    o.glyphs = GlyphSet::utf8;
    break;
  case 1:
    o.glyphs = GlyphSet::acs;
    o.acsc = kXtermAcsc;
    o.smacs = "\x1b(0";
    o.rmacs = "\x1b(B";
    break;
  case 2:
    o.glyphs = GlyphSet::acs; // the Linux console's way: G1 is the set, SO and SI switch
    o.acsc = kXtermAcsc;
    o.smacs = "\x0e";
    o.rmacs = "\x0f";
    break;
  default:
    o.glyphs = GlyphSet::ascii;
  }
  ScreenWriter w;
  w.reset(cols, rows, o);
  VtScreen vt(cols, rows);
  if (o.smacs == "\x0e") vt.feed("\x1b)0");
  Grid g(cols, rows);
  const int frames = *rc::gen::inRange(1, 10);
  for (int f = 0; f < frames; ++f) {
    switch (*rc::gen::inRange(0, 5)) {
    case 0:
      for (Cell &c : g.cells)
        c = *genCell();
      break;
    case 1: {
      const int n = *rc::gen::inRange(1, 6);
      for (int i = 0; i < n; ++i)
        g.at(*rc::gen::inRange(0, cols), *rc::gen::inRange(0, rows)) = *genCell();
      break;
    }
    case 2: { // a box of one cell, as a frame or a shade fills it
      const int x0 = *rc::gen::inRange(0, cols), y0 = *rc::gen::inRange(0, rows);
      const int x1 = *rc::gen::inRange(x0, cols), y1 = *rc::gen::inRange(y0, rows);
      const Cell c = *genCell();
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          g.at(x, y) = c;
      break;
    }
    case 3:
      for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x < cols; ++x)
          g.at(x, y) = g.at(x, y + 1);
      break;
    default:
      w.invalidate();
      // Foreign output; with a line-drawing set it may leave that set on.
      vt.feed(o.glyphs != GlyphSet::acs ? "\x1b[1;31;44mJUNK"
              : o.smacs == "\x0e"       ? "\x0e\x1b[1;31;44mJUNK"
                                        : "\x1b(0\x1b[1;31;44mJUNK");
      break;
    }
    CursorWant cur;
    cur.visible = true;
    cur.shape = 3;
    std::string out;
    w.frame(g, cur, out);
    vt.feed(out);
    const auto same = shows(vt, g, o);
    if (!same) RC_FAIL(std::string(same.message()) + " after " + ::testing::PrintToString(out));
    if (o.colors8) RC_ASSERT(!has_bright_codes(out));
    if (o.glyphs != GlyphSet::utf8) RC_ASSERT(all_ascii(out));
    if (!o.cursor_shape) RC_ASSERT(out.find("\x1b[3 q") == std::string::npos);
  }
}

// Bright text on an 8-colour terminal is bold in the base colour, and the
// cell after it that is not bright switches bold off again.
TEST(TermWriterKinds, EightColoursBrightIsBoldAndEnds) {
  WriterOptions o;
  o.colors8 = true;
  ScreenWriter w;
  w.reset(10, 1, o);
  Grid g(10, 1, Cell{' ', 0x07});
  g.at(0, 0) = Cell{'B', 0x1E}; // yellow on blue
  g.at(1, 0) = Cell{'n', 0x16}; // brown on blue
  std::string out;
  w.frame(g, CursorWant{}, out);
  EXPECT_NE(out.find("1;33;44mB"), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_NE(out.find("22mn"), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_FALSE(has_bright_codes(out));
}

// The line-drawing set is switched only where the glyphs change sets, and a
// terminal left in it by foreign output (the writer was told to forget what
// it shows) gets plain text back.
TEST(TermWriterKinds, LineDrawingSetSwitchesOnlyWhereNeeded) {
  WriterOptions o;
  o.glyphs = GlyphSet::acs;
  o.acsc = kXtermAcsc;
  o.smacs = "\x1b(0";
  o.rmacs = "\x1b(B";
  ScreenWriter w;
  w.reset(8, 1, o);
  VtScreen vt(8, 1);
  Grid g(8, 1);
  const uint8_t row[] = {0xC9, 0xCD, 0xCD, ' ', 0xBB, 'a', 0xB0, 'b'};
  for (int x = 0; x < 8; ++x)
    g.at(x, 0) = Cell{row[x], 0x07};
  std::string out;
  w.frame(g, CursorWant{}, out);
  vt.feed(out);
  ASSERT_NE(out.find("\x1b(0"), std::string::npos);
  EXPECT_EQ(out.substr(out.find("\x1b(0")), "\x1b(0lqq k\x1b(Ba\x1b(0a\x1b(Bb\x1b[?25l")
      << ::testing::PrintToString(out);
  EXPECT_TRUE(shows(vt, g, o));
  w.invalidate();
  vt.feed("\x1b(0");
  for (Cell &c : g.cells)
    c.ch = 'a';
  out.clear();
  w.frame(g, CursorWant{}, out);
  vt.feed(out);
  EXPECT_TRUE(shows(vt, g, o)) << ::testing::PrintToString(out);
}
