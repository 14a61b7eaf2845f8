// A menu's extent: text rows and the widest line (tabs to their stops, lines
// longer than a chunk, with and without wrapping) against a model computed
// from the text itself, after edits that make it grow and shrink.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "../testing/rt_fixture.h"

using namespace rtt;

namespace {

// Rows and widest line of a text without wrapping (its final newline is the
// text buffer's own).
void model(const std::string &text, int tab, int *rows, long *widest) {
  *rows = 1;
  *widest = 0;
  long col = 0;
  for (char c : text) {
    if (c == '\n') {
      ++*rows;
      *widest = std::max(*widest, col);
      col = 0;
    } else {
      col += c == '\t' ? tab - col % tab : 1;
    }
  }
  *widest = std::max(*widest, col);
}

class MenuExtent : public RuntimeTest {};

TEST_F(MenuExtent, RowsAndWidthMatchTheText) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    // Runs of letters (some longer than a chunk), tabs and newlines.
    std::string text;
    const int pieces = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < pieces; ++i) {
      switch (rng() % 4) {
      case 0:
        text += '\n';
        break;
      case 1:
        text += '\t';
        break;
      default:
        text.append(rng() % 8 == 0 ? 300 + rng() % 1500 : rng() % 12, 'a' + rng() % 26);
      }
    }
    const int tab = 1 + static_cast<int>(rng() % 8);
    menu_type m = menu_Open();
    tb_SetTabSize(m->tb, tab);
    ASSERT_EQ(1, tb_InsertAt(m->tb, 0, text.data(), static_cast<long>(text.size()), 0));
    m->flags |= MENU_DIRTY;
    int rows;
    long widest;
    model(text, tab, &rows, &widest);
    EXPECT_EQ(rows, menu_GetRows(m)) << "round " << round;
    EXPECT_EQ(widest, menu_GetWidth(m)) << "round " << round << " tab " << tab;
    // Deleting the first line's text leaves a narrower or equal extent.
    const size_t nl = text.find('\n');
    const size_t cut = nl == std::string::npos ? text.size() : nl;
    tb_DeleteAt(m->tb, 0, static_cast<long>(cut));
    m->flags |= MENU_DIRTY;
    model(text.substr(cut), tab, &rows, &widest);
    EXPECT_EQ(rows, menu_GetRows(m)) << "round " << round << " after the delete";
    EXPECT_EQ(widest, menu_GetWidth(m)) << "round " << round << " after the delete";
    menu_Close(m);
  }
}

// With wrapping the rows and the width are those of the laid-out lines.
TEST_F(MenuExtent, WrappedTextCountsItsLaidOutLines) {
  menu_type m = menu_Open();
  const std::string text = std::string(25, 'x') + "\nshort\n" + std::string(9, 'y');
  ASSERT_EQ(1, tb_InsertAt(m->tb, 0, text.data(), static_cast<long>(text.size()), 0));
  tb_SetWrapWidth(m->tb, 10);
  m->flags |= MENU_DIRTY;
  EXPECT_EQ(tb_LineCount(m->tb), menu_GetRows(m));
  EXPECT_LT(3, menu_GetRows(m));
  EXPECT_LE(menu_GetWidth(m), 10) << "no laid-out line is wider than the wrap width";
  menu_Close(m);
}

} // namespace
