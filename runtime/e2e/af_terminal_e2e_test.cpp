// End to end in a real terminal: the address form demo (examples/address_form,
// built as C) runs on the terminal display in a private tmux server. Keys are
// typed with send-keys, the screen is read back with capture-pane (polled,
// since send-keys returns before the redraw), and once the form has ended the
// values the demo prints after closing the display are checked too (the pane
// is kept after its program exits).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "device/terminal/tmux_testutil.h"
#include "device/terminal/vterm_screen_testutil.h"

namespace {

using px::tmuxtest::have_tmux;
using px::tmuxtest::run;

std::string demo_path() { return std::string(PX_BINARY_DIR) + "/examples/address_form"; }

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

// Where the demo's form lies on an 80x25 screen: the sed is placed at row 4,
// column 14, and its border (a title row with a rule under it on top, the
// prompt row with a rule over it at the bottom) puts menu row r, column c at
// screen row 7 + r and column 17 + c (field columns as in the markup).
constexpr int kMenuTop = 7, kMenuLeft = 17, kPromptRow = 18;

// A private tmux server running the demo in one 80x25 pane; killed at the end.
class DemoPane {
public:
  DemoPane() : server_("px-e2e-af") {}

  std::string tmux(const std::string &args) { return server_(args); }

  void start() {
    // The demo must open the terminal display whatever the caller's
    // environment says about the memory display.
    server_.start("env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN " + demo_path(), 80, 25,
                  /*extended_keys=*/true, /*keep_dead=*/true);
  }

  void keys(const std::string &names) { tmux("send-keys -t t " + names); }
  // A left click (SGR mouse press and release) on a screen cell.
  void click(int col, int row) {
    tmux("send-keys -t t -H " +
         px::tmuxtest::hex(px::tmuxtest::sgr(0, col, row) + px::tmuxtest::sgr(0, col, row, true)));
  }
  // Types text literally (each byte as a key).
  void type(const std::string &text) { tmux("send-keys -t t -l '" + text + "'"); }

  std::vector<std::string> screen() { return lines_of(tmux("capture-pane -p -t t")); }

  // The text shown at a screen row and column, len cells long (short when the
  // row ends earlier: capture-pane drops trailing blanks).
  static std::string at(const std::vector<std::string> &scr, int row, int col, size_t len) {
    if (row < 0 || size_t(row) >= scr.size()) return {};
    // Border rules and frame lines are UTF-8; count cells, not bytes.
    const std::string &l = scr[size_t(row)];
    std::string out;
    int cell = 0;
    for (size_t i = 0; i < l.size();) {
      size_t n = 1;
      const unsigned char c = static_cast<unsigned char>(l[i]);
      if (c >= 0xF0)
        n = 4;
      else if (c >= 0xE0)
        n = 3;
      else if (c >= 0xC0)
        n = 2;
      if (cell >= col && out.size() < len) out.append(l, i, n);
      ++cell;
      i += n;
    }
    return out;
  }
  // Text of a field that starts at menu row r, column c (trailing blanks cut).
  static std::string field(const std::vector<std::string> &scr, int r, int c, size_t width) {
    std::string s = at(scr, kMenuTop + r, kMenuLeft + c, width);
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    return s;
  }
  static std::string prompt(const std::vector<std::string> &scr) {
    std::string s = at(scr, kPromptRow, 15, 46);
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    return s;
  }

  template <class F> static bool poll_until(F check, int ms = 10000) {
    return px::tmuxtest::Server::poll_until(check, ms);
  }
  // Polls the screen until check accepts it.
  template <class F> bool wait_for(F check) {
    return poll_until([&] { return check(screen()); });
  }
  bool wait_prompt(const std::string &text) {
    return wait_for([&](const std::vector<std::string> &s) { return prompt(s) == text; });
  }

  int wait_exit(int ms = 10000) { return server_.wait_exit(ms); }
  // What the demo printed after it closed the display, from "baton" on.
  std::string printed() { return server_.printed("baton "); }

