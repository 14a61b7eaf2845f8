// List fields on the memory display: the popup's place on the screen (fully
// on it, near a field at the bottom right), its current line, choosing by
// keys and letters, Escape, and a list longer than the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

sed_type g_form = nullptr;
std::string g_shown; // the screen the first time the popup read a key
std::string g_attrs; // and its attributes

int capture_popup(void *s, int) {
  if (s != g_form && g_shown.empty()) {
    g_shown = px::memdisp::text(0, 0, 80, 25);
    g_attrs = px::memdisp::attrs(0, 0, 80, 25);
  }
  return 0;
}

class ListField : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_shown.clear();
    px_SetKeyHook(capture_popup);
  }
  void TearDown() override {
    px_SetKeyHook(nullptr);
    if (g_form && sed_IsValid(g_form)) sed_Close(g_form);
    g_form = nullptr;
    RuntimeTest::TearDown();
  }
  // A one-field form at screen row, column; runs the keys; answers the baton.
  int run(char *var, const char *list, int row, int col, const std::string &script) {
    menu_type m = menu_Open();
    menu_Printf(m, "@fd2[######]", var, list_funcs, nullptr, list);
    menu_Flush(m);
    g_form = sed_Open(m);
    sed_SetColors(g_form, 0x07, 0x07, 0x70);
    sed_SetPosition(g_form, row, col);
    sed_Repaint(g_form);
    keys(script);
    int baton = sed_Go(g_form);
    EXPECT_EQ(0, px::memdisp::pending()) << script;
    return baton;
  }
  static std::vector<std::string> rows(const std::string &text) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < text.size()) {
      size_t e = text.find('\n', p);
      out.push_back(text.substr(p, e - p));
      p = e + 1;
    }
    return out;
  }
};

TEST_F(ListField, PopupNearTheBottomRightStaysOnTheScreen) {
  char colour[8] = "Blue";
  EXPECT_EQ(1, run(colour, "Red,Green,Blue,@Yellow,Black", 23, 74, " {DOWN}{ENTER}{ENTER}"));
  EXPECT_STREQ("Yellow", colour) << "the popup opened on Blue; Down chose the next line";
  // Five lines, each " choice " in a box: 7 rows by 10 columns, moved up so
  // that the two bottom rows stay free and left so that it ends two columns
  // before the right edge.
  const auto screen_rows = rows(g_shown);
  ASSERT_EQ(25u, screen_rows.size());
  const std::vector<std::string> box = {
      "┌────────┐", "│ Red    │", "│ Green  │", "│ Blue   │",
      "│ Yellow │", "│ Black  │", "└────────┘",
  };
  for (int r = 0; r < 7; ++r) {
    std::string row = screen_rows[static_cast<size_t>(16 + r)];
    // Columns 68-77: the box's characters may take several bytes each.
    EXPECT_NE(std::string::npos, row.find(box[static_cast<size_t>(r)])) << "row " << 16 + r;
  }
  EXPECT_EQ(std::string(74, ' '), screen_rows[23].substr(0, 74)) << "row 23 holds only the field";
  EXPECT_EQ(std::string(80, ' '), screen_rows[24]);
  EXPECT_EQ("Blue  ", screen_rows[23].substr(74, 6)) << "the field until the choice is made";
  EXPECT_EQ("Yellow", screen(74, 23, 6)) << "the field after it";
  // The form's colours: lines regular, the current one selected, the
  // selection letter of Yellow in the bright form of the regular colour.
  const auto attr_rows = rows(g_attrs);
  auto line_attrs = [&](int row) { return attr_rows[static_cast<size_t>(row)].substr(69 * 2, 16); };
  EXPECT_EQ("0707070707070707", line_attrs(17)) << "Red";
  EXPECT_EQ("0770707070070707", line_attrs(19)) << "Blue, current: its field";
  EXPECT_EQ("070f070707070707", line_attrs(20)) << "Yellow and its Y";
}

