// The main loop's tables and rules on the memory display: the menu bar's
// item keys and their translation by the window class, the mode display
// (blinking WAIT and back), the help chapter by role and mode, the quit
// questions, and test mode switched by F9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "loop/loop_internal.h"
#include "px_border.h"
#include "px_fields.h"
#include "runtime/testing/rt_fixture.h"
#include "tsy.h"

using namespace rtt;

namespace {

class Loop : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    saved_ = tsy;
    tsy.menubar = nullptr;
    tsy.cur = nullptr;
    tsy.count = 0;
    tsy.mode = tsy.lastmode = TSY_EDITMODE;
  }
  void TearDown() override {
    for (sed_type x : seds_)
      if (x && sed_IsValid(x)) sed_Close(x);
    sedwin_SetDesigner(nullptr);
    px_SetKeyHook(nullptr);
    kb_SetPending(1, KEY_IGNORE);
    // The screen list's tables, when a test made them, go with the test.
    if (tsy.screens != saved_.screens) darray_Destroy(tsy.screens);
    if (tsy.filenames != saved_.filenames) nindex_Destroy(tsy.filenames);
    if (tsy.scrnames != saved_.scrnames) nindex_Destroy(tsy.scrnames);
    tsy = saved_;
    RuntimeTest::TearDown();
  }
  sed_type open(const char *markup, class_fptr cls, void *a = nullptr, void *b = nullptr,
                void *c = nullptr, void *d = nullptr) {
    menu_type m = menu_Open();
    menu_Printf(m, markup, a, b, c, d);
    menu_Flush(m);
    sed_type s = sed_OpenClass(m, cls);
    seds_.push_back(s);
    return s;
  }
  std::vector<sed_type> seds_;
  tsy_state saved_{};
};

// ---- The menu bar's item keys ------------------------------------------------

TEST(LoopMenuKeys, EveryItemHasItsKeyAndTheRestNone) {
  const std::vector<std::pair<int, int>> items = {
      {1, KEY_CTRL_J},  {2, KEY_CTRL_S},  {3, 0x4501},         {4, 0x4502},
      {5, 0x4503},      {6, 0x4504},      {10, KEY_CTRL_O},    {11, KEY_FN2},
      {12, KEY_CTRL_Y}, {13, KEY_CTRL_N}, {14, KEY_FN3},       {15, KEY_FN9},
      {16, KEY_CTRL_M}, {17, KEY_CTRL_R}, {18, 0x4505},        {20, KEY_CTRL_E},
      {21, KEY_CTRL_F}, {22, KEY_FN4},    {23, 0x4506},        {24, 0x4507},
      {25, 0x4508},     {30, KEY_CTRL_X}, {31, KEY_CTRL_K},    {32, KEY_CTRL_T},
      {33, 0x4509},     {34, KEY_CTRL_A}, {35, KEY_CTRL_P},    {40, KEY_FN6},
      {41, KEY_FN7},    {42, KEY_FN8},    {43, KEY_CTRL_FN7},  {50, KEY_CTRL_W},
      {51, 0x450A},     {52, KEY_CTRL_B}, {53, KEY_CTRL_U},    {60, KEY_CTRL_L},
      {61, KEY_CTRL_C}, {62, 0x450B},     {63, KEY_CTRL_HOME}, {64, KEY_CTRL_END},
      {70, KEY_FN1},    {71, KEY_CTRL_H}, {80, KEY_CTRL_Q}};
  std::vector<int> want(SEDWIN_MENUKEYS, KEY_NONE);
  for (auto [item, key] : items)
    want[static_cast<size_t>(item)] = key;
  for (int i = 0; i < SEDWIN_MENUKEYS; ++i)
    EXPECT_EQ(want[static_cast<size_t>(i)], tsy_MenuKeys[i]) << "item " << i;
  // Ctrl-M and Ctrl-H are their own keys, not Enter and Backspace.
  EXPECT_EQ(0x320D, tsy_MenuKeys[16]);
  EXPECT_EQ(0x2308, tsy_MenuKeys[71]);
}