  // The terminal's cursor as row and column.
  std::pair<int, int> cursor() {
    int row = -1, col = -1;
    std::sscanf(tmux("display -p -t t '#{cursor_y} #{cursor_x}'").c_str(), "%d %d", &row, &col);
    return {row, col};
  }
  // The background colour (palette index) of a screen cell, read from the
  // pane's contents with their attributes through libvterm.
  int bg(int row, int col) {
    px::term::testing::VtScreen vt(80, 25);
    // Each line is placed at its own row: a newline after the last one would
    // scroll the emulator's screen.
    const std::vector<std::string> rows = lines_of(tmux("capture-pane -p -e -N -t t"));
    for (size_t r = 0; r < rows.size() && r < 25; ++r)
      vt.feed("\x1b[" + std::to_string(r + 1) + ";1H" + rows[r]);
    return vt.at(col, row).bg;
  }

  // The same, polled until they show what is wanted (a redraw may still be
  // on its way after the text checked before has appeared).
  bool wait_cursor(int row, int col) {
    return poll_until([&] { return cursor() == std::make_pair(row, col); });
  }
  bool wait_bg(int row, int col, int colour) {
    return poll_until([&] { return bg(row, col) == colour; });
  }

  std::string dump() {
    std::string s;
    for (const std::string &l : screen())
      s += l + "\n";
    return s;
  }

private:
  px::tmuxtest::Server server_;
};

// Sets the test up: tmux present, the demo built, the form shown.
#define START_DEMO(pane)                                                                           \
  if (!have_tmux())                                                                                \
    GTEST_SKIP() << "tmux is not installed: the terminal end-to-end test needs it";                \
  ASSERT_TRUE(std::ifstream(demo_path()).good()) << "build the demo first: " << demo_path();       \
  pane.start();                                                                                    \
  ASSERT_TRUE(pane.wait_prompt("First and last name")) << pane.dump()

TEST(AddressFormE2e, TypesEveryFieldAndEndsOnTheLastOne) {
  DemoPane p;
  START_DEMO(p);
  auto s = p.screen();
  // The protected customer number shows its value; the cursor starts in the
  // first unprotected field, and Up from there has nowhere to go.
  EXPECT_EQ("C-10442", DemoPane::field(s, 0, 14, 10)) << p.dump();
  EXPECT_EQ("Customer Address", DemoPane::at(s, 5, 15, 16)) << p.dump();
  // The current field is in the selected colours (black on white), the
  // others in the field colours (white on cyan); the terminal's cursor is at
  // the start of the name.
  constexpr int kWhite = 7, kCyan = 6;
  const int name_row = kMenuTop + 2, street_row = kMenuTop + 3, col = kMenuLeft + 10;
  EXPECT_TRUE(p.wait_bg(name_row, col + 29, kWhite)) << p.bg(name_row, col + 29);
  EXPECT_EQ(kCyan, p.bg(street_row, col));
  EXPECT_TRUE(p.wait_cursor(name_row, col)) << p.cursor().first << "," << p.cursor().second;
  p.keys("Up");
  p.type("jane doe");
  ASSERT_TRUE(p.wait_for([](const auto &s) { return DemoPane::field(s, 2, 10, 30) == "jane doe"; }))
      << p.dump();
  EXPECT_EQ("First and last name", DemoPane::prompt(p.screen()));
  EXPECT_TRUE(p.wait_cursor(name_row, col + 8)) << p.cursor().first << "," << p.cursor().second;

  // Enter leaves the name (its format makes it proper case) for the street,
  // and the selected colours and the cursor go with it.
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Street and house number")) << p.dump();
  EXPECT_EQ("Jane Doe", DemoPane::field(p.screen(), 2, 10, 30));
  EXPECT_TRUE(p.wait_bg(street_row, col, kWhite)) << p.bg(street_row, col);
  EXPECT_EQ(kCyan, p.bg(name_row, col));
  EXPECT_TRUE(p.wait_cursor(street_row, col)) << p.cursor().first << "," << p.cursor().second;
  p.type("12 High Street");
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Postal code, digits only")) << p.dump();
  EXPECT_EQ("12 High Street", DemoPane::field(p.screen(), 3, 10, 30));

  // Up goes back to the street, whose first typed key replaces its value;
  // Down comes back to the zip.
  p.keys("Up");
  ASSERT_TRUE(p.wait_prompt("Street and house number")) << p.dump();
  p.type("12 Main Street");
  p.keys("Down");
  ASSERT_TRUE(p.wait_prompt("Postal code, digits only")) << p.dump();
  EXPECT_EQ("12 Main Street", DemoPane::field(p.screen(), 3, 10, 30));

  // A digit field takes digits only.
  p.type("01a5-0");
  ASSERT_TRUE(p.wait_for([](const auto &s) { return DemoPane::field(s, 4, 10, 5) == "0150"; }))
      << p.dump();
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("City or town")) << p.dump();
  p.type("Oslo");
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Country code: NO, SE, DK or FI")) << p.dump();
  EXPECT_EQ("Oslo", DemoPane::field(p.screen(), 4, 24, 20));

