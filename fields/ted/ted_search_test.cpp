// Searching a ted: ted_Search by its flags (direction, case, cursor before or
// after the match) across line ends and chunk boundaries, the move method's
// refusal; the search and replace dialog and its fields, which refuse text
// that does not fit; the ALT_S and ALT_R runs driven by key scripts, their
// prompts and answers.
#include "ted_search_fixture.h"

#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstring>

using namespace tst;

namespace {

class TedSearch : public TedTest {
protected:
  void SetUp() override {
    TedTest::SetUp();
    ted_SearchBuffer[0] = '\0';
    ted_ReplaceBuffer[0] = '\0';
  }
  void search_case(); // one case of the property against std::string
};

constexpr int F = TED_FORWARD, AFTER = TED_AFTER, BEFORE = TED_BEFORE, NOCASE = TED_NOCASE;

struct SearchCase {
  const char *pattern;
  int flags;
  int row, col; // cursor before
  int found;
  int erow, ecol; // cursor after
};

TEST_F(TedSearch, SearchPlacesTheCursorByItsFlags) {
  const SearchCase cases[] = {
      {"beta", F, 0, 0, 1, 0, 6},
      {"beta", F | AFTER, 0, 0, 1, 0, 10},
      {"beta", F | BEFORE, 0, 0, 1, 0, 5},
      {"beta", F | AFTER | BEFORE, 0, 0, 1, 0, 9}, // the match's last character
      {"beta", F, 0, 6, 1, 0, 6},                  // a match at the cursor counts
      {"beta", F, 0, 7, 1, 1, 11},                 // with case: BETA is passed
      {"beta", F | NOCASE, 0, 7, 1, 1, 6},
      {"a\nalpha", F | AFTER, 0, 0, 1, 1, 5}, // across the line end
      {"Alpha", 0, 1, 10, 1, 0, 0},           // backward
      {"beta", 0, 1, 10, 1, 0, 6},
      {"BETA", NOCASE, 1, 5, 1, 0, 6}, // a match starting behind the cursor is not taken
      {"beta", BEFORE, 1, 14, 1, 1, 10},
      {"gamma", F, 1, 0, 0, 1, 0}, // not found: the cursor stays
      {"zeta", 0, 1, 14, 0, 1, 14},
      {"beta\n", F, 1, 0, 0, 1, 0}, // the text's final newline is never matched
      {"", F, 0, 3, 0, 0, 3},       // an empty pattern finds nothing
  };
  for (const SearchCase &c : cases) {
    open("Alpha beta gamma\nalpha BETA beta\n");
    ted_Follow(sed, c.row, c.col);
    ASSERT_EQ(std::make_pair(c.row, c.col), cursor());
    EXPECT_EQ(c.found, ted_Search(sed, c.pattern, c.flags)) << c.pattern << " " << c.flags;
    EXPECT_EQ(std::make_pair(c.erow, c.ecol), cursor()) << c.pattern << " " << c.flags;
    sed_Close(sed);
  }
}

// Where an offset of the text lies as (row, column).
std::pair<int, int> place_of(textbuf t, long offset) {
  int row = tb_FindOffset(t, offset);
  return {row, t->curcol};
}

TEST_F(TedSearch, MatchesRunAcrossChunkBoundaries) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += std::string(59, 'x') + "\n";
  open(text);
  textbuf t = tb();
  // Plant the word over the first and the last boundary between chunks, and
  // over a change of colour (which splits the chunk there).
  std::vector<long> bounds;
  long pos = 0;
  for (chunk c = t->chunks->first; c && c->next; c = c->next)
    bounds.push_back(pos += c->used);
  ASSERT_GE(bounds.size(), 3u);
  const long first = bounds.front() - 3, last = bounds.back() - 2, coloured = bounds[1] + 100;
  for (long at : {first, last, coloured}) {
    char word[] = "Needle";
    ASSERT_EQ(6, chunk_Put(t->chunks, at, word, 6, CHUNK_OVERWRITE, 0));
  }
  ASSERT_EQ(1, chunk_SetAttr(t->chunks, coloured + 2, 4, 0x1F));
  t->line = -1;