// Leaving the menu bar on an item queues the item's key for the screen.
TEST_F(Loop, LeavingTheMenuBarOnAnItemQueuesItsKey) {
  struct Case {
    const char *value; // the item's value (the run's baton)
    const char *keys;
    int queued;
  } cases[] = {{"15", "{ENTER}", KEY_FN9},  {"80", "{ENTER}", KEY_CTRL_Q},
               {"62", "{ENTER}", 0x450B},   {"7", "{ENTER}", KEY_IGNORE},
               {"15", "{ESC}", KEY_IGNORE}, {"81", "{ENTER}", KEY_IGNORE}};
  for (const Case &c : cases) {
    sed_type bar =
        open("@fd2[Item]", sedwin_Class, nullptr, menu_funcs, nullptr, const_cast<char *>(c.value));
    tsy.menubar = bar;
    tsy_InstallDesigner();
    kb_SetPending(1, KEY_IGNORE);
    keys(c.keys);
    sed_Repaint(bar);
    win_Go(&bar->w);
    EXPECT_EQ(c.queued, kb_Pending(1)) << c.value << " " << c.keys;
  }
}

// ---- The mode display --------------------------------------------------------

TEST_F(Loop, ModeFieldShowsTheModeAndBlinksOnlyWhileWaiting) {
  char start[] = "      ";
  sed_type bar =
      open("@f[File]@f{mode}[######]", sedwin_Class, nullptr, menu_funcs, start, nowrite_funcs);
  sed_SetColors(bar, 0x70, 0x70, 0x1F);
  tsy.menubar = bar;
  sed_Repaint(bar);
  struct Step {
    int mode;
    const char *shown;
    bool blink;
  } steps[] = {{TSY_FEDIT, " FEDIT", false},    {TSY_WAIT, " WAIT ", true},
               {TSY_WAIT, " WAIT ", true},      {TSY_NOWAIT, " FEDIT", false},
               {TSY_EDITMODE, " EDIT ", false}, {TSY_WAIT, " WAIT ", true},
               {TSY_NOWAIT, " EDIT ", false},   {TSY_GO, "  GO  ", false}};
  for (const Step &st : steps) {
    EXPECT_EQ(1, tsy_SetMode(st.mode));
    EXPECT_EQ(st.shown, screen(4, 0, 6)) << st.mode;
    EXPECT_EQ(st.blink, (px::memdisp::attr_at(4, 0) & 0x80) != 0) << st.mode;
    EXPECT_EQ(st.blink ? 0xF0 : 0x70, px::memdisp::attr_at(8, 0)) << st.mode;
  }
  EXPECT_EQ(TSY_GO, tsy.mode);
}

TEST_F(Loop, ModeIsKeptWithoutAUsableModeField) {
  char text[] = "      ";
  // "mode" as field 0 is not used; no "mode" field at all gives -1.
  tsy.menubar = open("@f{mode}[######]", sedwin_Class, text, nowrite_funcs);
  EXPECT_EQ(0, tsy_SetMode(TSY_LINE));
  EXPECT_EQ(TSY_LINE, tsy.mode);
  tsy.menubar = open("@f{other}[######]", sedwin_Class, text, nowrite_funcs);
  EXPECT_EQ(-1, tsy_SetMode(TSY_WAIT));
  EXPECT_EQ(TSY_WAIT, tsy.mode);
  tsy_SetMode(TSY_NOWAIT);
  EXPECT_EQ(TSY_LINE, tsy.mode);
  EXPECT_EQ("      ", std::string(text));
}

// ---- Help chapters -------------------------------------------------------------

