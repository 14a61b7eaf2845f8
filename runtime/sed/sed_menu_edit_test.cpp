// Editing the fields of a menu that is bound to a sed: deleting fields and
// rows, swapping, moving and copying fields keep the sed's current field
// (number, cached record, cursor position) in step, before a run and while
// its go loop runs, and a deleted field's bob goes with it. Painting and a
// short key run afterwards must touch only live fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../testing/rt_fixture.h"

using namespace rtt;

namespace {

std::string g_log;

std::string name_of_current(sed_type s) {
  const char *n = menu_GetFieldName(sed_GetMenu(s), sed_GetFieldNo(s));
  return n ? n : "-";
}

// Field functions that work through the sed's cached current record, as the
// go loop does when it picks the field's funcs.
void enter(sed_type s) { g_log += "enter " + name_of_current(s) + " " + s->field->record + "; "; }
int exit_fn(sed_type s) {
  g_log += "exit " + name_of_current(s) + "; ";
  return 1;
}
// Keys: a capital letter is typed at the cursor; 'x' deletes the current
// field; 'n' goes to the next field; 'c' logs the display cursor; Escape
// leaves with baton 0.
void key_fn(sed_type s) {
  int k = kb_Read();
  int ch = k & 0xFF;
  if (ch >= 'A' && ch <= 'Z') {
    field_SetChar(s->field, s->fieldpos, ch);
    sed_IncChar(s);
  } else if (ch == 'x') {
    menu_DeleteField(sed_GetMenu(s), sed_GetFieldNo(s));
  } else if (ch == 'n') {
    sed_GotoNextField(s);
  } else if (ch == 'r') {
    menu_DeleteRows(sed_GetMenu(s), 1, 2);
  } else if (ch == 'g') {
    // Chains the current field's bob to run after this sed, then deletes the
    // field (and so the bob) and leaves.
    s->w.gochain = &s->field->bob->w;
    menu_DeleteField(sed_GetMenu(s), sed_GetFieldNo(s));
    sed_SetBaton(s, 7);
    s->goflags |= SED_LEAVE;
  } else if (ch == 'c') {
    px::memdisp::Cursor c = px::memdisp::cursor();
    g_log += "cursor " + std::to_string(c.col) + "," + std::to_string(c.row) + "; ";
  } else if (k == KEY_ESC) {
    sed_SetBaton(s, 0);
    s->goflags |= SED_LEAVE;
  }
}
field_funcs_struct edit_funcs[1] = {{enter, exit_fn, key_fn, nullptr, nullptr, 0}};

// A class derived from the sed class that looks at the sed's current field
// when a child window (a bob) tells it that it closed.
int watching_class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_CHILDCLOSED && cd) {
    auto *s = reinterpret_cast<sed_type>(static_cast<wincd_struct *>(cd)->win);
    g_log += "child closed, current " + name_of_current(s) + " " +
             std::to_string(s->field ? s->field->wcount : -1) + "; ";
  }
  return sed_Class(cd, msg, in, out);
}

