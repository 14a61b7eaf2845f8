// The memory display: the mode functions under PANELIX_DISPLAY=memory, key
// scripts from PANELIX_KEYS, the screen dump, the end of the key script, the
// virtual clock, and the test API.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "px_keys.h"
#include "px_memdisp.h"
#include "px_term.h"

namespace {

// Sets (or, with nullptr, unsets) an environment variable for one scope.
struct EnvScope {
  std::string name;
  std::string old;
  // Tells a variable that was unset from one set to an empty string; the destructor must unset the
  // first and set the second again.
  bool had;
  EnvScope(const char *n, const char *value) : name(n) {
    const char *o = std::getenv(n);
    had = o != nullptr;
    // The value is copied because the setenv or unsetenv below may invalidate the pointer that
    // getenv returned.
    if (o) old = o;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~EnvScope() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// The process id in the name keeps test programs that run at the same time from sharing files.
std::string temp_path(const std::string &leaf) {
  return ::testing::TempDir() + "px_memdisp_" + std::to_string(getpid()) + "_" + leaf;
}

void write_file(const std::string &path, const std::string &text) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file, so a display opened next reads the whole script.
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a dump that was never written shows up as
// a failed comparison with the expected screen.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Closes as disp_Close does: restore the screen, then the close slot.
void close_display(dig_struct &d) {
  // The restore comes first because the close slot detaches the record from the display's state.
  d.control(&d, DCTL_RESTORE, nullptr, nullptr);
  d.close(&d);
}

// Rows count from 0 here as they do in the dump, while write_cells takes the row plus one: row 24,
// the last of 25, is passed as 25. The column is passed unchanged. The length is passed too, so
// the text needs no terminator.
void put(dig_struct &d, int col, int row, const std::string &text, int attr) {
  d.write_cells(&d, nullptr, col, row + 1, text.data(), ' ', attr, static_cast<int>(text.size()));
}

// There is one display for the whole process and its settings outlive a close, so the fixture puts
// the settings back before a test and closes what the test left open.
class MemoryDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    px::memdisp::set_on_keys_ended(nullptr);
    px::memdisp::set_start_mode(PX_MODE_CO80);
    px::memdisp::set_mouse_attached(true);
    px::memdisp::set_screen_file("");
  }
  void TearDown() override {
    // A test may stop at a failed assertion with the display still open; without this close, the
    // next test's open would return 0.
    if (px::memdisp::is_open()) px::memdisp::close();
    px::memdisp::set_on_keys_ended(nullptr);
    px::memdisp::force(false);
  }
  // Opens through the API with a handler that turns the end of the keys into
  // an exception, so that a fault in a test cannot end the test program.
  dig_struct &open(int mode = PX_MODE_CO80) {
    px::memdisp::set_on_keys_ended([] { throw std::runtime_error("keys ended"); });
    EXPECT_EQ(px::memdisp::open(&d, mode), 1);
    return d;
  }
  // The display keeps a pointer to this record while it is open. As a member of the fixture it
  // still exists when TearDown closes through it, which a local of the test body would not.
  dig_struct d{};
};

std::string repeat(const std::string &s, int n) {
  std::string out;
  while (n-- > 0)
    out += s;
  return out;
}

// The expected dump of a screen that is blank (attribute 7) but for a few rows.
std::string blank_dump(int cols, int rows,
                       const std::vector<std::pair<int, std::string>> &text_rows,
                       const std::vector<std::pair<int, std::string>> &attr_rows) {
  // The text and attribute halves grow side by side and are joined by the "--" line at the end, as
  // in the dump: one character per cell above it, two hex digits per cell below.
  std::string t, a;
  for (int r = 0; r < rows; ++r) {
    std::string line(cols, ' '), attrs;
    for (int c = 0; c < cols; ++c)
      attrs += "07";
    // The text must not be wider than cols, because the padding is computed as cols minus its
    // characters and must not go negative.
    for (auto &[row, s] : text_rows)
      if (row == r) {
        int chars = 0;
        // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). "Name: ╔═╗" has 15
        // bytes but 9 characters, so on 80 columns it is padded with 71 spaces, not 65.
        for (unsigned char c : s)
          chars += (c & 0xC0) != 0x80;
        line = s + std::string(cols - chars, ' ');
      }
    // The given digits replace the start of the row and the rest stays 07. Nine cells of 1f are 18
    // digits, so the default goes on from digit 18.
    for (auto &[row, s] : attr_rows)
      if (row == r) attrs = s + attrs.substr(s.size());
    t += line + "\n";
    a += attrs + "\n";
  }
  return t + "--\n" + a;
}

} // namespace

