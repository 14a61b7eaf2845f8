// End to end under tmux: this test program runs itself (as a small demo on
// the terminal display) in a private tmux server, sends F-keys with
// modifiers, Alt-keys, Ctrl-letters, Esc and an SGR mouse click with
// send-keys, and reads the decoded codes back from the pane.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "px_device.h"
#include "px_term.h"
#include "tmux_testutil.h"

namespace {

using px::tmuxtest::have_tmux;
using px::tmuxtest::hex;
using px::tmuxtest::run;
using px::tmuxtest::self_exe;

// ---- The demo: shows every key code and mouse event it reads ---------------

dig_struct g_dev;
int g_line = 0;

void show(const char *text) {
  dig_struct *d = &g_dev;
  const int row = 2 + (g_line++ % 20);
  d->write_cells(d, nullptr, 0, row + 1, text, ' ', 0x1F, int(strlen(text)));
  d->write_cells(d, nullptr, int(strlen(text)), row + 1, nullptr, ' ', 0x1F, 40);
}

void on_resize(int cols, int rows) {
  char b[40];
  std::snprintf(b, sizeof b, "size %dx%d", cols, rows);
  show(b);
}

int demo_main() {
  if (!def_ModeText(&g_dev)) return 10;
  dig_struct *d = &g_dev;
  pxterm_SetResizeHook(on_resize);
  d->hard_control(d, HCTL_MOUSE_START, nullptr, nullptr);
  d->write_cells(d, nullptr, 0, 1, "ready", ' ', 0x70, 5);
  for (;;) {
    moupos_struct ev{};
    const int k = d->read_input(d, &ev);
    char b[40];
    if (k == KEY_MOUSE)
      std::snprintf(b, sizeof b, "M %d %d %d", ev.x, ev.y, ev.event);
    else
      std::snprintf(b, sizeof b, "K %04X", k);
    show(b);
    if (k == 0x1071) break; // q
  }
  d->control(d, DCTL_RESTORE, nullptr, nullptr);
  d->close(d);
  return 0;
}

// Run as the demo from gtest's main, once every static object is built.
struct DemoEnvironment : ::testing::Environment {
  void SetUp() override {
    if (getenv("PX_TERM_DEMO")) std::exit(demo_main());
  }
};
::testing::Environment *const g_demo_env = ::testing::AddGlobalTestEnvironment(new DemoEnvironment);

// ---- The test side ------------------------------------------------------------

struct Tmux : px::tmuxtest::Server {
  Tmux() : Server("pxterm-test") {}
};

} // namespace

TEST(TermTmux, KeysAndMouseDecodedEndToEnd) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  const std::string exe = self_exe();
  ASSERT_FALSE(exe.empty());
  t.start("PX_TERM_DEMO=1 " + exe, 80, 25, true);
  ASSERT_TRUE(t.shows({"ready"})) << t.capture();

  struct Step {
    const char *keys; // send-keys arguments
    const char *shown;
  } steps[] = {
      {"F1", "K 3B00"},   {"S-F1", "K 5400"},   {"C-F5", "K 6200"},  {"M-F10", "K 7100"},
      {"F12", "K 8600"},  {"M-x", "K 2D00"},    {"M-1", "K 7800"},   {"C-a", "K 1E01"},
      {"C-s", "K 1F13"},  {"C-z", "K 2C1A"},    {"C-Up", "K 8D00"},  {"C-PPage", "K 8400"},
      {"BTab", "K 0F00"}, {"Escape", "K 011B"}, {"C-Tab", "K 9400"}, {"Home", "K 4700"},
  };
  for (const Step &s : steps) {
    t(std::string("send-keys -t t ") + s.keys);
    EXPECT_TRUE(t.shows({s.shown})) << s.keys << "\n" << t.capture();
  }
  // An SGR mouse click at column 15, row 3 (1-based) and its release.
  t("send-keys -t t -H " + hex("\x1b[<0;15;3M"));
  // The mouse first moves to the cell (1), then the button goes down there (4).
  EXPECT_TRUE(t.shows({"M 14 2 1", "M 14 2 4"})) << t.capture();
  t("send-keys -t t -H " + hex("\x1b[<0;15;3m"));
  EXPECT_TRUE(t.shows({"M 14 2 0"})) << t.capture();
  // A resize reaches the hook.
  t("resize-window -t t -x 100 -y 30");
  EXPECT_TRUE(t.shows({"size 100x30"})) << t.capture();

  // q ends the demo, which closes the display and exits.
  t("send-keys -t t q");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (t.running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(t.running());
}

