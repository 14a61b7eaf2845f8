// The help index and viewer on the memory display: lookup by chapter and
// paragraph with the fall-back to paragraph 0, references followed and the
// way back, the 21-step history, screens found by reading on, screens
// without references, the colours, and damaged help files that must give no
// help (or less help) without ever ending the program.
#include <gtest/gtest.h>

#include <string>

#include "designer/help/testing/help_fixture.h"
#include "px_border.h"

using namespace helptest;

namespace {

// A screen: ".N", its title "Screen N", then the text.
std::string hscreen(int n, const std::string &text) {
  // The closing line end puts the next screen's ".N" at the start of a line of its own, so results
  // can be joined with +. The text may hold several lines itself; hscreen(1, "a\nb") gives
  // ".1\nScreen 1\na\nb\n".
  return "." + std::to_string(n) + "\nScreen " + std::to_string(n) + "\n" + text + "\n";
}

// Rows count from 0 and a row past the end gives "". The result is bytes, not display cells: a box
// or note character takes three bytes in UTF-8, which the substr lengths of the callers allow for.
std::string row(const std::string &shot, int r) {
  size_t at = 0;
  for (int i = 0; i < r && at != std::string::npos; ++i)
    at = shot.find('\n', at) == std::string::npos ? std::string::npos : shot.find('\n', at) + 1;
  // For a last row without a line end, find gives npos below, and the huge count that results is
  // cut by substr to the rest of the string.
  if (at == std::string::npos) return "";
  return shot.substr(at, shot.find('\n', at) - at);
}

// Chapter 1 lists paragraphs 0 and 2, so its slot for paragraph 1 exists but holds 0 and the
// lookup falls back to screen 1. Chapter 3 has no paragraph 0, so 3,2 has nothing to fall back to
// and tsy_Help answers 0.
TEST_F(HelpTest, LookupFallsBackToTheChaptersOwnScreen) {
  const std::string file = "Header lines are skipped\n"
                           "%%\n"
                           "! chapter 1 with two paragraphs\n"
                           "1,0:1\n1,2:2\n"
                           "3,1:3\n" // chapter 3 has no screen of its own
                           "%%\n" +
                           hscreen(1, "one") + hscreen(2, "two") + hscreen(3, "three");
  ASSERT_EQ(0, init(file));
  struct Case {
    int chapter, paragraph, result;
    const char *title;
  } const cases[] = {
      {1, 0, 1, "Screen 1"},  {1, 2, 1, "Screen 2"},  {1, 1, 1, "Screen 1"}, // 1 is not listed
      {1, -5, 1, "Screen 1"}, {1, 99, 1, "Screen 1"},                        // outside the table
      {3, 1, 1, "Screen 3"},  {3, 2, 0, ""},                                 // no paragraph 0
      {2, 0, 0, ""},          {0, 0, 0, ""},          {4, 0, 0, ""},         {-1, 0, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << "," << c.paragraph);
    Run r = help(c.chapter, c.paragraph);
    EXPECT_EQ(c.result, r.result);
    EXPECT_EQ(c.title, title_of(r.screen));
  }
  // Six of the eleven cases show a screen: 1,0, 1,2, 1,1, 1,-5, 1,99 and 3,1. The other five
  // return 0 from tsy_Help before it reaches the display call.
  EXPECT_EQ(6, g_displays) << "the display routine runs after each viewer that showed a screen";
}

// Screen 1 holds four references in two rows; each key script selects one
// and Enter follows it.
TEST_F(HelpTest, KeysMoveBetweenReferences) {
  // The references become fields 0 to 3 with targets 2 to 5. On the display Alpha starts at column
  // 4 and Beta at 14, with Gamma below at 0 and Delta at 13, so Down leads from Alpha to Gamma and
  // from Beta to Delta.
  std::string file = "%%\n1,0:1\n%%\n" +
                     hscreen(1, "See @2[Alpha]  or @3[Beta]\n@4[Gamma]        @5[Delta] please.");
  // The targets hold no references, so the viewer stays on the one reached until the keys run out,
  // and its title tells which reference was selected.
  for (int n = 2; n <= 5; ++n)
    file += hscreen(n, "plain");
  ASSERT_EQ(0, init(file));
  struct Case {
    const char *keys;
    const char *title;
  } const cases[] = {
      {"{ENTER}", "Screen 2"},
      {"{RIGHT}{ENTER}", "Screen 3"},
      {"{LEFT}{ENTER}", "Screen 5"}, // wraps to the last
      {"{END}{RIGHT}{ENTER}", "Screen 2"},
      {"{DOWN}{ENTER}", "Screen 4"},
      {"{DOWN}{DOWN}{ENTER}", "Screen 2"}, // past the bottom to the first
      {"{UP}{ENTER}", "Screen 5"},         // past the top to the last
      {"{RIGHT}{DOWN}{ENTER}", "Screen 5"},
      {"{END}{ENTER}", "Screen 5"},
      {"{END}{HOME}{ENTER}", "Screen 2"},
      {"d{ENTER}", "Screen 5"}, // a typed letter, either case
      {"G{ENTER}", "Screen 4"},
      {"x{ENTER}", "Screen 2"}, // no reference begins with it
      {"a{ENTER}", "Screen 2"}, // the current one is the only one
  };
  // Each run opens screen 1 anew with Alpha selected. For "x" ref_fkey tries the four fields,
  // finds no match and leaves the selection alone; for "a" the search comes round to Alpha itself
  // last, so Enter still leads to screen 2.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Run r = help(1, 0, c.keys);
    EXPECT_EQ(1, r.result);
    EXPECT_EQ(c.title, title_of(r.screen));
  }
}