// ---- Through the environment ---------------------------------------------------

TEST_F(MemoryDisplay, KeysFromTheScriptAndTheDumpAtClose) {
  const std::string keys = temp_path("keys1"), screen = temp_path("screen1");
  // The line break after {ENTER} makes no key of its own: the reads below go from KEY_ENTER
  // straight to the mouse event.
  write_file(keys, "ab{ENTER}\r\n{M}(3,4,2)x");
  // A dump left by an earlier run must not stand in for the one this test expects.
  std::remove(screen.c_str());
  // Both paths are read from the environment during the open, so the scopes have to be set up
  // before def_ModeText.
  EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", keys.c_str()),
      e3("PANELIX_SCREEN", screen.c_str());
  ASSERT_EQ(def_ModeText(&d), 1);
  EXPECT_EQ(px::memdisp::mode(), PX_MODE_CO80);
  // This has to come before the reads: a mouse event that reaches the head of the queue while the
  // mouse is off is dropped.
  ASSERT_EQ(d.hard_control(&d, HCTL_MOUSE_START, nullptr, nullptr), 1); // start the mouse
  moupos_struct ev{};
  EXPECT_EQ(d.read_input(&d, &ev), 'a');
  EXPECT_EQ(d.read_input(&d, &ev), 'b');
  EXPECT_EQ(d.read_input(&d, &ev), KEY_ENTER);
  EXPECT_EQ(d.read_input(&d, &ev), KEY_MOUSE);
  EXPECT_EQ(ev.x, 3);
  EXPECT_EQ(ev.y, 4);
  EXPECT_EQ(ev.event, 2);
  EXPECT_EQ(d.read_input(&d, &ev), 'x');
  // The cells hold code page 437 bytes; the dump turns C9 CD BB into ╔═╗ in UTF-8.
  put(d, 0, 0, "Name: \xC9\xCD\xBB", 0x1F);
  // Columns 78 and 79 take "e" and "n" and the "d" falls outside the 80 columns, so the expected
  // row has 78 spaces, "en" and two cells of 70.
  put(d, 78, 24, "end", 0x70); // clipped at the right edge
  close_display(d);
  EXPECT_EQ(read_file(screen),
            blank_dump(80, 25, {{0, "Name: ╔═╗"}, {24, std::string(78, ' ') + "en"}},
                       {{0, "1f1f1f1f1f1f1f1f1f"}, {24, repeat("07", 78) + "7070"}}));
}

TEST_F(MemoryDisplay, DumpRowsAreExactlyTheWidthInUtf8) {
  open(PX_MODE_CO40);
  for (int c = 0; c < 40; ++c) {
    // Column 1 gets B1, column 2 B2, column 3 B0, and so on: three shades that take one byte in
    // the grid and three in UTF-8, so a row padded or cut by bytes would have the wrong width.
    const char ch = static_cast<char>(c == 0 ? 0x00 : 0xB0 + c % 3); // NUL shows as a blank
    d.write_cells(&d, nullptr, c, 3, &ch, ' ', 0xA5, 1);
  }
  const std::string dump = px::memdisp::dump();
  std::istringstream in(dump);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (n <= 25) {
      int chars = 0;
      for (unsigned char c : line)
        chars += (c & 0xC0) != 0x80;
      EXPECT_EQ(chars, 40) << "row " << n - 1;
    } else if (n == 26) {
      EXPECT_EQ(line, "--");
    } else {
      EXPECT_EQ(line.size(), 80u);
    }
  }
  EXPECT_EQ(n, 51);
  // One blank and three shades of three bytes each make the 10 bytes compared. Row 3 of
  // write_cells is row 2 here.
  EXPECT_EQ(px::memdisp::row_text(2).substr(0, 10), " ▒▓░");
  EXPECT_EQ(px::memdisp::attrs(0, 2, 3, 1), "a5a5a5\n");
  EXPECT_EQ(dump.back(), '\n');
}

