// Bobs inside their parent: the dependent flag set by sed_CreateBob, the
// parent link made by the field markup, the place of a dependent bob at its
// field through moves and scrolls of the parent (bordered bobs included),
// and painting and employing with the parent.
#include <gtest/gtest.h>

#include <string>

#include "../testing/rt_fixture.h"
#include "px_border.h"

using namespace rtt;

namespace {

void no_key(sed_type s) { s->goflags |= SED_LEAVE; }
field_funcs_struct plain_funcs[1] = {{nullptr, nullptr, no_key, nullptr, nullptr, 0}};

class SedBob : public RuntimeTest {
protected:
  void TearDown() override {
    if (parent && sed_IsValid(parent)) sed_Close(parent);
    if (bob && sed_IsValid(bob)) sed_Close(bob);
    RuntimeTest::TearDown();
  }
  // A bob of one 4-character field showing "BOB!", with a single-line border
  // when asked.
  sed_type make_bob(int mode, bool border) {
    menu_type m = menu_Open();
    menu_Printf(m, "@f[####]", nullptr, plain_funcs);
    menu_Flush(m);
    bob = sed_CreateBob(sed_Open(m), mode);
    if (border) sed_SetBorder(bob, bd_1);
    field_SetRecord(sed_GetField(bob, 0), "BOB!");
    return bob;
  }
  // A parent of 8 text rows "row 0N ............" with the bob's field at
  // row 3, column 10, shown 5 rows high at row 2, column 2.
  sed_type make_parent(sed_type b) {
    menu_type m = menu_Open();
    for (int r = 0; r < 8; ++r)
      menu_Printf(m, "@p[%d,0]row %02d ............", r, r);
    menu_Printf(m, "@p[3,10]@fb[]", nullptr, plain_funcs, b);
    menu_Flush(m);
    parent = sed_Open(m);
    sed_SetHeight(parent, 5);
    sed_SetPosition(parent, 2, 2);
    return parent;
  }
  // Where the bob's outer corner must be: its field's cell in the parent.
  void expect_at_field(const std::string &when) {
    opbox cb;
    win_ContentBox(&parent->w, &cb);
    EXPECT_EQ(cb.x0 + 10 - sed_GetScrollCol(parent), bob->w.box.x0) << when;
    EXPECT_EQ(cb.y0 + 3 - sed_GetScrollRow(parent), bob->w.box.y0) << when;
  }
  sed_type parent = nullptr, bob = nullptr;
};

TEST_F(SedBob, CreateBobSetsTheDependentFlagAndMarkupLinksTheParent) {
  make_bob(BOB_DEPENDENT, false);
  EXPECT_EQ(WCLIP_PARENT, bob->w.clip & WCLIP_PARENT);
  EXPECT_EQ(bob, sed_CreateBob(bob, BOB_INDEPENDENT));
  EXPECT_EQ(0, bob->w.clip & WCLIP_PARENT);
  sed_CreateBob(bob, BOB_DEPENDENT);
  // Attached to a field of a menu that is bound later.
  make_parent(bob);
  EXPECT_EQ(&parent->w, bob->w.parent);
  EXPECT_EQ(bob, sed_GetField(parent, 0)->bob);
  int n = -2;
  wobj_Send(&parent->w, WMSG_CHILDQUERY, bob, &n);
  EXPECT_EQ(0, n);
  EXPECT_EQ(RERR_SED, error_of([] { sed_CreateBob(nullptr, BOB_DEPENDENT); }));
}

TEST_F(SedBob, ADependentBobStaysAtItsFieldThroughMovesAndScrolls) {
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "bordered" : "plain");
    make_parent(make_bob(BOB_DEPENDENT, border));
    expect_at_field("opened and moved");
    struct Step {
      int row, col, scroll; // parent position, then rows scrolled
    } steps[] = {{4, 7, 0}, {4, 7, 2}, {1, 1, 0}, {1, 1, -1}, {6, 20, 1}, {6, 20, -5}};
    for (const Step &st : steps) {
      sed_SetPosition(parent, st.row, st.col);
      if (st.scroll) sed_Scroll(parent, st.scroll, 0);
      expect_at_field("at " + std::to_string(st.row) + "," + std::to_string(st.col) +
                      " scrolled to " + std::to_string(sed_GetScrollRow(parent)));
    }
    sed_Close(parent);
    parent = bob = nullptr;
  }
}