TEST_F(Loop, HelpChapterByRoleAndMode) {
  char a[5] = "", b[5] = "";
  sed_type s = open("@f[####] @f[####]", sedwin_Class, a, string_funcs, b, string_funcs);
  sed_SetLabel(s, 7);
  sed_MakeCurrent(s, 1);
  sedwin_data *dz = sedwin_Data(s);
  struct Case {
    int role, mode;
    bool textfile;
    int chapter, paragraph;
  } cases[] = {
      {2, TSY_FEDIT, false, 7, 2}, // a dialog: its label, its field + 1
      {1, TSY_FEDIT, false, 17, 0},     {0, TSY_EDITMODE, false, 16, 0},
      {0, TSY_EDITMODE, true, 18, 0},   {0, TSY_GO, true, 18, 0},
      {0, TSY_FEDIT, false, 23, 0},     {0, TSY_MOVEMODE, false, 24, 0},
      {0, TSY_RESIZE, false, 25, 0},    {0, TSY_SEDIT, false, 26, 0},
      {0, TSY_BMOVE, false, 27, 0},     {0, TSY_BMOVEFLOAT, false, 27, 0},
      {0, TSY_BCUT, false, 28, 0},      {0, TSY_BCOPY, false, 29, 0},
      {0, TSY_BDEL, false, 45, 0},      {0, TSY_BATTR, true, 46, 0},
      {0, TSY_LINE, false, 47, 0},      {0, TSY_FLDMOV, false, 48, 0},
      {0, TSY_MOUSEMODE, false, 16, 0}, {4, TSY_LINE, false, 47, 0},
  };
  for (const Case &c : cases) {
    dz->role = static_cast<short>(c.role);
    dz->flags = static_cast<unsigned char>(c.textfile ? SEDWIN_TEXTFILE : 0);
    tsy.mode = c.mode;
    int paragraph = -5;
    EXPECT_EQ(c.chapter, tsyloop::help_chapter(s, &paragraph)) << c.role << "/" << c.mode;
    EXPECT_EQ(c.paragraph, paragraph) << c.role << "/" << c.mode;
  }
  // A window of another class counts as a dialog.
  sed_type plain = open("@f[####]", sed_Class, a, string_funcs);
  sed_SetLabel(plain, 9);
  int paragraph = -5;
  EXPECT_EQ(9, tsyloop::help_chapter(plain, &paragraph));
  EXPECT_EQ(1, paragraph); // its first field is current
}

// ---- The quit questions ------------------------------------------------------------

TEST(LoopQuitDecision, AsksOnlyForModifiedScreensAndSavesThemFromTheCurrentOne) {
  struct Case {
    std::vector<bool> modified;
    int current;
    int answer;              // 1 yes, 2 no, 0 cancel
    std::vector<bool> saves; // result of each save in turn
    bool quits, asked;
    std::vector<int> saved; // screens handed to the save, in order
  } cases[] = {
      {{false, false}, 0, 0, {}, true, false, {}},
      {{false, true}, 0, 2, {}, true, true, {}},
      {{true, true}, 0, 0, {}, false, true, {}},
      {{true, false, true}, 1, 1, {true, true}, true, true, {2, 0}},
      {{true, true, true}, 0, 1, {true, false}, false, true, {0, 1}},
      {{true}, 5, 1, {true}, true, true, {0}},
  };
  for (const Case &c : cases) {
    tsyloop::QuitOps ops;
    ops.count = static_cast<int>(c.modified.size());
    ops.current = c.current;
    std::vector<int> saved, selected;
    std::string question;
    ops.modified = [&](int i) { return static_cast<bool>(c.modified[static_cast<size_t>(i)]); };
    ops.ask = [&](const char *text) {
      question = text;
      return c.answer;
    };
    ops.save = [&](int i) {
      saved.push_back(i);
      return static_cast<bool>(c.saves[saved.size() - 1]);
    };
    ops.select = [&](int i) { selected.push_back(i); };
    EXPECT_EQ(c.quits, tsyloop::quit_decision(ops));
    EXPECT_EQ(c.asked ? "Save modified screen(s)? " : "", question);
    EXPECT_EQ(c.saved, saved);
    EXPECT_EQ(c.saved, selected); // each one is brought up before its save
  }
}

TEST_F(Loop, CtrlQWithNothingModifiedLeavesWithCtrlQ) {
  sed_type s = open("text", sedwin_Class);
  tsy_PutUnderDesign(s);
  ASSERT_EQ(SEDWIN_DESIGN, sedwin_GetRole(s));
  EXPECT_EQ(1, tsy_KeyHook(s, KEY_CTRL_Q));
  EXPECT_EQ(KEY_CTRL_Q, s->baton);
  EXPECT_TRUE(s->goflags & SED_LEAVE);
}

// ---- Keys for every role ----------------------------------------------------------