TEST_F(ListField, ChoosingAndLeavingThePopup) {
  struct Case {
    const char *start, *list, *keys, *value;
  } cases[] = {
      {"Red", "Red,Green,Blue", " {ESC}{ENTER}", "Red"},         // Escape keeps the value
      {"Red", "Red,Green,Blue", "x{END}{ENTER}{ENTER}", "Blue"}, // any key opens it
      {"Pink", "Red,Gr@een,Blue", " e{ENTER}{ENTER}", "Green"},  // its letter
      {"", ",,Red,,Green", " {DOWN}{ENTER}{ENTER}", "Green"},    // empty runs skipped
      {"Red", "R#d,Gr]n,50%", " {DOWN}{ENTER}{ENTER}", "Gr]n"},  // markup characters
      {"Red", "R#d,Gr]n,50%", " {END}{ENTER}{ENTER}", "50%"},
      {"Red", "", " {ENTER}", "Red"}, // no choices: no popup
  };
  for (const Case &c : cases) {
    char v[8];
    std::strcpy(v, c.start);
    run(v, c.list, 2, 10, c.keys);
    EXPECT_STREQ(c.value, v) << c.start << " / " << c.list << " / " << c.keys;
    sed_Close(g_form);
    g_form = nullptr;
  }
}

TEST_F(ListField, ListLongerThanTheScreen) {
  std::string list;
  for (int i = 0; i < 40; ++i)
    list += "c" + std::to_string(i) + ",";
  char v[8] = "c39";
  EXPECT_EQ(1, run(v, list.c_str(), 12, 5, " {ENTER}{ENTER}"));
  EXPECT_STREQ("c39", v) << "the remembered line is scrolled into view";
  const auto screen_rows = rows(g_shown);
  ASSERT_EQ(25u, screen_rows.size());
  // Too tall for the screen: the box is three rows less than the screen,
  // and ends above the two bottom rows.
  int top = -1, bottom = -1;
  for (int r = 0; r < 25; ++r) {
    if (screen_rows[static_cast<size_t>(r)].find("┌") != std::string::npos) top = r;
    if (screen_rows[static_cast<size_t>(r)].find("└") != std::string::npos) bottom = r;
  }
  EXPECT_GE(top, 0);
  EXPECT_LE(bottom, 22);
  EXPECT_EQ(22, bottom - top + 1);
  EXPECT_NE(std::string::npos, g_shown.find("c39")) << "the current line shows";
}

} // namespace

namespace {

std::string click(int x, int y) {
  const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
  return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
}

TEST_F(ListField, ClicksOpenThePopupAndChooseALine) {
  ASSERT_NE(0, hard_InitMouse());
  // The popup is centred on row 5 from column 10: its box from row 3, the
  // lines at rows 4 to 6. A popup opened by a click used to hand the form to
  // the window manager when it ended, which ran the form inside the popup.
  struct Case {
    std::string keys;
    const char *value;
  } cases[] = {
      {" " + click(12, 6) + "{ENTER}", "Blue"},          // opened by a key
      {click(11, 5) + click(12, 6) + "{ENTER}", "Blue"}, // opened by a click
      {click(11, 5) + click(40, 20) + "{ENTER}", "Red"}, // a click outside ends it
  };
  for (const Case &c : cases) {
    char v[8] = "Red";
    menu_type m = menu_Open();
    menu_Printf(m, "@fd2[######]", v, list_funcs, nullptr, "Red,Green,Blue");
    menu_Flush(m);
    g_form = sed_Open(m);
    sed_SetColors(g_form, 0x07, 0x07, 0x70);
    sed_SetPosition(g_form, 5, 10);
    sed_SetMouse(g_form, sedmou_Click);
    sed_Repaint(g_form);
    keys(c.keys);
    EXPECT_EQ(1, sed_Go(g_form)) << c.keys;
    EXPECT_STREQ(c.value, v) << c.keys;
    EXPECT_EQ(0, px::memdisp::pending()) << c.keys;
    sed_Close(g_form);
    g_form = nullptr;
  }
}

} // namespace
