// The terminal display on a pseudo-terminal: sizes and clipping, monochrome
// choice, keys and mouse end to end, resize, stop and continue, restore on
// every way out, hangup, sound and the flush before a delay.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>

#include <string>

#include "pty_terminal_testutil.h"
#include "px_keys.h"
#include "px_term.h"
#include "terminal_display.h"

using px::term::testing::PtyTerminal;

namespace {

constexpr char kLeaveAlt[] = "\x1b[?1049l";
constexpr char kEnterAlt[] = "\x1b[?1049h";

void colour_env() {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("NO_COLOR");
  unsetenv("PANELIX_BLINK");
}

struct Open {
  PtyTerminal pty;
  dig_struct d{};
  bool ok = false;
  Open(int cols, int rows, int mode = PX_MODE_CO80) : pty(cols, rows) {
    pty.start_reader();
    ok = px::term::open_on(&d, mode, pty.slave, pty.slave) != 0;
  }
  ~Open() {
    if (ok) {
      d.control(&d, DCTL_RESTORE, nullptr, nullptr);
      d.close(&d);
    }
  }
  dispsize_struct size() {
    dispinfo_struct info{};
    d.control(&d, DCTL_DESCRIBE, nullptr, &info);
    return *info.size;
  }
  void put(int col, int row, const char *text, int attr = 0x07) {
    d.write_cells(&d, nullptr, col, row + 1, text, ' ', attr, int(strlen(text)));
  }
};

// Everything the master side receives within ms milliseconds.
std::string drain(int fd, int ms) {
  std::string out;
  char b[4096];
  for (;;) {
    pollfd pf{fd, POLLIN, 0};
    if (::poll(&pf, 1, ms) <= 0) break;
    ssize_t n = ::read(fd, b, sizeof b);
    if (n <= 0) break;
    out.append(b, size_t(n));
  }
  return out;
}

// What the master side receives until it holds text (at most ms
// milliseconds), and then whatever follows within a short pause.
std::string read_until(int fd, const std::string &text, int ms = 5000) {
  std::string out;
  char b[4096];
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd pf{fd, POLLIN, 0};
    if (::poll(&pf, 1, 20) <= 0) continue;
    ssize_t n = ::read(fd, b, sizeof b);
    if (n <= 0) break;
    out.append(b, size_t(n));
  }
  return out + drain(fd, 30);
}

bool echo_on(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t.c_lflag & ECHO;
}

} // namespace

TEST(TermDisplay, SizeFollowsTheTerminalButNeverBelow80x25) {
  colour_env();
  struct Case {
    int tcols, trows, mode;
    bool opens;
    int cols, rows;
  } cases[] = {
      {100, 30, PX_MODE_CO80, true, 100, 30}, {80, 25, PX_MODE_CO80, true, 80, 25},
      {60, 20, PX_MODE_CO80, true, 80, 25},   {100, 50, PX_MODE_EGA43, true, 80, 43},
      {80, 50, PX_MODE_VGA50, true, 80, 50},  {80, 45, PX_MODE_VGA50, false, 0, 0},
      {80, 42, PX_MODE_EGA43, false, 0, 0},   {120, 40, PX_MODE_CO40, true, 40, 25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.tcols) + "x" + std::to_string(c.trows) + " mode " +
                 std::to_string(c.mode));
    Open o(c.tcols, c.trows, c.mode);
    ASSERT_EQ(o.ok, c.opens);
    if (!o.ok) continue;
    EXPECT_EQ(o.size().cols, c.cols);
    EXPECT_EQ(o.size().rows, c.rows);
  }
}

// A 43- or 50-line mode on a terminal with too few rows fails without a byte
// sent or a mode changed, as a mode that is not available changes nothing.
TEST(TermDisplay, AnUnavailableModeLeavesTheTerminalAlone) {
  colour_env();
  for (int mode : {PX_MODE_EGA43, PX_MODE_VGA50}) {
    SCOPED_TRACE(mode);
    Open o(80, 42, mode);
    ASSERT_FALSE(o.ok);
    EXPECT_TRUE(echo_on(o.pty.slave));
    EXPECT_FALSE(o.pty.received("\x1b", 100)) << "nothing written";
  }
}