TEST_F(MemoryDisplay, EndOfTheKeysWritesTheDumpAndExits75) {
  // SetUp has removed the handler, so running out of keys takes the path that writes the dump and
  // ends the process.
  const std::string keys = temp_path("keys2"), screen = temp_path("screen2");
  write_file(keys, "q");
  std::remove(screen.c_str());
  EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", keys.c_str()),
      e3("PANELIX_SCREEN", screen.c_str());
  // The block runs in a child process, so the display is opened and lost there and this process
  // sees only the exit status, stderr and the dump file. An exit with 0 means that the second read
  // came back.
  EXPECT_EXIT(
      {
        dig_struct rec{};
        if (!pc_ModeCO80(&rec)) std::exit(1);
        put(rec, 0, 0, "waiting", 0x07);
        rec.read_input(&rec, nullptr); // 'q'
        rec.read_input(&rec, nullptr); // nothing left: blocks
        std::exit(0);
      },
      ::testing::ExitedWithCode(75), "panelix: key script ended");
  EXPECT_EQ(read_file(screen), blank_dump(80, 25, {{0, "waiting"}}, {}));
}

TEST_F(MemoryDisplay, BlockingAndEndlessWaitsEndTheScript) {
  // With no script the queue is empty from the start, so the waits below count as idle time at
  // once.
  EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", nullptr),
      e3("PANELIX_SCREEN", nullptr);
  struct Case {
    const char *what;
    // A plain function pointer, so the lambdas cannot capture anything; the record opened in the
    // child process is passed in.
    void (*run)(dig_struct &);
  } cases[] = {
      {"wait without limit", [](dig_struct &r) { r.wait_input(&r, -1); }},
      {"timed waits for a virtual minute",
       [](dig_struct &r) {
         // The limit is 6000 idle hundredths, reached by the 120th wait of 50, so the 121st call
         // is never made. The check after the loop makes 119 waits, 5950 hundredths, and must get
         // through.
         for (int i = 0; i < 121; ++i)
           r.wait_input(&r, 50);
       }},
      {"polling without limit for ever",
       [](dig_struct &r) {
         // A virtual hundredth passes after 1000 empty polls, so the end comes after 6000 * 1000,
         // or six million, calls.
         for (;;)
           r.wait_input(&r, 0);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          dig_struct rec{};
          if (!pc_ModeCO80(&rec)) std::exit(1);
          c.run(rec);
          std::exit(0);
        },
        ::testing::ExitedWithCode(75), "panelix: key script ended");
  }
  // Just under a minute of timed waits is not the end.
  EXPECT_EXIT(
      {
        dig_struct rec{};
        if (!pc_ModeCO80(&rec)) std::exit(1);
        for (int i = 0; i < 119; ++i)
          rec.wait_input(&rec, 50);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoryDisplay, BadScriptsAndFilesFailCleanly) {
  const std::string keys = temp_path("keys3");
  write_file(keys, "a{NOPE}b\n{M}(1\nc");
  {
    EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", keys.c_str()),
        e3("PANELIX_SCREEN", nullptr);
    ::testing::internal::CaptureStderr();
    // Bad tokens only cause warnings; the open succeeds with the remaining keys queued.
    ASSERT_EQ(pc_ModeCO80(&d), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 1: unknown key name \"NOPE\"; skipped"), std::string::npos) << err;
    EXPECT_NE(err.find("line 2: malformed mouse position"), std::string::npos) << err;
    // From here on a missing key throws and fails this test; without a handler it would end the
    // whole test program with status 75.
    px::memdisp::set_on_keys_ended([] { throw std::runtime_error("keys ended"); });
    EXPECT_EQ(d.read_input(&d, nullptr), 'a');
    EXPECT_EQ(d.read_input(&d, nullptr), 'b');
    EXPECT_EQ(d.read_input(&d, nullptr), 'c');
    close_display(d);
  }
  {
    EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", "/nonexistent/keys");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pc_ModeCO80(&d), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "panelix: cannot read the key script /nonexistent/keys"),
              std::string::npos);
    // The script is read before the display is opened, so a failure there leaves nothing to close.
    EXPECT_FALSE(px::memdisp::is_open());
  }
  {
    EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", ::testing::TempDir().c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pc_ModeCO80(&d), 0); // a directory is not a script
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read the key script"),
              std::string::npos);
  }
  {
    EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", nullptr),
        e3("PANELIX_SCREEN", "/nonexistent/dir/screen");
    // The dump file is not touched until the close, so a path that cannot be written does not stop
    // the open.
    ASSERT_EQ(pc_ModeCO80(&d), 1);
    ::testing::internal::CaptureStderr();
    close_display(d); // the dump cannot be written: a message, no more
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "panelix: cannot write the screen dump to /nonexistent/dir/screen"),
              std::string::npos);
    // The display is closed even when its dump is lost, so a later open can succeed.
    EXPECT_FALSE(px::memdisp::is_open());
  }
  {
    // A full disk shows only when the stream is closed: still reported.
    EnvScope e1("PANELIX_DISPLAY", "memory"), e2("PANELIX_KEYS", nullptr),
        e3("PANELIX_SCREEN", "/dev/full");
    ASSERT_EQ(pc_ModeCO80(&d), 1);
    ::testing::internal::CaptureStderr();
    close_display(d);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "panelix: cannot write the screen dump to /dev/full: No space left"),
              std::string::npos);
  }
  {
    EnvScope e1("PANELIX_DISPLAY", "mem");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pc_ModeCO80(&d), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("PANELIX_DISPLAY must be"),
              std::string::npos);
    // def_ModeText tries two modes but reports the bad setting once.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(def_ModeText(&d), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const size_t first = err.find("PANELIX_DISPLAY must be");
    // This must stop the test: with first at npos, first + 1 wraps to 0 and the search below would
    // find nothing and pass.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("PANELIX_DISPLAY must be", first + 1), std::string::npos) << err;
  }
}