TEST_F(Loop, MouseNoticesByRole) {
  char v[5] = "";
  sed_type s = open("@f[####] @f[####] @f[####]", sedwin_Class, v, string_funcs, v, string_funcs);
  sed_SetBorder(s, bd_1);
  sedwin_data *dz = sedwin_Data(s);
  dz->bdfeatures = BD_TOP;
  struct Case {
    int role, mode, key;
    int consumed;
    bool leaves;
    int features; // -1: not checked
  } cases[] = {
      {0, TSY_EDITMODE, 0x4609, 1, true, BD_MOVE | BD_RESIZE | BD_OUTLINE},
      {1, TSY_GO, 0x4609, 1, true, BD_TOP},
      {0, TSY_MOVEMODE, 0x4609, 1, false, BD_MOVE | BD_RESIZE | BD_OUTLINE},
      {0, TSY_RESIZE, 0x4609, 1, false, -1},
      {2, TSY_EDITMODE, 0x4609, 1, true, -1},
      {4, TSY_EDITMODE, 0x4609, 0, false, -1},
      {2, TSY_EDITMODE, 0x4608, 1, false, -1},
      {2, TSY_EDITMODE, KEY_CTRL_D, 1, false, -1},
      {2, TSY_EDITMODE, KEY_FN9, 0, false, -1}, // a dialog is never tested
      {2, TSY_EDITMODE, KEY_CTRL_Q, 0, false, -1},
  };
  for (const Case &c : cases) {
    dz->role = static_cast<short>(c.role);
    tsy.mode = c.mode;
    s->goflags = 0;
    s->baton = 5;
    s->w.gochain = &s->w;
    sed_SetBorderFeature(s, 0);
    EXPECT_EQ(c.consumed, tsy_KeyHook(s, c.key)) << c.role << " " << std::hex << c.key;
    EXPECT_EQ(c.leaves, (s->goflags & SED_LEAVE) != 0) << c.role << " " << std::hex << c.key;
    if (c.leaves) {
      EXPECT_EQ(0, s->baton);
    }
    if (c.features >= 0) {
      EXPECT_EQ(c.features, bd_GetFeatures(&s->w) & 0x0F) << c.role;
    }
    if (c.role == 4) {
      EXPECT_EQ(nullptr, s->w.gochain); // the prompt line's chain is cleared
    }
  }
  // On the mouse prompt line Tab and Shift-Tab go round its items.
  dz->role = SEDWIN_PROMPT;
  sed_MakeCurrent(s, 0);
  const std::pair<int, int> steps[] = {
      {KEY_TAB, 1}, {KEY_TAB, 2}, {KEY_TAB, 0}, {KEY_SHFT_TAB, 2}, {KEY_SHFT_TAB, 1}};
  for (auto [key, field] : steps) {
    EXPECT_EQ(1, tsy_KeyHook(s, key));
    EXPECT_EQ(field, sed_GetFieldNo(s));
  }
  EXPECT_EQ(0, tsy_KeyHook(s, KEY_ENTER));
  EXPECT_EQ(0, tsy_KeyHook(s, KEY_ESC));
}

// Quit and close end the run for the main loop even when a window was named
// to run next before (an earlier click on the menu bar): the chain is cleared.
TEST_F(Loop, QuitAndCloseClearAWindowNamedToRunNext) {
  char v[5] = "";
  sed_type s = open("@f[####]", sedwin_Class, v, string_funcs);
  sed_type bar = open("@f[File]", sedwin_Class, nullptr, menu_funcs);
  sedwin_Data(s)->role = SEDWIN_DESIGN;
  for (int key : {KEY_CTRL_Q, KEY_CTRL_Y}) {
    tsy.mode = TSY_EDITMODE;
    s->goflags = 0;
    s->w.gochain = &bar->w;
    EXPECT_EQ(1, tsy_KeyHook(s, key)) << std::hex << key;
    EXPECT_TRUE(s->goflags & SED_LEAVE) << std::hex << key;
    EXPECT_EQ(key, s->baton) << std::hex << key;
    EXPECT_EQ(nullptr, s->w.gochain) << std::hex << key;
  }
}

// A rejected entry shows "Invalid Entry" in the border until a key comes,
// then the field's own prompt again; the key stays for the caller.
TEST_F(Loop, InvalidEntryShowsUntilAKeyComes) {
  char v[5] = "";
  sed_type s =
      open("Name @fd1[####]", sedwin_Class, v, string_funcs, const_cast<char *>("Type a name"));
  sed_SetBorder(s, bd_prompt);
  sed_SetWidth(s, 30);
  sed_SetPosition(s, 2, 2);
  sed_Repaint(s);
  sed_Prompt(s, "Type a name");
  auto shows = [](const char *text) { return px::memdisp::text().find(text) != std::string::npos; };
  ASSERT_TRUE(shows("Type a name"));
  EXPECT_THROW(tsy_KeyHook(s, KEY_INVALID), KeysEnded);
  EXPECT_TRUE(shows("Invalid Entry"));
  keys("x");
  EXPECT_EQ(1, tsy_KeyHook(s, KEY_INVALID)); // consumed: the field gives no notice of its own
  EXPECT_FALSE(shows("Invalid Entry"));
  EXPECT_TRUE(shows("Type a name"));
  EXPECT_EQ('x', kb_Read());
}

