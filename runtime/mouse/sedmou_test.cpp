// The sed mouse handlers driven by mouse events of key scripts on the memory
// display: clicks and drags into fields of the running sed, clicks on another
// window, the greedy handlers' click outside, and wheel turns, checked through
// the keys the field function reads and the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../testing/rt_fixture.h"
#include "px_border.h"
#include "px_fields.h"
#include "px_sled.h"
#include "px_spc.h"

using namespace rtt;

namespace {

std::vector<std::string> g_keys; // what the field function read, in order
std::vector<int> g_fields;       // the current field at each key

std::string key_text(int k) {
  if (k >= 0x20 && k < 0x7F) return std::string(1, static_cast<char>(k));
  char b[8];
  std::snprintf(b, sizeof b, "%04X", k & 0xFFFF);
  return b;
}

// Reads one key; 'q' leaves with baton 9, MOU_OTHERWIN (another window is to
// run) with baton 0.
void key_fn(sed_type s) {
  int k = kb_Read();
  g_keys.push_back(key_text(k));
  g_fields.push_back(sed_GetFieldNo(s));
  if (k == 'q' || k == MOU_OTHERWIN) {
    sed_SetBaton(s, k == 'q' ? 9 : 0);
    s->goflags |= SED_LEAVE;
  }
}
field_funcs_struct key_funcs[1] = {{nullptr, nullptr, key_fn, nullptr, nullptr, 0}};

// A string column for sleds: the record shows the variable.
void str_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  field_SetRecord(f, f->var ? static_cast<const char *>(f->var) : "");
}
field_funcs_struct list_funcs[1] = {{nullptr, nullptr, key_fn, str_senter, nullptr, -15}};

std::string joined() {
  std::string s;
  for (auto &k : g_keys)
    s += k + " ";
  return s;
}

// Mouse events in the key-script form: a move there, then a click (press and
// release) or a press alone.
std::string move(int x, int y) {
  return "{M}(" + std::to_string(x) + "," + std::to_string(y) + ",1)";
}
std::string click(int x, int y) {
  const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
  return move(x, y) + "{M}" + p + ",4){M}" + p + ",0)";
}

class SedMouse : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
    g_keys.clear();
    g_fields.clear();
  }
  void TearDown() override {
    for (sed_type s : seds)
      if (sed_IsValid(s)) sed_Close(s);
    RuntimeTest::TearDown();
  }
  // A sed on markup whose fields all take (no variable, key_funcs).
  sed_type make(const char *markup, winmouse_fptr mouse) {
    menu_type m = menu_Open();
    field_funcs_ptr f = key_funcs;
    menu_Printf(m, markup, nullptr, f, nullptr, f, nullptr, f, nullptr, f, nullptr, f, nullptr, f);
    menu_Flush(m);
    sed_type s = sed_Open(m);
    sed_SetColors(s, 0x07, 0x07, 0x70);
    sed_SetMouse(s, mouse);
    seds.push_back(s);
    return s;
  }
  std::vector<sed_type> seds;
};

// Three fields on rows 0-2 (field 1 protected), a text row, a field at
// column 10 of row 2.
constexpr const char *kForm = "@p[0,0]@f[####]@p[1,0]@fp[####]@p[2,0]@f[####]@p[2,10]@f[####]"
                              "@p[3,0]text";

TEST_F(SedMouse, ClickMovesTheCursorAndQueuesTheSelectionOrMissKey) {
  struct Case {
    const char *what;
    int x, y;
    int field; // current field after the click
    const char *keys;
  } cases[] = {
      {"a field", 11, 2, 3, "4608 4605 q "},
      {"the current field", 2, 0, 0, "4608 4605 q "},
      {"a protected field", 1, 1, 0, "4608 460A q "},
      {"no field", 5, 3, 0, "4608 460A q "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_keys.clear();
    sed_type s = make(kForm, sedmou_Click);
    sed_Repaint(s);
    keys(click(c.x, c.y) + "q");
    EXPECT_EQ(9, sed_Go(s));
    EXPECT_EQ(c.keys, joined());
    EXPECT_EQ(c.field, g_fields.back());
    sed_Close(s);
  }
}

TEST_F(SedMouse, ClickedFieldShowsSelected) {
  sed_type s = make(kForm, sedmou_Click);
  sed_Repaint(s);
  // The screen while the clicked field is current and waits for a key.
  std::string rows;
  keys(click(1, 2));
  px::memdisp::set_on_keys_ended([&] {
    rows = attrs(0, 0, 14, 3);
    throw KeysEnded{};
  });
  EXPECT_THROW(sed_Go(s), KeysEnded);
  EXPECT_EQ("0707070707070707070707070707\n"
            "0707070707070707070707070707\n"
            "7070707007070707070707070707\n",
            rows);
  EXPECT_EQ(2, sed_GetFieldNo(s));
}

TEST_F(SedMouse, TrackFollowsAHeldButtonAndQueuesOnlyThePress) {
  sed_type s = make("@p[0,0]@f[###]@p[0,4]@f[###]@p[0,8]@f[###]", sedmou_Track);
  sed_Repaint(s);
  // Press on field 0, slide over fields 1 and 2, release, then a key.
  keys(move(0, 0) + "{M}(0,0,4){M}(5,0,2){M}(9,0,2){M}(9,0,0)q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ("4608 4605 4608 4608 q ", joined());
  EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 2}), g_fields);
}