// ---- Mode functions ------------------------------------------------------------

TEST_F(MemoryDisplay, ModeFunctionsOpenTheirModesOnce) {
  px::memdisp::force(true); // whatever PANELIX_DISPLAY says
  // The environment asks for the terminal on purpose, to show that the forced setting wins.
  EnvScope e1("PANELIX_DISPLAY", "terminal"), e2("PANELIX_KEYS", nullptr),
      e3("PANELIX_SCREEN", nullptr);
  struct Case {
    dmode_fptr fn;
    int mode, cols, rows;
  } cases[] = {{pc_ModeBW40, 0, 40, 25},    {pc_ModeCO40, 1, 40, 25}, {pc_ModeBW80, 2, 80, 25},
               {pc_ModeCO80, 3, 80, 25},    {pc_ModeMono, 7, 80, 25}, {pc_ModeEGA43, 259, 80, 43},
               {pc_ModeVGA50, 515, 80, 50}, {def_ModeText, 3, 80, 25}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(c.fn(&d), 1);
    EXPECT_EQ(px::memdisp::mode(), c.mode);
    EXPECT_EQ(px::memdisp::cols(), c.cols);
    EXPECT_EQ(px::memdisp::rows(), c.rows);
    // While one record is open a second one is refused, both by a mode function and by the test
    // API, and the first stays usable for the close below.
    dig_struct second{};
    EXPECT_EQ(pc_ModeCO80(&second), 0);
    EXPECT_EQ(px::memdisp::open(&second, PX_MODE_CO80), 0);
    // Without this close the next mode in the table could not open.
    close_display(d);
  }
  EXPECT_EQ(pc_EgaPresent(), 1);
  // On a monochrome screen def_ModeText opens mode 7.
  px::memdisp::set_start_mode(PX_MODE_MONO);
  ASSERT_EQ(def_ModeText(&d), 1);
  EXPECT_EQ(px::memdisp::mode(), PX_MODE_MONO);
  dispinfo_struct info{};
  d.control(&d, DCTL_DESCRIBE, nullptr, &info);
  EXPECT_STREQ(info.name, "IBM PC MDA TEXT");
  close_display(d);
}

