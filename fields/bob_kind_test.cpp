// The bob field kind driven by key scripts on the memory display: entering a
// dependent bob from each direction lands on the bob's field nearest to where
// the cursor came from, the exit codes move the cursor out of the bob or end
// the parent, independent bobs pop up on Enter, and bob fields are reached by
// paging and hot keys.
#include <gtest/gtest.h>

#include <string>

#include "px_border.h"
#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

// Arrows move by position; inside a bob (a sed with a parent) an arrow that
// finds no field leaves with the exit code of its direction, Escape leaves
// with BOB_LEAVE and Enter on the last field with BOB_NEXT.
int arrows(sed_type s, int key) {
  struct {
    int key, dir, code;
  } const moves[] = {{KEY_UP, SED_UP, BOB_UP},
                     {KEY_DOWN, SED_DOWN, BOB_DOWN},
                     {KEY_LEFT, SED_LEFT, BOB_LEFT},
                     {KEY_RIGHT, SED_RIGHT, BOB_RIGHT}};
  bool bob = s->w.parent != nullptr;
  for (const auto &mv : moves)
    if (key == mv.key) {
      if (sed_MoveDir(s, mv.dir) == SED_STAYED && bob) {
        sed_SetBaton(s, mv.code);
        s->goflags |= SED_LEAVE;
      }
      return 1;
    }
  if (bob && (key == KEY_ESC || (key == KEY_ENTER && sed_GetFieldNo(s) + 1 == s->menu->nfields))) {
    sed_SetBaton(s, key == KEY_ESC ? BOB_LEAVE : BOB_NEXT);
    s->goflags |= SED_LEAVE;
    return 1;
  }
  return 0;
}

char g_rec[8][8];
bool g_seen = false;

class BobKind : public RuntimeTest {
protected:
  void TearDown() override {
    if (parent && sed_IsValid(parent)) sed_Close(parent);
    RuntimeTest::TearDown();
  }
  // A dependent bob of two rows of two fields ("a b" over "c d", 2 cells
  // each) at row 1, column 10 of a parent with fields around it:
  //   row 0:           T (col 10)
  //   row 1:           [bob a b]      R (col 20)
  //   row 2:  L (col 0)[bob c d]
  //   row 3:              B (col 13)
  // Parent fields: 0 T, 1 the bob, 2 R, 3 L, 4 B.
  void make_grid() {
    menu_type bm = menu_Open();
    menu_Printf(bm, "@f[##] @f[##]\n@f[##] @f[##]", nullptr, string_funcs, nullptr, string_funcs,
                nullptr, string_funcs, nullptr, string_funcs);
    menu_Flush(bm);
    bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
    sed_SetSpecial(bob, arrows);
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,10]@f[###]@p[1,10]@fb[]@p[1,20]@f[###]@p[2,0]@f[###]@p[3,13]@f[###]",
                g_rec[0], string_funcs, nullptr, bob_funcs, bob, g_rec[2], string_funcs, g_rec[3],
                string_funcs, g_rec[4], string_funcs);
    menu_Flush(m);
    parent = sed_Open(m);
    sed_SetSpecial(parent, arrows);
  }
  // Runs the parent from field `start` on the keys; the baton.
  int run(int start, const std::string &script) {
    sed_Repaint(parent);
    sed_GotoField(parent, start);
    keys(script);
    int baton = sed_Go(parent);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  std::string rec(sed_type s, int n) { return sed_GetField(s, n)->record; }
  sed_type parent = nullptr, bob = nullptr;
};

TEST_F(BobKind, EnteringADependentBobFromEachDirection) {
  struct Case {
    int from;
    const char *keys;
    int bobfield; // the bob's field that took the typed 'x'
  } const cases[] = {
      {0, "{DOWN}x", 0},  // from above: the leftmost field of its top row
      {3, "{RIGHT}x", 2}, // from the left on row 2: the bob's second row
      {2, "{LEFT}x", 1},  // from the right on row 1: the rightmost field
      {4, "{UP}x", 3},    // from below at columns 13-15: the field over them
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    make_grid();
    sed_GotoField(bob, 3 - c.bobfield); // elsewhere, so the entry must choose
    EXPECT_EQ(0, run(c.from, std::string(c.keys) + "{ESC}"));
    EXPECT_EQ(1, sed_GetFieldNo(parent)) << "the parent is on the bob's field";
    EXPECT_EQ("x", rec(bob, c.bobfield));
    sed_Close(parent);
    parent = bob = nullptr;
  }
}

