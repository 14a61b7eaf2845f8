// The go loop and navigation with stand-in field functions: the order of the
// hook events, refused exits, a hook that keeps the loop running, protected
// fields, the movement results 22, 1 and 0, paging, the hot-key search and
// finding a field in an area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../testing/rt_fixture.h"
#include "px_border.h"

using namespace rtt;

namespace {

// The field functions and the hook append to this one log, so a test can compare the order of
// calls across both kinds.
std::vector<std::string> g_log;
int g_refuse_exit = 0; // field exits refused before allowing
int g_refuse_1005 = 0; // hook 1005 answers 0 this many times
int g_refuse_1002 = 0; // hook 1002 answers 0 this many times

void enter(sed_type s) { g_log.push_back("enter " + std::to_string(sed_GetFieldNo(s))); }
int exit_fn(sed_type s) {
  g_log.push_back("exit " + std::to_string(sed_GetFieldNo(s)));
  if (g_refuse_exit > 0) {
    --g_refuse_exit;
    return 0;
  }
  return 1;
}
// Keys: 'n' next, 'p' previous, 'q' leave with baton 9, Escape leaves with 0.
void key_fn(sed_type s) {
  int k = kb_Read();
  g_log.push_back("key " + std::string(1, static_cast<char>(k & 0xFF)));
  if ((k & 0xFF) == 'n') sed_GotoNextField(s);
  if ((k & 0xFF) == 'p') sed_GotoPrevField(s);
  if ((k & 0xFF) == 'q' || k == KEY_ESC) {
    sed_SetBaton(s, k == KEY_ESC ? 0 : 9);
    // This only asks to leave: sed_run still runs the exit sequence and hook 1002, and clears the
    // flag again if one of them refuses.
    s->goflags |= SED_LEAVE;
  }
}
void load(sed_type, int n) { g_log.push_back("load " + std::to_string(n)); }
void store(sed_type, int n) { g_log.push_back("store " + std::to_string(n)); }
field_funcs_struct log_funcs[1] = {{enter, exit_fn, key_fn, load, store, 0}};
// With no key function, sed_run sets SED_LEAVE itself, so a go enters and exits the field without
// reading a key.
field_funcs_struct nokey_funcs[1] = {{enter, exit_fn, nullptr, load, store, 0}};

// Messages below 1000 are answered 1 and kept out of the log, so the expected strings hold just
// the sed's own events.
int hook(win_type, int msg, void *, void *) {
  if (msg < 1000) return 1;
  g_log.push_back("hook " + std::to_string(msg));
  // The comma expression uses up one refusal and answers 0. With the counter at 1, the first exit
  // is refused and the next one allowed.
  if (msg == SED_PREEXIT && g_refuse_1005 > 0) return --g_refuse_1005, 0;
  if (msg == SED_PRELEAVE && g_refuse_1002 > 0) return --g_refuse_1002, 0;
  return 1;
}

class SedGo : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_log.clear();
    // These globals outlive a test, so a refusal left unused by one test would otherwise turn up
    // in the next.
    g_refuse_exit = g_refuse_1005 = g_refuse_1002 = 0;
  }
  void TearDown() override {
    if (sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  sed_type make(const char *markup, int fields, field_funcs_ptr fn = log_funcs) {
    menu_type m = menu_Open();
    // Every field of the markup takes (variable, funcs).
    menu_Printf(m, markup, nullptr, fn, nullptr, fn, nullptr, fn, nullptr, fn, nullptr, fn, nullptr,
                fn, nullptr, fn, nullptr, fn);
    EXPECT_EQ(fields, m->nfields);
    menu_Flush(m);
    sed = sed_Open(m);
    // The hook is attached after sed_Open, so the log starts with what the test itself triggers.
    sed_SetAux(sed, hook);
    return sed;
  }
  // Every entry is followed by a semicolon and a space, including the last, which is why the
  // expected strings end that way.
  std::string log() {
    std::string s;
    for (auto &e : g_log)
      s += e + "; ";
    return s;
  }
  sed_type sed = nullptr;
};

// Key n is logged before the move it causes, because the move runs inside key_fn: field 0 is
// exited and field 1 entered before the loop reads q. The stores come after hook 1002 has agreed
// to the leave, in field order, and 1003 closes the run.
TEST_F(SedGo, HookEventsInOrder) {
  make("@f[##] @f[##]", 2);
  sed_Repaint(sed);
  keys("nq");
  EXPECT_EQ(9, sed_Go(sed));
  EXPECT_EQ("hook 1000; load 0; load 1; hook 1001; "
            "hook 1004; enter 0; hook 1007; key n; hook 1005; exit 0; hook 1006; "
            "hook 1004; enter 1; hook 1007; key q; hook 1005; exit 1; hook 1006; hook 1002; "
            "store 0; store 1; hook 1003; ",
            log());
  EXPECT_EQ(0, sed_IsActive(sed));
}

TEST_F(SedGo, RefusalsKeepTheCursorInItsField) {
  make("@f[##] @f[##]", 2);
  g_refuse_exit = 1;
  keys("n");
  // The first exit refuses: still field 0, movement result 0.
  sed->goflags |= SED_ACTIVE;
  // SED_ACTIVE was set by hand above because field_exit_seq lets an inactive sed pass without
  // asking anyone. Here exit_fn refuses; in the next attempt hook 1005 refuses before exit_fn is
  // reached; the third finds both counters at 0 and moves.
  EXPECT_EQ(SED_REFUSED, sed_GotoNextField(sed));
  EXPECT_EQ(0, sed_GetFieldNo(sed));
  g_refuse_1005 = 1;
  EXPECT_EQ(SED_REFUSED, sed_GotoField(sed, 1));
  EXPECT_EQ(0, sed_GetFieldNo(sed));
  EXPECT_EQ(SED_MOVED, sed_GotoField(sed, 1));
  EXPECT_EQ(1, sed_GetFieldNo(sed));
  sed->goflags &= static_cast<unsigned char>(~SED_ACTIVE);
  // The n queued at the start was not read, since the moves were called directly. Left there, it
  // would be the first key that sed_Go reads.
  px::memdisp::clear_input();
  // Inside the loop: a refused leave keeps running in the same field, and
  // hook 1002 answering 0 does the same.
  g_log.clear();
  g_refuse_exit = 1;
  g_refuse_1002 = 1;
  // One q for each outcome: exit_fn refuses the first, hook 1002 refuses the second after a
  // complete field exit, and the third leaves with baton 9.
  keys("qqq");
  EXPECT_EQ(9, sed_Go(sed));
  std::string l = log();
  EXPECT_NE(std::string::npos, l.find("key q; hook 1005; exit 1; key q; hook 1005; exit 1; "
                                      "hook 1006; hook 1002; key q;"))
      << l;
  EXPECT_EQ(1, sed_GetFieldNo(sed));
}

TEST_F(SedGo, AllProtectedOrEmptyReturnsTheBatonAtOnce) {
  make("@fp[##] @fp[##]", 2);
  sed_SetBaton(sed, 5);
  // The search for an unprotected field gives -1 before the sed is made active, so the baton 5
  // comes back with no hook called either.
  EXPECT_EQ(5, sed_Go(sed));
  EXPECT_EQ("", log()) << "no field function is called";
}

TEST_F(SedGo, NullKeySlotLeavesAtOnce) {
  make("@f[##]", 1, nokey_funcs);
  // Nothing here sets the baton, so the 1 is the value a newly opened sed carries. The log has no
  // load entries because the sed was not repainted with sed_Repaint.
  EXPECT_EQ(1, sed_Go(sed));
  EXPECT_EQ("hook 1004; enter 0; hook 1007; hook 1005; exit 0; hook 1006; hook 1002; store 0; "
            "hook 1003; ",
            log());
}

TEST_F(SedGo, NextPreviousFirstLast) {
  make("@fp[#] @f[#] @f[#] @fp[#]", 4);
  EXPECT_EQ(0, sed_GetFieldNo(sed)) << "binding makes field 0 current";
  EXPECT_EQ(SED_MOVED, sed_GotoFirstField(sed));
  EXPECT_EQ(1, sed_GetFieldNo(sed)) << "first skips protected fields";
  EXPECT_EQ(SED_STAYED, sed_GotoPrevField(sed));
  EXPECT_EQ(SED_MOVED, sed_GotoLastField(sed));
  EXPECT_EQ(2, sed_GetFieldNo(sed));
  EXPECT_EQ(SED_STAYED, sed_GotoNextField(sed)) << "none left: repaint and 1";
  EXPECT_EQ(SED_STAYED, sed_GotoField(sed, 3)) << "a protected target is no move";
}

// Fields 0 to 2 lie on row 0, row 1 is empty, 3 and 4 lie on row 2, and 5 on row 3. Moving down
// from field 2 skips the empty row and, as row 2 has no third field, takes its last one, 4.
TEST_F(SedGo, DirectionsBetweenRows) {
  make("@f[#] @f[#] @f[#]\n\n@f[#] @f[#]\n@f[#]", 6);
  sed_GotoField(sed, 2);
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_DOWN));
  EXPECT_EQ(4, sed_GetFieldNo(sed)) << "place 2 lands on the row's last field";
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_LEFT));
  EXPECT_EQ(3, sed_GetFieldNo(sed));
  EXPECT_EQ(SED_STAYED, sed_MoveDir(sed, SED_LEFT));
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_UP));
  EXPECT_EQ(0, sed_GetFieldNo(sed));
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_RIGHT));
  EXPECT_EQ(1, sed_GetFieldNo(sed));
  sed_GotoField(sed, 3);
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_DOWN));
  EXPECT_EQ(5, sed_GetFieldNo(sed));
}