// ---- Input ----------------------------------------------------------------------

TEST_F(MemoryDisplay, EnhancedKeysAreTranslatedOnReadOnly) {
  open();
  struct Case {
    // The wait reports the code as it was fed and the read translates it: an E0 low byte becomes
    // 00 (48E0 to 4800), and an E0 high byte becomes the main key's scan code (E00D to 1C0D). 35E0
    // has an E0 low byte too but comes through unchanged.
    int fed, waited, read;
  } cases[] = {{0x48E0, 0x48E0, 0x4800},
               {0x93E0, 0x93E0, 0x9300},
               {0xE00D, 0xE00D, 0x1C0D},
               {0x1E61, 0x1E61, 0x1E61},
               {0x35E0, 0x35E0, 0x35E0}};
  for (const Case &c : cases) {
    px::memdisp::feed_key(c.fed);
    // A wait leaves the key in the queue, so the read after it gets the same one.
    EXPECT_EQ(d.wait_input(&d, 0), c.waited);
    EXPECT_EQ(d.read_input(&d, nullptr), c.read);
  }
}

TEST_F(MemoryDisplay, MouseEventsOnlyWhileTheMouseRuns) {
  open();
  px::memdisp::feed_mouse(1, 2, MOU_LHOLD); // mouse not started: dropped
  px::memdisp::feed_key('k');
  // Looking for the key removes the mouse event ahead of it for good; starting the mouse later
  // does not bring it back.
  EXPECT_EQ(d.wait_input(&d, 0), 'k');
  EXPECT_EQ(d.read_input(&d, nullptr), 'k');
  ASSERT_EQ(d.hard_control(&d, HCTL_MOUSE_START, nullptr, nullptr), 1);
  EXPECT_EQ(d.hard_control(&d, HCTL_MOUSE_PRESENT, nullptr, nullptr), 1);
  px::memdisp::feed_mouse(5, 6, MOU_LDRAG);
  // This second event is the one that the read without an event record discards on its way to 'z'.
  px::memdisp::feed_mouse(7, 8, MOU_MOVED);
  px::memdisp::feed_key('z');
  moupos_struct ev{};
  EXPECT_EQ(d.wait_input(&d, 0), KEY_MOUSE);
  EXPECT_EQ(d.read_input(&d, &ev), KEY_MOUSE);
  EXPECT_EQ(ev.x, 5);
  EXPECT_EQ(ev.event, MOU_LDRAG);
  EXPECT_EQ(d.read_input(&d, nullptr), 'z'); // without an event record the mouse is not read
  d.hard_control(&d, HCTL_MOUSE_STOP, nullptr, nullptr);
  EXPECT_FALSE(px::memdisp::mouse_started());
  // The display has to be closed here because open() below expects a fresh open to succeed.
  close_display(d);
  // No mouse attached: starting it fails, and its codes are harmless.
  px::memdisp::set_mouse_attached(false);
  open();
  EXPECT_EQ(d.hard_control(&d, HCTL_MOUSE_START, nullptr, nullptr), 0);
  mouseshape_struct shape{};
  EXPECT_EQ(d.hard_control(&d, HCTL_MOUSE_SET_SHAPE, &shape, nullptr), 0);
}

TEST_F(MemoryDisplay, BreakKeyIsKeptByWaitAndTakenByRead) {
  open();
  px::memdisp::feed_key('a');
  // The break is a flag beside the queue, so it is reported ahead of the 'a' fed earlier and
  // leaves that key in place.
  px::memdisp::press_break();
  EXPECT_EQ(d.wait_input(&d, 0), KEY_BREAK);
  EXPECT_EQ(d.wait_input(&d, 0), KEY_BREAK);
  EXPECT_EQ(d.read_input(&d, nullptr), KEY_BREAK);
  EXPECT_EQ(d.read_input(&d, nullptr), 'a');
}

// ---- Virtual time ---------------------------------------------------------------

