// Blocks in a ted: marking stream and rectangular blocks with Alt-M and
// Alt-C, their highlighting on the screen as the cursor drags the block's
// end (the partial repaints must leave the screen as a full repaint paints
// it), and Del of a block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

class TedBlock : public TedTest {
protected:
  // The view's attributes now, and after a full repaint.
  void expect_painted_as_full(const std::string &what) {
    std::string now = attrs(0, 0, 20, 6), scr = screen(0, 0, 20, 6);
    sed_RepaintFlags(sed, SED_PAINTALL);
    EXPECT_EQ(attrs(0, 0, 20, 6), now) << what;
    EXPECT_EQ(screen(0, 0, 20, 6), scr) << what;
  }
};

const std::string kText = "abcdef\nghijkl\nmnop\nqrstuv";

struct DelCase {
  const char *keys;
  const char *text;
  int row, col;
};

TEST_F(TedBlock, DelRemovesTheBlock) {
  const std::vector<DelCase> cases = {
      // A stream from (0, 2) to (1, 3): the rest of line 0 and line 1 to column 3.
      {"{RIGHT}{RIGHT}{ALT_M}{DOWN}{RIGHT}{DEL}", "abkl\nmnop\nqrstuv", 0, 2},
      // Marked backwards: the same stream.
      {"{DOWN}{RIGHT}{RIGHT}{RIGHT}{ALT_M}{UP}{LEFT}{DEL}", "abkl\nmnop\nqrstuv", 0, 2},
      // A rectangle over rows 0-2, columns 1-3.
      {"{RIGHT}{ALT_C}{DOWN}{DOWN}{RIGHT}{RIGHT}{DEL}", "aef\ngkl\nm\nqrstuv", 0, 1},
      // Alt-M twice: no block, Del deletes one character.
      {"{ALT_M}{RIGHT}{ALT_M}{DEL}", "acdef\nghijkl\nmnop\nqrstuv", 0, 1},
  };
  for (const DelCase &c : cases) {
    open(kText, 6, 20);
    run(c.keys);
    EXPECT_EQ(c.text, text()) << c.keys;
    EXPECT_EQ((std::pair{c.row, c.col}), cursor()) << c.keys;
    EXPECT_EQ(TB_NOBLOCK, tb_BlockMode(sed)) << c.keys;
    sed_Close(sed);
  }
}

TEST_F(TedBlock, ACursorOnTheTextStaysOnItWhenItsLineGoes) {
  // Wrapped at 9: "aaaaaaaa " and "b"; deleting the block of "b" takes the
  // second line away from under the cursor.
  open("aaaaaaaa b", 6, 20);
  ted_SetWrapWidth(sed, 9);
  run("{DOWN}{ALT_C}{DEL}");
  EXPECT_EQ("aaaaaaaa ", text());
  EXPECT_EQ(0, cursor().first);
  run("x");
  EXPECT_EQ("aaaaaaaa x", text());
}

TEST_F(TedBlock, HighlightFollowsTheBlockEnd) {
  open(kText, 6, 20);
  run("{RIGHT}{ALT_M}{DOWN}{RIGHT}");
  // The stream runs from (0, 1) to the end of row 0's view and on row 1 to column 2.
  auto row = [](const std::string &cells) {
    std::string a;
    for (char c : cells)
      a += c == 'x' ? "70" : "07";
    return a;
  };
  EXPECT_EQ(row("." + std::string(19, 'x')), attrs(0, 0, 20));
  EXPECT_EQ(row("xxx" + std::string(17, '.')), attrs(0, 1, 20));
  EXPECT_EQ(row(std::string(20, '.')), attrs(0, 2, 20));
  run("{ALT_M}{ALT_C}{DOWN}{RIGHT}{RIGHT}"); // a rectangle from (1, 2) to (2, 4)
  EXPECT_EQ(row(std::string(20, '.')), attrs(0, 0, 20));
  EXPECT_EQ(row("..xxx" + std::string(15, '.')), attrs(0, 1, 20));
  EXPECT_EQ(row("..xxx" + std::string(15, '.')), attrs(0, 2, 20));
  EXPECT_EQ(row(std::string(20, '.')), attrs(0, 3, 20));
  EXPECT_EQ("abcdef", screen(0, 0, 6));
}

TEST_F(TedBlock, PartialRepaintsMatchAFullRepaint) {
  const std::vector<std::string> scripts = {
      "{RIGHT}{ALT_M}{DOWN}{RIGHT}{RIGHT}",
      "{RIGHT}{ALT_M}{DOWN}{RIGHT}{RIGHT}{UP}{LEFT}",
      "{DOWN}{DOWN}{RIGHT}{ALT_M}{UP}{UP}{RIGHT}{DOWN}{DOWN}{DOWN}",
      "{END}{ALT_M}{RIGHT}{RIGHT}{DOWN}{LEFT}", // over a line end
      "{RIGHT}{RIGHT}{ALT_C}{DOWN}{DOWN}{RIGHT}{RIGHT}",
      "{RIGHT}{RIGHT}{ALT_C}{DOWN}{DOWN}{RIGHT}{RIGHT}{UP}{LEFT}",
      "{DOWN}{RIGHT}{RIGHT}{ALT_C}{DOWN}{RIGHT}{UP}{UP}{LEFT}{LEFT}{LEFT}", // turned over
      "{RIGHT}{ALT_C}{DOWN}{RIGHT}{ALT_C}",                                 // removed
      "{CTRL_END}{ALT_M}{DEL}",       // a block of the final line end: nothing to delete
      "{CTRL_END}{ALT_M}{GREYMINUS}", // nor to cut
  };
  for (const std::string &keys : scripts) {
    open(kText, 6, 20);
    run(keys);
    expect_painted_as_full(keys);
    sed_Close(sed);
  }
}

} // namespace