  ted_Follow(sed, 0, 0);
  EXPECT_EQ(1, ted_Search(sed, "needle", F | NOCASE));
  EXPECT_EQ(place_of(t, first), cursor());
  EXPECT_EQ(1, ted_Search(sed, "Needle", F | AFTER));
  EXPECT_EQ(place_of(t, first + 6), cursor());
  EXPECT_EQ(1, ted_Search(sed, "Needle", F));
  EXPECT_EQ(place_of(t, coloured), cursor());
  ted_TextEnd(sed);
  EXPECT_EQ(1, ted_Search(sed, "NEEDLE", NOCASE));
  EXPECT_EQ(place_of(t, last), cursor());
  EXPECT_EQ(1, ted_Search(sed, "Needle", BEFORE));
  EXPECT_EQ(place_of(t, last - 1), cursor());
  EXPECT_EQ(1, ted_Search(sed, "Needle", 0));
  EXPECT_EQ(place_of(t, coloured), cursor());
}

std::string folded(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return s;
}

// Random texts of a few letters in both cases, long enough to take several
// chunks and cut further by changes of colour, against std::string's find
// and rfind from a random cursor.
void TedSearch::search_case() {
  const auto letter = rc::gen::element('a', 'b', 'A', 'B', ' ', '\n');
  const std::string body = *rc::gen::container<std::string>(letter);
  const int copies = *rc::gen::inRange(1, 30);
  std::string text;
  for (int i = 0; i < copies; ++i)
    text += body;
  if (text.empty()) text = "a";
  open(text + "\n", 6, 30, ted_Past);
  RC_ASSERT(text == this->text());
  textbuf t = tb();
  const long n = static_cast<long>(text.size());
  for (int cuts = *rc::gen::inRange(0, 6); cuts > 0; --cuts) {
    long at = *rc::gen::inRange(0L, n);
    chunk_SetAttr(t->chunks, at, *rc::gen::inRange(1L, 40L), *rc::gen::inRange(1, 255));
  }
  t->line = -1;
  const std::string pattern =
      *rc::gen::resize(4, rc::gen::nonEmpty(rc::gen::container<std::string>(letter)));
  const bool forward = *rc::gen::arbitrary<bool>(), nocase = *rc::gen::arbitrary<bool>();
  const long from = *rc::gen::inRange(0L, n + 1);
  const auto start = place_of(t, from);
  ted_Past(sed, start.first, start.second);

  const std::string hay = nocase ? folded(text) : text, needle = nocase ? folded(pattern) : pattern;
  size_t at = forward ? hay.find(needle, static_cast<size_t>(from))
                      : hay.rfind(needle, static_cast<size_t>(from));
  int found = ted_Search(sed, pattern.c_str(), (forward ? F : 0) | (nocase ? NOCASE : 0));
  RC_ASSERT(found == (at != std::string::npos ? 1 : 0));
  RC_ASSERT(cursor() == (found ? place_of(t, static_cast<long>(at)) : start));
}

// The fixture's tear-down runs after a case that ended normally; one that
// failed (or was discarded) tears down here, so the next case starts afresh.
RC_GTEST_FIXTURE_PROP(TedSearch, SearchAgreesWithAStringSearch, ()) {
  try {
    search_case();
  } catch (...) {
    TearDown();
    throw;
  }
}

int refuse_moves(sed_type, int, int) { return 0; }

TEST_F(TedSearch, ARefusedMoveLeavesTheOldPosition) {
  open("one two\n");
  ted_Follow(sed, 0, 1);
  ted_SetMoveMethod(sed, refuse_moves);
  EXPECT_EQ(0, ted_Search(sed, "two", F));
  EXPECT_EQ(std::make_pair(0, 1), cursor());
  EXPECT_EQ(1, tb()->cursor);
}

// ---- The dialog -----------------------------------------------------------------

