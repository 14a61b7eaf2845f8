// Shared device code: the CP437 table against the C library's converter,
// cursor shapes, the window hooks and the clipping of paint requests.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "cp437.h"
#include "device_common.h"

namespace {

// The C library's CP437 conversion of one byte, or "" when it has none.
std::string iconv_cp437(unsigned char c) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  char in[1] = {static_cast<char>(c)}, out[8] = {};
  char *ip = in, *op = out;
  size_t il = 1, ol = sizeof out;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? "" : std::string(out, op);
}

} // namespace

TEST(Cp437, MatchesTheCLibraryForTextAndHighBytes) {
  if (iconv_cp437('A') != "A") GTEST_SKIP() << "no CP437 converter in this C library";
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue; // the house glyph, where the converter gives DEL
    std::string ours;
    px::dev::append_cp437(ours, static_cast<unsigned char>(c));
    EXPECT_EQ(ours, iconv_cp437(static_cast<unsigned char>(c))) << std::hex << c;
  }
}

TEST(Cp437, ControlCodesShowAsGlyphsAndEveryByteReadsBack) {
  EXPECT_EQ(px::dev::cp437_to_unicode(0x00), U' ');
  EXPECT_EQ(px::dev::cp437_to_unicode(0x01), U'\u263A');
  EXPECT_EQ(px::dev::cp437_to_unicode(0x1B), U'\u2190');
  EXPECT_EQ(px::dev::cp437_to_unicode(0x7F), U'\u2302');
  for (int c = 0; c < 0x20; ++c)
    EXPECT_GE(px::dev::cp437_to_unicode(c), 0x20u) << c;
  for (int c = 1; c < 0x100; ++c)
    EXPECT_EQ(px::dev::unicode_to_cp437(px::dev::cp437_to_unicode(c)), c) << c;
  EXPECT_EQ(px::dev::unicode_to_cp437(U' '), 0x20);
  EXPECT_EQ(px::dev::unicode_to_cp437(U'\u20AC'), -1); // the euro sign is not on the page
  EXPECT_EQ(px::dev::unicode_to_cp437(0x1F600), -1);
}

TEST(DeviceCommon, CursorShapes) {
  struct Case {
    int type, h, start, end;
  } cases[] = {{1, 8, 0, 8},    {2, 8, 4, 8},  {3, 8, 7, 8},   {4, 8, 4, 6},
               {5, 8, 6, 8},    {9, 8, 6, 8},  {1, 14, 0, 14}, {2, 14, 7, 14},
               {3, 14, 13, 14}, {4, 14, 7, 9}, {5, 14, 12, 14}};
  for (const Case &c : cases) {
    int s = -1, e = -1;
    ASSERT_TRUE(px::dev::cursor_shape(c.type, c.h, &s, &e));
    EXPECT_EQ(s, c.start) << c.type << "/" << c.h;
    EXPECT_EQ(e, c.end) << c.type << "/" << c.h;
  }
  EXPECT_FALSE(px::dev::cursor_shape(0, 8, nullptr, nullptr));
}

TEST(DeviceCommon, HooksAndRequestsWithoutABox) {
  int x = 9, y = 9;
  dig_Origin(nullptr, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  static int win_tag;
  auto origin = [](void *, int *ox, int *oy) {
    *ox = 30;
    *oy = 7;
  };
  dig_OriginFn old = dig_SetOriginHook(origin);
  dig_Origin(&win_tag, &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 7);
  dig_Origin(nullptr, &x, &y); // the screen itself
  EXPECT_EQ(x, 0);

  // A request without a box stands for the screen; its window still moves the run.
  ptd_struct nobox{&win_tag, nullptr, nullptr};
  px::dev::Run run = px::dev::clip_run(&nobox, 45, 1, 10, 80, 25);
  EXPECT_EQ(run.col, 75);
  EXPECT_EQ(run.row, 7);
  EXPECT_EQ(run.count, 5);
  run = px::dev::clip_run(nullptr, -2, 25, 10, 80, 25);
  EXPECT_EQ(run.col, 0);
  EXPECT_EQ(run.row, 24);
  EXPECT_EQ(run.skip, 2);
  EXPECT_EQ(run.count, 8);
  // Extreme coordinates do not overflow.
  opbox huge{-32768, 32767, -32768, 32767};
  ptd_struct big{&win_tag, &huge, nullptr};
  run = px::dev::clip_run(&big, 2147483600, 3, 2147483647, 80, 25);
  EXPECT_EQ(run.count, 0);
  const px::dev::Rect r = px::dev::request_rect(&big, 80, 25);
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.x1, 80);
  EXPECT_EQ(r.y1, 25);

  // The cursor hook gives the window's cursor position (baseline row).
  auto cursor = [](void *, int *cx, int *cy) {
    *cx = 4;
    *cy = 3;
    return 1;
  };
  dig_CursorFn old_cursor = dig_SetCursorHook(cursor);
  opbox content{0, 10, 0, 5};
  ptd_struct req{&win_tag, &content, nullptr};
  int col = -1, row = -1;
  ASSERT_TRUE(px::dev::cursor_cell(&req, 80, 25, &col, &row));
  EXPECT_EQ(col, 34);
  EXPECT_EQ(row, 9);
  opbox left{0, 3, 0, 5}; // the cursor lies outside the request's box
  ptd_struct part{&win_tag, &left, nullptr};
  EXPECT_FALSE(px::dev::cursor_cell(&part, 80, 25, &col, &row));
  dig_SetCursorHook(old_cursor);
  dig_SetOriginHook(old);
}

TEST(DeviceCommon, KeyTranslation) {
  struct Case {
    int in, out;
  } cases[] = {{0x47E0, 0x4700}, {0x53E0, 0x5300}, {0x73E0, 0x7300}, {0x8DE0, 0x8D00},
               {0x93E0, 0x9300}, {0xE00D, 0x1C0D}, {0x1C0D, 0x1C0D}, {0x4800, 0x4800},
               {0x1EE0, 0x1EE0}, {0xE00A, 0xE00A}};
  for (const Case &c : cases)
    EXPECT_EQ(px::dev::translate_key(c.in), c.out) << std::hex << c.in;
}
