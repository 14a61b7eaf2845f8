// Seds on the memory display: snapshots of painted screens (text runs, line
// ends, fields, highlights, marks, shadows), fields wider or narrower than
// their templates with the horizontal offset, menus wider than the screen,
// setters and queries, and closed seds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../testing/rt_fixture.h"

using namespace rtt;

namespace {

// Loads the record from the variable, like a string field.
void load(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  // The variable's bytes are taken as a C string, so a test that gives a field a variable must
  // keep it terminated.
  field_SetRecord(f, static_cast<const char *>(f->var));
}
// Of the callbacks only load is set; sed_show calls it as senter when it refreshes, before the
// fields are painted. The size -15 is what sends sed_PutNameVar down its string branch.
field_funcs_struct show_funcs[1] = {{nullptr, nullptr, nullptr, load, nullptr, -15}};

class SedPaint : public RuntimeTest {
protected:
  // A fatal error inside a test may already have closed the sed, so it is closed here only while
  // still valid, and before the fixture's own teardown.
  void TearDown() override {
    if (sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  // Flushes the menu before the sed is opened on it and keeps the sed in the member, so that
  // TearDown closes it. A second sed opened in a test is that test's own to close.
  sed_type open(menu_type m) {
    menu_Flush(m);
    sed = sed_Open(m);
    EXPECT_NE(nullptr, sed);
    return sed;
  }
  sed_type sed = nullptr;
};

// n cells of one attribute, as the memory display writes them.
std::string A(int attr, int n) {
  // Room for two hex digits and the terminator, so attr has to stay within 0 to 0xff. A(0x07, 3)
  // gives "070707".
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", attr);
  std::string s;
  for (int i = 0; i < n; ++i)
    s += hex;
  return s;
}

TEST_F(SedPaint, SnapshotOfTextAndFields) {
  char name[20] = "Ann", city[20] = "Rome";
  menu_type m = menu_Open();
  menu_Printf(m, "Name: @f[##########]\n", name, show_funcs);
  menu_Printf(m, "City: @fh0[##########]@a[0x1e] end\n", city, show_funcs);
  // The line end carries attribute 0x4f, and paint_text fills from a line end to the right edge in
  // that attribute. The tab at column 3 moves on to column 4.
  menu_Printf(m, "@a[0x4f]\n@a[0]tab\there");
  open(m);
  // The second line is the widest: 6 cells of label, 10 of field and 4 of " end" make 20.
  EXPECT_EQ(20, sed_GetWidth(sed));
  EXPECT_EQ(4, sed_GetHeight(sed));
  sed_SetColors(sed, 0x17, 0x02, 0x70);
  sed_SetHiColors(sed, 0x1f, 0x74);
  // Row comes first here, while the memory display's text query below takes the column first: row
  // 2, column 3 is read back as (3, 2).
  sed_SetPosition(sed, 2, 3);
  sed_Repaint(sed);
  EXPECT_EQ("Name: Ann           \n"
            "City: Rome       end\n"
            "                    \n"
            "tab here            \n",
            px::memdisp::text(3, 2, 20, 4));
  // Six label cells, ten field cells, then four blanks past the line end. The field is the regular
  // colour, not the selected one, because the sed is not active.
  EXPECT_EQ(A(0x02, 6) + A(0x17, 10) + A(0x02, 4), attrs(3, 2, 20))
      << "attribute 0 paints in the background attribute";
  // The h0 in the template highlights position 0, the R of Rome.
  EXPECT_EQ(A(0x02, 6) + A(0x1f, 1) + A(0x17, 9) + A(0x1e, 4), attrs(3, 3, 20))
      << "the highlighted character in its own colour";
  EXPECT_EQ(A(0x4f, 20), attrs(3, 4, 20)) << "an attribute alone on a line colours the row";
  EXPECT_EQ(A(0x02, 20), attrs(3, 5, 20));
  EXPECT_EQ(A(0x07, 1), attrs(2, 2, 1)) << "nothing outside the sed";
  auto mc = px::memdisp::mouse_cursor_counts();
  EXPECT_EQ(0, mc.paint_depth()) << "mouse cursor hides and shows pair up";
}

TEST_F(SedPaint, WideTemplatesScrollHorizontallyInsideTheirWidth) {
  char v[20] = "abcdefghijkl";
  menu_type m = menu_Open();
  // The template holds 12 characters but w5 shows five of them at a time, so what is visible
  // depends on hoffset.
  menu_Printf(m, "[@fw5[@[12,#]]]", v, show_funcs);
  open(m);
  sed_Repaint(sed);
  EXPECT_EQ("[abcde]", screen(0, 0, 7));
  // Moving the cursor past the right edge shifts the offset so that the
  // cursor's character is the last one shown.
  sed_SetCursorPos(sed, 8);
  // Position 8 has to be the last of five visible cells, so the offset becomes 8 - 5 + 1 = 4.
  EXPECT_EQ(4, sed_GetField(sed, 0)->hoffset);
  EXPECT_EQ("[efghi]", screen(0, 0, 7));
  // Position 2 lies left of offset 4, so the offset drops just far enough to make it the first
  // cell shown.
  sed_SetCursorPos(sed, 2);
  EXPECT_EQ("[cdefg]", screen(0, 0, 7));
  sed_SetCursorPos(sed, -1);
  EXPECT_EQ(2, sed_GetField(sed, 0)->hoffset) << "position -1 leaves the offset";
  EXPECT_EQ(22, error_of([&] { sed_SetCursorPos(sed, -2); }));
}

TEST_F(SedPaint, AFieldWiderThanItsTextShowsBlanksPastIt) {
  char v[8] = "xyz";
  menu_type m = menu_Open();
  menu_Printf(m, "@p[0,2]|@fw8[###]|", v, show_funcs);
  open(m);
  sed_SetColors(sed, 0x17, 0x07, 0x70);
  sed_Repaint(sed);
  // The field starts at column 3 and has three characters of text; paint_field fills the other
  // five of its eight cells with blanks.
  EXPECT_EQ("  |xyz     |", screen(0, 0, 12));
  // Those blanks belong to the field and take its colour 0x17, not the background.
  EXPECT_EQ(A(0x07, 3) + A(0x17, 8) + A(0x07, 1), attrs(0, 0, 12));
}

TEST_F(SedPaint, MarkedFieldsKeepTheirColoursAndShadows) {
  char v[8] = "ab";
  menu_type m = menu_Open();
  menu_Printf(m, "@fh1[###] @f[###]\nline", v, show_funcs, v, show_funcs);
  open(m);
  // The first colour is for the field at rest, the second for when it is current in an active sed.
  // This sed is never run, so the painted cells show 0x2e.
  sed_MarkField(sed, 0, 0x2e, 0x3e);
  sed_SetShadow(sed, 1);
  sed_SetShadowAttr(sed, 0x08);
  sed_SetPosition(sed, 1, 1);
  sed_Repaint(sed);
  EXPECT_EQ(A(0x2e, 3) + A(0x07, 1) + A(0x07, 3), attrs(1, 1, 7))
      << "a marked field shows no highlight colour";
  // The query returns both colours of the field whether or not the sed is active; the unmarked
  // field falls back to the sed's regular and selected colours.
  int a = 0, s = 0;
  sed_GetFieldColors(sed, 0, &a, &s);
  EXPECT_EQ(0x2e, a);
  EXPECT_EQ(0x3e, s);
  sed_GetFieldColors(sed, 1, &a, &s);
  EXPECT_EQ(0x07, a);
  EXPECT_EQ(0x70, s);
  // The shadow falls one cell right and below the outer box.
  EXPECT_EQ(7, sed_GetWidth(sed));
  EXPECT_EQ(1, sed->w.shadow_w);
  EXPECT_EQ(0x08, sed->w.shadow_attr);
}

TEST_F(SedPaint, UnderAnotherWindowsShadowAndInAMarkedBlock) {
  char v[8] = "fld";
  menu_type m = menu_Open();
  menu_Printf(m, "abcdefgh\nij@f[###]klm\nnopqrstu", v, show_funcs);
  open(m);
  // Set on the lower sed, not on the one casting the shadow: a window paints its own shaded cells
  // in its own shadow attribute.
  sed_SetShadowAttr(sed, 0x08);
  sed_Repaint(sed);
  // A window on top whose shadow falls on row 1 from column 3 on.
  menu_type tm = menu_Open();
  menu_Printf(tm, "XX");
  menu_Flush(tm);
  sed_type top = sed_Open(tm);
  // Two cells wide at row 0, column 2, so the shadow, one cell right and down, covers columns 3
  // and 4 of row 1.
  sed_SetPosition(top, 0, 2);
  sed_SetShadow(top, 1);
  sed_Repaint(top);
  EXPECT_EQ("abXXefgh", screen(0, 0, 8));
  EXPECT_EQ("ijfldklm", screen(0, 1, 8)) << "characters stay under a shadow";
  EXPECT_EQ(A(0x07, 3) + A(0x08, 2) + A(0x07, 3), attrs(0, 1, 8))
      << "text and field cells take the shadow attribute";
  // Closing the upper sed uncovers the shaded cells, which must return to their normal colour
  // without a repaint being asked for here.
  sed_Close(top);
  EXPECT_EQ(A(0x07, 8), attrs(0, 1, 8));
  // A rectangular block over rows 1-2, columns 1-3 paints in the selected
  // attribute, the field inside it too.
  textbuf t = m->tb;
  t->blockmode = TB_RECT;
  t->anchorrow = 1;
  t->anchorcol = 1;
  t->endrow = 2;
  t->endcol = 3;
  sed_Repaint(sed);
  // Four cells, though the block is three wide: column 1 is text in the block, and the field at
  // columns 2 to 4 is coloured whole because paint_field tests only its first cell.
  EXPECT_EQ(A(0x07, 1) + A(0x70, 4) + A(0x07, 3), attrs(0, 1, 8));
  // Row 2 has no field, so exactly columns 1 to 3 are coloured.
  EXPECT_EQ(A(0x07, 1) + A(0x70, 3) + A(0x07, 4), attrs(0, 2, 8));
  t->blockmode = TB_NOBLOCK;
}

TEST_F(SedPaint, MenuWiderThanTheScreenScrollsToAField) {
  char v[8] = "far";
  menu_type m = menu_Open();
  menu_Printf(m, "left@p[0,120]@f[###]", v, show_funcs);
  open(m);
  EXPECT_EQ(80, sed_GetWidth(sed)) << "no wider than the screen";
  sed_Repaint(sed);
  EXPECT_EQ(SED_MOVED, sed_GotoField(sed, 0));
  // With 80 columns visible, column 120 comes into view only from a scroll of 120 - 79 = 41 on.
  EXPECT_GT(sed_GetScrollCol(sed), 40);
  // Menu column less scroll gives the screen column, since the sed sits at the left edge of the
  // screen.
  int col = 120 - sed_GetScrollCol(sed);
  EXPECT_EQ("far", screen(col, 0, 3));
  EXPECT_EQ(col, sed_GetFieldCol(sed, 0));
}

TEST_F(SedPaint, SedWithoutFields) {
  menu_type m = menu_Open();
  menu_Printf(m, "just text");
  open(m);
  EXPECT_EQ(-1, sed_GetFieldNo(sed));
  sed_Repaint(sed);
  EXPECT_EQ("just text", screen(0, 0, 9));
  EXPECT_EQ(1, sed_Go(sed)) << "the baton at once";
  // Without a field the error is 23, not the 22 that a bad position in an existing field gives.
  EXPECT_EQ(23, error_of([&] { sed_SetCursorPos(sed, 0); }));
}

TEST_F(SedPaint, SettersAndQueries) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f{one}[####]\n@f{two}[##]", nullptr, show_funcs, nullptr, show_funcs);
  open(m);
  int r, b, s;
  sed_GetColors(sed, &r, &b, &s);
  EXPECT_EQ(0x07, r);
  EXPECT_EQ(0x07, b);
  EXPECT_EQ(0x70, s);
  sed_GetHiColors(sed, &r, &s);
  EXPECT_EQ(0x0f, r);
  EXPECT_EQ(0x70, s);
  EXPECT_EQ(1, sed_GetBaton(sed));
  EXPECT_EQ(sed, sed_GetOuter(sed));
  sed_SetHeight(sed, 6);
  sed_SetWidth(sed, 12);
  EXPECT_EQ(6, sed_GetHeight(sed));
  EXPECT_EQ(12, sed_GetWidth(sed));
  sed_SetPosition(sed, 4, 9);
  sed_GetPosition(sed, &r, &s);
  EXPECT_EQ(4, r);
  EXPECT_EQ(9, s);
  // Field 1 is on menu row 1 and the window on row 4 with no scroll: 1 + 4 - 0 = 5.
  EXPECT_EQ(5, sed_GetFieldRow(sed, 1));
  sed_SetLabel(sed, 77);
  EXPECT_EQ(77, sed_GetLabel(sed));
  // The expression yields 2 when the orientation is 1 and 0 otherwise, so this passes just for
  // orientation 1.
  EXPECT_EQ(2, sed_GetOrientation(sed) == 1 ? 2 : 0) << "one field per row runs down";
  char val[5] = "";
  EXPECT_EQ(1, sed_SetNameVar(sed, "two", val));
  EXPECT_EQ(val, sed_GetNameVar(sed, "two"));
  EXPECT_EQ(1, sed_PutNameVar(sed, "two", "abcdef"));
  // Two writable positions allow three bytes: "abc" is copied and the third byte is then
  // overwritten by the terminator.
  EXPECT_STREQ("ab", val) << "a string kind takes at most writable count + 1";
  EXPECT_EQ(0, sed_PutNameVar(sed, "nobody", "x"));
  EXPECT_EQ(1, sed_GotoNameField(sed, "nobody"));
  // A fatal error closes the display and every window with it: each case
  // gets a sed of its own.
  const std::function<void(sed_type)> bad[] = {
      [](sed_type x) { sed_SetHeight(x, 0); },
      [](sed_type x) { sed_SetWidth(x, 0); },
      [](sed_type x) {
        int a, c;
        sed_GetColors(x, &a, nullptr, &c);
      },
      [](sed_type x) {
        int c;
        sed_GetFieldColors(x, 0, nullptr, &c);
      },
      [](sed_type x) { sed_GotoField(x, 5); },
      [](sed_type x) { sed_MoveDir(x, -5); },
      [](sed_type x) { sed_SetFieldPos(x, 4); },
  };
  // Entry i is the error expected from bad[i], so both lists must keep the same order and length.
  const int numbers[] = {145, 150, 104, 142, 113, 121, 111};
  sed_Close(sed);
  sed = nullptr;
  for (size_t i = 0; i < std::size(numbers); ++i) {
    // The error of the previous round closed the display, so it has to be opened again before the
    // next menu and sed.
    if (!disp_IsOpen()) {
      ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    }
    menu_type t = menu_Open();
    menu_Printf(t, "@f[####]", nullptr, show_funcs);
    sed_type x = sed_Open(t);
    EXPECT_EQ(numbers[i], error_of([&] { bad[i](x); })) << i;
  }
}

TEST_F(SedPaint, ClosedSedsAreKnownWithoutReadingThem) {
  menu_type m = menu_Open();
  menu_Printf(m, "x");
  open(m);
  // A copy of the old pointer is kept, because the member is cleared to keep TearDown away from
  // the closed sed.
  sed_type s = sed;
  sed_Close(s);
  sed = nullptr;
  EXPECT_EQ(0, menu_IsValid(m)) << "the sed closes its menu";
  EXPECT_EQ(124, error_of([&] { sed_Repaint(s); }));
  EXPECT_EQ(124, error_of([&] { sed_SetColors(s, 1, 2, 3); }));
  EXPECT_EQ(124, error_of([&] { sed_Go(s); }));
  EXPECT_EQ(54, error_of([&] { menu_Printf(m, "y"); }));
  // A null sed is reported with a different number from a closed one.
  EXPECT_EQ(141, error_of([&] { sed_SetColors(nullptr, 1, 2, 3); }));
}

} // namespace