TEST_F(TedSearch, DialogShowsItsFieldsAtRowTenColumnTwenty) {
  std::strcpy(ted_SearchBuffer, "old");
  std::strcpy(ted_ReplaceBuffer, "new");
  keys("{FN10}{ESC}");
  EXPECT_EQ(0, ted_SearchDialog(0, ted_SearchBuffer, nullptr));
  keys("{FN10}{ESC}");
  EXPECT_EQ(0, ted_SearchDialog(1, ted_SearchBuffer, ted_ReplaceBuffer));
  const std::string pad(20, ' ');
  EXPECT_EQ(pad + "┌──────────────────────────────┐", snap_row(0, 10));
  EXPECT_EQ(pad + "│Search  : old                 │", snap_row(0, 11));
  EXPECT_EQ(pad + "└──────────────────────────────┘", snap_row(0, 12));
  EXPECT_EQ(pad + "│Search  : old                 │", snap_row(1, 11));
  EXPECT_EQ(pad + "│Replace : new                 │", snap_row(1, 12));
  EXPECT_EQ(pad + "└──────────────────────────────┘", snap_row(1, 13));
  EXPECT_EQ(std::string(32, ' '), screen(20, 11, 32)) << "closed again";
}

struct EntryCase {
  const char *name;
  bool insert;
  std::string keys;
  std::string value;
  size_t beeps;
};

TEST_F(TedSearch, DialogFieldsTakeTheWholeTextOrRefuseWhatDoesNotFit) {
  const std::string fifty = "abcdefghijABCDEFGHIJabcdefghijABCDEFGHIJabcdefghij";
  const EntryCase cases[] = {
      {"fifty fit", false, fifty, fifty, 0},
      {"overwrite: five more refused", false, fifty + "VWXYZ", fifty, 5},
      {"insert: five more refused", true, fifty + "VWXYZ", fifty, 5},
      {"insert in the middle of a full field", true, fifty + "{HOME}Q", fifty, 1},
      {"the last cell may be typed over again", false, fifty + "{LEFT}{RIGHT}Q",
       fifty.substr(0, 49) + "Q", 0},
      {"the first cell too", false, fifty + "{HOME}Q", "Q" + fifty.substr(1), 0},
  };
  for (const EntryCase &c : cases) {
    size_t before = beeps();
    ted_SearchBuffer[0] = '\0';
    px::memdisp::set_shift_state(c.insert ? 0x80 : 0);
    keys(c.keys + "{ENTER}");
    EXPECT_EQ(1, ted_SearchDialog(0, ted_SearchBuffer, nullptr)) << c.name;
    EXPECT_EQ(c.value, ted_SearchBuffer) << c.name;
    EXPECT_EQ(c.beeps, beeps() - before) << c.name;
  }
  px::memdisp::set_shift_state(0);
}

TEST_F(TedSearch, DialogRefusesBuffersItsFieldsCannotHold) {
  char pattern[80], replacement[80];
  std::memset(pattern, 'p', 60);
  pattern[60] = '\0';
  std::strcpy(replacement, "r");
  EXPECT_EQ(-1, ted_SearchDialog(0, pattern, nullptr));
  EXPECT_EQ(std::string(60, 'p'), pattern);
  pattern[50] = '\0';
  std::memset(replacement, 'r', 51);
  replacement[51] = '\0';
  EXPECT_EQ(-1, ted_SearchDialog(1, pattern, replacement));
  EXPECT_EQ(-1, ted_SearchDialog(1, pattern, nullptr));
  EXPECT_EQ(-1, ted_SearchDialog(0, nullptr, nullptr));
  EXPECT_EQ(std::string(32, ' '), screen(20, 10, 32)) << "nothing shown";
}

TEST_F(TedSearch, DialogLeftWithEscKeepsTheBuffers) {
  std::strcpy(ted_SearchBuffer, "keep");
  keys("other{ESC}");
  EXPECT_EQ(0, ted_SearchDialog(0, ted_SearchBuffer, nullptr));
  EXPECT_STREQ("keep", ted_SearchBuffer);
}

std::string click(int x, int y) {
  const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
  return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
}