TEST(TermDisplay, SmallTerminalShowsAClipNotice) {
  colour_env();
  Open o(60, 20);
  ASSERT_TRUE(o.ok);
  o.put(0, 0, "top left");
  o.put(70, 24, "cut");
  o.pty.sync();
  EXPECT_EQ(o.pty.vt.at(0, 0).ch, U't');
  std::string last;
  for (int x = 0; x < 60; ++x)
    last += char(o.pty.vt.at(x, 19).ch);
  EXPECT_NE(last.find("60x20"), std::string::npos) << last;
  EXPECT_NE(last.find("80x25"), std::string::npos) << last;
}

TEST(TermDisplay, MonochromeWithoutColours) {
  struct Case {
    const char *term, *no_color;
    bool colour;
  } cases[] = {
      {"xterm-256color", nullptr, true},
      {"xterm-256color", "1", false},
      {"vt100", nullptr, false},
      {"xterm-256color", "", true}, // an empty NO_COLOR does not count
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.no_color ? " NO_COLOR" : ""));
    setenv("TERM", c.term, 1);
    if (c.no_color)
      setenv("NO_COLOR", c.no_color, 1);
    else
      unsetenv("NO_COLOR");
    {
      Open co(80, 25, PX_MODE_CO80);
      EXPECT_EQ(co.ok, c.colour);
    }
    Open mono(80, 25, PX_MODE_MONO);
    ASSERT_TRUE(mono.ok);
    dispinfo_struct info{};
    mono.d.control(&mono.d, DCTL_DESCRIBE, nullptr, &info);
    EXPECT_EQ(info.ncolors, 2);
    mono.put(0, 0, "R", 0x70);
    mono.put(1, 0, "C", 0x1E);
    mono.pty.sync();
    EXPECT_TRUE(mono.pty.vt.at(0, 0).rev);
    EXPECT_EQ(mono.pty.vt.at(1, 0).fg, -1) << "mode 7 shows no colours";
  }
  colour_env();
}

TEST(TermDisplay, OpenSwitchesModesOnAndCloseUndoesThem) {
  colour_env();
  std::string all;
  {
    Open o(80, 25);
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(echo_on(o.pty.slave));
    o.d.hard_control(&o.d, HCTL_MOUSE_START, nullptr, nullptr); // start the mouse
    o.pty.sync();
    EXPECT_TRUE(o.pty.vt.altscreen);
    EXPECT_NE(o.pty.vt.mouse, 0);
    o.d.control(&o.d, DCTL_RESTORE, nullptr, nullptr);
    o.d.close(&o.d);
    o.ok = false;
    EXPECT_TRUE(echo_on(o.pty.slave));
    o.pty.sync();
    EXPECT_FALSE(o.pty.vt.altscreen);
    EXPECT_EQ(o.pty.vt.mouse, 0);
    EXPECT_TRUE(o.pty.vt.cursor_visible);
    all = o.pty.all;
  }
  // xterm's own modes (the kitty keyboard mode is not one of them).
  for (const char *on :
       {"\x1b[?1036h", "\x1b[>4;2m", "\x1b[?2004h", "\x1b[?1003h", "\x1b[?1006h", kEnterAlt})
    EXPECT_NE(all.find(on), std::string::npos) << "switched on: " << on + 1;
  for (const char *off :
       {"\x1b[?1036l", "\x1b[>4m", "\x1b[?2004l", "\x1b[?1003l", "\x1b[?1006l", kLeaveAlt})
    EXPECT_NE(all.find(off), std::string::npos) << "undone: " << off + 1;
  EXPECT_EQ(all.find("\x1b[>1u"), std::string::npos);
}

