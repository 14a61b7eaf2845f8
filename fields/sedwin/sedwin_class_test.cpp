// The sed window classes on the memory display: switching a screen between
// design and test (settings kept and put back, the text cursor kept, the
// fields shown as fill under design), settings-only switches, running by
// role with and without a designer, sleds with template rows only under
// design, the design-mode mouse handler and aux_Top.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "px_border.h"
#include "px_fields.h"
#include "px_sedwin.h"
#include "px_sled.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

int own_special(sed_type, int) { return 0; }
int own_aux(win_type, int, void *, void *) { return 1; }
int g_moves = 0;
int own_move(sed_type s, int row, int col) {
  ++g_moves;
  return sed_DefaultMove(s, row, col);
}
int design_move(sed_type s, int row, int col) { return sed_DefaultMove(s, row, col); }
// A class built on the designer class.
int derived_Class(void *cd, int msg, void *in, void *out) { return sedwin_Class(cd, msg, in, out); }

class Sedwin : public RuntimeTest {
protected:
  void TearDown() override {
    for (sed_type x : {s, other})
      if (x && sed_IsValid(x)) sed_Close(x);
    sedwin_SetDesigner(nullptr);
    RuntimeTest::TearDown();
  }
  // "Name [####]" over "City [####]" with trailing blanks on row 1, in a
  // window of the designer class at the display's corner.
  void open(class_fptr cls = sedwin_Class) {
    std::strcpy(name, "Ann");
    std::strcpy(city, "Bo");
    menu_type m = menu_Open();
    menu_Printf(m, "Name @f[####]\nCity @f[####]   ", name, string_funcs, city, string_funcs);
    menu_Flush(m);
    s = sed_OpenClass(m, cls);
    ASSERT_NE(nullptr, s);
  }
  int role() { return sedwin_GetRole(s); }
  // A dependent bob of the designer class, under design, in field 1 of a
  // parent of the class (s), painted; answers the bob.
  sed_type open_with_design_bob() {
    menu_type bm = menu_Open();
    menu_Printf(bm, "@f[##]", city, string_funcs);
    menu_Flush(bm);
    sed_type bob = sed_CreateBob(sed_OpenClass(bm, sedwin_Class), BOB_DEPENDENT);
    menu_type m = menu_Open();
    menu_Printf(m, "@f[####] @fb[]", name, string_funcs, nullptr, bob_funcs, bob);
    menu_Flush(m);
    s = sed_OpenClass(m, sedwin_Class);
    sedwin_SwitchRole(bob, 0);
    sed_Repaint(s);
    return bob;
  }
  void sw(int flags) { sedwin_SwitchRole(s, flags); }
  void save() { wobj_Send(&s->w, WMSG_SAVESETTINGS, nullptr, nullptr); }
  std::string fields() {
    sed_Repaint(s);
    return screen(5, 0, 4) + "|" + screen(5, 1, 4);
  }
  char name[8] = "", city[8] = "";
  sed_type s = nullptr, other = nullptr;
};

TEST_F(Sedwin, StartsAsADialogAndRepaintsWithTheVariables) {
  open();
  sedwin_data *dz = sedwin_Data(s);
  ASSERT_NE(nullptr, dz);
  EXPECT_EQ(SEDWIN_DIALOG, role());
  EXPECT_EQ(-1, dz->curfield);
  EXPECT_EQ(-1, dz->filename);
  EXPECT_EQ(-1, dz->screenname);
  int r = -1;
  EXPECT_EQ(SEDWIN_DIALOG, wobj_Send(&s->w, WMSG_ROLE, nullptr, &r));
  EXPECT_EQ(SEDWIN_DIALOG, r);
  EXPECT_TRUE(wobj_IsA(&s->w, WID_SED));
  EXPECT_EQ("Ann |Bo  ", fields());
  // Any other class has no designer data.
  menu_type m = menu_Open();
  menu_Printf(m, "x");
  menu_Flush(m);
  other = sed_OpenClass(m, sed_Class);
  EXPECT_EQ(nullptr, sedwin_Data(other));
  EXPECT_EQ(-1, sedwin_GetRole(other));
  // A class built on it has the designer data too.
  sed_Close(other);
  m = menu_Open();
  menu_Printf(m, "x");
  menu_Flush(m);
  other = sed_OpenClass(m, derived_Class);
  EXPECT_EQ(SEDWIN_DIALOG, sedwin_GetRole(other));
}