TEST_F(BobKind, LeavingADependentBobInEachDirection) {
  struct Case {
    int bobfield;
    const char *keys;
    int parentfield; // where the typed 'y' lands
  } const cases[] = {
      {0, "{UP}y", 0},    // out of the top row: T above it
      {1, "{RIGHT}y", 2}, // out of the right on row 1: R
      {2, "{LEFT}y", 3},  // out of the left on row 2: L
      {3, "{DOWN}y", 4},  // out of the bottom: B
      {3, "{ENTER}y", 2}, // BOB_NEXT: the field after the bob's field
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    make_grid();
    sed_GotoField(bob, c.bobfield);
    EXPECT_EQ(0, run(1, std::string(c.keys) + "{ESC}"));
    EXPECT_EQ("y", rec(parent, c.parentfield));
    sed_Close(parent);
    parent = bob = nullptr;
  }
}

TEST_F(BobKind, TheCursorFlowsThroughABobWithTheLibrarysSpecialFunctions) {
  make_grid();
  sed_SetSpecial(bob, spc_Embed);
  sed_SetSpecial(parent, inter_field_grid);
  sed_GotoField(bob, 0);
  // Down twice in the bob: its second row, then out of its bottom onto B;
  // Up from B back into the bob over B's columns; Escape out of both.
  EXPECT_EQ(0, run(1, "{DOWN}{DOWN}y{UP}z{ESC}"));
  EXPECT_EQ("y", rec(parent, 4));
  EXPECT_EQ("z", rec(bob, 3));
  // Tab out of the bob's right edge onto R.
  sed_GotoField(bob, 0);
  EXPECT_EQ(0, run(1, "{TAB}{TAB}r{ESC}"));
  EXPECT_EQ("r", rec(parent, 2));
}

TEST_F(BobKind, ExitCodesThatEndTheParent) {
  make_grid();
  // Escape in the bob: BOB_LEAVE, which a top-level parent takes as Escape.
  EXPECT_EQ(0, run(1, "{ESC}"));
  // An edge with nothing beyond it in the parent: the cursor stays in the
  // bob, which runs again from the same field.
  sed_GotoField(bob, 0);
  EXPECT_EQ(0, run(1, "{LEFT}z{ESC}"));
  EXPECT_EQ("z", rec(bob, 0));
  // Any other baton ends the parent with it.
  sed_SetSpecial(bob, nullptr);
  sed_GotoField(bob, 3);
  EXPECT_EQ(4, run(1, "{ENTER}")) << "the bob's own Enter on its last field";
  sed_Close(parent);
  // BOB_NEXT from a bob on the parent's last field ends the parent with the
  // field number + 1; a bob field with no bob ends it with BOB_LEAVE.
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, string_funcs);
  menu_Flush(bm);
  bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
  sed_SetSpecial(bob, arrows);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[]@p[1,0]@f[##] @fb[]", nullptr, bob_funcs, nullptr, string_funcs, nullptr,
              bob_funcs, bob);
  menu_Flush(m);
  parent = sed_Open(m);
  EXPECT_EQ(3, run(2, "{ENTER}"));
  EXPECT_EQ(BOB_LEAVE, run(0, ""));
}

TEST_F(BobKind, ABobWithNothingToEnterIsPassedOver) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@fp[##]", nullptr, string_funcs);
  menu_Flush(bm);
  bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
  sed_SetBaton(bob, BOB_UP); // left from an earlier run
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##] @fb[] @f[##]", nullptr, string_funcs, nullptr, bob_funcs, bob, nullptr,
              string_funcs);
  menu_Flush(m);
  parent = sed_Open(m);
  EXPECT_EQ(0, run(0, "{ENTER}c{ESC}"));
  EXPECT_EQ("c", rec(parent, 2));
}