TEST_F(HelpTest, BackspaceReturnsAndSpecialTargetsLeaveOrGoBack) {
  // Screens 2 and 3 refer to each other to show that the history records the path and not a set of
  // screens. After 1, 2, 3, 2 the ring holds 1, 2, 3, and Backspace takes 3 from it; going back
  // pushes nothing.
  const std::string file = "%%\n1,0:1\n%%\n" + hscreen(1, "@2[Two] @0[Leave]") +
                           hscreen(2, "@3[Three] @-1[Back]") + hscreen(3, "@2[Two again]");
  ASSERT_EQ(0, init(file));
  struct Case {
    const char *keys;
    const char *title; // shown when the keys ran out, "" when help was left
  } const cases[] = {
      {"{ENTER}{ENTER}{BACKSPACE}", "Screen 2"},
      {"{ENTER}{ENTER}{BACKSPACE}{BACKSPACE}", "Screen 1"},
      {"{BACKSPACE}", "Screen 1"},                      // nothing to go back to
      {"{ENTER}{RIGHT}{ENTER}", "Screen 1"},            // a reference to -1 goes back
      {"{ENTER}{ENTER}{ENTER}{BACKSPACE}", "Screen 3"}, // 1 2 3 2, back to 3
      {"{RIGHT}{ENTER}", ""},                           // a reference to 0 leaves
      {"{ENTER}{ESC}", ""},
  };
  // The result is 1 even where help was left, because tsy_Help sets it as soon as one screen has
  // been shown.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Run r = help(1, 0, c.keys);
    EXPECT_EQ(1, r.result);
    EXPECT_EQ(c.title, title_of(r.screen));
  }
}

TEST_F(HelpTest, HistoryKeepsTheLast21Screens) {
  std::string file = "%%\n1,0:1\n%%\n";
  // Screen 25 refers to a screen 26 that is not in the file. The 24 Enter keys below stop at
  // screen 25, so that reference is not followed.
  for (int n = 1; n <= 25; ++n)
    file += hscreen(n, "@" + std::to_string(n + 1) + "[Next]");
  ASSERT_EQ(0, init(file));
  std::string forward;
  for (int i = 0; i < 24; ++i)
    forward += "{ENTER}";
  auto back = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += "{BACKSPACE}";
    return s;
  };
  // Going from screen 1 to 25 pushes 1 to 24. The ring has 22 slots and holds 21 numbers, so 1 to
  // 3 are dropped and 4 to 24 remain. Twenty steps back reach 5 and the 21st reaches 4; with 25,
  // the last four find the ring empty and screen 4 stays.
  EXPECT_EQ("Screen 25", title_of(help(1, 0, forward).screen));
  EXPECT_EQ("Screen 5", title_of(help(1, 0, forward + back(20)).screen));
  EXPECT_EQ("Screen 4", title_of(help(1, 0, forward + back(21)).screen));
  EXPECT_EQ("Screen 4", title_of(help(1, 0, forward + back(25)).screen))
      << "the oldest screens were dropped";
  // Each call starts with an empty history.
  EXPECT_EQ("Screen 1", title_of(help(1, 0, "{BACKSPACE}").screen));
}