  // A country outside the validation list is refused: the prompt says so and
  // the cursor stays; any key brings the prompt back.
  p.type("xx");
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Invalid Entry")) << p.dump();
  EXPECT_EQ("XX", DemoPane::field(p.screen(), 5, 10, 2)) << "the format upper-cases the code";
  p.keys("Space");
  ASSERT_TRUE(p.wait_prompt("Country code: NO, SE, DK or FI")) << p.dump();
  p.keys("Home DC DC");
  p.type("no");
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Phone number with country prefix")) << p.dump();
  EXPECT_EQ("NO", DemoPane::field(p.screen(), 5, 10, 2));

  // Enter on the last field ends the form with its number + 1.
  p.type("+47 22 00 00 00");
  ASSERT_TRUE(p.wait_for([](const auto &s) {
    return DemoPane::field(s, 7, 10, 15) == "+47 22 00 00 00";
  })) << p.dump();
  p.keys("Enter");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  EXPECT_EQ("baton 7\n"
            "name [Jane Doe]\n"
            "street [12 Main Street]\n"
            "zip [0150]\n"
            "city [Oslo]\n"
            "country [NO]\n"
            "phone [+47 22 00 00 00]\n",
            p.printed());
}

TEST(AddressFormE2e, EscapeLeavesWithTheValuesTypedSoFar) {
  DemoPane p;
  START_DEMO(p);
  p.type("Ann Lee");
  p.keys("Enter");
  ASSERT_TRUE(p.wait_prompt("Street and house number")) << p.dump();
  // A street half typed is stored too: without an abort function Escape
  // stores every field.
  p.type("Elm");
  ASSERT_TRUE(p.wait_for([](const auto &s) { return DemoPane::field(s, 3, 10, 30) == "Elm"; }))
      << p.dump();
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  const std::string out = p.printed();
  EXPECT_EQ(0u, out.find("baton 0\nname [Ann Lee]\nstreet [Elm]\nzip []\n")) << out;
  // The normal screen is back: the form is gone with the display.
  EXPECT_EQ(std::string::npos, out.find("Customer Address")) << out;
}

TEST(AddressFormE2e, AClickMovesToTheClickedField) {
  DemoPane p;
  START_DEMO(p);
  // A click in the city field (menu row 4, column 24), past the fields in
  // between, and typing there; a click on the protected customer number
  // leaves the cursor where it is.
  p.click(kMenuLeft + 26, kMenuTop + 4);
  ASSERT_TRUE(p.wait_prompt("City or town")) << p.dump();
  p.click(kMenuLeft + 15, kMenuTop + 0);
  p.type("Bergen");
  ASSERT_TRUE(p.wait_for([](const auto &s) { return DemoPane::field(s, 4, 24, 20) == "Bergen"; }))
      << p.dump();
  EXPECT_EQ("City or town", DemoPane::prompt(p.screen()));
  p.keys("Escape");
  ASSERT_EQ(0, p.wait_exit()) << p.dump();
  const std::string out = p.printed();
  EXPECT_EQ(0u, out.find("baton 0\nname []\nstreet []\nzip []\ncity [Bergen]\n")) << out;
}

} // namespace