TEST_F(MemoryDisplay, PausesDelaysAndSoundsMoveTheVirtualClock) {
  open();
  EXPECT_EQ(d.clock(&d), 0);
  // {PAUSE} in a script lasts 100 hundredths. The pause fed next lasts 30, and its time starts
  // only when it reaches the head of the queue.
  px::memdisp::feed_script("a{PAUSE}b{PROMPT}c");
  px::memdisp::feed_pause(30);
  px::memdisp::feed_key('d');
  EXPECT_EQ(d.read_input(&d, nullptr), 'a');
  // This first look at the pause fixes its end at 0 + 100. A single poll with limit 0 does not
  // move the clock.
  EXPECT_EQ(d.wait_input(&d, 0), KEY_NONE); // b comes one second later
  // 0 + 50 is short of 100, so the wait times out and uses up its whole limit.
  EXPECT_EQ(d.wait_input(&d, 50), KEY_NONE);
  EXPECT_EQ(px::memdisp::now(), 50);
  // 50 + 60 would pass 100, so the clock stops at the end of the pause and not at 110.
  EXPECT_EQ(d.wait_input(&d, 60), 'b'); // arrives within the limit, at 100
  EXPECT_EQ(px::memdisp::now(), 100);
  EXPECT_EQ(d.read_input(&d, nullptr), 'b');
  EXPECT_EQ(d.read_input(&d, nullptr), 'c'); // {PROMPT} is ignored here
  // The second pause reaches the head at 100 and ends at 130, where the read moves the clock.
  EXPECT_EQ(d.read_input(&d, nullptr), 'd'); // a blocking read waits the pause out
  EXPECT_EQ(px::memdisp::now(), 130);
  d.delay(&d, 25);
  EXPECT_EQ(px::memdisp::now(), 155);
  // A sound takes its length in virtual time, 155 + 10 = 165, and is recorded for the checks
  // below.
  d.sound(&d, 1193, 10);
  d.hard_control(&d, HCTL_SOUND_OFF, nullptr, nullptr);
  d.sound(&d, 500, 10); // sound off: nothing, no time
  EXPECT_EQ(px::memdisp::now(), 165);
  ASSERT_EQ(px::memdisp::sounds().size(), 1u);
  EXPECT_EQ(px::memdisp::sounds()[0].tone, 1193);
  px::memdisp::set_clock(59995);
  d.delay(&d, 10);
  // The clock slot wraps at 60000: 59995 + 10 = 60005 reads as 5.
  EXPECT_EQ(d.clock(&d), 5);
}