TEST_F(Sedwin, TestRoundTripPutsTheScreensOwnSettingsBackAndKeepsTheCursor) {
  sedwin_designer d{};
  d.move = design_move;
  d.bdfeatures = BD_MOVE | BD_RESIZE | BD_OUTLINE;
  d.insert = 1;
  d.tabfill = 16;
  d.eolfill = 17;
  d.tabsize = 8;
  sedwin_SetDesigner(&d);
  open();
  sed_SetBorder(s, bd_std);
  sed_SetHeight(s, 2);
  sed_SetWidth(s, 12);
  sed_SetBorderFeature(s, BD_TOP | BD_PASSMOUSE);
  sed_SetSpecial(s, own_special);
  sed_SetMouse(s, sedmou_Click);
  sed_SetMove(s, own_move);
  sed_SetAux(s, own_aux);
  textbuf t = s->menu->tb;
  t->flags &= static_cast<unsigned char>(~TB_INSERT);
  sed_Repaint(s); // the records hold the variables when design stores them
  save();
  EXPECT_EQ(SEDWIN_TEST, role());
  EXPECT_EQ(BD_TOP, sedwin_Data(s)->bdfeatures); // the nested-run bit is not kept
  sw(0);
  EXPECT_EQ(SEDWIN_DESIGN, role());
  EXPECT_EQ(design_move, s->movemethod);
  EXPECT_EQ(sedmou_Design, s->w.mouse);
  EXPECT_EQ(nullptr, s->special);
  EXPECT_EQ(nullptr, s->w.aux);
  EXPECT_EQ(BD_MOVE | BD_RESIZE | BD_OUTLINE, bd_GetFeatures(&s->w));
  EXPECT_TRUE(t->flags & TB_INSERT);
  EXPECT_EQ(16, t->tabfill);
  EXPECT_EQ(17, t->eolfill);
  EXPECT_EQ(8, t->tabsize);
  // Sed positions are inside the border now: read the fields one cell in.
  sed_Repaint(s);
  EXPECT_EQ("####", screen(5, 0, 4));
  s->movemethod(s, 1, 3);
  sw(SWITCH_TEST);
  EXPECT_EQ(SEDWIN_TEST, role());
  EXPECT_EQ(own_special, s->special);
  EXPECT_EQ(sedmou_Click, s->w.mouse);
  EXPECT_EQ(own_move, s->movemethod);
  EXPECT_EQ(own_aux, s->w.aux);
  EXPECT_EQ(BD_TOP, bd_GetFeatures(&s->w));
  EXPECT_FALSE(t->flags & TB_INSERT);
  EXPECT_EQ(4, t->tabsize);
  EXPECT_EQ(SED_ABORT, sed_GetBaton(s));
  EXPECT_EQ(0, s->textrow);
  EXPECT_EQ(0, s->textcol);
  EXPECT_EQ(0, sed_GetFieldNo(s));
  sed_Repaint(s);
  EXPECT_EQ("Ann ", screen(5, 0, 4));
  sw(0);
  EXPECT_EQ(1, s->textrow);
  EXPECT_EQ(3, s->textcol);
  sed_Repaint(s);
  EXPECT_EQ("####", screen(5, 0, 4));
  EXPECT_EQ("####", screen(5, 1, 4));
}

TEST_F(Sedwin, SettingsOnlySwitchTrimsAndReturnsOnlyFromDesign) {
  open();
  EXPECT_EQ("City    ", line_text(s->menu, 1).substr(0, 8));
  sw(0);
  s->movemethod(s, 1, 2);
  sw(SWITCH_TEST | SWITCH_SETTINGS);
  EXPECT_EQ(SEDWIN_TEST, role());
  EXPECT_TRUE(sedwin_Data(s)->flags & SEDWIN_WASDESIGN);
  EXPECT_EQ("City", line_text(s->menu, 1));
  EXPECT_EQ(1, s->textrow); // the cursor and the fields are left alone
  EXPECT_EQ(2, s->textcol);
  EXPECT_STREQ("####", sed_GetField(s, 0)->record);
  sw(SWITCH_SETTINGS);
  EXPECT_EQ(SEDWIN_DESIGN, role());
  EXPECT_FALSE(sedwin_Data(s)->flags & SEDWIN_WASDESIGN);
  EXPECT_STREQ("####", sed_GetField(s, 0)->record);
  // From a test the settings-only switch back leaves the screen in test.
  sw(SWITCH_TEST);
  sw(SWITCH_TEST | SWITCH_SETTINGS);
  sw(SWITCH_SETTINGS);
  EXPECT_EQ(SEDWIN_TEST, role());
}

