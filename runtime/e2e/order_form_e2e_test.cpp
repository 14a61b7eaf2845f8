// End to end in a real terminal: the order form demo (examples/order_form,
// built as C: a header with a bordered address bob and a sled of 200 line
// items) runs on the terminal display in a private tmux server. The mouse is
// driven with SGR mouse reports sent as raw bytes (send-keys -H), as a
// terminal in SGR mouse mode sends them; keys with send-keys; the screen is
// read back with capture-pane (polled, since send-keys returns before the
// redraw). Once the form has ended, the values the demo prints are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/terminal/tmux_testutil.h"

namespace {

using px::tmuxtest::have_tmux;
using px::tmuxtest::hex;
using px::tmuxtest::sgr;

std::string demo_path() { return std::string(PX_BINARY_DIR) + "/examples/order_form"; }

// Where the demo lies on an 80x25 screen: the header's content starts at
// screen row 4, column 7 (its sed at row 1, column 4, inside a bd_std
// border); the address bob's fields at screen rows 8 and 9; the list's ten
// visible rows at screen rows 12 to 21, its scroll bar at column 50.
constexpr int kCustomerRow = 4, kCustomerCol = 43;
constexpr int kStreetRow = 8, kStreetCol = 17;
constexpr int kListTop = 12, kItemCol = 8, kBarCol = 50, kVisible = 10;

class OrderPane {
public:
  OrderPane() : server_("px-e2e-of") {}

  void start() {
    server_.start("env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN " + demo_path(), 80, 25,
                  /*extended_keys=*/true, /*keep_dead=*/true);
  }
  void keys(const std::string &names) { server_("send-keys -t t " + names); }
  void type(const std::string &text) { server_("send-keys -t t -l '" + text + "'"); }
  // Bytes as the terminal sends them (mouse reports).
  void raw(const std::string &bytes) { server_("send-keys -t t -H " + hex(bytes)); }
  void click(int col, int row) { raw(sgr(0, col, row) + sgr(0, col, row, true)); }
  // SGR wheel buttons: 64 a notch up, 65 a notch down.
  void wheel(int col, int row, bool down) { raw(sgr(down ? 65 : 64, col, row)); }

  std::vector<std::string> screen() {
    std::vector<std::string> out;
    std::istringstream in(server_.capture());
    for (std::string l; std::getline(in, l);)
      out.push_back(l);
    return out;
  }
  // The text at a screen row and column, len cells (frame lines are UTF-8:
  // cells are counted, not bytes); trailing blanks cut.
  std::string at(int row, int col, size_t len) {
    const std::vector<std::string> scr = screen();
    if (row < 0 || size_t(row) >= scr.size()) return {};
    const std::string &l = scr[size_t(row)];
    std::string out;
    int cell = 0;
    for (size_t i = 0; i < l.size();) {
      const unsigned char c = static_cast<unsigned char>(l[i]);
      const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (cell >= col && cell < col + int(len)) out.append(l, i, n);
      ++cell;
      i += n;
    }
    while (!out.empty() && out.back() == ' ')
      out.pop_back();
    return out;
  }
  // The item shown in visible list row v (from 0).
  std::string item(int v) { return at(kListTop + v, kItemCol, 24); }
  bool wait_text(int row, int col, size_t len, const std::string &want) {
    return px::tmuxtest::Server::poll_until([&] { return at(row, col, len) == want; });
  }
  bool wait_item(int v, const std::string &want) {
    return wait_text(kListTop + v, kItemCol, 24, want);
  }