// The keypad: while the display is open tmux has the pane's keypad in
// application mode, so that its grey minus and plus reach the program as the
// PC's grey keys and its digits as digits; closing puts the keypad back.
TEST(TermTmux, KeypadKeysEndToEnd) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  const std::string exe = self_exe();
  ASSERT_FALSE(exe.empty());
  t.start("PX_TERM_DEMO=1 " + exe, 80, 25, false, true);
  ASSERT_TRUE(t.shows({"ready"})) << t.capture();
  EXPECT_EQ(t("display -p -t t '#{keypad_flag}'"), "1\n");
  struct Step {
    const char *keys;
    const char *shown;
  } steps[] = {
      {"KP-", "K 4A2D"}, {"KP+", "K 4E2B"},     {"KP5", "K 4C35"}, {"KP*", "K 372A"},
      {"KP0", "K 5230"}, {"KPEnter", "K 1C0D"}, {"-", "K 0C2D"},   {"+", "K 0D2B"},
  };
  for (const Step &s : steps) {
    t(std::string("send-keys -t t ") + s.keys);
    EXPECT_TRUE(t.shows({s.shown})) << s.keys << "\n" << t.capture();
  }
  t("send-keys -t t q");
  EXPECT_EQ(t.wait_exit(), 0) << t.capture();
  EXPECT_EQ(t("display -p -t t '#{keypad_flag}'"), "0\n");
}

// The address form demo with its standard output sent to a file: the form
// shows on the terminal (through /dev/tty), takes typing, ends with Enter on
// the last field, and the values it prints after the form land in the file,
// UTF-8 included, with none of the screen's bytes among them.
TEST(TermTmux, AddressFormWithItsOutputInAFile) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string demo = std::string(PX_BINARY_DIR) + "/examples/address_form";
  ASSERT_EQ(access(demo.c_str(), X_OK), 0) << "build the demo first: " << demo;
  char dir[] = "/tmp/pxterm-out-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/out.txt";
  Tmux t;
  t.start("cd " + std::string(dir) +
              " && env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN LC_ALL=C.UTF-8 "
              "sh -c \"exec " +
              demo + " > out.txt\"",
          80, 25, false, true);
  ASSERT_TRUE(t.shows({"Customer Address", "First and last name"})) << t.capture();
  // Each field, then Enter to the next; Enter on the last field ends the form.
  const char *typed[] = {"Åse Lie", "1 Main Street", "12345", "Oslo", "NO", "+47 555"};
  const char *prompts[] = {"Street and house number",
                           "Postal code",
                           "City or town",
                           "Country code",
                           "Phone number",
                           nullptr};
  for (int i = 0; i < 6; ++i) {
    t(std::string("send-keys -t t -l '") + typed[i] + "'");
    t("send-keys -t t Enter");
    if (prompts[i]) {
      EXPECT_TRUE(t.shows({prompts[i]})) << t.capture();
    }
  }
  EXPECT_TRUE(Tmux::poll_until([&] { return t.pane_dead(); })) << t.capture();
  const std::string printed = run("cat " + out);
  EXPECT_EQ(printed, "baton 7\n"
                     "name [Åse Lie]\n"
                     "street [1 Main Street]\n"
                     "zip [12345]\n"
                     "city [Oslo]\n"
                     "country [NO]\n"
                     "phone [+47 555]\n");
  run("rm -rf " + std::string(dir));
}