TEST(TermDisplay, KeysArriveDecoded) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  struct Case {
    const char *bytes;
    int key;
  } cases[] = {
      {"\x1b[1;2P", 0x5400},
      {"\x1b[15;5~", 0x6200},
      {"\x1b[24;3~", 0x8C00},
      {"\x1bx", 0x2D00},
      {"\x1b"
       "5",
       0x7C00},
      {"\x13", 0x1F13},
      {"\x11", 0x1011},
      {"\x1a", 0x2C1A},
      {"\x0f", 0x180F},
      {"\x16", 0x2F16},
      {"\x1b[Z", 0x0F00},
      {"\x7f", 0x0E08},
      {"\xc3\xa4", 0x0084},
      {"\x1b[27;5;109~", 0x320D},
  };
  for (const Case &c : cases) {
    o.pty.type(c.bytes);
    EXPECT_EQ(o.d.wait_input(&o.d, 100), c.key) << c.bytes + (c.bytes[0] == 0x1b);
    EXPECT_EQ(o.d.read_input(&o.d, nullptr), c.key);
  }
  // A sequence whose rest came while the program was busy is one key, even
  // when the program looks only after the lone-Esc time.
  o.pty.type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the Esc has arrived
  EXPECT_EQ(o.d.wait_input(&o.d, 0), KEY_NONE);
  o.pty.type("[A");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(o.d.wait_input(&o.d, 0), 0x4800);
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x4800);
  // A lone Esc is taken once nothing follows it for a moment.
  o.pty.type("\x1b");
  EXPECT_EQ(o.d.wait_input(&o.d, 100), 0x011B);
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x011B);
}

// The keypad is in application mode while the display is open, so that its
// grey minus and plus arrive as keys of their own and its digits still as
// digits; closing gives the terminal back its numeric keypad. The Linux
// console keeps the numeric keypad throughout.
TEST(TermDisplay, KeypadInApplicationModeWhileOpen) {
  struct Case {
    VTermKey key;
    int code;
  } cases[] = {{VTERM_KEY_KP_MINUS, KEY_GREYMINUS},
               {VTERM_KEY_KP_PLUS, KEY_GREYPLUS},
               {VTERM_KEY_KP_MULT, KEY_PRTSC},
               {VTERM_KEY_KP_5, 0x4C35},
               {VTERM_KEY_KP_0, 0x5230},
               {VTERM_KEY_KP_ENTER, KEY_ENTER}};
  colour_env();
  {
    Open o(80, 25);
    ASSERT_TRUE(o.ok);
    o.pty.sync();
    EXPECT_EQ(o.pty.vt.key_bytes(VTERM_KEY_KP_MINUS), "\x1bOm");
    for (const Case &c : cases) {
      o.pty.type(o.pty.vt.key_bytes(c.key));
      EXPECT_EQ(o.d.wait_input(&o.d, 100), c.code) << c.key;
      EXPECT_EQ(o.d.read_input(&o.d, nullptr), c.code) << c.key;
    }
    // Ctrl with the grey minus is not the grey minus.
    o.pty.type("\x1b[1;5m");
    EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x8E00);
    o.d.control(&o.d, DCTL_RESTORE, nullptr, nullptr);
    o.d.close(&o.d);
    o.ok = false;
    o.pty.sync();
    EXPECT_EQ(o.pty.vt.key_bytes(VTERM_KEY_KP_MINUS), "-");
    EXPECT_EQ(o.pty.vt.key_bytes(VTERM_KEY_KP_5), "5");
  }
  setenv("TERM", "linux", 1);
  {
    Open o(80, 25);
    ASSERT_TRUE(o.ok);
    o.pty.sync();
    EXPECT_EQ(o.pty.vt.key_bytes(VTERM_KEY_KP_MINUS), "-");
  }
  colour_env();
}