  int wait_exit(int ms = 10000) { return server_.wait_exit(ms); }
  // What the demo printed after it closed the display, from "baton" on.
  std::string printed() { return server_.printed("baton "); }
  std::string dump() { return server_.capture(); }

private:
  px::tmuxtest::Server server_;
};

#define START_DEMO(pane)                                                                           \
  if (!have_tmux())                                                                                \
    GTEST_SKIP() << "tmux is not installed: the terminal end-to-end test needs it";                \
  ASSERT_TRUE(std::ifstream(demo_path()).good()) << "build the demo first: " << demo_path();       \
  pane.start();                                                                                    \
  ASSERT_TRUE(pane.wait_item(kVisible - 1, "Hinge M6 #010")) << pane.dump()

TEST(OrderFormE2e, ClicksMoveTheCursorBetweenTheHeaderTheBobAndTheList) {
  OrderPane p;
  START_DEMO(p);
  EXPECT_EQ("Sales Order", p.at(2, 5, 11)) << p.dump();
  EXPECT_EQ("SO-1042", p.at(kCustomerRow, 18, 8));

  // A click in a header field, then in a field of the address bob, then
  // (from the running bob) on a row of the list, then back on the header:
  // each moves the cursor there, and the first key typed replaces the
  // field's value.
  p.click(kCustomerCol + 3, kCustomerRow);
  p.type("Acme Ltd");
  ASSERT_TRUE(p.wait_text(kCustomerRow, kCustomerCol, 30, "Acme Ltd")) << p.dump();
  p.click(kStreetCol + 5, kStreetRow);
  p.type("Elm Road 3");
  ASSERT_TRUE(p.wait_text(kStreetRow, kStreetCol, 30, "Elm Road 3")) << p.dump();
  EXPECT_EQ("Acme Ltd", p.at(kCustomerRow, kCustomerCol, 30));
  p.click(kItemCol + 2, kListTop + 1);
  p.type("Gadget");
  ASSERT_TRUE(p.wait_item(1, "Gadget")) << p.dump();
  EXPECT_EQ("Elm Road 3", p.at(kStreetRow, kStreetCol, 30));
  p.click(20, kCustomerRow);
  p.type("SO-7");
  ASSERT_TRUE(p.wait_text(kCustomerRow, 18, 8, "SO-7")) << p.dump();
  EXPECT_EQ("Gadget", p.item(1));
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  EXPECT_EQ("baton 0\n"
            "order [SO-7]\n"
            "customer [Acme Ltd]\n"
            "street [Elm Road 3]\n"
            "zip []\n"
            "city []\n"
            "rows 200\n"
            "row 1 [Hex bolt M4 #001|1|1.00]\n"
            "row 2 [Gadget|8|14.29]\n"
            "row 3 [Washer M6 #003|15|27.58]\n"
            "row 200 [Hinge M7 #200|74|68.71]\n",
            p.printed());
}

TEST(OrderFormE2e, EscapeInTheAddressBobLeavesTheForm) {
  OrderPane p;
  START_DEMO(p);
  p.click(kStreetCol + 5, kStreetRow);
  p.type("Elm");
  ASSERT_TRUE(p.wait_text(kStreetRow, kStreetCol, 30, "Elm")) << p.dump();
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  EXPECT_EQ(0u, p.printed().find("baton 0\norder [SO-1042]\ncustomer []\nstreet [Elm]\n"))
      << p.printed();
}

TEST(OrderFormE2e, AClickOnAListRowEditsThatRow) {
  OrderPane p;
  START_DEMO(p);
  p.click(kItemCol + 2, kListTop + 2);
  p.type("Widget");
  ASSERT_TRUE(p.wait_item(2, "Widget")) << p.dump();
  EXPECT_EQ("Lock nut M5 #002", p.item(1)) << "the rows around it keep their items";
  EXPECT_EQ("Wall plug M7 #004", p.item(3));
  // The edit is stored in the list when the form ends.
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  EXPECT_EQ("baton 0\n"
            "order [SO-1042]\n"
            "customer []\n"
            "street []\n"
            "zip []\n"
            "city []\n"
            "rows 200\n"
            "row 1 [Hex bolt M4 #001|1|1.00]\n"
            "row 2 [Lock nut M5 #002|8|14.29]\n"
            "row 3 [Widget|15|27.58]\n"
            "row 200 [Hinge M7 #200|74|68.71]\n",
            p.printed());
}

TEST(OrderFormE2e, KeysAndTheThumbScrollTheList) {
  OrderPane p;
  START_DEMO(p);
  // Into the list on its last visible row; Down there scrolls by one row,
  // PgDn by a page less one row.
  p.click(kItemCol, kListTop + kVisible - 1);
  p.keys("Down");
  ASSERT_TRUE(p.wait_item(kVisible - 1, "Hex bolt M7 #011")) << p.dump();
  EXPECT_EQ("Lock nut M5 #002", p.item(0));
  p.keys("PageDown");
  ASSERT_TRUE(p.wait_item(0, "Hex bolt M7 #011")) << p.dump();

  // Dragging the thumb from the top of the bar to its foot shows the end of
  // the list; PgUp from there comes back up.
  p.raw(sgr(0, kBarCol, kListTop + 1) + sgr(32, kBarCol, kListTop + 4) +
        sgr(32, kBarCol, kListTop + kVisible - 1) + sgr(0, kBarCol, kListTop + kVisible - 1, true));
  ASSERT_TRUE(p.wait_item(kVisible - 1, "Hinge M7 #200")) << p.dump();
  EXPECT_EQ("Hex bolt M5 #191", p.item(0));
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  EXPECT_NE(std::string::npos, p.printed().find("rows 200\n")) << p.printed();
}

TEST(OrderFormE2e, TheWheelOverTheListScrollsIt) {
  OrderPane p;
  START_DEMO(p);
  // Three rows a notch: two notches down, one up.
  p.click(kItemCol, kListTop);
  p.wheel(kItemCol + 4, kListTop + 3, true);
  p.wheel(kItemCol + 4, kListTop + 3, true);
  ASSERT_TRUE(p.wait_item(0, "Lock nut M10 #007")) << p.dump();
  p.wheel(kItemCol + 4, kListTop + 3, false);
  ASSERT_TRUE(p.wait_item(0, "Wall plug M7 #004")) << p.dump();
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
}

} // namespace
