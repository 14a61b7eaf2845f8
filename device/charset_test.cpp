// Conversions between the display's character set (CP437) and UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "px_charset.h"

namespace {

// The first call has no buffer and only measures. The second gets exactly n + 1 bytes, so both
// calls must agree on the length and the terminator must land in the last byte. The '#' filling
// would show a terminator that was never written.
std::string to_utf8(const std::string &cp437) {
  const size_t n = px_Cp437ToUtf8(nullptr, 0, cp437.c_str());
  std::string out(n + 1, '#');
  EXPECT_EQ(px_Cp437ToUtf8(out.data(), out.size(), cp437.c_str()), n);
  EXPECT_EQ(out[n], '\0');
  out.resize(n);
  return out;
}

// The same measure-then-convert check in the other direction. Input goes in through c_str(), so it
// ends at the first NUL.
std::string to_cp437(const std::string &utf8) {
  const size_t n = px_Utf8ToCp437(nullptr, 0, utf8.c_str());
  std::string out(n + 1, '#');
  EXPECT_EQ(px_Utf8ToCp437(out.data(), out.size(), utf8.c_str()), n);
  EXPECT_EQ(out[n], '\0');
  out.resize(n);
  return out;
}

} // namespace

TEST(Charset, EveryCodeGoesThereAndBack) {
  std::string all;
  // Code 0 is left out because it ends the source string.
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    const std::string utf8 = to_utf8(one);
    EXPECT_EQ(to_cp437(utf8), one) << "code " << c;
    // Only printable ASCII stays one byte; nothing becomes a control character.
    EXPECT_EQ(utf8.size() == 1, c >= 0x20 && c < 0x7F) << "code " << c;
    for (unsigned char b : utf8)
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "code " << c;
    all += one;
  }
  // Converting the 255 codes as one string also shows that neighbouring characters do not disturb
  // each other.
  EXPECT_EQ(to_cp437(to_utf8(all)), all);
}

// The first table is checked in both directions. The second runs only from UTF-8, because a '?' or
// a look-alike no longer tells which character it came from. Some literals are split so that
// letters such as the "be" of "berg" are not read as more hex digits of the escape before them.
TEST(Charset, Conversions) {
  struct Case {
    const char *what, *cp437, *utf8;
  } both_ways[] = {
      {"letters",
       "\x8Fse \x99"
       "berg",
       "\xC3\x85se \xC3\x96"
       "berg"},
      {"glyphs of the control codes", "\x01\x09\x0A\x1F\x7F",
       "\xE2\x98\xBA\xE2\x97\x8B\xE2\x97\x99\xE2\x96\xBC\xE2\x8C\x82"},
      {"box drawing", "\xDA\xC4\xBF", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"},
      {"no-break space", "\xFF", "\xC2\xA0"},
      {"empty", "", ""},
  };
  for (const Case &c : both_ways) {
    EXPECT_EQ(to_utf8(c.cp437), c.utf8) << c.what;
    EXPECT_EQ(to_cp437(c.utf8), c.cp437) << c.what;
  }
  struct OneWay {
    const char *what, *utf8, *cp437;
  } from_utf8[] = {
      {"characters the page lacks", "\xE2\x82\xAC \xC3\x98 \xF0\x9F\x98\x80", "? ? ?"},
      {"ASCII controls keep their codes", "a\tb\nc\x7F", "a\tb\nc\x7F"},
      {"typed look-alikes", "\xCE\xB2\xCE\xBC\xE2\x88\x91", "\xE1\xE6\xE4"},
      {"a C1 control", "\xC2\x85", "?"},
      {"stray continuation bytes",
       "a\x80\xBF"
       "b",
       "a??b"},
      {"lead bytes that never start a sequence", "\xC0\xC1\xF5\xFF", "????"},
      {"a sequence cut short is one piece",
       "\xE2\x82"
       "x\xF0\x9F\x98",
       "?x?"},
      {"a lead byte before a lead byte", "\xC3\xC3\x85", "?\x8F"},
      {"overlong forms", "\xC0\xAF\xE0\x80\xAF", "?????"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  // The number of '?' shows how far each bad sequence was skipped. E2 82 before 'x' is one piece
  // and gives one '?'. In F4 90 80 80 the second byte is already out of range, so F4 is skipped
  // alone and each of the three bytes after it gives its own, four in all.
  for (const OneWay &c : from_utf8)
    EXPECT_EQ(to_cp437(c.utf8), c.cp437) << c.what;
}

TEST(Charset, LengthsAndCutsLikeSnprintf) {
  // "aÅb" in CP437 is 3 bytes; in UTF-8 it needs 4.
  const char *cp = "a\x8F"
                   "b";
  struct Case {
    size_t size;
    const char *written;
  } cases[] = {
      {1, ""},
      {2, "a"},
      {3, "a"}, // Å (2 bytes) is never cut in half
      {4, "a\xC3\x85"},
      {5, "a\xC3\x85"
          "b"},
      {9, "a\xC3\x85"
          "b"},
  };
  for (const Case &c : cases) {
    char buf[12];
    std::memset(buf, '#', sizeof buf);
    // The result is the full length, 4, whatever the buffer holds. The size counts the terminator,
    // so size 3 has room for two bytes: 'a' fits, but the two bytes of Å do not.
    EXPECT_EQ(px_Cp437ToUtf8(buf, c.size, cp), 4u) << c.size;
    EXPECT_STREQ(buf, c.written) << c.size;
    for (size_t i = c.size; i < sizeof buf; ++i)
      EXPECT_EQ(buf[i], '#') << "written past dstsize " << c.size;
  }
  char buf[4];
  std::memset(buf, '#', sizeof buf);
  // Size 3 holds two characters and the terminator, so the 'e' is dropped while the result still
  // counts it.
  EXPECT_EQ(px_Utf8ToCp437(buf, 3, "\xC3\x85se"), 3u);
  EXPECT_STREQ(buf, "\x8Fs");
  EXPECT_EQ(buf[3], '#');
  buf[0] = '#';
  EXPECT_EQ(px_Utf8ToCp437(buf, 0, "abc"), 3u);
  EXPECT_EQ(buf[0], '#') << "size 0 writes nothing";
  // A null source converts like an empty string: length 0, and a terminator if there is room.
  EXPECT_EQ(px_Cp437ToUtf8(buf, sizeof buf, nullptr), 0u);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(px_Utf8ToCp437(nullptr, 0, nullptr), 0u);
}