TEST_F(MemoryDisplay, TheSameKeysGiveTheSameScreen) {
  auto run = [this] {
    open();
    px::memdisp::feed_script("hi{PAUSE}{ENTER}");
    int col = 0;
    for (;;) {
      // After "hi" the pause is due at 100. Waits of 40 time out at 40 and 80; the third would
      // reach 120, so it returns {ENTER} at 100. The last text drawn is therefore "tick 80".
      const int k = d.wait_input(&d, 40); // times out during the pause
      if (k == KEY_NONE) {
        put(d, 0, 1, "tick " + std::to_string(d.clock(&d)), 0x07);
        continue;
      }
      const int key = d.read_input(&d, nullptr);
      if (key == KEY_ENTER) break;
      const char ch = static_cast<char>(kb_Ascii(key));
      d.write_cells(&d, nullptr, col++, 1, &ch, ' ', 0x1E, 1);
    }
    std::string s = px::memdisp::dump();
    // The next open starts with a new state, clock at 0 and blank grid, which is what lets the
    // second run repeat the first.
    px::memdisp::close();
    return s;
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  EXPECT_EQ(first.substr(0, 2), "hi");
  EXPECT_NE(first.find("tick 80"), std::string::npos);
}

TEST_F(MemoryDisplay, KeysEndedHandlerReplacesTheExit) {
  int calls = 0;
  px::memdisp::set_on_keys_ended([&] { ++calls; });
  // Opened directly because the fixture's open() would replace the counting handler with the one
  // that throws.
  ASSERT_EQ(px::memdisp::open(&d, PX_MODE_CO80), 1);
  // When the handler returns, the slot gives KEY_NONE to its caller, even though a read normally
  // blocks until there is an event.
  EXPECT_EQ(d.read_input(&d, nullptr), KEY_NONE);
  EXPECT_EQ(d.wait_input(&d, -1), KEY_NONE);
  EXPECT_EQ(calls, 2);
}

// ---- Screen state and counters -------------------------------------------------

TEST_F(MemoryDisplay, CursorRestoreAndMouseCursorCounts) {
  open();
  // The right and bottom edges lie one past the box, so this is the single cell at column 10, row
  // 4.
  opbox cell{10, 11, 4, 5};
  ptd_struct req{nullptr, &cell, nullptr};
  d.place_cursor(&d, &req, 3);
  EXPECT_EQ(px::memdisp::cursor().col, 10);
  EXPECT_EQ(px::memdisp::cursor().row, 4);
  EXPECT_EQ(px::memdisp::cursor().type, 3);
  d.control(&d, DCTL_ENTER, nullptr, nullptr); // back to the mode: cursor hidden
  EXPECT_FALSE(px::memdisp::cursor().visible());
  d.control(&d, DCTL_RESTORE, nullptr, nullptr); // restore: top left, normal underline
  EXPECT_EQ(px::memdisp::cursor().col, 0);
  EXPECT_EQ(px::memdisp::cursor().row, 0);
  EXPECT_EQ(px::memdisp::cursor().type, 5);

  // Brackets may nest: two hides and two shows, with an off and on pair across them, leave both
  // depths at 0.
  for (int code : {DCTL_HIDE_MOUSE, DCTL_MOUSE_OFF, DCTL_HIDE_MOUSE, DCTL_SHOW_MOUSE,
                   DCTL_SHOW_MOUSE, DCTL_MOUSE_ON})
    d.control(&d, code, nullptr, nullptr);
  const auto counts = px::memdisp::mouse_cursor_counts();
  EXPECT_EQ(counts.paint_depth(), 0);
  EXPECT_EQ(counts.cursor_depth(), 0);
  EXPECT_EQ(counts.hide15, 2);
  d.control(&d, DCTL_HIDE_MOUSE, nullptr, nullptr);
  EXPECT_EQ(px::memdisp::mouse_cursor_counts().paint_depth(), 1); // an open bracket shows

  // This also clears the bracket left open above; otherwise the close in TearDown would report
  // hides and shows that do not pair up.
  px::memdisp::reset_counters();
  put(d, 0, 0, "abc", 7);
  opbox box{0, 4, 0, 2};
  ptd_struct area{nullptr, &box, nullptr};
  d.clear(&d, &area, 0x70);
  // Three cells from put and 4 * 2 = 8 from the clear, whose box spans columns 0 to 3 and rows 0
  // and 1.
  EXPECT_EQ(px::memdisp::cells_written(), 3 + 8);
  EXPECT_EQ(px::memdisp::mouse_cursor_counts().hide15, 0);
}

// The window layer hands every display its resize hook; the memory display
// keeps its size, so it refuses the hook and leaves out alone.
TEST_F(MemoryDisplay, RefusesTheResizeHook) {
  open();
  pxterm_ResizeFn hook = [](int, int) {};
  // Filled with the hook and not with nullptr, so that a display that stored an empty previous
  // hook here would be noticed.
  pxterm_ResizeFn out = hook;
  EXPECT_EQ(d.hard_control(&d, HCTL_RESIZE_HOOK, &hook, &out), 0);
  EXPECT_EQ(out, hook);
  EXPECT_EQ(pxterm_SetResizeHook(nullptr), nullptr) << "nor does it pass it to the terminal";
}

TEST_F(MemoryDisplay, ScreenStaysReadableAfterClose) {
  open();
  put(d, 2, 3, "kept", 0x4F);
  close_display(d);
  EXPECT_FALSE(px::memdisp::is_open());
  // Closing clears the queue and detaches the record but leaves the grid, which stays until the
  // next open replaces it.
  EXPECT_EQ(px::memdisp::text(2, 3, 4, 1), "kept\n");
  EXPECT_EQ(px::memdisp::attr_at(2, 3), 0x4F);
}
