// The all-fields demo's menu bar in a real terminal: examples/all_fields runs
// on the terminal display in a private tmux server; SGR clicks open a
// pull-down and pick its items, and what the demo prints after it ends tells
// the picks were made.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "device/terminal/tmux_testutil.h"

namespace {

using px::tmuxtest::Server;

class DemoPane {
public:
  DemoPane() : server_("px-menus") {}
  void start() {
    server_.start("env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN " +
                      std::string(PX_BINARY_DIR) + "/examples/all_fields",
                  80, 25, /*extended_keys=*/true, /*keep_dead=*/true);
  }
  // A left click (press and release) on a screen cell.
  void click(int col, int row) {
    server_("send-keys -t t -H " + px::tmuxtest::hex(px::tmuxtest::sgr(0, col, row) +
                                                     px::tmuxtest::sgr(0, col, row, true)));
  }
  bool shows(const std::vector<std::string> &texts) { return server_.shows(texts); }
  bool dead() {
    return Server::poll_until([&] { return server_.pane_dead(); });
  }
  std::string capture() { return server_.capture(); }

private:
  Server server_;
};

TEST(MenuBarTerminal, AClickOpensAPullDownAndAnotherPicksAnItem) {
  if (!px::tmuxtest::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  DemoPane p;
  p.start();
  ASSERT_TRUE(p.shows({"All field kinds", "Ada Lovelace"})) << p.capture();
  // Edit (columns 7-12 of the bar): its pull-down opens under it.
  p.click(9, 0);
  ASSERT_TRUE(p.shows({" Clear ", " Today "})) << p.capture();
  // Clear, on the pull-down's first row (row 3): the name field empties.
  p.click(10, 3);
  ASSERT_TRUE(Server::poll_until([&] {
    const std::string s = p.capture();
    return s.find("Ada Lovelace") == std::string::npos && s.find(" Clear ") == std::string::npos;
  })) << p.capture();
  // File, then Save: the demo ends and prints the values it saved.
  p.click(2, 0);
  ASSERT_TRUE(p.shows({" Save ", " Quit "})) << p.capture();
  p.click(3, 3);
  ASSERT_TRUE(p.dead()) << p.capture();
  // (values are printed only when saved)
  EXPECT_TRUE(p.shows({"name [] initials [] zip []", "qty 3"})) << p.capture();
}

} // namespace
