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

#include "device/terminal/tmux_testutil.h"
#include "px_device.h"
#include "px_term.h"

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
  d->hard_control(d, 2, nullptr, nullptr);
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
  d->control(d, 2, nullptr, nullptr);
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

// A private tmux server, killed when the test ends.
struct Tmux {
  std::string name, base;
  Tmux()
      : name("pxterm-test-" + std::to_string(getpid())), base("tmux -L " + name + " -f /dev/null") {
  }
  ~Tmux() {
    run(base + " kill-server 2>/dev/null");
    run("rm -f \"${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/" + name + "\"");
  }
  bool running() { return run(base + " has-session -t t >/dev/null 2>&1; echo $?") == "0\n"; }
  std::string operator()(const std::string &args) { return run(base + " " + args + " 2>&1"); }
  std::string capture() { return (*this)("capture-pane -p -t t"); }
  // Polls the pane until it shows every text, or the time runs out.
  bool shows(const std::vector<std::string> &texts, int ms = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      std::string pane = capture();
      bool all = true;
      for (const auto &t : texts)
        all = all && pane.find(t) != std::string::npos;
      if (all) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

} // namespace

TEST(TermTmux, KeysAndMouseDecodedEndToEnd) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  const std::string exe = self_exe();
  ASSERT_FALSE(exe.empty());
  t("start-server \\; set -s escape-time 10 \\; set -s extended-keys on \\; "
    "new-session -d -s t -x 80 -y 25 'PX_TERM_DEMO=1 " +
    exe + "'");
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