// A paste whose end mark is lost must not keep every later key as text.
TEST(TermDisplay, PasteWithoutItsEndMarkEndsAfterAPause) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  o.pty.type("\x1b[200~a\x1b");
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x1E61);
  EXPECT_EQ(o.d.wait_input(&o.d, 80), KEY_NONE) << "the Esc inside the paste is dropped";
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(o.d.wait_input(&o.d, 0), KEY_NONE);
  o.pty.type("\x1b[A");
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x4800);
  // The same when the next key comes before anything waits for input.
  o.pty.type("\x1b[200~b");
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x3062);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  o.pty.type("\x1b[B");
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x5000);
}

TEST(TermDisplay, ShiftStateFollowsTheLastKeyAndInsertToggles) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  auto key = [&](const char *b) {
    o.pty.type(b);
    return o.d.read_input(&o.d, nullptr);
  };
  EXPECT_EQ(key("\x1b[1;2D"), 0x4B00);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x02);
  EXPECT_EQ(key("\x1b[2~"), 0x5200);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x80);
  EXPECT_EQ(key("\x1b[1;5C"), 0x7400);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x84);
  EXPECT_EQ(key("\x1b[2~"), 0x5200);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x00);
  // A Ctrl-letter arrives as a control byte, typed with Ctrl held.
  EXPECT_EQ(key("\x13"), 0x1F13);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x04);
  EXPECT_EQ(key("\r"), 0x1C0D);
  EXPECT_EQ(o.d.shift_state(&o.d), 0x00);
}

TEST(TermDisplay, MouseEventsAfterTheMouseStarts) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  // Before the mouse is started a report is dropped.
  o.pty.type("\x1b[<0;3;3M"
             "a");
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x1E61);
  ASSERT_EQ(o.d.hard_control(&o.d, HCTL_MOUSE_START, nullptr, nullptr), 1);
  struct Case {
    const char *bytes;
    short x, y, flags;
  } cases[] = {
      {"\x1b[<35;10;5M", 9, 4, MOU_MOVED},  // moved there
      {"\x1b[<0;10;5M", 9, 4, MOU_LHOLD},   // press
      {"\x1b[<32;12;5M", 11, 4, MOU_LDRAG}, // drag
      {"\x1b[<0;12;5m", 11, 4, 0},          // release where it was
      {"\x1b[<35;20;7M", 19, 6, MOU_MOVED}, // moved, no button
      {"\x1b[<2;20;7M", 19, 6, MOU_RHOLD},  // right press
      {"\x1b[<2;20;7m", 19, 6, 0},
  };
  for (const Case &c : cases) {
    o.pty.type(c.bytes);
    EXPECT_EQ(o.d.wait_input(&o.d, 100), KEY_MOUSE) << c.bytes + 1;
    moupos_struct ev{};
    EXPECT_EQ(o.d.read_input(&o.d, &ev), KEY_MOUSE);
    EXPECT_EQ(ev.x, c.x) << c.bytes + 1;
    EXPECT_EQ(ev.y, c.y) << c.bytes + 1;
    EXPECT_EQ(ev.event, c.flags) << c.bytes + 1;
  }
  // A press away from the last report (no motion reported in between) moves
  // the mouse there first.
  o.pty.type("\x1b[<0;40;10M");
  moupos_struct ev{};
  EXPECT_EQ(o.d.read_input(&o.d, &ev), KEY_MOUSE);
  EXPECT_EQ(ev.event, MOU_MOVED);
  EXPECT_EQ(o.d.read_input(&o.d, &ev), KEY_MOUSE);
  EXPECT_EQ(ev.x, 39);
  EXPECT_EQ(ev.y, 9);
  EXPECT_EQ(ev.event, MOU_LHOLD);
  // A wheel turn is an event with its direction and no button; the extra
  // buttons 8-11 give none; a key after them still comes.
  o.pty.type("\x1b[<64;5;5M\x1b[<65;5;6M\x1b[<128;6;6M\x1b[<128;6;6mq");
  for (int flags : {MOU_WHEELUP, MOU_WHEELDOWN}) {
    EXPECT_EQ(o.d.read_input(&o.d, &ev), KEY_MOUSE);
    EXPECT_EQ(ev.x, 4);
    EXPECT_EQ(ev.event, flags);
  }
  EXPECT_EQ(ev.y, 5);
  EXPECT_EQ(o.d.wait_input(&o.d, 100), 0x1071);
  EXPECT_EQ(o.d.read_input(&o.d, nullptr), 0x1071);
}

