// The ted's editing calls on their own: what ted_Type and ted_Delete answer
// and leave behind (attributes, refusals that change nothing, deleting past a
// line end), ted_Trim with coloured blanks, and the layout settings keeping
// the cursor on its character.
#include <gtest/gtest.h>

#include <string>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

class TedEdit : public TedTest {
protected:
  void write(int row, int col, const std::string &s, int attr) {
    ASSERT_EQ(1, tb_Write(menu, row, col, s.data(), ' ', static_cast<long>(s.size()), attr, 0, 3));
  }
};

TEST_F(TedEdit, TypedTextTakesTheAttributeOfTheRunItStarts) {
  open("ab");
  write(0, 2, "cd", 0x1F);
  ted_Follow(sed, 0, 2); // the first character of the coloured run
  ASSERT_EQ(1, ted_Type(sed, "x", 1));
  ted_Follow(sed, 0, 1); // inside the uncoloured run
  ASSERT_EQ(1, ted_Type(sed, "y", 1));
  EXPECT_EQ("aybxcd", line(0));
  EXPECT_EQ(0x00, rtt::attr_at(menu, 0, 1));
  EXPECT_EQ(0x1F, rtt::attr_at(menu, 0, 3));
  EXPECT_EQ((std::pair{0, 2}), cursor());
}

TEST_F(TedEdit, RefusedTypingChangesNothing) {
  open("\tx");
  ted_SetMaxSize(sed, 5); // room for the two blanks a tab's middle needs, not the text
  ted_SetMoveMethod(sed, ted_Past);
  ted_Past(sed, 0, 2);
  EXPECT_EQ(0, ted_Type(sed, "y", 1));
  EXPECT_EQ("\tx", text());
  EXPECT_EQ((std::pair{0, 2}), cursor());
  ted_SetMaxSize(sed, 6);
  EXPECT_EQ(1, ted_Type(sed, "y", 1));
  EXPECT_EQ("  y\tx", text());
  EXPECT_EQ(0, ted_Type(sed, "z", 1));
  EXPECT_EQ(1, ted_Type(sed, "", 0)); // nothing to type is no refusal
}

TEST_F(TedEdit, DeleteAnswersTheCharacterAndJoinsPastTheLineEnd) {
  open("abc\nde");
  EXPECT_EQ('b', ted_Delete(sed, 0, 1, 1));
  EXPECT_EQ("ac\nde", text());
  EXPECT_EQ(0, ted_Delete(sed, 5, 0, 1)); // no such row
  EXPECT_EQ(0, ted_Delete(sed, 1, 2, 1)); // the final line end stays
  // Beyond the line end the line is padded to the column first.
  EXPECT_EQ('\n', ted_Delete(sed, 0, 4, 1));
  EXPECT_EQ("ac  de", text());
  EXPECT_EQ((std::pair{0, 4}), cursor());
  EXPECT_EQ('a', ted_Delete(sed, 0, 0, 100)); // stops at the final line end
  EXPECT_EQ("", text());
}

TEST_F(TedEdit, TrimKeepsVisibleBlanks) {
  open("");
  write(0, 0, "ab  ", 0);
  write(1, 0, "x", 0);
  write(1, 1, "  ", 0x70); // blanks of another colour show
  write(2, 0, "   ", 0);
  write(3, 0, "y\t \r", 0);
  write(4, 0, "z  ", 0);
  write(5, 0, "\t\t", 0x70); // coloured blanks before an uncoloured line end
  write(6, 0, "w  ", 0);
  tb_SetAttr(menu->tb, 4, 3, 1, 0x1F); // a coloured line end shows the blanks before it
  ted_Follow(sed, 0, 4);
  EXPECT_EQ(1, ted_Trim(sed));
  EXPECT_EQ("ab\nx  \n\ny\nz  \n\t\t\nw", text());
  EXPECT_EQ(0x70, rtt::attr_at(menu, 1, 2));
  EXPECT_EQ((std::pair{0, 2}), cursor()); // still on the text
  EXPECT_EQ(0, ted_Trim(sed));
}

TEST_F(TedEdit, OutOfMemoryLeavesTheTextAsItWas) {
  // Each allocation of a typing step failing in turn: the step answers 0
  // with text and cursor as they were, or it went through whole.
  const std::string start = std::string(600, 'a') + "\n\tb\n" + std::string(600, 'c');
  int refused = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 500);
    open(start, 6, 20);
    ted_SetMoveMethod(sed, ted_Past);
    ted_Past(sed, 1, 2); // inside the tab
    mem_FailNth(n);
    int r = ted_Type(sed, "xy\nz", 4);
    bool failed = mem_Attempts() >= n;
    mem_FailOff();
    if (!failed) {
      EXPECT_EQ(1, r);
      EXPECT_EQ(std::string(600, 'a') + "\n  xy\nz\tb\n" + std::string(600, 'c'), text());
      EXPECT_GT(refused, 0) << "the step allocates";
      break;
    }
    if (r == 0) {
      EXPECT_EQ(start, text()) << n;
      EXPECT_EQ((std::pair{1, 2}), cursor()) << n;
      ++refused;
    } else {
      EXPECT_EQ(std::string(600, 'a') + "\n  xy\nz\tb\n" + std::string(600, 'c'), text()) << n;
    }
    sed_Close(sed);
  }
}

TEST_F(TedEdit, LayoutSettingsKeepTheCursorOnItsCharacter) {
  open("aaaa bbbb cccc\n\tx");
  ted_Follow(sed, 0, 11);
  ted_SetWrapWidth(sed, 10);
  EXPECT_EQ((std::pair{1, 1}), cursor());
  EXPECT_EQ(10, menu->fixwidth);
  ted_SetWrapWidth(sed, TB_NOWRAP);
  EXPECT_EQ((std::pair{0, 11}), cursor());
  EXPECT_EQ(-1, menu->fixwidth);
  ted_Follow(sed, 1, 4);
  ted_SetTabSize(sed, 8);
  EXPECT_EQ((std::pair{1, 8}), cursor());
  EXPECT_EQ("x", screen(8, 1, 1));
}

} // namespace