TEST_F(SedMouse, ClickOnAnotherWindowRunsItNextAtTheClickedField) {
  sed_type a = make("@p[0,0]@f[###]", sedmou_Click);
  sed_type b = make("@p[0,0]@f[###]@p[1,0]@f[###]@p[2,0]@fp[###]", sedmou_Click);
  sed_SetPosition(b, 10, 20);
  sed_Repaint(a);
  sed_Repaint(b);
  // The click on b's field 1 reaches a as MOU_OTHERWIN, on which a leaves;
  // b runs next from field 1, where it reads the queued selection key.
  keys(click(21, 11) + "q");
  EXPECT_EQ(9, sed_Go(a));
  EXPECT_EQ("4609 4605 q ", joined());
  EXPECT_EQ((std::vector<int>{0, 1, 1}), g_fields);
  EXPECT_EQ(nullptr, a->w.gochain);
}

TEST_F(SedMouse, ClickOnAProtectedFieldOfAnotherWindowRecordsNoFieldRequest) {
  sed_type a = make("@p[0,0]@f[###]", sedmou_Click);
  sed_type b = make("@p[0,0]@f[###]@p[1,0]@f[###]@p[2,0]@fp[###]", sedmou_Click);
  sed_SetPosition(b, 10, 20);
  sed_Repaint(a);
  sed_Repaint(b);
  keys(click(21, 12) + "q");
  EXPECT_EQ(9, sed_Go(a));
  EXPECT_EQ("4609 460A q ", joined());
  EXPECT_EQ((std::vector<int>{0, 0, 0}), g_fields);
}

TEST_F(SedMouse, GreedyClickOutsideTheSedAnswersOtherWindow) {
  struct Case {
    winmouse_fptr handler;
    const char *keys; // the tracking one moves already when the pointer comes
  } cases[] = {{sedmou_GreedyClick, "4608 4605 4609 "},
               {sedmou_GreedyTrack, "4608 4608 4605 4609 "}};
  for (const Case &c : cases) {
    g_keys.clear();
    g_fields.clear();
    sed_type s = make("@p[0,0]@f[###]@p[1,0]@f[###]", c.handler);
    sed_SetPosition(s, 5, 5);
    sed_Repaint(s);
    // Inside, the plain handler: the cursor goes to field 1. Outside, over
    // the background: MOU_OTHERWIN, and the cursor stays.
    keys(click(6, 6) + click(40, 20));
    EXPECT_EQ(0, sed_Go(s));
    EXPECT_EQ(c.keys, joined());
    EXPECT_EQ(1, g_fields.back());
    EXPECT_EQ(nullptr, mouse_Capture()) << "released when the sed stops being current";
    sed_Close(s);
  }
}