TEST_F(HelpTest, AScreenWithoutReferencesWaitsForEscOrBackspace) {
  const std::string file =
      "%%\n1,0:1\n2,0:2\n%%\n" + hscreen(1, "@2[Plain]") + hscreen(2, "Nothing to choose.");
  ASSERT_EQ(0, init(file));
  // Without fields, run reads the keys itself and passes over those that neither leave nor go
  // back, so Enter and the arrows must not end the viewer.
  Run r = help(2, 0, "x{ENTER}{DOWN}{RIGHT}{HOME}");
  EXPECT_EQ("Screen 2", title_of(r.screen)) << "other keys are ignored";
  // The border takes rows 0 and 1, the title and a line, so the screen's own text starts at row 2.
  EXPECT_EQ("Nothing to choose.", row(r.screen, 2).substr(0, 18));
  EXPECT_EQ("", title_of(help(2, 0, "abc{ESC}").screen));
  // History::pop fails on the empty ring, next stays 0 and tsy_Help runs the same screen again.
  EXPECT_EQ("Screen 2", title_of(help(2, 0, "{BACKSPACE}").screen)) << "no history";
  EXPECT_EQ("Screen 1", title_of(help(1, 0, "{ENTER}q{BACKSPACE}").screen));
}

TEST_F(HelpTest, ScreensBeyondThoseReadAreFoundByReadingOn) {
  // Screens out of order and one that appears twice (the first counts); the
  // index names a screen the file does not have.
  const std::string file = "%%\n1,0:1\n2,0:5\n3,0:3\n4,0:9\n%%\n" + hscreen(1, "@3[Three]") +
                           hscreen(5, "five") + ".3\nScreen 3\nfirst three\n" +
                           hscreen(3, "second");
  ASSERT_EQ(0, init(file));
  // Screen 5 stands before screen 3 in the file although its number is higher, so the search has
  // to go by the numbers met and not by their order.
  Run r = help(2, 0);
  EXPECT_EQ("Screen 5", title_of(r.screen));
  r = help(3, 0);
  EXPECT_EQ("Screen 3", title_of(r.screen));
  EXPECT_EQ("first three", row(r.screen, 2).substr(0, 11));
  // Chapter 4 leads to screen 9, which is not in the file. The search passes the whole file, and
  // as no screen was shown the result is 0. The two calls after it check that this leaves the
  // earlier positions usable.
  EXPECT_EQ(0, help(4, 0).result);
  EXPECT_EQ(1, help(1, 0, "{ENTER}").result) << "screens passed before are still found";
  EXPECT_EQ("Screen 5", title_of(help(2, 0).screen));
}