namespace {
int g_resized_cols = 0, g_resized_rows = 0;
void on_resize(int c, int r) {
  g_resized_cols = c;
  g_resized_rows = r;
}
} // namespace

TEST(TermDisplay, ResizeCallsTheHookAndRepaints) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  o.put(5, 5, "stays");
  o.pty.sync();
  // Handed over through the device record, as the window layer does; it is
  // the same hook that pxterm_SetResizeHook sets.
  pxterm_ResizeFn hook = on_resize, old = nullptr;
  ASSERT_EQ(o.d.hard_control(&o.d, HCTL_RESIZE_HOOK, &hook, &old), 1);
  EXPECT_EQ(o.d.hard_control(&o.d, HCTL_RESIZE_HOOK, nullptr, nullptr), 0) << "no hook given";
  o.pty.resize(100, 30);
  kill(getpid(), SIGWINCH);
  EXPECT_EQ(o.d.wait_input(&o.d, 0), KEY_NONE);
  EXPECT_EQ(g_resized_cols, 100);
  EXPECT_EQ(g_resized_rows, 30);
  o.pty.sync();
  EXPECT_EQ(o.pty.vt.at(5, 5).ch, U's') << "repainted after the resize";
  // Smaller than the screen: cut, with the notice.
  o.pty.resize(70, 20);
  kill(getpid(), SIGWINCH);
  o.d.wait_input(&o.d, 0);
  o.pty.sync();
  EXPECT_EQ(o.pty.vt.at(5, 5).ch, U's');
  EXPECT_EQ(o.pty.vt.at(0, 19).ch, U'T');
  EXPECT_EQ(pxterm_SetResizeHook(old), on_resize);
}

TEST(TermDisplay, SoundRingsTheBellOnlyWhenOn) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  o.d.sound(&o.d, 1000, 1);
  o.pty.sync();
  EXPECT_EQ(o.pty.vt.bells, 1);
  o.d.hard_control(&o.d, HCTL_SOUND_OFF, nullptr, nullptr);
  o.d.sound(&o.d, 1000, 1);
  o.pty.sync();
  EXPECT_EQ(o.pty.vt.bells, 1);
}

TEST(TermDisplay, DelayShowsWhatWasPaintedFirst) {
  colour_env();
  Open o(80, 25);
  ASSERT_TRUE(o.ok);
  o.put(0, 3, "before the pause");
  o.d.delay(&o.d, 1);
  EXPECT_TRUE(o.pty.received("before the pause"));
}

// ---- Ways out: each runs in a child process on its own terminal -----------

namespace {

// Runs body in a child whose display is open on a fresh pty; the parent
// gets the pty master and the child's pid.
template <class Body> pid_t spawn_display(int &master, Body body) {
  int slave;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    ::close(master);
    colour_env();
    static dig_struct d{};
    if (!px::term::open_on(&d, PX_MODE_CO80, slave, slave)) _exit(90);
    d.write_cells(&d, nullptr, 0, 1, "child", ' ', 0x1E, 5);
    px::term::flush();
    body(&d);
    _exit(91);
  }
  ::close(slave);
  return pid;
}

} // namespace