int g_tones = 0;
void count_tone(dig_struct *, int, int) { ++g_tones; }

// A field that refuses its entry, run as a dialog and as a screen under
// test: the notice sounds once, and the key that ends it is the field's next
// key (here the Backspace that takes the refused "x" away).
TEST_F(Loop, RefusedEntryIsNoticedOnceAndKeepsTheKey) {
  tsy_InstallDesigner();
  int sound_on = 1;
  tsy.settings = open("@f{*sound}[#]", sedwin_Class, &sound_on, int_funcs);
  dig_struct *d = disp_Device();
  auto *saved_sound = d->sound;
  d->sound = count_tone;
  for (bool tested : {false, true}) {
    char code[4] = "", name[4] = "";
    menu_type m = menu_Open();
    menu_Printf(m, "Code @fd2[###]\nName @f[###]", code, string_funcs,
                const_cast<char *>("Type abc"), const_cast<char *>("abc"), name, string_funcs);
    menu_Flush(m);
    sed_type s = sed_OpenClass(m, sedwin_Class);
    seds_.push_back(s);
    sed_SetBorder(s, bd_prompt);
    sed_SetPosition(s, 2, 2);
    if (tested) {
      tsy_PutUnderDesign(s);
      tsy_SetTesting(s, 1);
    }
    sed_Repaint(s);
    g_tones = 0;
    keys("x{ENTER}{BACKSPACE}abc{ENTER}yy{ENTER}");
    int baton = -99;
    try {
      baton = sed_Go(s);
    } catch (const KeysEnded &) {
      ADD_FAILURE() << "the keys ran out: one was taken by a second notice";
    }
    EXPECT_EQ(2, baton) << tested;
    EXPECT_EQ(1, g_tones) << tested;
    EXPECT_STREQ("abc", code) << tested;
    EXPECT_STREQ("yy", name) << tested;
    EXPECT_EQ(0, px::memdisp::pending()) << tested;
    px::memdisp::clear_input();
  }
  d->sound = saved_sound;
}

// A general command ends a block mode (the mark goes, EDIT comes back);
// help on the keys leaves the mode as it was, and GO is not ended.
TEST_F(Loop, GeneralCommandsEndOtherModes) {
  sed_type s = open("some text\nmore text", sedwin_Class);
  tsy_PutUnderDesign(s);
  tsy.cur = s;
  struct Case {
    int mode, key, mode_after;
    bool mark_kept;
  } cases[] = {{TSY_BCUT, KEY_CTRL_N, TSY_EDITMODE, false},
               {TSY_LINE, KEY_CTRL_N, TSY_EDITMODE, false},
               {TSY_BCUT, KEY_CTRL_H, TSY_BCUT, true},
               {TSY_GO, KEY_CTRL_N, TSY_GO, true},
               {TSY_BCOPY, 'x', TSY_BCOPY, true}}; // not a command: nothing ends
  for (const Case &c : cases) {
    tsy.mode = c.mode;
    tb_MarkBlock(s, TB_RECT);
    ASSERT_EQ(TB_RECT, tb_BlockMode(s));
    tsy_KeyHook(s, c.key);
    EXPECT_EQ(c.mode_after, tsy.mode) << c.mode << " " << std::hex << c.key;
    EXPECT_EQ(c.mark_kept ? TB_RECT : TB_NOBLOCK, tb_BlockMode(s))
        << c.mode << " " << std::hex << c.key;
    tb_MarkBlock(s, TB_NOBLOCK);
    s->goflags = 0;
  }
}

