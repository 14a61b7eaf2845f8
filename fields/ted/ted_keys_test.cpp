// The text editor's key loop on the memory display: cursor movement with
// both move methods (line ends, tabs, wrapped lines, the goal column),
// typing in insert and overwrite mode, deleting and joining lines.
#include <gtest/gtest.h>

#include <vector>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

class TedKeys : public TedTest {};

TEST_F(TedKeys, TypingShowsOnTheScreen) {
  open("");
  EXPECT_EQ(0, run("hello{ENTER}world"));
  EXPECT_EQ("hello\nworld", text());
  EXPECT_EQ("hello", screen(0, 0, 5));
  EXPECT_EQ("world", screen(0, 1, 5));
  EXPECT_EQ((std::pair{1, 5}), cursor());
}

} // namespace