TEST_F(SedBob, ABorderedBobIsPaintedAtItsFieldAfterTheParentMovesAndScrolls) {
  make_parent(make_bob(BOB_DEPENDENT, true));
  sed_Repaint(parent);
  for (int i = 0; i < 3; ++i) {
    sed_SetPosition(parent, 3, 4);
    sed_SetPosition(parent, 2, 2);
    sed_Scroll(parent, 1, 0);
    sed_Scroll(parent, -1, 0);
  }
  EXPECT_EQ("row 00 ............\n"
            "row 01 ............\n"
            "row 02 ............\n"
            "row 03 ...┌────┐...\n"
            "row 04 ...│BOB!│...\n",
            px::memdisp::text(2, 2, 19, 5));
}

TEST_F(SedBob, ADependentBobUnderAScrolledParentIsShownHigherByTheScroll) {
  make_parent(make_bob(BOB_DEPENDENT, false));
  sed_Repaint(parent);
  EXPECT_EQ("row 03 ...BOB!.....", screen(2, 5, 19));
  sed_Scroll(parent, 2, 0);
  EXPECT_EQ("row 03 ...BOB!.....", screen(2, 3, 19)) << "two rows higher";
  EXPECT_EQ("row 06 ............", screen(2, 6, 19)) << "the parent's rows under it";
  // Scrolled out of the top: clipped to the parent's content.
  sed_Scroll(parent, 2, 0);
  EXPECT_EQ("row 04 ............", screen(2, 2, 19));
  EXPECT_EQ("                   ", screen(2, 1, 19));
}

TEST_F(SedBob, TheScrollBarOfTheBorderScrollsTheSedAndItsBobs) {
  make_parent(make_bob(BOB_DEPENDENT, false));
  sed_SetBorder(parent, bd_sidebar); // the bar: column 21, rows 2-6
  sed_Repaint(parent);
  hard_InitMouse();
  auto click = [](int x, int y) {
    px::memdisp::feed_mouse(x, y, MOU_MOVED);
    px::memdisp::feed_mouse(x, y, MOU_LHOLD);
    px::memdisp::feed_mouse(x, y, 0);
    px::memdisp::feed_key('q');
    EXPECT_EQ('q', kb_Read());
  };
  click(21, 6); // the down arrow: one row
  EXPECT_EQ(1, sed_GetScrollRow(parent));
  EXPECT_EQ("row 03 ...BOB!.....", screen(2, 4, 19));
  for (int i = 0; i < 4; ++i)
    click(21, 6);
  EXPECT_EQ(3, sed_GetScrollRow(parent)) << "no further than the last row";
  expect_at_field("scrolled by the bar");
  EXPECT_EQ("row 03 ...BOB!.....\n"
            "row 04 ............\n"
            "row 05 ............\n"
            "row 06 ............\n"
            "row 07 ............\n",
            px::memdisp::text(2, 2, 19, 5));
  click(21, 2); // the up arrow
  EXPECT_EQ(2, sed_GetScrollRow(parent));
  expect_at_field("scrolled back by the bar");
  // The view offsets the bar sends are turned into whole cells, and a view
  // cannot be scrolled above its first row.
  opoint off{0, -7};
  wobj_Send(&parent->w, WMSG_SCROLLVIEW, &off, nullptr);
  EXPECT_EQ(0, sed_GetScrollRow(parent));
  expect_at_field("scrolled to the top");
}