TEST_F(Sedwin, UnderDesignShowKeepsTheFillAndGoFieldIsRemembered) {
  open();
  sw(0);
  std::strcpy(name, "Zoe");
  EXPECT_EQ("####|####", fields()); // a full repaint does not load the variables
  int n = 1;
  wobj_Send(&s->w, WMSG_GOFIELD, &n, nullptr);
  EXPECT_EQ(1, sedwin_Data(s)->curfield);
  EXPECT_EQ(1, sed_GetFieldNo(s));
}

TEST_F(Sedwin, RunByRoleWithoutADesigner) {
  open();
  sw(0);
  // Design: keys are read until Esc; nothing is typed.
  sed_Repaint(s);
  keys("ab{ESC}");
  EXPECT_EQ(0, sed_Go(s));
  EXPECT_EQ(SEDWIN_DESIGN, role());
  EXPECT_EQ("Name ", line_text(s->menu, 0));
  // Test: the go loop edits the fields; the end puts the screen back under
  // design with its fields stored and shown as fill.
  sw(SWITCH_TEST);
  keys("Zed{ESC}");
  EXPECT_EQ(0, sed_Go(s));
  EXPECT_EQ(SEDWIN_DESIGN, role());
  EXPECT_EQ(0, std::strncmp(name, "Zed", 3));
  EXPECT_EQ("####|####", fields());
}

std::vector<int> g_modes;
std::vector<sed_type> g_current;
unsigned char g_flags = 0, g_flags2 = 0;
int g_closed = 0;
int g_steps = 0;
void step_until_q(sed_type s) {
  ++g_steps;
  if ((kb_Read() & 0xFF) == 'q') {
    s->baton = 5;
    s->goflags |= SED_LEAVE;
  }
}

class SedwinDesigner : public Sedwin {
protected:
  void SetUp() override {
    Sedwin::SetUp();
    g_modes.clear();
    g_current.clear();
    g_flags = g_flags2 = 0;
    g_closed = g_steps = 0;
    for (int i = 0; i < SEDWIN_MENUKEYS; ++i)
      menukeys[i] = KEY_NONE;
    menukeys[2] = 0x1234;
    d.step = step_until_q;
    d.menukeys = menukeys;
    d.flags = &g_flags;
    d.flags2 = &g_flags2;
    d.close_prompt = [] { ++g_closed; };
    d.set_current = [](sed_type x) { g_current.push_back(x); };
    d.set_mode = [](int m) { g_modes.push_back(m); };
  }
  // Three menu items in a column, of the designer class.
  sed_type items() {
    menu_type m = menu_Open();
    menu_Printf(m, "@f[A]\n@f[B]\n@f[C]", nullptr, menu_funcs, nullptr, menu_funcs, nullptr,
                menu_funcs);
    menu_Flush(m);
    sed_type x = sed_OpenClass(m, sedwin_Class);
    sed_SetPosition(x, 10, 0);
    return x;
  }
  int menukeys[SEDWIN_MENUKEYS];
  sedwin_designer d{};
};

TEST_F(SedwinDesigner, DesignAndTestRunsTellTheDesigner) {
  sedwin_SetDesigner(&d);
  open();
  sw(0);
  keys("xyq");
  EXPECT_EQ(5, sed_Go(s));
  EXPECT_EQ(3, g_steps);
  ASSERT_FALSE(g_current.empty());
  EXPECT_EQ(s, g_current.front());
  EXPECT_TRUE(g_flags2 & SEDWIN_DF2_IGNORED);
  // A test sets GO, and EDIT when it ends and the screen goes back.
  sw(SWITCH_TEST);
  keys("{ESC}");
  sed_Go(s);
  EXPECT_EQ((std::vector<int>{SEDWIN_MODE_GO, SEDWIN_MODE_EDIT}), g_modes);
  EXPECT_EQ(SEDWIN_DESIGN, role());
}

