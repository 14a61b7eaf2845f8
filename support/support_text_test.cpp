// String helpers: trimming, padding, justifying, stripping, word wrap, and
// the small attribute and min/max functions.
#include "px_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using InPlace = char *(*)(char *, int);

TEST(Text, WidthFunctions) {
  struct Case {
    const char *name;
    // These functions edit the buffer in place and return it, so one signature serves all the
    // cases.
    InPlace fn;
    const char *in;
    int width;
    const char *out;
  } cases[] = {
      {"pad", txt_Pad, "ab", 5, "ab   "},
      {"pad cuts", txt_Pad, "abcdef", 3, "abc"},
      {"pad zero", txt_Pad, "abc", 0, ""},
      {"pad negative", txt_Pad, "abc", -2, ""},
      {"left", txt_LeftJustify, "  ab", 5, "ab   "},
      {"right", txt_RightJustify, "ab  ", 5, "   ab"},
      {"right longer", txt_RightJustify, "abcdef ", 3, "abcdef"},
      {"right exact", txt_RightJustify, "abc", 3, "abc"},
      {"center", txt_Center, "ab", 7, "  ab   "},
      {"center trims", txt_Center, "  ab ", 6, "  ab  "},
      {"center longer", txt_Center, " abcdef ", 4, "abcdef"},
      {"center empty", txt_Center, "   ", 3, "   "},
  };
  // Padding cuts text that is too long, but justifying and centering only trim blanks: "abcdef "
  // set right in 3 columns stays "abcdef". An odd remainder goes to the right: "ab" in 7 leaves 5
  // blanks, 2 before and 3 after.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Padding writes past the end of the input, so the buffer must hold the width plus a
    // terminator, not just the text.
    char buf[32] = {};
    std::strcpy(buf, c.in);
    EXPECT_EQ(c.fn(buf, c.width), buf);
    EXPECT_STREQ(buf, c.out);
  }
}

TEST(Text, TrimStripAndFill) {
  // Arrays rather than pointers to literals, because the functions write into their argument.
  char a[] = "  two words  ";
  EXPECT_STREQ(txt_TrimRight(a), "  two words");
  // Works on what TrimRight left in the same buffer, so only the leading blanks remain to be
  // removed.
  EXPECT_STREQ(txt_TrimLeft(a), "two words");
  char b[] = "\t a b\r\nc ";
  EXPECT_STREQ(txt_StripSpace(b), "abc");
  char c[] = "\t a b\r\nc ";
  // Same input as above, but blanks survive here and only the tab, carriage return and newline go.
  EXPECT_STREQ(txt_StripControl(c), " a bc ");
  char d[] = "   ";
  EXPECT_STREQ(txt_TrimRight(d), "");
  char e[] = "   ";
  EXPECT_STREQ(txt_TrimLeft(e), "");
  char f[8];
  EXPECT_STREQ(txt_Fill(f, '-', 4), "----");
  // A zero or negative count still writes the terminator; f was never initialized, so its old
  // content could not pass for an empty string.
  EXPECT_STREQ(txt_Fill(f, '-', 0), "");
  EXPECT_STREQ(txt_Fill(f, '-', -1), "");
}

TEST(Text, WordWrap) {
  struct Case {
    const char *in;
    int width;
    const char *out;
    int lines;
  } cases[] = {
      {"abcd efgh", 6, "abcd\nefgh", 2},
      {"abcdefghij", 4, "abc\ndef\nghij", 3},   // no blank: width-1 per line
      {"abcd efgh", 5, "abcd\nefgh", 2},        // the blank falls on the last column
      {"ab\ncd", 10, "ab\ncd", 2},              // newlines end lines
      {"ab\n", 10, "ab\n", 1},                  // nothing behind the last newline
      {"\n\n", 10, "\n\n", 2},                  // empty lines count
      {"abcd\nef", 4, "abcd\nef", 2},           // exactly full before a newline
      {"abcd", 4, "abcd", 1},                   // exactly full at the end
      {"one two three", 1, "one two three", 0}, // width 1 or less: copy
      {"one two", -5, "one two", 0},
      {"", 10, "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    // Starts at -1 so that the cases expecting 0 prove that the function stored a count.
    int lines = -1;
    char *out = txt_WordWrap(c.in, &lines, c.width);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, c.out);
    EXPECT_EQ(lines, c.lines);
    // The wrapped text is a new block owned by the caller, released under tag 112, the one that a
    // failed wrap records.
    mem_Free(112, out);
  }
}

TEST(Text, WordWrapStaysInsideItsBlockAndFailsCleanly) {
  // Width 2 without blanks is the fastest-growing case: one character per line.
  std::string s(500, 'x');
  int lines = 0;
  char *out = txt_WordWrap(s.c_str(), &lines, 2);
  ASSERT_NE(out, nullptr);
  // Each broken line takes one character, but the last two fit together: 498 single lines plus one
  // pair make 499. With 498 newlines the text is 998 characters long, within the limit of 1000
  // checked next.
  EXPECT_EQ(lines, 499);
  EXPECT_LE(std::strlen(out), 2 * s.size());
  mem_Free(112, out);

  // The first allocation fails, so the wrap has to return null and leave its tag behind.
  mem_FailNth(1);
  lines = 7;
  EXPECT_EQ(txt_WordWrap("some text", &lines, 4), nullptr);
  EXPECT_EQ(mem_LastFailedTag, 112u);
  mem_FailOff();
}

TEST(Text, AttrSwapAndMinMax) {
  EXPECT_EQ(attr_Swap(0x1F), 0xF1);
  // The two halves of the byte trade places, so 0x70 becomes 0x07, and swapping twice gives back
  // the original value.
  EXPECT_EQ(attr_Swap(0x70), 0x07);
  EXPECT_EQ(attr_Swap(0x00), 0x00);
  EXPECT_EQ(attr_Swap(attr_Swap(0x4E)), 0x4E);
  EXPECT_EQ(px_Max(-3, 2), 2);
  EXPECT_EQ(px_Min(-3, 2), -3);
  EXPECT_EQ(px_Max(5, 5), 5);
}

} // namespace