TEST_F(SedMouse, WheelScrollsTheSedUnderThePointer) {
  std::string markup;
  for (int r = 0; r < 20; ++r)
    markup += "@p[" + std::to_string(r) + ",0]row " + std::to_string(r) + "\n";
  markup += "@p[0,8]@f[##]@p[19,8]@f[##]";
  sed_type s = make(markup.c_str(), sedmou_Click);
  sed_SetHeight(s, 5);
  sed_Repaint(s);
  // Two notches down, one up: the view ends 3 rows down; a turn past the
  // end stops at the last row.
  keys("{M}(2,2,256){M}(2,2,256){M}(2,2,128)q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(3, sed_GetScrollRow(s));
  EXPECT_EQ("row 3\nrow 4\nrow 5\nrow 6\nrow 7\n", screen(0, 0, 5, 5));
  EXPECT_EQ("q ", joined()) << "a wheel turn makes no key";
  keys("{M}(2,2,256){M}(2,2,256){M}(2,2,256){M}(2,2,256){M}(2,2,256)q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(15, sed_GetScrollRow(s));
  EXPECT_EQ("row 19", screen(0, 4, 6));
}

// A sled of 3 visible rows over a list of 10 ("r0" to "r9"), at row 5.
class SledMouse : public SedMouse {
protected:
  sed_type sled(int rows = 10) {
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[###]@p[0,4]@f[###]", nullptr, list_funcs, nullptr, list_funcs);
    menu_Flush(m);
    sed_type s = sled_Open(m, 3, nullptr);
    EXPECT_NE(nullptr, s);
    seds.push_back(s);
    for (int r = 0; r < rows; ++r)
      sled_PutElement(s, 0, r, ("r" + std::to_string(r)).c_str());
    sed_SetColors(s, 0x07, 0x07, 0x70);
    sed_SetPosition(s, 5, 0);
    sed_SetMouse(s, sedmou_Click);
    sled_Scroll(s, 0);
    sed_Repaint(s);
    return s;
  }
};

TEST_F(SledMouse, WheelMovesThroughTheListAndAClickMovesToARow) {
  sed_type s = sled();
  // Down twice (3 rows each), up once: the list shows rows 3-5, the cursor
  // keeps its visible row; then a click on the second column of the third
  // visible row.
  keys("{M}(1,6,256){M}(1,6,256){M}(1,6,128)" + click(5, 7) + "q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(3, sled_GetTopRow(s));
  EXPECT_EQ("r3\nr4\nr5\n", screen(0, 5, 2, 3));
  EXPECT_EQ("4608 4605 q ", joined());
  EXPECT_EQ((std::vector<int>{5, 5, 5}), g_fields) << "visible row 2, column 1";
  // Past the end of the list: the wheel stops at the last rows.
  g_keys.clear();
  keys("{M}(1,6,256){M}(1,6,256){M}(1,6,256)q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(7, sled_GetTopRow(s));
  EXPECT_EQ("r7\nr8\nr9\n", screen(0, 5, 2, 3));
}

TEST_F(SledMouse, ClickOnARowPastTheEndMisses) {
  sed_type s = sled(2);
  keys(click(1, 7) + click(1, 6) + "q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ("4608 460A 4608 4605 q ", joined());
  EXPECT_EQ(2, g_fields.back());
  EXPECT_EQ("r0\nr1\n  \n", screen(0, 5, 2, 3));
}

TEST_F(SledMouse, WheelOverASledThatIsNotRunningScrollsIt) {
  sed_type list = sled();
  sed_type form = make("@p[0,0]@f[###]", sedmou_Click);
  sed_Repaint(form);
  keys("{M}(1,6,256)q");
  EXPECT_EQ(9, sed_Go(form));
  EXPECT_EQ(3, sled_GetTopRow(list));
  EXPECT_EQ("r3\nr4\nr5\n", screen(0, 5, 2, 3));
  EXPECT_EQ("q ", joined());
}

// A menu bar "File  Edit  Help" at row 2, column 10 (fields at columns 0, 6
// and 12 of the bar), run with the framer.
TEST_F(SedMouse, FramerMovesTheBarAndAnswersSelectReleaseAndMiss) {
  auto at = [](int col, int flags) {
    return "{M}(" + std::to_string(10 + col) + ",2," + std::to_string(flags) + ")";
  };
  struct Case {
    const char *what;
    std::string script;
    const char *keys;
    int field;
  } cases[] = {
      {"a click on Edit", at(7, 1) + at(7, 4) + at(7, 0) + "q", "4605 460B q ", 1},
      {"a drag from File to Help", at(1, 1) + at(1, 4) + at(7, 2) + at(13, 2) + at(13, 0) + "q",
       "4605 4605 4605 460B q ", 2},
      {"between the items", at(1, 1) + at(1, 4) + at(4, 2) + at(7, 2) + at(7, 0) + "q",
       "4605 460A 4605 460B q ", 1},
      {"a press outside the bar ends it", at(7, 1) + "{M}(40,20,4){M}(40,20,0)", "4609 ", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_keys.clear();
    g_fields.clear();
    sed_type s = make("@f[File]@p[0,6]@f[Edit]@p[0,12]@f[Help]", sedmou_Framer);
    sed_SetPosition(s, 2, 10);
    sed_Repaint(s);
    keys(c.script);
    const int baton = sed_Go(s);
    EXPECT_EQ(c.keys, joined());
    EXPECT_EQ(g_keys.back() == "q" ? 9 : 0, baton);
    EXPECT_EQ(c.field, g_fields.back());
    EXPECT_EQ(0x04, s->w.clip & 0x04) << "the bar is the framer root";
    EXPECT_EQ(nullptr, mouse_Capture());
    sed_Close(s);
  }
}

TEST_F(SledMouse, DraggingTheThumbScrollsTheList) {
  sed_type s = sled(30);
  sed_SetBorder(s, bd_sidebar);
  sed_SetHeight(s, 5);
  sed_Repaint(s);
  opbox c;
  win_ContentBox(&s->w, &c);
  const int bar = c.x1, top = c.y0; // the bar lies right of the content
  // The thumb from the bar's second cell down to its last but one: the end
  // of the list; then back up to the top.
  auto at = [&](int row, int flags) {
    return "{M}(" + std::to_string(bar) + "," + std::to_string(top + row) + "," +
           std::to_string(flags) + ")";
  };
  keys(at(1, 1) + at(1, 4) + at(2, 2) + at(3, 2) + at(3, 0) + "q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(25, sled_GetTopRow(s));
  EXPECT_EQ("r29", screen(c.x0, top + 4, 3));
  keys(at(3, 1) + at(3, 4) + at(1, 2) + at(1, 0) + "q");
  EXPECT_EQ(9, sed_Go(s));
  EXPECT_EQ(0, sled_GetTopRow(s));
  EXPECT_EQ("r0", screen(c.x0, top, 2));
}

} // namespace