TEST_F(HelpTest, ColoursAndSize) {
  const std::string file =
      "%%\n1,0:1\n%%\n" + hscreen(1, "Text @2[Ref] @2[Other]\n") + hscreen(2, "x");
  ASSERT_EQ(0, init(file));
  Run r = help(1, 0);
  ASSERT_EQ("Screen 1", title_of(r.screen));
  // Shown while the viewer runs: read the attributes at the same moment.
  std::string attrs;
  // This handler copies the attributes while the help screen is still up and returns instead of
  // throwing, so tsy_Help can end by itself. The throwing handler has to be back before the next
  // call of help.
  px::memdisp::set_on_keys_ended([&attrs] { attrs = px::memdisp::attrs(); });
  tsy_Help(1, 0);
  px::memdisp::set_on_keys_ended([] { throw rtt::KeysEnded{}; });
  // The attribute dump has two hex digits per cell, so column 5 starts at character 10 of its row.
  // The lambda holds attrs by reference and therefore also reads the second dump taken further
  // down.
  auto attr = [&attrs](int col, int r) {
    return std::stoi(row(attrs, r).substr(static_cast<size_t>(col) * 2, 2), nullptr, 16);
  };
  EXPECT_EQ(0x13, attr(0, 0)) << "the border";
  EXPECT_EQ(0x13, attr(0, 2)) << "text";
  // The text shows as "Text Ref Other": Ref starts at column 5 and Other at column 9. The first
  // reference is selected when the screen opens, so it has the third colour and Other the second.
  EXPECT_EQ(0x50, attr(5, 2)) << "the current reference";
  EXPECT_EQ(0x1E, attr(9, 2)) << "another reference";
  EXPECT_EQ(0x13, attr(79, 24)) << "the background fills the display";
  // One line-drawing character is three bytes here, hence the length 3.
  EXPECT_EQ("─", row(r.screen, 1).substr(0, 3));

  // The index has to go first, as a second tsy_HelpInit would answer 2.
  tsy_HelpFree();
  // With null colours open_screen takes its built-in set of 0x07, 0x0F and 0x70 and sets no
  // border, so the same text now starts at row 0.
  ASSERT_EQ(0, init(file, nullptr));
  r = help(1, 0);
  EXPECT_EQ("Text Ref", row(r.screen, 0).substr(0, 8)) << "no border";
  px::memdisp::set_on_keys_ended([&attrs] { attrs = px::memdisp::attrs(); });
  tsy_Help(1, 0);
  px::memdisp::set_on_keys_ended([] { throw rtt::KeysEnded{}; });
  EXPECT_EQ(0x07, attr(0, 0));
  EXPECT_EQ(0x70, attr(5, 0));
  EXPECT_EQ(0x0F, attr(9, 0));
  EXPECT_EQ(0x07, attr(79, 24));
}

TEST_F(HelpTest, BadArguments) {
  // A real stream makes sure that the second and third calls below are refused for the other
  // argument.
  FILE *fp = std::tmpfile();
  ASSERT_NE(nullptr, fp);
  EXPECT_EQ(2, tsy_HelpInit(nullptr, count_display, TSY_HELPTEXT, nullptr));
  EXPECT_EQ(2, tsy_HelpInit(fp, nullptr, TSY_HELPTEXT, nullptr));
  // The text buffer is textsize + 10 bytes. With the largest size_t that sum would wrap round to
  // 9, so the size must be refused.
  EXPECT_EQ(2, tsy_HelpInit(fp, count_display, static_cast<size_t>(-1), nullptr));
  std::fclose(fp);
  EXPECT_EQ(0, tsy_Help(1, 0)) << "no index";
  const std::string file = "%%\n1,0:1\n%%\n" + hscreen(1, "x");
  // The forced allocation failure must give 1, not 2, and leave nothing behind that blocks the
  // next init. It is switched off before that init, which has to succeed.
  mem_FailNth(1);
  EXPECT_EQ(1, init(file));
  mem_FailOff();
  ASSERT_EQ(0, init(file));
  // The refused second init must leave the first index in place; the help call after it still
  // finds screen 1.
  EXPECT_EQ(2, init(file)) << "one index at a time";
  EXPECT_EQ(1, help(1, 0).result);
}

TEST_F(HelpTest, TheTextIsCutAtTheLastWholeLineThatFits) {
  // The first two lines take 9 bytes each with their line ends, 18 in all. "line three" adds 10
  // and would make 28, more than the limit of 25, so it is dropped whole and row 2 stays blank.
  // Null colours mean no border, so the text starts at row 0.
  ASSERT_EQ(0, init("%%\n1,0:1\n%%\n" + hscreen(1, "line one\nline two\nline three"), nullptr, 25));
  Run r = help(1, 0);
  EXPECT_EQ("line one", row(r.screen, 0).substr(0, 8));
  EXPECT_EQ("line two", row(r.screen, 1).substr(0, 8));
  EXPECT_EQ(std::string(80, ' '), row(r.screen, 2));
}