TEST_F(BobKind, ASedThatIsItselfABobPassesEscapeOn) {
  // Escape two levels down: the middle sed has a parent, so it ends with
  // BOB_LEAVE and the top-level sed ends with 0.
  menu_type im = menu_Open();
  menu_Printf(im, "@f[##]", nullptr, string_funcs);
  menu_Flush(im);
  sed_type inner = sed_CreateBob(sed_Open(im), BOB_DEPENDENT);
  sed_SetSpecial(inner, arrows);
  menu_type mm = menu_Open();
  menu_Printf(mm, "@fb[]", nullptr, bob_funcs, inner);
  menu_Flush(mm);
  bob = sed_CreateBob(sed_Open(mm), BOB_DEPENDENT);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##]@p[1,0]@fb[]", nullptr, string_funcs, nullptr, bob_funcs, bob);
  menu_Flush(m);
  parent = sed_Open(m);
  EXPECT_EQ(0, run(1, "w{ESC}"));
  EXPECT_EQ("w", rec(inner, 0));
  EXPECT_EQ(&bob->w, inner->w.parent);
}

TEST_F(BobKind, AnIndependentBobPopsUpOnEnterAndReturnsToItsField) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[####]", g_rec[5], string_funcs);
  menu_Flush(bm);
  bob = sed_CreateBob(sed_Open(bm), BOB_INDEPENDENT);
  sed_SetBorder(bob, bd_1);
  sed_SetPosition(bob, 10, 30);
  sed_SetSpecial(bob, arrows);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[###] @fb[more]", nullptr, string_funcs, nullptr, bob_funcs, bob);
  menu_Flush(m);
  parent = sed_Open(m);
  sed_SetSpecial(parent, arrows);
  sed_Repaint(parent);
  EXPECT_FALSE(win_IsShown(&bob->w));
  // Keys other than Enter do not pop it up; Escape in it comes back to the
  // field (it counts as 0), where the next Escape ends the parent.
  EXPECT_EQ(0, run(0, "{RIGHT}{TAB}{LEFT}a{RIGHT}{ENTER}pop{ESC}{ESC}"));
  EXPECT_EQ("a", rec(parent, 0));
  EXPECT_EQ("pop", rec(bob, 0));
  EXPECT_FALSE(win_IsShown(&bob->w)) << "taken off the screen after its run";
  EXPECT_EQ("    ", screen(31, 11, 4));
  // While it runs it is on the screen at its own place, bordered.
  px_SetKeyHook([](void *s, int k) {
    if ((k & 0xFF) == 'q') {
      EXPECT_EQ("┌────┐", screen(30, 10, 6));
      EXPECT_EQ("│pop │", screen(30, 11, 6));
      EXPECT_NE(s, nullptr);
      g_seen = true;
    }
    return 0;
  });
  EXPECT_EQ(0, run(1, "{ENTER}q{ESC}{ESC}"));
  px_SetKeyHook(nullptr);
  EXPECT_TRUE(g_seen);
  // A baton other than 0 from the bob ends the parent with it.
  sed_SetSpecial(bob, nullptr);
  EXPECT_EQ(1, run(1, "{ENTER}{ENTER}")) << "Enter on the bob's only field: 1";
}

TEST_F(BobKind, BobFieldsAreReachedByPageAndHotKey) {
  // A dependent bob below the first page, and a bob field with a hot letter.
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, string_funcs);
  menu_Flush(bm);
  bob = sed_CreateBob(sed_Open(bm), BOB_DEPENDENT);
  sed_SetSpecial(bob, arrows);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[Go] @p[0,5]@f[##]@p[12,4]@fb[Xtra]", nullptr, nowrite_funcs, nullptr,
              string_funcs, nullptr, bob_funcs, bob);
  menu_Flush(m);
  parent = sed_Open(m);
  sed_SetHeight(parent, 10);
  EXPECT_EQ(0, run(1, "{PGDN}p{ESC}"));
  EXPECT_EQ("p", rec(bob, 0)) << "paged into the bob";
  EXPECT_EQ(3, sed_GetScrollRow(parent));
  EXPECT_EQ(0, run(0, "xh{ESC}"));
  EXPECT_EQ("h", rec(bob, 0)) << "the hot letter X moved into the bob";
}

} // namespace
