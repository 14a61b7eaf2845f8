// Block marking and block operations on stream and rectangular blocks.
#include "textbuf_testutil.h"

using namespace tbtest;

namespace {

class TextBlock : public TextbufTest {
protected:
  FakeMenu m, clip;
  FakeSed sed;
  void SetUp() override {
    TextbufTest::SetUp();
    sed.menu = &m;
  }
  void load(const std::string &s, int attr = 0) {
    ASSERT_EQ(1, tb_InsertAt(m.tb, 0, s.data(), static_cast<long>(s.size()), attr));
  }
  // Starts a block of the kind at (r0, c0) and extends it to (r1, c1).
  void mark(int kind, int r0, int c0, int r1, int c1) {
    sed.row = r0, sed.col = c0;
    ASSERT_EQ(1, tb_MarkBlock(&sed, kind));
    sed.row = r1, sed.col = c1;
    ASSERT_EQ(1, tb_MarkBlock(&sed, TB_EXTEND));
  }
  int kind(textbuf t) { return (t->flags & TB_KINDMASK) >> TB_KINDSHIFT; }
};

TEST_F(TextBlock, StreamBlockSpansLineEnds) {
  load("0123456789\nabcdefgh\nxyz");
  // Either corner may come first.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    if (reversed)
      mark(TB_STREAM, 1, 2, 0, 5);
    else
      mark(TB_STREAM, 0, 5, 1, 2);
    EXPECT_EQ(TB_EXTEND, tb_BlockMode(&sed));
    ASSERT_EQ(1, tb_BlockOp(&sed, &clip, 0, TB_BCOPY));
    EXPECT_EQ("56789\nabc\n", text_of(clip.tb));
    EXPECT_EQ(TB_STREAM, kind(clip.tb));
    EXPECT_EQ(TB_EXTEND, tb_BlockMode(&sed)); // copying keeps the block
  }
  ASSERT_EQ(1, tb_BlockOp(&sed, nullptr, 0x4E, TB_BATTR | TB_BDELETE));
  EXPECT_EQ("01234defgh\nxyz\n", text_of(m.tb));
  EXPECT_EQ(TB_NOBLOCK, tb_BlockMode(&sed));
  EXPECT_EQ(std::make_pair(0, 5), sed.moves.back()); // the cursor follows the deleted text
  EXPECT_GE(sed.repaints, 1);
  EXPECT_EQ(1, sed.scrolled);
  EXPECT_TRUE(well_formed(m.tb));
}

TEST_F(TextBlock, StreamAttributeAndCopyKeepRuns) {
  load("abcdefgh", 0x07);
  mark(TB_STREAM, 0, 2, 0, 4);
  ASSERT_EQ(1, tb_BlockOp(&sed, &clip, 0x70, TB_BATTR | TB_BCOPY));
  EXPECT_EQ(std::string("\x07\x07\x70\x70\x70\x07\x07\x07", 8) + '\0', attrs_of(m.tb));
  EXPECT_EQ("cde\n", text_of(clip.tb));
  EXPECT_EQ(std::string("\x70\x70\x70") + '\0', attrs_of(clip.tb));
}

TEST_F(TextBlock, RectangularOperations) {
  const std::string text = "abcdef\nab\nabcdefgh";
  struct {
    int bits;
    const char *result;
    const char *copied; // NULL: nothing copied
  } cases[] = {
      {TB_BCOPY, "abcdef\nab\nabcdefgh\n", "bcd\nb\nbcd\n"},
      {TB_BDELETE, "aef\na\naefgh\n", nullptr},
      {TB_BBLANK, "a   ef\na\na   efgh\n", nullptr}, // row 1 ends inside: its characters go
      {TB_BCOPY | TB_BBLANK, "a   ef\na\na   efgh\n", "bcd\nb\nbcd\n"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.bits);
    tb_Reset(m.tb);
    tb_Reset(clip.tb);
    load(text, 0x07);
    sed.moves.clear();
    mark(TB_RECT, 2, 3, 0, 1); // normalised to rows 0-2, columns 1-3
    ASSERT_EQ(1, tb_BlockOp(&sed, c.copied ? &clip : nullptr, 0, c.bits));
    EXPECT_EQ(c.result, text_of(m.tb));
    if (c.copied) {
      EXPECT_EQ(c.copied, text_of(clip.tb));
      EXPECT_EQ(TB_RECT, kind(clip.tb));
    }
    if (c.bits & TB_BBLANK) {
      EXPECT_EQ(0x07, tb_AttrAt(m.tb, 1)); // the blanks keep attributes
    }
    if (c.bits & TB_BDELETE) {
      EXPECT_EQ(TB_NOBLOCK, tb_BlockMode(&sed));
      EXPECT_EQ(std::make_pair(0, 1), sed.moves.back());
    }
    EXPECT_TRUE(well_formed(m.tb));
  }
}