// Field i lies on row i, so field numbers can be compared with scroll rows. With 33 rows and a
// height of 10 the view goes 0, 10, 20 and then only to 23, since 23 + 10 reaches the end; a
// further page down stays.
TEST_F(SedGo, PagingScrollsAndTheFieldFollows) {
  menu_type m = menu_Open();
  for (int i = 0; i < 33; ++i)
    menu_Printf(m, "row %d: @f[##]\n", i, nullptr, log_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 10);
  sed_Repaint(sed);
  EXPECT_EQ(SED_MOVED, sed_PageDown(sed));
  EXPECT_EQ(10, sed_GetScrollRow(sed));
  EXPECT_EQ(10, sed_GetFieldNo(sed));
  EXPECT_EQ("row 10: ", screen(0, 0, 8));
  EXPECT_EQ(SED_MOVED, sed_PageDown(sed));
  // Near the end only as far as the last menu row.
  EXPECT_EQ(33, menu_GetRows(m));
  EXPECT_EQ(SED_MOVED, sed_PageDown(sed));
  EXPECT_EQ(23, sed_GetScrollRow(sed));
  EXPECT_EQ("row 23: ", screen(0, 0, 8));
  EXPECT_EQ(SED_STAYED, sed_PageDown(sed));
  EXPECT_EQ(SED_MOVED, sed_PageUp(sed));
  EXPECT_EQ(SED_MOVED, sed_ScrollUp(sed, 3));
  EXPECT_EQ(SED_STAYED, sed_ScrollUp(sed, 0));
  int top = sed_GetScrollRow(sed);
  int f = sed_GetFieldNo(sed);
  EXPECT_GE(f, top);
  EXPECT_LT(f, top + 10) << "the current field stays in view";
}