TEST_F(TedSearch, AClickOutsideTheDialogEndsItAlone) {
  ASSERT_NE(0, hard_InitMouse());
  open("one two\n");
  sed_SetMouse(sed, sedmou_Ted);
  std::strcpy(ted_SearchBuffer, "two");
  // The click on the ted ends the dialog, not accepted; the ted goes on
  // running in its own loop (it must not be run again from inside the
  // dialog) and ends with the Esc.
  EXPECT_EQ(0, run("{ALT_S}zz" + click(3, 1) + "{FN10}{ESC}"));
  EXPECT_STREQ("two", ted_SearchBuffer);
  ASSERT_EQ(1u, snaps().size());
  EXPECT_EQ(std::string::npos, snaps()[0].find("Search  :")) << "the dialog is gone";
  EXPECT_EQ(std::string::npos, snaps()[0].find("Pattern not found."));
}

// ---- ALT_S ------------------------------------------------------------------------

TEST_F(TedSearch, AltSFindsForwardAndSaysWhenNothingIsFound) {
  open("one two three two\n");
  run("{ALT_S}two{ENTER}{FN10}{ALT_S}{ENTER}{FN10}{ALT_S}zzz{ENTER}{FN10}{ESC}");
  ASSERT_EQ(3u, snaps().size());
  // The pattern is kept for the next search, which goes on behind the match.
  EXPECT_EQ(std::make_pair(0, 17), cursor());
  EXPECT_EQ("one two three two", text());
  EXPECT_EQ(std::string::npos, snaps()[0].find("Pattern not found."));
  EXPECT_EQ(std::string::npos, snaps()[1].find("Pattern not found.")) << "the second two";
  EXPECT_NE(std::string::npos, snaps()[2].find("Pattern not found."));
  EXPECT_STREQ("zzz", ted_SearchBuffer);
}

// ---- ALT_R ------------------------------------------------------------------------

struct ReplaceCase {
  const char *text;
  const char *pattern, *replacement;
  const char *answers;
  const char *result;
  int row, col; // the cursor afterwards
};

TEST_F(TedSearch, AltRReplacesByTheAnswers) {
  const ReplaceCase cases[] = {
      {"ab ab", "ab", "x", "yn", "x ab", 0, 0},           // the cursor back at the start
      {"ab ab ab", "ab", "x", "nG", "ab x x", 0, 0},      // G: no more questions
      {"ab ab ab", "ab", "x", "Y{ESC}", "x ab ab", 0, 3}, // Esc: stays on the match
      {"aaa", "a", "aa", "G", "aaaaaa", 0, 0},            // the replacement holds the pattern
      {"ab ab", "ab", "", "G", " ", 0, 0},                // replaced by nothing
      {"one\nab two\nab", "ab", "xyz", "yy", "one\nxyz two\nxyz", 0, 0},
      {"cd", "ab", "x", "", "cd", 0, 0}, // not found: no question
  };
  for (const ReplaceCase &c : cases) {
    open(std::string(c.text) + "\n");
    ted_SearchBuffer[0] = ted_ReplaceBuffer[0] = '\0';
    run(std::string("{ALT_R}") + c.pattern + "{ENTER}" + c.replacement + "{ENTER}" + c.answers +
        "{ESC}");
    EXPECT_EQ(c.result, text()) << c.text << " " << c.answers;
    EXPECT_EQ(std::make_pair(c.row, c.col), cursor()) << c.text << " " << c.answers;
    EXPECT_EQ(TB_NOBLOCK, tb()->blockmode) << c.text << " " << c.answers;
    sed_Close(sed);
  }
}