// The field under the text cursor (protected ones too) becomes current and
// shows in the selected colours; off every field none is lit.
TEST_F(Loop, TrackFieldLightsTheFieldUnderTheCursor) {
  char a[5] = "", b[5] = "";
  sed_type s = open("Name @f[####] Code @fp[##]", sedwin_Class, a, string_funcs, b, string_funcs);
  sed_SetColors(s, 0x30, 0x1F, 0x70);
  tsy_PutUnderDesign(s);
  sed_Repaint(s);
  struct Step {
    int col, field;
  } steps[] = {{6, 0}, {15, 1}, {2, -1}, {5, 0}, {9, -1}, {16, 1}, {17, -1}};
  for (const Step &st : steps) {
    s->textrow = 0;
    s->textcol = st.col;
    EXPECT_EQ(st.field, tsy_TrackField(s)) << st.col;
    EXPECT_EQ(st.field >= 0, tsy_OnField() != 0) << st.col;
    if (st.field >= 0) {
      EXPECT_EQ(st.field, sed_GetFieldNo(s));
    }
    EXPECT_EQ(st.field == 0 ? 0x70 : 0x30, px::memdisp::attr_at(5, 0)) << st.col;
    EXPECT_EQ(st.field == 1 ? 0x70 : 0x30, px::memdisp::attr_at(15, 0)) << st.col;
  }
}

// A run under design makes its screen the current one only when it is a
// screen of the list: another sed of the class (a demo screen, a dialog's
// copy) leaves the current screen as it was.
TEST_F(Loop, OnlyAScreenOfTheListBecomesCurrentWhenItRuns) {
  tsy_InstallDesigner();
  sed_type listed = open("listed", sedwin_Class);
  sed_type other = open("other", sedwin_Class);
  ASSERT_EQ(1, scrlist_Add(nullptr, "listed", nullptr, listed));
  seds_.erase(std::find(seds_.begin(), seds_.end(), listed)); // the list closes it
  sed_type stray = open("stray", sedwin_Class);
  tsy_PutUnderDesign(stray);
  struct Case {
    sed_type run;
    sed_type current_after;
  } cases[] = {{stray, other}, {listed, listed}};
  for (const Case &c : cases) {
    tsy.cur = other;
    tsy.current = 5;
    keys("{CTRL_Q}");
    win_Go(&c.run->w);
    EXPECT_EQ(c.current_after, tsy.cur) << (c.run == stray ? "stray" : "listed");
    EXPECT_EQ(c.run == listed ? 0 : 5, tsy.current);
  }
  scrlist_Close(0);
}

// ---- Test mode -----------------------------------------------------------------------

TEST_F(Loop, F9TestsAScreenWithFieldsOnly) {
  char v[5] = "ab";
  struct Case {
    const char *markup;
    bool textfile;
    int role_after;
    bool leaves;
  } cases[] = {{"Name @f[####]", false, SEDWIN_TEST, true},
               {"no fields here", false, SEDWIN_DESIGN, true},
               {"Name @f[####]", true, SEDWIN_DESIGN, false}};
  for (const Case &c : cases) {
    sed_type s = open(c.markup, sedwin_Class, v, string_funcs);
    tsy_PutUnderDesign(s);
    if (c.textfile) sedwin_Data(s)->flags |= SEDWIN_TEXTFILE;
    s->goflags = 0;
    EXPECT_EQ(1, tsy_KeyHook(s, KEY_FN9)) << c.markup;
    EXPECT_EQ(c.role_after, sedwin_GetRole(s)) << c.markup;
    EXPECT_EQ(c.leaves, (s->goflags & SED_LEAVE) != 0) << c.markup;
    EXPECT_EQ(c.leaves ? &s->w : nullptr, s->w.gochain) << c.markup;
    s->w.gochain = nullptr;
  }
}

TEST_F(Loop, F9InATestedScreenPutsItBackUnderDesign) {
  char v[5] = "ab";
  sed_type s = open("Name @f[####]", sedwin_Class, v, string_funcs);
  tsy_PutUnderDesign(s);
  tsy_SetTesting(s, 1);
  ASSERT_EQ(SEDWIN_TEST, sedwin_GetRole(s));
  sed_Repaint(s);
  EXPECT_EQ("ab  ", screen(5, 0, 4)); // the variable survived design
  EXPECT_EQ(1, tsy_KeyHook(s, KEY_FN9));
  EXPECT_EQ(SEDWIN_DESIGN, sedwin_GetRole(s));
  EXPECT_EQ("####", screen(5, 0, 4));
  s->w.gochain = nullptr;
  // Other keys of a tested screen are left to its fields.
  tsy_SetTesting(s, 1);
  EXPECT_EQ(0, tsy_KeyHook(s, KEY_CTRL_Q));
  EXPECT_EQ(0, tsy_KeyHook(s, 'x'));
}

} // namespace