TEST(TermDisplay, RestoredOnSigtermExitAndCrash) {
  struct Case {
    const char *what;
    int how; // 0 SIGTERM from outside, 1 exit without close, 2 a segfault, 3 SIGINT
  } cases[] = {{"SIGTERM", 0}, {"exit", 1}, {"crash", 2}, {"SIGINT", 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int master = -1;
    pid_t pid = spawn_display(master, [how = c.how](dig_struct *d) {
      if (how == 1) std::exit(3);
      if (how == 2) {
#if defined(__SANITIZE_ADDRESS__)
        raise(SIGSEGV); // the sanitizers would catch a real fault before the handler
#else
        volatile int *p = nullptr;
        *p = 1;
#endif
      }
      for (;;)
        d->read_input(d, nullptr);
    });
    ASSERT_GT(pid, 0);
    std::string seen = read_until(master, "child");
    ASSERT_NE(seen.find("child"), std::string::npos);
    if (c.how == 0 || c.how == 3) {
      EXPECT_FALSE(echo_on(master)) << "raw while open";
    }
    if (c.how == 0) kill(pid, SIGTERM);
    if (c.how == 3) kill(pid, SIGINT);
    int status = 0;
    seen += read_until(master, kLeaveAlt);
    waitpid(pid, &status, 0);
    seen += drain(master, 50);
    EXPECT_NE(seen.find(kLeaveAlt), std::string::npos);
    EXPECT_TRUE(echo_on(master)) << "the terminal's modes are back";
    switch (c.how) {
    case 0:
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
      break;
    case 1:
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
      break;
    case 2: // a sanitizer may report the fault and exit instead
      EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
      break;
    case 3:
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
      break;
    }
    ::close(master);
  }
}

TEST(TermDisplay, StopRestoresAndContinueRepaints) {
  int master = -1;
  pid_t pid = spawn_display(master, [](dig_struct *d) {
    while (d->read_input(d, nullptr) != 0x1071) {
    }
    _exit(0);
  });
  ASSERT_GT(pid, 0);
  ASSERT_NE(read_until(master, "child").find("child"), std::string::npos);
  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  EXPECT_TRUE(WIFSTOPPED(status));
  std::string seen = read_until(master, kLeaveAlt);
  EXPECT_NE(seen.find(kLeaveAlt), std::string::npos);
  EXPECT_NE(seen.find("\x1b>"), std::string::npos) << "numeric keypad while stopped";
  EXPECT_TRUE(echo_on(master));
  kill(pid, SIGCONT);
  seen = read_until(master, "child");
  EXPECT_NE(seen.find(kEnterAlt), std::string::npos);
  EXPECT_NE(seen.find("\x1b="), std::string::npos) << "application keypad again";
  EXPECT_NE(seen.find("child"), std::string::npos) << "painted again";
  EXPECT_FALSE(echo_on(master));
  (void)!::write(master, "q", 1);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(master);
}

namespace {
void saving_hook() {
  const char msg[] = "hook ran\n";
  (void)!::write(2, msg, sizeof msg - 1);
}
} // namespace

TEST(TermDisplay, HangupCallsTheHookAndExits) {
  for (bool with_hook : {false, true}) {
    SCOPED_TRACE(with_hook ? "hook" : "default");
    int errpipe[2];
    ASSERT_EQ(pipe(errpipe), 0);
    int master = -1;
    pid_t pid = spawn_display(master, [&](dig_struct *d) {
      dup2(errpipe[1], 2);
      if (with_hook) pxterm_SetHangupHook(saving_hook);
      for (;;)
        d->read_input(d, nullptr); // must not spin once the terminal is gone
    });
    ASSERT_GT(pid, 0);
    ::close(errpipe[1]);
    read_until(master, "child");
    ::close(master); // the terminal goes away
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), PXTERM_EXIT_HANGUP);
    std::string err = drain(errpipe[0], 100);
    EXPECT_EQ(err.find("hook ran") != std::string::npos, with_hook) << err;
    ::close(errpipe[0]);
  }
}

TEST(TermDisplay, SighupCallsTheHook) {
  int master = -1;
  pid_t pid = spawn_display(master, [](dig_struct *d) {
    for (;;)
      d->read_input(d, nullptr);
  });
  ASSERT_GT(pid, 0);
  read_until(master, "child");
  kill(pid, SIGHUP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == PXTERM_EXIT_HANGUP);
  EXPECT_NE(read_until(master, kLeaveAlt).find(kLeaveAlt), std::string::npos);
  ::close(master);
}