TEST_F(TedSearch, AltRAsksWithTheMatchMarked) {
  open("xx ab ab\n");
  run("{ALT_R}ab{ENTER}x{ENTER}{FN10}n{FN10}{ESC}{FN10}{ESC}");
  ASSERT_EQ(3u, snaps().size());
  // The question in the border's bottom row, the match in the selection
  // colour: the first, then (after n) the second.
  EXPECT_EQ("└Replace? Yes, No, Global :    ┘", snap_row(0, 7));
  EXPECT_EQ("07070707707007070707", snap_attr(0, 1, 0, 10));
  EXPECT_EQ("07070707070707707007", snap_attr(1, 1, 0, 10));
  // Esc: the block removed, the prompt cleared, the text as it was.
  EXPECT_EQ("07070707070707070707", snap_attr(2, 1, 0, 10));
  EXPECT_EQ("└──────────────────────────────┘", snap_row(2, 7));
  EXPECT_EQ("xx ab ab", text());
}

// A move method that notes the border's bottom row each time it is called.
std::vector<std::string> g_bottom;
int spy_move(sed_type s, int row, int col) {
  g_bottom.push_back(px::memdisp::text(1, 7, 27, 1));
  return ted_Follow(s, row, col);
}

TEST_F(TedSearch, RunsShowWhatTheyAreDoing) {
  auto seen = [](const std::string &text) {
    for (const std::string &b : g_bottom)
      if (b.rfind(text, 0) == 0) return true;
    return false;
  };
  open("ab ab ab\n", 6, 30, spy_move);
  g_bottom.clear();
  run("{ALT_S}b{ENTER}{ESC}");
  EXPECT_TRUE(seen("Searching..."));
  g_bottom.clear();
  run("{ALT_R}ab{ENTER}x{ENTER}G{ESC}");
  EXPECT_TRUE(seen("Searching..."));
  EXPECT_TRUE(seen("Replacing..."));
  EXPECT_EQ("ab x x", text()) << "from behind the b found first";
}

TEST_F(TedSearch, GlobalReplaceHoldsRepaintingBack) {
  open("ab ab ab ab\n");
  px::memdisp::reset_counters();
  run("{ALT_R}ab{ENTER}x{ENTER}G{ESC}");
  long global = px::memdisp::cells_written();
  EXPECT_NE(0, tb()->flags & TB_REPAINT) << "repainting is on again";
  open("ab ab ab ab\n");
  px::memdisp::reset_counters();
  run("{ALT_R}ab{ENTER}x{ENTER}yyyy{ESC}");
  EXPECT_EQ("x x x x", text());
  EXPECT_LT(global, px::memdisp::cells_written());
}

TEST_F(TedSearch, EmptyPatternIsRefused) {
  open("abc\n");
  ted_Follow(sed, 0, 1);
  run("{ALT_R}{ENTER}x{ENTER}{ALT_S}{ENTER}{ESC}");
  EXPECT_EQ("abc", text());
  EXPECT_EQ(std::make_pair(0, 1), cursor());
  EXPECT_EQ(2u, beeps());
}

TEST_F(TedSearch, ReplaceStopsWhereTheReplacementWouldPassTheSizeLimit) {
  open("ab ab\n");
  ted_SetMaxSize(sed, 7);
  // The first fits (7 characters with the line end), the second would not:
  // the run stops with a beep and the match stays.
  run("{ALT_R}ab{ENTER}xyz{ENTER}G{ESC}");
  EXPECT_EQ("xyz ab", text());
  EXPECT_EQ(1u, beeps());
}

TEST_F(TedSearch, ReplaceMatchesAcrossAWrap) {
  open("aaaa bbbb cccc dd\n");
  ted_SetWrapWidth(sed, 10);
  ASSERT_EQ(1, tb_FindLine(tb(), 1));
  ASSERT_EQ(10, tb()->linestart) << "the second row starts at cccc";
  run("{ALT_R}bbbb c{ENTER}X{ENTER}y{ESC}");
  EXPECT_EQ("aaaa Xccc dd", text());
}

TEST_F(TedSearch, ReplacementIsInsertedInOverwriteModeToo) {
  open("ab cd\n");
  tb()->flags &= static_cast<unsigned char>(~TB_INSERT);
  run("{ALT_R}ab{ENTER}xyz{ENTER}G{ESC}");
  EXPECT_EQ("xyz cd", text());
  EXPECT_EQ(0, tb()->flags & TB_INSERT) << "the mode is given back";
}

} // namespace