TEST_F(TextBlock, RectangularAttributeAndTabs) {
  load("a\tbc\nxyz", 0x07);
  mark(TB_RECT, 0, 2, 1, 4); // the tab starts at column 1: outside; b at 4 inside
  ASSERT_EQ(1, tb_BlockOp(&sed, nullptr, 0x1F, TB_BATTR));
  EXPECT_EQ(std::string("\x07\x07\x1f\x07\x07\x07\x07\x1f", 8) + '\0', attrs_of(m.tb));
}

// Blanking a rectangle turns the characters that start in it into blanks of
// the columns they took, so the text behind the block keeps its columns. A
// span that lies inside a tab holds no character and stays as it is.
TEST_F(TextBlock, BlankingAroundTabsKeepsTheColumnsBehindTheBlock) {
  struct {
    const char *text;
    int c0, c1;
    const char *result;
  } cases[] = {
      {"\tabc", 2, 4, "\t bc\n"},       // the tab starts before the block: a goes
      {"ab\tcdef", 1, 2, "a   cdef\n"}, // b and the tab reaching past the block
      {"a\tbc", 1, 2, "a   bc\n"},      // a tab starting inside: blanks to column 4
      {"\t\tx", 1, 2, "\t\tx\n"},       // inside the first tab: nothing starts there
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    tb_Reset(m.tb);
    load(c.text, 0x07);
    mark(TB_RECT, 0, c.c0, 0, c.c1);
    ASSERT_EQ(1, tb_BlockOp(&sed, nullptr, 0, TB_BBLANK));
    EXPECT_EQ(c.result, text_of(m.tb));
    EXPECT_TRUE(well_formed(m.tb));
  }
}

TEST_F(TextBlock, WithoutBlockOrTarget) {
  load("abc");
  EXPECT_EQ(1, tb_BlockOp(&sed, &clip, 0, TB_BDELETE)); // no block: nothing happens
  EXPECT_EQ("abc\n", text_of(m.tb));
  mark(TB_STREAM, 0, 0, 0, 1);
  EXPECT_EQ(0, tb_BlockOp(&sed, nullptr, 0, TB_BCOPY | TB_BDELETE));
  EXPECT_EQ("abc\n", text_of(m.tb));
  EXPECT_EQ(0, tb_BlockOp(&sed, &m, 0, TB_BCOPY)); // into itself would wipe the block
  EXPECT_EQ("abc\n", text_of(m.tb));
}

TEST_F(TextBlock, MarkingRepaints) {
  load("abc\ndef");
  sed.row = 1;
  sed.col = 1;
  ASSERT_EQ(1, tb_MarkBlock(&sed, TB_RECT)); // no block before: only the cursor cell
  EXPECT_EQ(1, sed.cursor_repaints);
  EXPECT_EQ(0, sed.repaints);
  EXPECT_EQ(TB_RECT, tb_BlockMode(&sed));
  EXPECT_EQ(5, m.tb->anchoroff);
  EXPECT_EQ(m.tb->anchoroff, m.tb->endoff);
  ASSERT_EQ(1, tb_MarkBlock(&sed, TB_STREAM)); // a block existed: the whole sed
  EXPECT_EQ(1, sed.repaints);
  ASSERT_EQ(1, tb_MarkBlock(&sed, TB_NOBLOCK));
  EXPECT_EQ(2, sed.repaints);
  EXPECT_EQ(0, tb_MarkBlock(&sed, TB_EXTEND)); // nothing to extend
  m.tb->flags &= ~TB_REPAINT;
  ASSERT_EQ(1, tb_MarkBlock(&sed, TB_STREAM));
  ASSERT_EQ(1, tb_MarkBlock(&sed, TB_NOBLOCK));
  EXPECT_EQ(2, sed.repaints);
  EXPECT_EQ(1, sed.cursor_repaints);
}

} // namespace