TEST_F(SedwinDesigner, MenuBarAndPromptLineQueueTheirKeys) {
  other = items();
  d.menubar = other;
  sedwin_SetDesigner(&d);
  sed_Repaint(other);
  struct {
    const char *keys;
    short role;
    int pending;
    bool prompt;
  } const cases[] = {
      {"{DOWN}{ENTER}", SEDWIN_DIALOG, 0x1234, false}, // item 2: menu key 2
      {"{ENTER}", SEDWIN_DIALOG, KEY_IGNORE, false},   // item 1: KEY_NONE, nothing
      {"{ENTER}", SEDWIN_PROMPT, KEY_ENTER, true},     // baton 1: Enter
      {"{DOWN}{ENTER}", SEDWIN_PROMPT, KEY_ESC, true}, // any other: Esc
  };
  for (const auto &c : cases) {
    sedwin_Data(other)->role = c.role;
    g_flags = 0;
    kb_SetPending(1, KEY_IGNORE);
    sed_GotoField(other, 0);
    keys(c.keys);
    sed_Go(other);
    EXPECT_EQ(c.pending, kb_Pending(1)) << c.keys << " role " << c.role;
    EXPECT_EQ(c.prompt, (g_flags & SEDWIN_DF_PROMPTLINE) != 0) << c.keys;
  }
  kb_SetPending(1, KEY_IGNORE);
  // The next run closes the loaded prompt line first.
  open();
  sw(0);
  keys("q");
  sed_Go(s);
  EXPECT_EQ(1, g_closed);
  EXPECT_EQ(0, g_flags & SEDWIN_DF_PROMPTLINE);
}

class Sledwin : public Sedwin {
protected:
  void open_sled() {
    menu_type m = menu_Open();
    menu_Printf(m, "@f[###] @f[##]", a, string_funcs, b, string_funcs);
    menu_Flush(m);
    s = sed_OpenClass(m, sledwin_Class);
    ASSERT_NE(nullptr, s);
    sed_SetHeight(s, 4);
    ASSERT_EQ(1, sled_SetupList(s));
  }
  int field_rows() {
    int rows = 0;
    for (int r = 0; r < 10; ++r)
      if (menu_FieldRowOf(s->menu, r) >= 0) ++rows;
    return rows;
  }
  char a[4] = "", b[3] = "";
};

TEST_F(Sledwin, TemplateRowOnlyUnderDesignCopiesInTest) {
  open_sled();
  EXPECT_TRUE(wobj_IsA(&s->w, WID_SLED));
  sw(0);
  EXPECT_EQ(1, field_rows());
  sed_Repaint(s);
  EXPECT_EQ("### ##", screen(0, 0, 6));
  EXPECT_EQ("      ", screen(0, 1, 6));
  sed_SetHeight(s, 6); // no copies while designed
  EXPECT_EQ(1, field_rows());
  sw(SWITCH_TEST);
  EXPECT_EQ(6, field_rows());
  EXPECT_EQ(12, menu_FieldCount(s->menu));
  EXPECT_EQ(1, sled_PutElement(s, 0, 2, "zz"));
  sed_Repaint(s);
  EXPECT_EQ("zz ", screen(0, 2, 3));
  sed_SetHeight(s, 7); // the sled grows its rows in test
  EXPECT_EQ(7, field_rows());
  sw(0);
  EXPECT_EQ(1, field_rows());
  sed_Repaint(s);
  EXPECT_EQ("### ##", screen(0, 0, 6));
  EXPECT_EQ("   ", screen(0, 2, 3));
  // The template's own variables are back.
  EXPECT_EQ(static_cast<void *>(a), sed_GetField(s, 0)->var);
}

TEST_F(Sedwin, DesignMouseHandlerMovesTheTextCursorAndQueuesTheSelection) {
  open();
  sw(0);
  sed_Repaint(s);
  mouse_struct press{7, 1, MOU_LHOLD, &s->w, 0};
  kb_SetPending(1, KEY_IGNORE);
  // Over the current window: the cursor to the cell, selection queued.
  EXPECT_EQ(MOU_GOTFIELD, sedmou_Design(&s->w, 6, &press));
  EXPECT_EQ(1, s->textrow);
  EXPECT_EQ(7, s->textcol);
  EXPECT_EQ(KEY_SELECT, kb_Pending(1));
  EXPECT_EQ(KEY_IGNORE, sedmou_Design(&s->w, 6, &press)); // held
  mouse_struct up{7, 1, MOU_MOVED, &s->w, 0};
  EXPECT_EQ(KEY_IGNORE, sedmou_Design(&s->w, 6, &up));
  EXPECT_FALSE(s->w.flags & WF_MOUSEDOWN);
  // Over another window: the field under the press becomes the request.
  kb_SetPending(1, KEY_IGNORE);
  mouse_struct other_press{5, 0, MOU_LHOLD, &s->w, 0};
  sed_GotoField(s, 1);
  EXPECT_EQ(KEY_IGNORE, sedmou_Design(&s->w, 2, &other_press));
  EXPECT_EQ(0, s->w.fieldreq);
  EXPECT_EQ(KEY_SELECT, kb_Pending(1));
  kb_SetPending(1, KEY_IGNORE);
}