// The word at column 100 is three cells long, so the area ends at column 103, and row 39 makes it
// 40 rows high. The rectangle is relative to the view: after scrolling by 5 columns and 7 rows,
// the fixed size of 50 by 120 ends at 120 - 5 = 115 and 50 - 7 = 43.
TEST_F(SedGo, VirtualAreaAndScrollView) {
  menu_type m = menu_Open();
  menu_Printf(m, "top@p[39,100]end", nullptr, log_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 10);
  sed_SetWidth(sed, 20);
  wgetsize_struct g{};
  wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &g);
  EXPECT_EQ(0, g.x0);
  EXPECT_EQ(103, g.x1);
  EXPECT_EQ(40, g.y1);
  opoint by{5, 7};
  wobj_Send(&sed->w, WMSG_SCROLLVIEW, &by, nullptr);
  EXPECT_EQ(7, sed_GetScrollRow(sed));
  EXPECT_EQ(5, sed_GetScrollCol(sed));
  wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &g);
  EXPECT_EQ(-5, g.x0);
  EXPECT_EQ(-7, g.y0);
  menu_SetFixedSize(m, 50, 120);
  wobj_Send(&sed->w, WMSG_GETSIZE, nullptr, &g);
  EXPECT_EQ(115, g.x1);
  EXPECT_EQ(43, g.y1);
  EXPECT_EQ(SED_STAYED, sed_ScrollLeft(sed, 0));
  EXPECT_EQ(SED_MOVED, sed_ScrollLeft(sed, 99));
  EXPECT_EQ(0, sed_GetScrollCol(sed)) << "limited by the scroll column";
}

