// Recording all input into a keystroke file and playing it back, on the
// memory display: the file format written, what playback returns, the PAUSE
// and PROMPT commands, and a recorded run replayed to the same screen.
#include <cstdio>
#include <memory>

#include "kb_testutil.h"

using namespace px;
using namespace px::kbtest;

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

File temp_file(const std::string &content = "") {
  File f(std::tmpfile(), std::fclose);
  std::fputs(content.c_str(), f.get());
  std::rewind(f.get());
  return f;
}

std::string contents(std::FILE *f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c = std::getc(f); c != EOF; c = std::getc(f))
    s.push_back(static_cast<char>(c));
  return s;
}

class KbRecord : public DisplayTest {};

TEST_F(KbRecord, RecordingWritesTheKeystrokeFileFormat) {
  hard_InitMouse();
  struct Case {
    const char *what;
    std::vector<int> keys; // KEY_MOUSE stands for the mouse event 10, 5, 2
    std::string file;
  } cases[] = {
      {"a literal brace", {'x', '{', 'y'}, "x{}y"},
      {"names between braces", {'a', 'b', KEY_ENTER, KEY_FN10}, "ab{ENTER}{FN10}"},
      {"grey keys by name", {KEY_GREYPLUS, KEY_GREYMINUS}, "{GREYPLUS}{GREYMINUS}"},
      {"a key without a name is not written", {'a', 0x6100, 'b'}, "ab"},
      {"a mouse event with its position", {KEY_MOUSE}, "{M}(10,5,2)"},
      {"a line end after 70 counted characters", std::vector<int>(80, 'a'),
       std::string(71, 'a') + "\n" + std::string(9, 'a')},
  };
  for (const Case &c : cases) {
    File f = temp_file("old content that recording overwrites");
    std::fseek(f.get(), 0, SEEK_END);
    kb_Record(f.get(), KB_RECORD, 1);
    EXPECT_EQ(kb_RecordMode(), KB_RECORD);
    EXPECT_EQ(kb_Ready(0), 1) << "no type-ahead while recording";
    std::vector<int> got;
    for (int k : c.keys) {
      if (k == KEY_MOUSE) {
        memdisp::feed_mouse(10, 5, MOU_LDRAG);
        memdisp::feed_key('#'); // the event alone makes no key
        got.push_back(KEY_MOUSE);
        EXPECT_EQ(kb_Read(), '#');
      } else {
        memdisp::feed_key(k);
        got.push_back(kb_Read());
      }
    }
    kb_Record(nullptr, KB_RECOFF, 0);
    std::string file = contents(f.get());
    if (c.keys.size() == 1 && c.keys[0] == KEY_MOUSE) file = file.substr(0, file.size() - 1);
    EXPECT_EQ(file.substr(0, c.file.size()), c.file) << c.what;
    if (c.keys[0] != KEY_MOUSE) {
      EXPECT_EQ(got, c.keys) << c.what << ": keys reach the program";
    }
  }
  EXPECT_EQ(kb_Ready(0), 0) << "type-ahead is back after recording";
}

TEST_F(KbRecord, PlaybackGivesTheRecordedKeys) {
  struct Case {
    const char *what;
    std::string file;
    std::vector<int> keys;
  } cases[] = {
      {"a literal brace", "x{}y", {0x0078, 0x007B, 0x0079}},
      {"names", "{ENTER}a{FN10}", {0x1C0D, 0x0061, 0x4400}},
      {"line ends of both kinds skipped", "a\nb\r\nc\r", {'a', 'b', 'c'}},
      {"an unknown name gives 0", "{NOSUCH}z", {0, 'z'}},
      {"a name in lower case is unknown", "{home}", {0}},
      {"a malformed mouse group is skipped with its line", "{M}(1,x)junk\nq", {'q'}},
  };
  for (const Case &c : cases) {
    File f = temp_file(c.file);
    kb_Record(f.get(), KB_PLAYBACK, 0);
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i)
      got.push_back(kb_Read());
    EXPECT_EQ(got, c.keys) << c.what;
    // The file is used up: the real input follows and playback has ended.
    memdisp::feed_key('R');
    EXPECT_EQ(kb_Read(), 'R') << c.what;
    EXPECT_EQ(kb_RecordMode(), KB_RECOFF) << c.what;
    kb_Record(nullptr, KB_RECOFF, 0);
  }
}

TEST_F(KbRecord, PlaybackOfAMouseEventReachesTheWindowUnderIt) {
  win_type w = open_window(10, 5, 10, 5);
  w->mouse = log_handler;
  hard_InitMouse();
  File f = temp_file("{M}(12,6,4)k");
  kb_Record(f.get(), KB_PLAYBACK, 0);
  EXPECT_EQ(kb_Read(), 'k');
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].x, 2);
  EXPECT_EQ(calls()[0].y, 1);
  EXPECT_EQ(calls()[0].event, MOU_LHOLD);
}