// Damaged help files: the result of tsy_HelpInit and, when an index was
// built, of asking for chapters 1 and 2 (chapter 2 names a second screen
// where the file has one).
TEST_F(HelpTest, DamagedFilesGiveNoHelpAndNeverEndTheProgram) {
  const std::string good = hscreen(1, "fine");
  // Longer than the 100 characters read at a time, so the line arrives in pieces. The start of a
  // later piece must not be taken for the start of a line: in the long text line case ".2" opens
  // the second piece and still belongs to screen 1.
  const std::string long_line(150, 'a');
  // An init of 3 stands for a file without a complete index or without a screen; help1 and help2
  // are then not looked at. With an init of 0 a help value of 0 means that the chapter has no
  // entry, or that its screen is not in the file or does not build.
  struct Case {
    const char *name;
    std::string file;
    int init, help1, help2;
  } const cases[] = {
      {"empty", "", 3, 0, 0},
      {"no %%", "1,0:1\n" + good, 3, 0, 0},
      {"index never ends", "%%\n1,0:1\n", 3, 0, 0},
      {"no screens", "%%\n1,0:1\n%%\n", 3, 0, 0},
      {"no screens, only comments", "%%\n1,0:1\n%%\n.!\n.! .1\n", 3, 0, 0},
      {"bad index lines",
       "%%\nrubbish\n1,0\n1;0:1\n0,0:1\n-1,0:1\n!1,0:1\n 2 , 0:1\n2,0 :1\n1,0:1\n%%\n" + good, 0, 1,
       0},
      {"huge numbers",
       "%%\n10000,0:1\n1,10000:1\n1,-1:1\n1,0:32768\n2147483648,0:1\n1,99999999999:1\n"
       "2,0:-1\n1,0:1\n%%\n" +
           good,
       0, 1, 0},
      {"largest numbers", "%%\n9999,0:1\n1,0:32767\n2,0:1\n%%\n" + good, 0, 0, 1},
      {"missing screen", "%%\n1,0:7\n2,0:1\n%%\n" + good, 0, 0, 1},
      {"bad screen number lines", "%%\n1,0:1\n2,0:2\n%%\n.x\n.0\n.-2\n.2 two\n" + good, 0, 1, 0},
      {"unterminated construct", "%%\n1,0:1\n2,0:2\n%%\n" + hscreen(1, "@p[3") + hscreen(2, "ok"),
       0, 0, 1},
      {"a printf conversion", "%%\n1,0:1\n%%\n" + hscreen(1, "100%d"), 0, 0, 0},
      {"unknown construct letter as a bad reference",
       "%%\n1,0:1\n%%\n" + hscreen(1, "@a[0x1f]text"), 0, 0, 0},
      {"reference without brackets", "%%\n1,0:1\n%%\n" + hscreen(1, "@5 text"), 0, 0, 0},
      {"reference text never ends", "%%\n1,0:1\n%%\n" + hscreen(1, "@5[text\nmore]"), 0, 0, 0},
      {"bad repeat", "%%\n1,0:1\n%%\n" + hscreen(1, "@[5]"), 0, 0, 0},
      {"negative position", "%%\n1,0:1\n%%\n" + hscreen(1, "@p[-3,-3]x"), 0, 0, 0},
      {"percent written as %%", "%%\n1,0:1\n%%\n" + hscreen(1, "100%% @2[50% #1 @@ x@]]"), 0, 1, 0},
      {"screen ends at the end of the file", "%%\n1,0:1\n%%\n.1", 0, 1, 0},
      {"title only, no line end", "%%\n1,0:1\n%%\n.1\nTitle", 0, 1, 0},
      {"a long header line hides no %%", long_line + "%%\n%%\n1,0:1\n%%\n" + good, 0, 1, 0},
      {"a long index line hides no %%", "%%\n" + long_line + "%%\n1,0:1\n%%\n" + good, 0, 1, 0},
      {"a long text line hides no screen",
       "%%\n1,0:1\n2,0:2\n%%\n" + hscreen(1, std::string(100, 'a') + ".2\nmore"), 0, 1, 0},
      {"a line of exactly 100 characters",
       "%%\n1,0:1\n2,0:2\n%%\n" + hscreen(1, std::string(100, 'b')) + hscreen(2, "two"), 0, 1, 1},
      {"... with CRLF",
       "%%\r\n1,0:1\r\n2,0:2\r\n%%\r\n.1\r\nT\r\n" + std::string(100, 'c') + "\r\n.2\r\nT\r\nx\r\n",
       0, 1, 1},
  };
  // Among the cases that build, "50% #1 @@ x@]" is read by build as the shown text "50% #1 @ x]",
  // and as_template turns it into "50%% @#1 @@ x@]" so that the markup reader shows those
  // characters as they are. The reference "@a[0x1f]" fails because its target "a" is not a number.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.init, init(c.file));
    if (c.init != 0) continue;
    EXPECT_EQ(c.help1, help(1, 0).result);
    EXPECT_EQ(c.help2, help(2, 0).result);
    // Without this the next case's init would answer 2 for an index that already exists.
    tsy_HelpFree();
  }
}

