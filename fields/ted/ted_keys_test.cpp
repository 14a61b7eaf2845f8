// The text editor's key loop on the memory display: cursor movement with
// both move methods (line ends, tabs, wrapped lines, the goal column),
// typing in insert and overwrite mode, deleting and joining lines, the size
// limit's beep, the page and text-end keys and the view following the
// cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/ted/testing/ted_fixture.h"
#include "px_border.h"

using namespace tedt;

namespace {

class TedKeys : public TedTest {};

std::string rep(const std::string &key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += key;
  return s;
}

struct MoveCase {
  std::string keys;
  int row, col;
};

// Line 0 has 35 characters, line 1 ten, line 2 35, line 3 two tabs.
const std::string kLines = std::string(35, 'a') + "\n" + std::string(10, 'b') + "\n" +
                           std::string(35, 'c') + "\n\tx\ty\nend";

TEST_F(TedKeys, FollowKeepsTheCursorOnText) {
  const std::string down2 = "{DOWN}{DOWN}" + rep("{RIGHT}", 30);
  const std::vector<MoveCase> cases = {
      {"{RIGHT}", 0, 1},
      {"{LEFT}", 0, 0}, // column 0 of the first line: nowhere to go
      {"{UP}", 0, 0},
      {"{END}", 0, 35},
      {"{END}{RIGHT}", 1, 0},  // past the line end: the next line's start
      {"{DOWN}{LEFT}", 0, 35}, // before the line start: the previous line's end
      {"{END}{HOME}", 0, 0},
      {"{DOWN}{DOWN}{DOWN}{RIGHT}", 3, 4}, // over the tab's columns
      {"{DOWN}{DOWN}{DOWN}{RIGHT}{RIGHT}{RIGHT}", 3, 8},
      {"{DOWN}{DOWN}{DOWN}{RIGHT}{LEFT}", 3, 0},
      {"{DOWN}{DOWN}{DOWN}{RIGHT}{RIGHT}{LEFT}", 3, 4},
      {down2 + "{UP}", 1, 10},       // onto a short line: its line end
      {down2 + "{UP}{DOWN}", 2, 30}, // and back to the goal column
      {down2 + "{UP}{UP}", 0, 30},
      {"{CTRL_END}", 4, 3},
      {"{CTRL_END}{RIGHT}", 4, 3}, // the end of the text
      {"{CTRL_END}{DOWN}", 4, 3},
      {"{CTRL_PGDN}{CTRL_HOME}", 0, 0},
      {"{CTRL_END}{CTRL_PGUP}", 0, 0},
  };
  for (const MoveCase &c : cases) {
    open(kLines);
    run(c.keys);
    EXPECT_EQ((std::pair{c.row, c.col}), cursor()) << c.keys;
    EXPECT_EQ(kLines, text()) << c.keys;
    sed_Close(sed);
  }
}

TEST_F(TedKeys, PastLetsTheCursorStandAnywhere) {
  const std::vector<MoveCase> cases = {
      {"{END}{RIGHT}", 0, 36},
      {"{LEFT}{UP}", 0, 0},
      {"{DOWN}{DOWN}{DOWN}{RIGHT}", 3, 4}, // tabs are still stepped over
      {"{DOWN}{DOWN}{DOWN}{RIGHT}{LEFT}", 3, 0},
      {"{DOWN}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}",
       1, 12},
      {"{CTRL_END}", 4, 3},
      {"{CTRL_END}{DOWN}{DOWN}", 6, 3},
      {"{CTRL_END}{DOWN}{DOWN}{END}", 6, 0}, // no line there: column 0
  };
  for (const MoveCase &c : cases) {
    open(kLines);
    ted_SetMoveMethod(sed, ted_Past);
    run(c.keys);
    EXPECT_EQ((std::pair{c.row, c.col}), cursor()) << c.keys;
    EXPECT_EQ(kLines, text()) << c.keys << ": moving changes nothing";
    sed_Close(sed);
  }
}

TEST_F(TedKeys, PastBeyondTheTextThenTypingMakesTheLines) {
  open("one\ntwo\nthree");
  ted_SetMoveMethod(sed, ted_Past);
  EXPECT_EQ(1, ted_Past(sed, 100, 4));
  run("x");
  EXPECT_EQ("    x", line(100));
  EXPECT_EQ("", line(99));
  EXPECT_EQ("three", line(2));
  EXPECT_EQ((std::pair{100, 5}), cursor());
  EXPECT_EQ("<none>", line(101));
}

TEST_F(TedKeys, PastBackspaceInBlankSpaceOnlyMoves) {
  open("ab\ncd");
  ted_SetMoveMethod(sed, ted_Past);
  run("{END}{RIGHT}{RIGHT}{BACKSPACE}{BACKSPACE}");
  EXPECT_EQ("ab\ncd", text()) << "no line end deleted, no line joined";
  EXPECT_EQ((std::pair{0, 2}), cursor());
  run("{BACKSPACE}");
  EXPECT_EQ("a\ncd", text());
  run("{DOWN}{HOME}{BACKSPACE}"); // column 0: nowhere to step
  EXPECT_EQ("a\ncd", text());
}

TEST_F(TedKeys, TypingBelowTheTextShowsTheNewLines) {
  open("ab\ncd");
  menu->tb->eolfill = '~'; // line ends made visible
  ted_SetMoveMethod(sed, ted_Past);
  sed_RepaintFlags(sed, SED_PAINTALL);
  run("{DOWN}{DOWN}{DOWN}{DOWN}{RIGHT}{RIGHT}{RIGHT}x");
  EXPECT_EQ("ab~  \ncd~  \n~    \n~    \n   x~\n", screen(0, 0, 5, 5));
}

TEST_F(TedKeys, EnteringAfterTheTextShrankPutsTheCursorOnIt) {
  open("one\ntwo\nthree");
  run("{CTRL_END}");
  tb_Reset(menu->tb); // the text replaced behind the editor's back
  tb_Write(menu, 0, 0, "ab", ' ', 2, 0, 0, 3);
  run("c");
  EXPECT_EQ("abc", text());
  EXPECT_EQ((std::pair{0, 3}), cursor());
}

TEST_F(TedKeys, FollowOverWrappedLines) {
  // At wrap width 10 the text lays out as "aaaa bbbb " and "cccc dd".
  const std::vector<MoveCase> cases = {
      {"{END}", 0, 9},        {"{END}{RIGHT}", 1, 0}, {"{DOWN}{END}", 1, 7},
      {"{DOWN}{LEFT}", 0, 9}, {"{CTRL_END}", 1, 7},
  };
  for (const MoveCase &c : cases) {
    open("aaaa bbbb cccc dd");
    ted_SetWrapWidth(sed, 10);
    EXPECT_EQ("aaaa bbbb ", line(0));
    run(c.keys);
    EXPECT_EQ((std::pair{c.row, c.col}), cursor()) << c.keys;
    sed_Close(sed);
  }
}

struct EditCase {
  const char *start;
  const char *keys;
  bool insert;
  const char *text;
  int row, col;
};

TEST_F(TedKeys, Editing) {
  const std::vector<EditCase> cases = {
      {"ab\ncd", "{DOWN}{BACKSPACE}", true, "abcd", 0, 2}, // joins the lines
      {"ab\ncd", "{BACKSPACE}", true, "ab\ncd", 0, 0},
      {"abcd", "{RIGHT}{RIGHT}{ENTER}", true, "ab\ncd", 1, 0},
      {"ab\ncd", "{END}{DEL}", true, "abcd", 0, 2},
      {"ab\ncd", "{CTRL_END}{DEL}", true, "ab\ncd", 1, 2}, // the final line end stays
      {"abc", "{RIGHT}{DEL}{DEL}", true, "a", 0, 1},
      {"abc", "{END}xy", true, "abcxy", 0, 5},
      {"abc", "{RIGHT}xy", true, "axybc", 0, 3},
      {"ab", "{TAB}", true, "\tab", 0, 4},
      {"a\tb", "{RIGHT}{RIGHT}{BACKSPACE}", true, "ab", 0, 1}, // the tab goes as one
      // The cursor comes down into the tab's columns; typing there puts blanks
      // before the tab so that the text lands at the cursor's column.
      {"abcdef\n\tx", "{RIGHT}{RIGHT}{DOWN}y", true, "abcdef\n  y\tx", 1, 3},
      {"abcdef\n\tx", "{RIGHT}{RIGHT}{DOWN}y", false, "abcdef\n  yx", 1, 3},
      {"abc", "{RIGHT}xy", false, "axy", 0, 3},
      {"abc", "{RIGHT}xyz", false, "axyz", 0, 4},
      {"abc\ndef", "{RIGHT}{ENTER}", false, "abc\ndef", 1, 0}, // overwrite: no split
      {"abc\ndef", "{DOWN}{ENTER}", false, "abc\ndef", 1, 0},
      {"x\xe9", "{END}\xe1", true, "x\xe9\xe1", 0, 3}, // characters 128-255 are typed
  };
  for (const EditCase &c : cases) {
    open(c.start);
    if (!c.insert) menu->tb->flags &= ~TB_INSERT;
    run(c.keys);
    EXPECT_EQ(c.text, text()) << c.start << " / " << c.keys;
    EXPECT_EQ((std::pair{c.row, c.col}), cursor()) << c.start << " / " << c.keys;
    sed_Close(sed);
  }
}

TEST_F(TedKeys, TypingShowsOnTheScreen) {
  open("\tx\nsecond");
  run("{RIGHT}{LEFT}ab{DOWN}{HOME}{ENTER}");
  EXPECT_EQ("ab  x", screen(0, 0, 5)); // the tab after "ab" reaches column 4
  EXPECT_EQ("     ", screen(0, 1, 5));
  EXPECT_EQ("second", screen(0, 2, 6));
  EXPECT_EQ((std::pair{2, 0}), cursor());
}

struct RepaintCase {
  const char *start;
  int wrap;
  const char *keys;
  bool past = false;
};

TEST_F(TedKeys, EditsRepaintWhatTheyChange) {
  // After each edit the screen must be what a full repaint paints.
  const std::vector<RepaintCase> cases = {
      {"abc\ndef\nghi", TB_NOWRAP, "{RIGHT}xy"},
      {"abc\ndef\nghi", TB_NOWRAP, "{RIGHT}{ENTER}"},
      {"abc\ndef\nghi", TB_NOWRAP, "{DOWN}{BACKSPACE}"},
      {"abc\ndef\nghi", TB_NOWRAP, "{END}{DEL}{DEL}"},
      {"a\tb\tc\ndef", TB_NOWRAP, "{RIGHT}{RIGHT}{DEL}"},
      {"abcdef\n\tx\ty", TB_NOWRAP, "{RIGHT}{RIGHT}{DOWN}q{TAB}"},
      {"aaaa bbbb cccc dddd eeee", 10, "xx "},
      {"aaaa bbbb cccc dddd eeee", 10, "{DOWN} "},
      {"aaaa bbbb cccc dddd eeee", 10, "{DEL}{DEL}{DEL}{DEL}{DEL}"},
      {"aaaa bbbb cccc dddd eeee", 10, "{DOWN}{BACKSPACE}"},
      {"aaaa bbbb cccc dddd eeee", 10, "{END}{ENTER}"},
      {"aaa\tbb", 9, "z"},                              // the tab moves on: "bb" wraps
      {"aaaa aaaaaaaaaaaa", 9, "{DOWN}{RIGHT}{ENTER}"}, // "a" goes up a line
      {"aaaa aaaaaaaaaaaa", 9, "{DOWN}{RIGHT} "},
      {"aaa", TB_NOWRAP, "{END}{ALT_M}{DEL}"}, // a block of the final line end
      {"ab\ncd", TB_NOWRAP, "{ALT_M}{CTRL_END}{DOWN}{DOWN}{DOWN}{ENTER}", true},
      {"ab\ncd", TB_NOWRAP, "{DOWN}{DOWN}{DOWN}{RIGHT}x", true},
  };
  for (const RepaintCase &c : cases) {
    for (bool insert : {true, false}) {
      open(c.start, 6, 20);
      if (c.wrap != TB_NOWRAP) ted_SetWrapWidth(sed, c.wrap);
      if (c.past) ted_SetMoveMethod(sed, ted_Past);
      if (!insert) menu->tb->flags &= ~TB_INSERT;
      run(c.keys);
      std::string scr = screen(0, 0, 20, 6), at = attrs(0, 0, 20, 6);
      sed_RepaintFlags(sed, SED_PAINTALL);
      EXPECT_EQ(screen(0, 0, 20, 6), scr) << c.start << " / " << c.keys << " insert " << insert;
      EXPECT_EQ(attrs(0, 0, 20, 6), at) << c.start << " / " << c.keys;
      sed_Close(sed);
    }
  }
}

TEST_F(TedKeys, WordsForwardAndBack) {
  open("ab  cd\n\tef gh");
  ted_SetMoveMethod(sed, ted_Follow);
  const std::vector<std::pair<int, int>> forward = {{0, 4}, {1, 4}, {1, 7}, {1, 9}};
  for (auto want : forward) {
    ted_Word(sed, 1);
    EXPECT_EQ(want, cursor());
  }
  EXPECT_EQ(0, ted_Word(sed, 1)); // at the text's end
  const std::vector<std::pair<int, int>> back = {{1, 7}, {1, 4}, {0, 4}, {0, 0}};
  for (auto want : back) {
    ted_Word(sed, -1);
    EXPECT_EQ(want, cursor());
  }
}

// A move method that notes the border's prompt row each time it is called.
std::vector<std::string> g_prompts;
int noting_move(sed_type s, int row, int col) {
  g_prompts.push_back(px::memdisp::text(2, 12, 30, 1));
  return ted_Follow(s, row, col);
}

TEST_F(TedKeys, TextEndSaysItIsSearching) {
  open("a\nb\nc", 10, 40);
  sed_SetBorder(sed, bd_prompt);
  sed_SetPosition(sed, 1, 1);
  ted_SetMoveMethod(sed, noting_move);
  sed_Repaint(sed);
  g_prompts.clear();
  run("{CTRL_END}");
  EXPECT_EQ((std::pair{2, 1}), cursor());
  bool seen = false;
  for (const std::string &p : g_prompts)
    seen = seen || p.find("Searching for end of text.") != std::string::npos;
  EXPECT_TRUE(seen);
  EXPECT_EQ(std::string::npos, screen(0, 12, 44).find("Searching")) << "cleared after";
}

TEST_F(TedKeys, TheViewFollowsTheCursorInStepsOfFiveColumns) {
  open(std::string(60, 'a') + "\n" + std::string(30, 'b'), 5, 40);
  run(rep("{RIGHT}", 40)); // column 40 is one past the view
  EXPECT_EQ(5, sed_GetScrollCol(sed));
  EXPECT_EQ(std::string(40, 'a'), screen(0, 0, 40));
  EXPECT_EQ(std::string(25, 'b') + std::string(15, ' '), screen(0, 1, 40));
  run(rep("{RIGHT}", 7)); // 45 is past the view again
  EXPECT_EQ(10, sed_GetScrollCol(sed));
  run(rep("{LEFT}", 39)); // 8: two left of the view
  EXPECT_EQ(5, sed_GetScrollCol(sed));
  EXPECT_EQ(std::string(25, 'b') + std::string(15, ' '), screen(0, 1, 40));
  run("{HOME}");
  EXPECT_EQ(0, sed_GetScrollCol(sed));
  EXPECT_EQ(std::string(30, 'b') + std::string(10, ' '), screen(0, 1, 40));
  px::memdisp::Cursor c = px::memdisp::cursor();
  EXPECT_EQ(0, c.col);
}

TEST_F(TedKeys, TheSizeLimitRefusesTypingWithABeep) {
  open("abc");
  ted_SetMaxSize(sed, 6); // five characters and the final line end
  size_t beeps = px::memdisp::sounds().size();
  run("{END}xyz{ENTER}");
  EXPECT_EQ("abcxy", text());
  ASSERT_EQ(beeps + 2, px::memdisp::sounds().size());
  EXPECT_EQ(1500, px::memdisp::sounds().back().tone);
  run("{BACKSPACE}{HOME}q"); // room again after a delete
  EXPECT_EQ("qabcx", text());
  ted_SetMaxSize(sed, 0);
  run("{END}longer");
  EXPECT_EQ("qabcxlonger", text());
}

struct PageCase {
  const char *keys;
  int row, srow;
};

TEST_F(TedKeys, PageAndTextEndKeys) {
  std::string lines;
  for (int i = 0; i < 50; ++i)
    lines += (i ? "\nL" : "L") + std::to_string(i);
  const std::vector<PageCase> cases = {
      {"{PGDN}", 10, 10},
      {"{PGDN}{PGDN}", 20, 20},
      {"{PGDN}{PGUP}", 0, 0},
      {"{DOWN}{DOWN}{PGDN}{PGDN}{PGUP}", 12, 10},
      {"{PGUP}", 0, 0},
      {"{DOWN}{DOWN}{PGUP}", 0, 0},
      {"{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}", 49, 40}, // the last page: to the end
      {"{CTRL_PGDN}", 49, 40},
      {"{CTRL_END}{CTRL_HOME}", 0, 0},
  };
  for (const PageCase &c : cases) {
    open(lines, 10, 20);
    run(c.keys);
    EXPECT_EQ(c.row, cursor().first) << c.keys;
    EXPECT_EQ(c.srow, sed_GetScrollRow(sed)) << c.keys;
    // The screen shows the rows the view says.
    int top = sed_GetScrollRow(sed);
    std::string want = "L" + std::to_string(top);
    EXPECT_EQ(want, screen(0, 0, static_cast<int>(want.size()))) << c.keys;
    sed_Close(sed);
  }
}

} // namespace