TEST_F(KbRecord, PromptWaitsForTheUserAndEscStopsPlayback) {
  {
    File f = temp_file("a{PROMPT}b");
    memdisp::feed_key('t');     // type-ahead: thrown away at the prompt
    memdisp::feed_pause(10);    // the user answers later
    memdisp::feed_key(KEY_ESC); // stops playback
    memdisp::feed_key('z');     // reaches the program
    kb_Record(f.get(), KB_PLAYBACK, 0);
    EXPECT_EQ(kb_Read(), 'a');
    EXPECT_EQ(kb_Read(), 'z');
    EXPECT_EQ(kb_RecordMode(), KB_RECOFF);
    kb_Record(nullptr, KB_RECOFF, 0);
  }
  {
    File f = temp_file("a{PROMPT}b");
    memdisp::feed_pause(10);
    memdisp::feed_key('k'); // any other key is used up and playback goes on
    kb_Record(f.get(), KB_PLAYBACK, 0);
    EXPECT_EQ(kb_Read(), 'a');
    EXPECT_EQ(kb_Read(), 'b');
    kb_Record(nullptr, KB_RECOFF, 0);
  }
}

TEST_F(KbRecord, PaceWaitsAfterEveryEventAndAtPause) {
  File f = temp_file("a{PAUSE}b");
  kb_Record(f.get(), KB_PLAYBACK, 7);
  const long t0 = memdisp::now();
  EXPECT_EQ(kb_Read(), 'a');
  EXPECT_EQ(kb_Read(), 'b');
  EXPECT_EQ(memdisp::now() - t0, 21);
  kb_Record(nullptr, KB_RECOFF, 0);
}

TEST_F(KbRecord, RestartingGivesTheDeviceItsOwnSlotsFirst) {
  dig_struct *d = disp_Device();
  auto *const real_read = d->read_input;
  auto *const real_wait = d->wait_input;
  File a = temp_file(), b = temp_file();
  kb_Record(a.get(), KB_RECORD, 0);
  kb_Record(b.get(), KB_RECORD, 0); // a second start without a stop
  memdisp::feed_key('q');
  EXPECT_EQ(kb_Read(), 'q');
  kb_Record(nullptr, KB_RECOFF, 0);
  EXPECT_EQ(d->read_input, real_read);
  EXPECT_EQ(d->wait_input, real_wait);
  EXPECT_TRUE(d->flags & DIG_TYPEAHEAD);
  EXPECT_EQ(contents(b.get()), "q");
}

TEST_F(KbRecord, RecordingNeedsAnOpenDisplay) {
  disp_Close();
  File f = temp_file();
  try {
    kb_Record(f.get(), KB_RECORD, 1);
    FAIL() << "no error";
  } catch (const Fatal &e) {
    EXPECT_EQ(e.number, 1007);
  }
}

// ---- A recorded run replayed ---------------------------------------------------

// A small program: a framed window that the mouse can move, and typing that
// goes into it until Esc. Returns the keys it read.
std::vector<int> run_demo() {
  win_type w = open_text_window(10, 4, 20, 3, 0x1F);
  win_SetBorder(w, bd_box);
  bd_SetTitle(w, "Demo");
  bd_SetFeatures(w, BD_MOVE);
  win_Employ(w, wmgr_Employed());
  hard_InitMouse();
  std::vector<int> keys;
  for (;;) {
    const int k = kb_Read();
    keys.push_back(k);
    if (k == KEY_ESC || k == KEY_NONE) break;
    if (kb_Ascii(k) >= ' ') {
      text_of(w).push_back(static_cast<char>(kb_Ascii(k)));
      win_Paint(w, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
    }
  }
  return keys;
}

TEST_F(KbRecord, ARecordedRunReplaysToTheSameScreen) {
  File f = temp_file();
  kb_Record(f.get(), KB_RECORD, 1);
  memdisp::feed_keys("hi");
  memdisp::feed_mouse(15, 3, MOU_MOVED); // over the top line of the frame
  memdisp::feed_mouse(15, 3, MOU_LHOLD); // press: the drag starts
  memdisp::feed_mouse(25, 8, MOU_LDRAG);
  memdisp::feed_mouse(25, 8, 0); // release
  memdisp::feed_keys("{x");
  memdisp::feed_key(KEY_ENTER);
  memdisp::feed_key(KEY_ESC);
  const std::vector<int> live = run_demo();
  kb_Record(nullptr, KB_RECOFF, 0);
  const std::string screen = memdisp::dump();
  const std::string file = contents(f.get());
  // The counted characters pass 70 after ENTER (2 + 4 * 15 + 2 + 1 + 7).
  EXPECT_EQ(file, "hi{M}(15,3,1){M}(15,3,4){M}(25,8,2){M}(25,8,0){}x{ENTER}\n{ESC}");
  // The drag moved the window by 10 columns and 5 rows.
  EXPECT_EQ(memdisp::text(20, 9, 4, 1), "hi{x\n") << memdisp::text();
  EXPECT_EQ(memdisp::text(28, 8, 4, 1), "Demo\n") << memdisp::text();

  // Replay on a fresh display with no real input at all.
  disp_Close();
  ASSERT_TRUE(disp_Init(def_ModeText, nullptr));
  memdisp::clear_input();
  std::rewind(f.get());
  kb_Record(f.get(), KB_PLAYBACK, 1);
  const std::vector<int> replayed = run_demo();
  kb_Record(nullptr, KB_RECOFF, 0);
  EXPECT_EQ(replayed, live);
  EXPECT_EQ(memdisp::dump(), screen);
}

} // namespace