TEST_F(Sedwin, ClickOnABobUnderDesignSwitchesItsParentsToTest) {
  sed_type bob = open_with_design_bob();
  EXPECT_EQ(SEDWIN_DESIGN, sedwin_GetRole(bob));
  EXPECT_EQ(SEDWIN_DIALOG, role());
  mouse_struct click{0, 0, MOU_LHOLD, &bob->w, 0};
  EXPECT_EQ(MOU_OTHERWIN, sedmou_Design(&s->w, 4, &click));
  EXPECT_EQ(SEDWIN_TEST, role());
  EXPECT_EQ(SEDWIN_DESIGN, sedwin_GetRole(bob)); // not passed on to the bobs
  EXPECT_EQ(1, sed_GetFieldNo(s));               // the field that carries the bob
  EXPECT_EQ(&s->w, s->w.gochain);                // the outermost window runs next
  EXPECT_EQ(-1, sedwin_Data(bob)->curfield);
  s->w.gochain = nullptr;
  // Switching the bob's role sets its parents' designer current field.
  sedwin_SwitchRole(bob, 0);
  EXPECT_EQ(1, sedwin_Data(s)->curfield);
  sedwin_SwitchRole(bob, SWITCH_TEST);
  EXPECT_EQ(-1, sedwin_Data(s)->curfield);
}

// Only a press names the window to run next: a release or a move offered
// with code 4 (as the key reader's re-sent event when a screen runs anew)
// leaves the go chain, the roles and the field alone.
TEST_F(Sedwin, NoButtonDownNamesNoWindowToRunNext) {
  sed_type bob = open_with_design_bob();
  for (short event : {static_cast<short>(MOU_MOVED), static_cast<short>(0), MOU_NOEVENT}) {
    mouse_struct rec{0, 0, event, &bob->w, 0};
    EXPECT_EQ(KEY_IGNORE, sedmou_Design(&s->w, 4, &rec)) << event;
    EXPECT_EQ(nullptr, s->w.gochain) << event;
    EXPECT_EQ(SEDWIN_DIALOG, role()) << event;
    EXPECT_EQ(0, sed_GetFieldNo(s)) << event;
  }
  mouse_struct press{0, 0, MOU_LHOLD, &bob->w, 0};
  EXPECT_EQ(MOU_OTHERWIN, sedmou_Design(&s->w, 4, &press));
  EXPECT_EQ(&s->w, s->w.gochain);
  s->w.gochain = nullptr;
}

TEST_F(Sedwin, ClassInitAndAuxTop) {
  sedwin_ClassInit();
  open();
  menu_type m = menu_Open();
  menu_Printf(m, "OTHER");
  menu_Flush(m);
  other = sed_Open(m);
  // A sled made after the init is of the sled window class: saved, it names
  // a class that loads back as a sled.
  menu_type lm = menu_Open();
  menu_Printf(lm, "@f[###]", nullptr, &string_funcs);
  menu_Flush(lm);
  sed_type list = sled_Open(lm, 3, nullptr);
  sed_SetDefaultClass(nullptr);
  sled_SetDefaultClass(nullptr);
  EXPECT_EQ(sedwin_Class, other->w.cls);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(sledwin_Class, list->w.cls);
  EXPECT_TRUE(sled_IsSled(list));
  sed_Close(list);
  // The first screen lies under the second; aux_Top brings it up for its run.
  sed_Repaint(s);
  sed_Repaint(other);
  EXPECT_EQ("OTHER", screen(0, 0, 5));
  sed_SetAux(s, aux_Top);
  keys("{ESC}");
  sed_Go(s);
  EXPECT_EQ("Name ", screen(0, 0, 5));
}

} // namespace