TEST_F(SedGo, ScrollingStopsAtTheTopAndLeft) {
  menu_type m = menu_Open();
  for (int i = 0; i < 30; ++i)
    menu_Printf(m, "row %02d abcdefghijklmnopqrstuvwxyz\n", i);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 10);
  sed_SetWidth(sed, 20);
  sed_Repaint(sed);
  // Asked for more than there is, the view moves only as far as row and
  // column 0, and the picture moves with it.
  sed_Scroll(sed, 2, 3);
  EXPECT_EQ(" 02 abcde", screen(0, 0, 9));
  // From row 2 and column 3 the request is cut to -2 and -3. Passing the uncut -5 and -7 to the
  // window would shift the picture further than the scroll position, which the text checks below
  // would show.
  sed_Scroll(sed, -5, -7);
  EXPECT_EQ(0, sed_GetScrollRow(sed));
  EXPECT_EQ(0, sed_GetScrollCol(sed));
  EXPECT_EQ("row 00 abc\nrow 01 abc\nrow 02 abc\n", px::memdisp::text(0, 0, 10, 3));
  EXPECT_EQ("row 09 abc", screen(0, 9, 10));
  // Already at row 0, the request is cut to nothing and scroll_by returns before it touches the
  // window.
  sed_Scroll(sed, -1, 0);
  EXPECT_EQ("row 03 abc", screen(0, 3, 10));
}

TEST_F(SedGo, MovingFromABobStartsAtTheBobsCurrentField) {
  // A bordered bob with one field beside a bob of three rows: the field of
  // the bordered bob lies on the sed's row 1, so moving right lands on the
  // second row of the other bob.
  field_funcs_struct *fn = nokey_funcs;
  menu_type m1 = menu_Open();
  menu_Printf(m1, "@f[##]", nullptr, fn);
  menu_Flush(m1);
  sed_type b1 = sed_Open(m1);
  sed_SetBorder(b1, bd_1);
  b1->w.clip |= 1; // dependent
  menu_type m2 = menu_Open();
  menu_Printf(m2, "@f[##]\n@f[##]\n@f[##]", nullptr, fn, nullptr, fn, nullptr, fn);
  menu_Flush(m2);
  sed_type b2 = sed_Open(m2);
  b2->w.clip |= 1;
  menu_type m = menu_Open();
  // Each bob field takes three arguments: variable, funcs and the bob itself.
  menu_Printf(m, "@fb[]@p[0,20]@fb[]", nullptr, fn, b1, nullptr, fn, b2);
  menu_Flush(m);
  sed = sed_Open(m);
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_RIGHT));
  EXPECT_EQ(1, sed_GetFieldNo(sed));
  // The bob's own current field is checked too: entering it from row 1 selects its second field,
  // not its first.
  EXPECT_EQ(1, sed_GetFieldNo(b2));
  EXPECT_EQ(SED_MOVED, sed_MoveDir(sed, SED_LEFT));
  EXPECT_EQ(0, sed_GetFieldNo(sed));
}