// Scrolled 65,536 rows or columns past its field, a bob is not brought back
// into view by a 16-bit window coordinate; scrolled back, it is at its field.
TEST_F(SedBob, ABobScrolledFarOutOfItsParentStaysOut) {
  make_parent(make_bob(BOB_DEPENDENT, true));
  const std::string lines(70000, '\n');
  menu_type m = sed_GetMenu(parent);
  ASSERT_EQ(1, tb_InsertAt(m->tb, tb_Length(m->tb), lines.data(), 70000, 0));
  m->flags |= MENU_DIRTY;
  sed_Repaint(parent);
  const std::string blank = std::string(19, ' ') + "\n";
  struct Case {
    int srow, scol;
  } cases[] = {{65539, 0}, {0, 65536}, {65539, 65536}};
  for (const Case &c : cases) {
    sed_Scroll(parent, c.srow - sed_GetScrollRow(parent), c.scol - sed_GetScrollCol(parent));
    sed_Repaint(parent);
    EXPECT_EQ(blank + blank + blank + blank + blank, px::memdisp::text(2, 2, 19, 5))
        << c.srow << "," << c.scol;
  }
  sed_Scroll(parent, -sed_GetScrollRow(parent), -sed_GetScrollCol(parent));
  expect_at_field("scrolled back");
  EXPECT_EQ("row 03 ...┌────┐...", screen(2, 5, 19));
}

TEST_F(SedBob, ABobAttachedToAScrolledSedGoesWhereItsFieldShows) {
  menu_type m = menu_Open();
  for (int r = 0; r < 8; ++r)
    menu_Printf(m, "@p[%d,0]row %02d ............", r, r);
  parent = sed_Open(m);
  sed_SetHeight(parent, 5);
  sed_SetPosition(parent, 2, 2);
  sed_Scroll(parent, 2, 0);
  menu_Printf(m, "@p[3,10]@fb[]", nullptr, plain_funcs, make_bob(BOB_DEPENDENT, true));
  menu_Flush(m);
  expect_at_field("attached while scrolled");
}

TEST_F(SedBob, DependentBobsAreEmployedOnTopOfTheirParentAndLeaveWithIt) {
  make_parent(make_bob(BOB_DEPENDENT, false));
  sed_Repaint(parent);
  ASSERT_TRUE(win_IsShown(&bob->w));
  // The parent raised over the bob still shows the bob on top.
  win_Employ(&parent->w, nullptr);
  EXPECT_EQ("row 03 ...BOB!.....", screen(2, 5, 19));
  win_Unemploy(&parent->w);
  EXPECT_FALSE(win_IsShown(&bob->w));
  EXPECT_EQ("                   ", screen(2, 5, 19));
}

TEST_F(SedBob, ClosingAParentWithAShownBobAfterOtherFields) {
  // The bob closes, and its parent repaints under it, before any field
  // record is freed (found under ASan: the repaint read freed fields).
  make_bob(BOB_DEPENDENT, true);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##] @fb[] @f[##]", nullptr, plain_funcs, nullptr, plain_funcs, bob, nullptr,
              plain_funcs);
  menu_Flush(m);
  parent = sed_Open(m);
  sed_SetPosition(parent, 2, 2);
  sed_Repaint(parent);
  ASSERT_TRUE(win_IsShown(&bob->w));
  sed_Close(parent);
  EXPECT_EQ(0, sed_IsValid(bob));
  EXPECT_EQ("        ", screen(2, 2, 8));
  parent = bob = nullptr;
}

TEST_F(SedBob, AnIndependentBobIsNotPlacedAtItsField) {
  make_bob(BOB_INDEPENDENT, false);
  sed_SetPosition(bob, 20, 40);
  make_parent(bob);
  sed_Repaint(parent);
  EXPECT_FALSE(win_IsShown(&bob->w)) << "shown only when its field pops it up";
  int row = -1, col = -1;
  sed_GetPosition(bob, &row, &col);
  // It follows its parent's moves: the parent went from 0,0 to 2,2.
  EXPECT_EQ(22, row);
  EXPECT_EQ(42, col);
}

} // namespace