class SedMenuEdit : public RuntimeTest {
protected:
  void TearDown() override {
    if (sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  // Row 0: fields a b c (three places each); row 1: d (two); row 2: e (four).
  void open_screen() {
    m = menu_Open();
    field_funcs_ptr f = edit_funcs;
    ASSERT_EQ(1,
              menu_Printf(m, "A @f{a}[###] B @f{b}[###] C @f{c}[###]\nD @f{d}[##]\nE @f{e}[####]",
                          nullptr, f, nullptr, f, nullptr, f, nullptr, f, nullptr, f));
    ASSERT_EQ(5, m->nfields);
    menu_Flush(m);
    sed = sed_Open(m);
    ASSERT_NE(nullptr, sed);
    sed_SetColors(sed, 0x07, 0x07, 0x70);
    g_log.clear();
  }
  // The sed's view of its current field agrees with the menu and can be used.
  void expect_in_step(int fieldno, const std::string &name) {
    ASSERT_EQ(1, sed_IsValid(sed));
    EXPECT_EQ(fieldno, sed_GetFieldNo(sed));
    EXPECT_EQ(name, name_of_current(sed));
    field_type f = menu_GetField(m, fieldno);
    EXPECT_EQ(f, sed->field) << "the cached record is the field's";
    if (f)
      EXPECT_LT(sed_GetFieldPos(sed), f->wcount);
    else
      EXPECT_EQ(-1, sed_GetFieldPos(sed));
  }
  menu_type m = nullptr;
  sed_type sed = nullptr;
};

TEST_F(SedMenuEdit, TheCurrentFieldFollowsEveryEdit) {
  struct Case {
    const char *what;
    int current; // made current, with the cursor on its second character
    std::function<void(menu_type)> edit;
    int fieldno; // the current field afterwards, -1 none
    const char *name;
    int pos; // its cursor position
  };
  const Case cases[] = {
      {"delete the current field: the next takes its place", 1,
       [](menu_type x) { menu_DeleteField(x, 1); }, 1, "c", 0},
      {"delete a field before the current one", 2, [](menu_type x) { menu_DeleteField(x, 0); }, 1,
       "c", 1},
      {"delete a field after the current one", 0, [](menu_type x) { menu_DeleteField(x, 3); }, 0,
       "a", 1},
      {"delete the current last field: the new last", 4,
       [](menu_type x) { menu_DeleteField(x, 4); }, 3, "d", 0},
      {"delete the row of the current field", 3, [](menu_type x) { menu_DeleteRows(x, 1, 1); }, 3,
       "e", 0},
      {"delete rows above and at the current field", 1,
       [](menu_type x) { menu_DeleteRows(x, 0, 2); }, 0, "e", 0},
      {"delete the last rows, the current field among them", 4,
       [](menu_type x) { menu_DeleteRows(x, 1, 5); }, 2, "c", 0},
      {"delete rows above the current field", 4, [](menu_type x) { menu_DeleteRows(x, 0, 1); }, 1,
       "e", 1},
      {"delete every field", 2, [](menu_type x) { menu_DeleteRows(x, 0, 3); }, -1, "-", -1},
      {"swap the current field: its number stays", 1, [](menu_type x) { menu_SwapFields(x, 1, 3); },
       1, "d", 0},
      {"swap two other fields", 0, [](menu_type x) { menu_SwapFields(x, 1, 2); }, 0, "a", 1},
      {"move the current field", 1, [](menu_type x) { menu_MoveField(x, 1, 2, 10); }, 1, "b", 1},
      {"copy a field into the same menu", 2, [](menu_type x) { menu_CopyField(x, 2, 12, x, 0); }, 2,
       "c", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    open_screen();
    sed_MakeCurrent(sed, c.current);
    sed_SetFieldPos(sed, 1);
    c.edit(m);
    expect_in_step(c.fieldno, c.name);
    EXPECT_EQ(c.pos, sed_GetFieldPos(sed));
    sed_Repaint(sed);
    // A short run types into the field that is current now.
    keys("Q{ESC}");
    int baton = sed_Go(sed);
    if (c.fieldno >= 0) {
      EXPECT_EQ(0, baton);
      EXPECT_EQ('Q', menu_GetField(m, c.fieldno)->record[c.pos]);
      const std::string entered = "enter " + std::string(c.name) + " ";
      EXPECT_EQ(entered, g_log.substr(0, entered.size()));
    } else {
      EXPECT_EQ(1, baton) << "a menu without fields returns the baton at once";
      px::memdisp::clear_input();
    }
    expect_in_step(c.fieldno, c.name);
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST_F(SedMenuEdit, DeletingFieldsWhileTheGoLoopRuns) {
  // 'x' deletes the current field from its own key function: the loop goes on
  // in the field that took its place (the new last when it was the last) and
  // stops cleanly when no field is left.
  open_screen();
  sed_Repaint(sed);
  keys("nxAnnnxBxxx");
  EXPECT_EQ(1, sed_Go(sed)) << "the loop leaves when its last field is gone";
  EXPECT_EQ(0, m->nfields);
  expect_in_step(-1, "-");
  EXPECT_EQ("enter a ; exit a; enter b ; ", g_log.substr(0, 28));
  EXPECT_EQ(0, sed_IsActive(sed));
  sed_Repaint(sed);
  EXPECT_EQ("A     B     C     ", screen(0, 0, 18));

  // The same with fields left: the typed letters land in the fields that
  // took the deleted ones' places.
  sed_Close(sed);
  open_screen();
  sed_Repaint(sed);
  keys("xAnxcB{ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  ASSERT_EQ(3, m->nfields);
  EXPECT_EQ("A", std::string(menu_GetField(m, 0)->record)) << "b took a's place";
  EXPECT_EQ("B", std::string(menu_GetField(m, 1)->record)) << "d took c's place";
  expect_in_step(1, "d");
  EXPECT_NE(std::string::npos, g_log.find("cursor 2,1; "))
      << "on d, where c was deleted: " << g_log;
  sed_Repaint(sed);
  EXPECT_EQ("A     B A   C     ", screen(0, 0, 18));
  EXPECT_EQ("D B ", screen(0, 1, 4));
}

TEST_F(SedMenuEdit, ADeletedFieldTakesItsShownBobAlong) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, edit_funcs);
  menu_Flush(bm);
  sed_type bob = sed_Open(bm);
  bob->w.clip |= 1; // dependent: shown inside its field's place
  m = menu_Open();
  menu_Printf(m, "@f{a}[##] @p[0,5]@fb{b}[]\n@f{c}[##]", nullptr, edit_funcs, nullptr, edit_funcs,
              bob, nullptr, edit_funcs);
  menu_Flush(m);
  sed = sed_OpenClass(m, watching_class);
  sed_SetPosition(sed, 2, 2);
  sed_Repaint(sed);
  ASSERT_EQ(1, m->nbobs);
  ASSERT_TRUE(win_IsShown(&bob->w));
  sed_MakeCurrent(sed, 1);
  g_log.clear();
  ASSERT_EQ(1, menu_DeleteField(m, 1));
  // The sed hears of the closing bob when its menu and current field no
  // longer name the deleted field.
  EXPECT_EQ("child closed, current c 2; ", g_log);
  EXPECT_EQ(0, sed_IsValid(bob)) << "the bob closed with its field";
  EXPECT_EQ(0, m->nbobs);
  expect_in_step(1, "c");
  opbox area{};
  wobj_Send(&sed->w, WMSG_FIELDAREA, nullptr, &area);
  EXPECT_EQ(1, area.y0) << "the area of the field now current";
  sed_Repaint(sed);
  g_log.clear();
  keys("Q{ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  EXPECT_EQ("Q", std::string(menu_GetField(m, 1)->record));
}

TEST_F(SedMenuEdit, ACurrentFieldDeletedInTheGoLoopIsExitedAndItsSuccessorEntered) {
  open_screen();
  sed_Repaint(sed);
  keys("nxQ{ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  EXPECT_EQ("enter a ; exit a; enter b ; exit b; enter c ; exit c; ", g_log);
  EXPECT_EQ("Q", std::string(menu_GetField(m, 1)->record)) << "typed into c after the enter";

  // Deleting the rows of d and e from e's key function: e is left once and
  // c, the new last field, entered once (not d on the way).
  sed_Close(sed);
  open_screen();
  sed_Repaint(sed);
  sed_GotoField(sed, 4);
  keys("r{ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  EXPECT_EQ("enter e ; exit e; enter c ; exit c; ", g_log);
  expect_in_step(2, "c");
}

TEST_F(SedMenuEdit, DeletingRowsPullsTheScrollRowBackAndMovesTheBobsUp) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, edit_funcs);
  menu_Flush(bm);
  sed_type bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
  field_SetRecord(sed_GetField(bob, 0), "BB");
  m = menu_Open();
  for (int r = 0; r < 20; ++r)
    menu_Printf(m, "@p[%d,0]row %02d", r, r);
  menu_Printf(m, "@p[18,8]@fb[]", nullptr, edit_funcs, bob);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 5);
  sed_Repaint(sed);
  sed_Scroll(sed, 15, 0);
  ASSERT_EQ(15, sed_GetScrollRow(sed));
  ASSERT_EQ(1, menu_DeleteRows(m, 5, 10)); // 10 rows left: the view ends at row 9
  EXPECT_EQ(5, sed_GetScrollRow(sed));
  sed_Repaint(sed);
  EXPECT_EQ("row 15    \nrow 16    \nrow 17    \nrow 18  BB\nrow 19    \n",
            px::memdisp::text(0, 0, 10, 5));
  // Rows deleted below the view leave the scroll row alone.
  sed_Scroll(sed, -5, 0);
  ASSERT_EQ(1, menu_DeleteRows(m, 9, 1));
  EXPECT_EQ(0, sed_GetScrollRow(sed));
}

TEST_F(SedMenuEdit, ADeletedFieldsBobIsNeverRunClosedThroughAGoChain) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, edit_funcs);
  menu_Flush(bm);
  sed_type bob = sed_CreateBob(sed_Open(bm), BOB_INDEPENDENT);
  m = menu_Open();
  menu_Printf(m, "@f[##] @fb[##]", nullptr, edit_funcs, nullptr, edit_funcs, bob);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_Repaint(sed);
  keys("ng");
  EXPECT_EQ(7, sed_Go(sed)) << "the chain to the closed bob is dropped";
  EXPECT_EQ(0, sed_IsValid(bob));
  EXPECT_EQ(nullptr, sed->w.gochain);
}

} // namespace