TEST_F(HelpTest, ACrlfFileReadsAsTheSameHelp) {
  std::string file = "Header\r\n%%\r\n1,0:1\r\n1,1:2\r\n%%\r\n.1\r\nFirst\r\n"
                     "Go @2[on]\r\n.2\r\nSecond\r\nline\r\r\n";
  ASSERT_EQ(0, init(file));
  Run r = help(1, 0);
  EXPECT_EQ("First", title_of(r.screen));
  EXPECT_EQ("Go on", row(r.screen, 2).substr(0, 5));
  r = help(1, 1);
  EXPECT_EQ("Second", title_of(r.screen));
  // The line ends in two carriage returns and a line feed. The first return stays in the text and
  // shows as a note, three bytes in UTF-8, so 4 + 3 = 7 bytes are compared.
  EXPECT_EQ("line♪", row(r.screen, 2).substr(0, 7)) << "only one carriage return is dropped";
}

TEST_F(HelpTest, ADamagedTargetEndsTheViewer) {
  // Screen 2 has a construct without its closing bracket and screen 9 is not in the file. Both
  // make open_screen return null, which ends the loop in tsy_Help; the result stays 1 because
  // screen 1 was shown.
  const std::string file =
      "%%\n1,0:1\n%%\n" + hscreen(1, "@2[Bad] @9[Missing]") + hscreen(2, "@p[1");
  ASSERT_EQ(0, init(file));
  for (const char *keys : {"{ENTER}", "{RIGHT}{ENTER}"}) {
    SCOPED_TRACE(keys);
    Run r = help(1, 0, keys);
    EXPECT_EQ(1, r.result);
    EXPECT_EQ("", r.screen) << "the viewer ended before the keys did";
  }
  EXPECT_EQ(std::string(80, ' '), px::memdisp::row_text(0)) << "the last screen was removed";
}

} // namespace

namespace {

// Writes three mouse events at one cell, the last being the release. click(6, 2) gives
// "{M}(6,2,1){M}(6,2,4){M}(6,2,0)".
std::string click(int x, int y) {
  const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
  return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
}

TEST_F(HelpTest, AClickOnAReferenceFollowsIt) {
  ASSERT_NE(0, hard_InitMouse());
  // Two covers columns 0 to 2 and Three 5 to 9 of display row 2, below the border's two rows. So
  // 6,2 hits Three, 1,2 hits Two and 4,2 falls in the gap.
  const std::string file = "%%\n1,0:1\n%%\n" + hscreen(1, "@2[Two]  @3[Three]") +
                           hscreen(2, "two") + hscreen(3, "three");
  ASSERT_EQ(0, init(file));
  EXPECT_EQ("Screen 3", title_of(help(1, 0, click(6, 2)).screen));
  EXPECT_EQ("Screen 1", title_of(help(1, 0, click(1, 2) + "{BACKSPACE}").screen));
  // A press off every reference leaves at once (no input is read after it,
  // its release is left to the screen below), on a screen with references and
  // on one without, the border included.
  auto press = [](int x, int y) {
    const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
    return "{M}" + p + ",1){M}" + p + ",4)";
  };
  // The last two cases first follow Two to screen 2, which has no references. There plain_mouse
  // handles the mouse and takes a fresh press at whatever cell as leaving, even where Two stood
  // before.
  struct Case {
    std::string keys;
    const char *where;
  } const leaving[] = {
      {press(40, 12), "off the references"},
      {press(0, 0), "on the border"},
      {press(4, 2), "between two references"},
      {click(1, 2) + press(40, 12), "on a screen without references"},
      {click(1, 2) + press(1, 2), "where the reference was"},
  };
  for (const Case &c : leaving) {
    Run r = help(1, 0, c.keys);
    EXPECT_EQ(1, r.result) << c.where;
    // An empty screen means that the viewer had ended before the keys ran out; a viewer still
    // waiting for input would have left its picture here.
    EXPECT_EQ("", r.screen) << c.where << ": still showing\n" << r.screen;
  }
}

} // namespace
