// A ted over a large text: 100,000 lines, one of them 100,000 characters
// long. The keys reach the far ends (text end, the long line's end, the goal
// column across it), typing and deleting there land where they should, and
// the view follows the cursor.
#include <gtest/gtest.h>

#include <string>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

constexpr int kLines = 100000, kLong = 50000, kWidth = 100000;

class TedLarge : public TedTest {};

std::string short_line(int i) { return "line " + std::to_string(i); }
char letter(int k) { return static_cast<char>('a' + k % 26); }
// The long line's characters from..to-1.
std::string letters(int from, int to) {
  std::string s;
  for (int k = from; k < to; ++k)
    s += letter(k);
  return s;
}

TEST_F(TedLarge, EditingAtTheFarEnds) {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    if (i == kLong)
      for (int k = 0; k < kWidth; ++k)
        text += letter(k);
    else
      text += short_line(i);
    if (i + 1 < kLines) text += '\n';
  }
  open(text, 10, 40);
  ASSERT_EQ(kLines, tb_LineCount(menu->tb));

  run("{CTRL_END}Z");
  const int last = kLines - 1;
  EXPECT_EQ(short_line(last) + "Z", line(last));
  EXPECT_EQ(last, cursor().first);
  EXPECT_EQ(last - 9, sed_GetScrollRow(sed)); // the cursor on the view's last row

  // To the long line's end, by the line below it: Left at its column 0.
  ted_Follow(sed, kLong + 1, 0);
  run("{LEFT}!");
  EXPECT_EQ((std::pair{kLong, kWidth + 1}), cursor());
  const std::string long_end = line(kLong).substr(kWidth - 3);
  EXPECT_EQ(letters(kWidth - 3, kWidth) + "!", long_end);
  EXPECT_EQ(letters(kWidth - 2, kWidth) + "!",
            screen(kWidth - 2 - sed_GetScrollCol(sed), kLong - sed_GetScrollRow(sed), 3));
  // Down onto a short line lands on its end, Up returns to the goal column.
  run("{DOWN}");
  EXPECT_EQ((std::pair{kLong + 1, static_cast<int>(short_line(kLong + 1).size())}), cursor());
  run("{UP}{BACKSPACE}{BACKSPACE}");
  EXPECT_EQ((std::pair{kLong, kWidth - 1}), cursor());
  EXPECT_EQ(static_cast<size_t>(kWidth - 1), line(kLong).size());
  EXPECT_EQ(letters(kWidth - 3, kWidth - 1), line(kLong).substr(kWidth - 3));
  // Joining the long line with the next one and typing at the join.
  run("{END}{DEL}-");
  EXPECT_EQ(letters(kWidth - 3, kWidth - 1) + "-" + short_line(kLong + 1),
            line(kLong).substr(kWidth - 3));
  EXPECT_EQ(kLines - 1, tb_LineCount(menu->tb));
  EXPECT_EQ(short_line(kLong + 2), line(kLong + 1));
  // The view shows the cursor's cell.
  int srow = sed_GetScrollRow(sed), scol = sed_GetScrollCol(sed);
  EXPECT_EQ("-", screen(cursor().second - 1 - scol, cursor().first - srow, 1));
}

} // namespace