TEST_F(SedGo, PagingKeepsTheFieldWhenNoneIsInTheNewView) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##]\n@p[25,0]end", nullptr, log_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 10);
  // The view now shows rows 10 to 19, which hold no field. The result is still a move, because the
  // view scrolled although the current field stayed on row 0.
  EXPECT_EQ(SED_MOVED, sed_PageDown(sed));
  EXPECT_EQ(0, sed_GetFieldNo(sed));
  EXPECT_EQ(10, sed_GetScrollRow(sed));
}

// The six writable places are positions 0 to 5, while brackets and the space take up template
// columns only. End goes to position 2, just behind the record, and three steps reach 5, the last.
// Position 3 is the first place after the bracket and space, template column 6.
TEST_F(SedGo, MovesInsideAField) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[(###) ###]", nullptr, log_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  field_SetRecord(sed_GetField(sed, 0), "ab");
  EXPECT_EQ(SED_REFUSED, sed_DecChar(sed));
  EXPECT_EQ(SED_MOVED, sed_End(sed));
  EXPECT_EQ(2, sed_GetFieldPos(sed));
  for (int i = 0; i < 3; ++i)
    sed_IncChar(sed);
  EXPECT_EQ(5, sed_GetFieldPos(sed));
  EXPECT_EQ(SED_REFUSED, sed_IncChar(sed));
  EXPECT_EQ(SED_MOVED, sed_Home(sed));
  EXPECT_EQ(0, sed_GetFieldPos(sed));
  EXPECT_EQ(6, field_TemplatePos(sed_GetField(sed, 0), 3)) << "through the positions array";
}

// Fields 0 and 1 carry the same text, but field 1 highlights index 2, the k, and answers to that
// instead of its first letter. So o skips field 1 and wraps round to field 0. In field 2 the
// writable place is no literal, which leaves C as its first letter.
TEST_F(SedGo, HotKeys) {
  make("@f[ Ok ]@fh2[ Ok ]@f[#Cancel]@fp[Quit]@f[]", 5);
  EXPECT_EQ(1, sed_HotKeySearch(sed, 'k')) << "the highlighted character";
  EXPECT_EQ(0, sed_HotKeySearch(sed, 'o')) << "first letter of the literals, wrapping round";
  EXPECT_EQ(2, sed_HotKeySearch(sed, 'C'));
  EXPECT_EQ(-1, sed_HotKeySearch(sed, 'q')) << "protected fields are skipped";
  EXPECT_EQ(-1, sed_HotKeySearch(sed, 0x3A6F)) << "the help key has no character";
  sed_Close(sed);
  // A highlighted place past the end of a short record shows no character,
  // and keys without a character are no hot keys.
  make("@f[ Ok ]@fh1[###]", 2);
  field_SetRecord(sed_GetField(sed, 1), "a");
  EXPECT_EQ(-1, sed_HotKeySearch(sed, KEY_FN1));
  EXPECT_EQ(-1, sed_HotKeySearch(sed, 0));
  // With two characters the highlighted index 1 now holds b, and the search matches it without
  // regard to case.
  field_SetRecord(sed_GetField(sed, 1), "ab");
  EXPECT_EQ(1, sed_HotKeySearch(sed, 'B'));
}

TEST_F(SedGo, FindFieldInAnArea) {
  make("@f[##] @fp[##] @f[##]\n@f[##]", 4);
  // The rectangle is given as left, right, top, bottom. The fields of row 0 cover columns 0-1, 3-4
  // and 6-7, so columns 3 to 4 below pick out just the protected field 1.
  crect_struct all{0, 79, 0, 1};
  EXPECT_EQ(0, sed_FindFieldInArea(sed, &all, SED_DOWN, 0));
  EXPECT_EQ(3, sed_FindFieldInArea(sed, &all, SED_UP, 0)) << "up scans from the bottom";
  EXPECT_EQ(3, sed_FindFieldInArea(sed, &all, SED_LEFT, 0)) << "left: the last met";
  crect_struct mid{3, 4, 0, 0};
  // -2 tells that a protected field was found but not accepted, -1 that the area holds no field. A
  // last argument of 1 accepts protected fields.
  EXPECT_EQ(-2, sed_FindFieldInArea(sed, &mid, SED_DOWN, 0)) << "only a protected field";
  EXPECT_EQ(1, sed_FindFieldInArea(sed, &mid, SED_DOWN, 1));
  crect_struct none{20, 30, 0, 1};
  EXPECT_EQ(-1, sed_FindFieldInArea(sed, &none, SED_DOWN, 0));
  crect_struct right{6, 7, 0, 0};
  EXPECT_EQ(SED_MOVED, sed_EnterArea(sed, &right, SED_RIGHT));
  EXPECT_EQ(2, sed_GetFieldNo(sed));
}

TEST_F(SedGo, StoreAllRowByRow) {
  // The fields are created in the reverse of their screen order: 0 on row 1, 1 at column 5 of row
  // 0, and 2 at column 0 of row 0. Storing by rows and then columns gives 2, 1, 0.
  make("@p[1,0]@f[#]@p[0,5]@f[#]@p[0,0]@f[#]", 3);
  sed_StoreAll(sed);
  EXPECT_EQ("hook 1002; store 2; store 1; store 0; hook 1003; ", log());
}

TEST_F(SedGo, BobsBelongToTheirField) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@f[##]", nullptr, log_funcs);
  menu_Flush(bm);
  sed_type bob = sed_Open(bm);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##] @fb[]", nullptr, log_funcs, nullptr, log_funcs, bob);
  menu_Flush(m);
  sed = sed_Open(m);
  EXPECT_EQ(1, m->nbobs);
  EXPECT_EQ(&sed->w, bob->w.parent) << "binding makes the sed the bob's parent";
  // Starts at a value that differs from the expected field number, so a query left unanswered
  // would fail the check.
  int n = -2;
  wobj_Send(&sed->w, WMSG_CHILDQUERY, bob, &n);
  EXPECT_EQ(1, n);
  // Closing the bob itself takes it off its field.
  sed_Close(bob);
  EXPECT_EQ(0, m->nbobs);
  EXPECT_EQ(nullptr, sed_GetField(sed, 1)->bob);
  // A bob still attached closes with its sed.
  bm = menu_Open();
  menu_Printf(bm, "x");
  bob = sed_Open(bm);
  menu_Printf(m, "@p[2,0]@fb[]", nullptr, log_funcs, bob);
  // Tree setters reach the bob first, then the sed.
  sed_SetTreeHiColors(sed, 0x1e, 0x2e);
  sed_SetTreeBobMove(sed, 0);
  EXPECT_EQ(0x1e, bob->hiregattr);
  EXPECT_EQ(0x2e, sed->hiselattr);
  EXPECT_TRUE(bob->w.clip & 2);
  sed_SetTreeFuncs(sed, nokey_funcs);
  EXPECT_EQ(nokey_funcs, sed_GetField(sed, 0)->funcs);
  sed_Close(sed);
  // The test has closed the sed itself, so the member is reset before TearDown looks at it.
  sed = nullptr;
  EXPECT_EQ(0, sed_IsValid(bob));
  EXPECT_EQ(124, error_of([&] { sed_Repaint(bob); }));
}

} // namespace
