// Sleds on the memory display: a list shorter than the view, scrolling past
// either end, the column stores' element sizes, inserting and deleting rows
// at the ends, marked rows and columns, moves that skip protected rows, a key
// script whose edits land in the stores, and memory failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../testing/rt_fixture.h"
#include "px_sled.h"

using namespace rtt;

namespace {

// Stand-in field kinds: a string and an int, the way the text and number
// kinds move values between variable and record.
void str_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  // A field without a variable gets an empty record, so the enter function also works on a field
  // that no element has been assigned to.
  field_SetRecord(f, f->var ? static_cast<const char *>(f->var) : "");
}
void str_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  // The copy includes the terminating zero. It fits because a string element is one byte longer
  // than the field's writable count: 5 bytes for the four positions of the name column.
  if (f->var) std::memcpy(f->var, f->record, std::strlen(f->record) + 1);
}
void int_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  int v = 0;
  if (f->var) std::memcpy(&v, f->var, sizeof v);
  // Zero is shown as an empty record, so a row whose value was never set looks blank. int_sexit
  // reverses this, as atoi reads an empty record as 0.
  field_SetRecord(f, v ? std::to_string(v).c_str() : "");
}
void int_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  int v = std::atoi(f->record);
  if (f->var) std::memcpy(f->var, &v, sizeof v);
}
// Keys: the special function first; a printable character overwrites the
// cursor's position; Escape leaves with baton 0.
void typing_fkey(sed_type s) {
  int k = kb_Read();
  // A nonzero return means the special function has taken the key. This is how list_keys can use
  // '*' as a command before it would be typed as a character.
  if (s->special && s->special(s, k)) return;
  if (k == KEY_ESC) {
    sed_SetBaton(s, 0);
    s->goflags |= SED_LEAVE;
    return;
  }
  int c = k & 0xFF;
  if (c >= 32 && c < 127) {
    field_SetChar(s->field, s->fieldpos, c);
    sed_RepaintField(s, s->fieldno);
    // The cursor advances only while a writable position follows. At the last one it stays, and
    // further typing overwrites that same position.
    if (s->fieldpos + 1 < s->field->wcount) sed_SetCursorPos(s, s->fieldpos + 1);
  }
}
// The last member is the variable size. The -15 marks a string, whose store element is sized from
// the field's width instead of by a fixed number of bytes.
field_funcs_struct text_kind[1] = {{nullptr, nullptr, typing_fkey, str_senter, str_sexit, -15}};
field_funcs_struct int_kind[1] = {
    {nullptr, nullptr, typing_fkey, int_senter, int_sexit, static_cast<short>(sizeof(int))}};

// Up and Down move between the visible rows, then through the list; PgDn and
// PgUp move by the view's height - 1; '*' marks the cursor's row.
int list_keys(sed_type s, int k) {
  // Returns 1 for a key it has used up and 0 for the rest, which typing_fkey then handles itself.
  // Moving inside the view is tried first, and the list moves only when no visible field could be
  // reached.
  switch (k) {
  case KEY_UP:
    if (sed_GotoFieldUp(s) != SED_MOVED) sled_Move(s, -1);
    return 1;
  case KEY_DOWN:
    if (sed_GotoFieldDown(s) != SED_MOVED) sled_Move(s, 1);
    return 1;
  case KEY_PGDN:
    // In a view of three rows this moves two list rows, for example from row 4 to row 6.
    sled_Move(s, sed_GetHeight(s) - 1);
    return 1;
  case KEY_PGUP:
    sled_Move(s, -(sed_GetHeight(s) - 1));
    return 1;
  case '*': // marks the cursor's row
    // Top row plus menu row gives the list row only because the template lies on menu row 0 here.
    // With a heading above it the heading's rows would have to be subtracted.
    sled_SetRowFlag(s, sled_GetTopRow(s) + s->field->row, 1, SLED_MARK);
    return 1;
  default:
    return 0;
  }
}

// Holds the one sled under test. Tests that need several in turn close the sled themselves and
// call make again, which overwrites the pointer.
class Sled : public RuntimeTest {
protected:
  void TearDown() override {
    // The check skips a sled that was never opened or that the test has closed already. Closing
    // comes before the base class's teardown, while the runtime is still up.
    if (sed_IsValid(sled)) sed_Close(sled);
    RuntimeTest::TearDown();
  }
  // A sled of `visible` rows over the template "name (4) value (3)", list
  // rows filled with names (and values 10 * row + 1 when asked).
  sed_type make(int visible, const std::vector<std::string> &names, bool values = true) {
    menu_type m = menu_Open();
    // Each field takes a variable and a function table. The variables are null because the sled
    // points the fields at elements of its column stores.
    menu_Printf(m, "@f[####] @f[###]", nullptr, text_kind, nullptr, int_kind);
    menu_Flush(m);
    sled = sled_Open(m, visible, nullptr);
    EXPECT_TRUE(sled);
    // Fields are painted 0x1F and the window 0x07. The strings compared with attrs hold these
    // bytes as two hex digits per cell, so a full row reads four field cells, one gap and three
    // field cells.
    sed_SetColors(sled, 0x1F, 0x07, 0x70);
    for (size_t r = 0; r < names.size(); ++r) {
      int row = static_cast<int>(r), v = 10 * row + 1;
      // A new sled has one list row, and storing to the row just past the end extends the list.
      // The rows are therefore filled in ascending order.
      EXPECT_EQ(1, sled_PutElement(sled, 0, row, names[r].c_str()));
      if (values) {
        EXPECT_EQ(1, sled_PutElement(sled, 1, row, &v));
      }
    }
    sed_Repaint(sled);
    return sled;
  }
  std::string name(int row) {
    auto *p = static_cast<const char *>(sled_GetElement(sled, 0, row));
    return p ? p : "<none>";
  }
  // Every row ends in a bar, so empty rows stay visible in the result: "a||b|" means a, an empty
  // row, then b.
  std::string names() {
    std::string s;
    for (int r = 0; r < sled_GetRowCount(sled); ++r)
      s += name(r) + "|";
    return s;
  }
  // The cursor's list row.
  int cursor_row() {
    field_type f = sed_GetField(sled, -1);
    return sled_GetTopRow(sled) + f->row;
  }
  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
      v.push_back("r" + std::to_string(i));
    return v;
  }
  sed_type sled = nullptr;
};

// A list longer than 16-bit rows: the view reaches its end and comes back by
// 65,536 rows, and the extent the border reads still shows rows above.
TEST_F(Sled, AListBeyondSixteenBitRows) {
  std::vector<std::string> last4; // the row's last four digits fill the field
  // Adding 10000 and dropping the first digit pads with zeros: row 7 becomes "10007" and then
  // "0007", and row 99990 becomes "9990".
  for (int i = 0; i < 100000; ++i)
    last4.push_back(std::to_string(10000 + i % 10000).substr(1));
  make(10, last4, false);
  EXPECT_EQ(1, sled_Scroll(sled, 200000));
  // The top row is limited to the row count less the view's height: 100000 - 10 = 99990.
  EXPECT_EQ(99990, sled_GetTopRow(sled));
  EXPECT_EQ("9990", screen(0, 0, 4));
  EXPECT_EQ("9999", screen(0, 9, 4));
  wgetsize_struct g{};
  wobj_Send(sled, WMSG_GETSIZE, nullptr, &g);
  EXPECT_LT(g.y0, 0) << "rows above";
  EXPECT_EQ(10, g.y1 / win_CellHeight(&sled->w)) << "none below";
  // 99990 - 65536 = 34454. Both top rows have the same low 16 bits, so a row number cut to 16 bits
  // could not tell them apart.
  EXPECT_EQ(1, sled_Scroll(sled, -65536));
  EXPECT_EQ(34454, sled_GetTopRow(sled));
  EXPECT_EQ("4454", screen(0, 0, 4));
  wobj_Send(sled, WMSG_GETSIZE, nullptr, &g);
  EXPECT_TRUE(g.y0 < 0 && g.y1 > 10 * win_CellHeight(&sled->w)) << "rows above and below";
}

TEST_F(Sled, FiveVisibleRowsOverAThreeRowList) {
  make(5, {"ann", "bob", "cy"});
  menu_type m = sed_GetMenu(sled);
  EXPECT_EQ(10, menu_FieldCount(m)) << "the template row copied into 4 more rows";
  EXPECT_EQ(3, sled_GetRowCount(sled));
  EXPECT_EQ("ann  1  \nbob  11 \ncy   21 \n        \n        \n", screen(0, 0, 8, 5));
  // The field cells of rows 4 and 5 are not painted: the window's colour,
  // where the rows with data show the field colour.
  EXPECT_EQ("1f1f1f1f071f1f1f", attrs(0, 2, 8));
  EXPECT_EQ("0707070707070707", attrs(0, 3, 8));
  // Two fields per row put fields 0 to 5 on the three list rows. Fields 6 to 9 lie past the end
  // and are protected, which keeps the cursor out of them.
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(n >= 6, (menu_GetField(m, n)->flags & FLD_PROTECTED) != 0) << "field " << n;
  // Past the end every field shows the one blank variable, never an element.
  EXPECT_TRUE(sed_GetVar(sled, 6));
  EXPECT_EQ(sed_GetVar(sled, 6), sed_GetVar(sled, 9));
  EXPECT_NE(sed_GetVar(sled, 6), sled_GetElement(sled, 0, 2));
  wgetsize_struct g{};
  wobj_Send(sled, WMSG_GETSIZE, nullptr, &g);
  EXPECT_EQ(3, (g.y1 - g.y0) / win_CellHeight(&sled->w)) << "the list's height, not the view's";
  EXPECT_EQ(0, sled_Scroll(sled, 1)) << "the last row is in view already";
  // Field 4 is the first field of visible row 2, the last row that has data.
  sed_GotoField(sled, 4);
  EXPECT_EQ(SED_STAYED, sled_Move(sled, 1)) << "down from the last list row";
  EXPECT_EQ(nullptr, sled_GetElement(sled, 0, 3));
}

TEST_F(Sled, ScrollingStopsAtTheEnds) {
  make(10, numbered(100));
  EXPECT_EQ(1, sled_Scroll(sled, 200));
  EXPECT_EQ(90, sled_GetTopRow(sled));
  EXPECT_EQ("r90 ", screen(0, 0, 4));
  EXPECT_EQ("r99  991", screen(0, 9, 8));
  wgetsize_struct g{};
  wobj_Send(sled, WMSG_GETSIZE, nullptr, &g);
  // The extent is measured from the view's top: 90 rows above it and 10 from it downwards,
  // together the 100 rows of the list.
  EXPECT_EQ(-90, g.y0 / win_CellHeight(&sled->w));
  EXPECT_EQ(10, g.y1 / win_CellHeight(&sled->w));
  EXPECT_EQ(0, sled_Scroll(sled, 1));
  EXPECT_EQ(1, sled_Scroll(sled, -500));
  EXPECT_EQ(0, sled_GetTopRow(sled));
  EXPECT_EQ(0, sled_Scroll(sled, -1));
  EXPECT_EQ("r0  ", screen(0, 0, 4));
  EXPECT_EQ(1, sled_Scroll(sled, 0)) << "0 only points the fields again";
}

// Each column's element is as large as its field's variable: the C type's
// size, the writable count + 1 for strings; other kinds keep no store (a
// negative size once made a negative allocation).
TEST_F(Sled, ColumnStoresFollowTheVariableSize) {
  struct Case {
    short vsize;
    int esize; // 0: no store
  } cases[] = {{-15, 6},
               {static_cast<short>(sizeof(int)), static_cast<int>(sizeof(int))},
               {static_cast<short>(sizeof(double)), static_cast<int>(sizeof(double))},
               {1, 1},
               {-14, 0},
               {-3, 0},
               {-16, 0},
               {0, 0}};
  for (const Case &c : cases) {
    field_funcs_struct kind[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, c.vsize}};
    char own[16] = "own";
    menu_type m = menu_Open();
    menu_Printf(m, "@f[#####]", own, kind);
    menu_Flush(m);
    sed_type s = sled_Open(m, 2, nullptr);
    ASSERT_TRUE(s) << c.vsize;
    // Eleven bytes with the terminator, so that a fixed-size column can copy its whole element
    // from here, and long enough to show a string being cut.
    const char value[] = "abcdefghij";
    EXPECT_EQ(c.esize ? 1 : 0, sled_PutElement(s, 0, 1, value)) << c.vsize;
    if (c.esize) {
      auto *a = static_cast<char *>(sled_GetElement(s, 0, 0));
      auto *b = static_cast<char *>(sled_GetElement(s, 0, 1));
      ASSERT_TRUE(a && b) << c.vsize;
      // Elements of one column lie next to each other, so the distance between rows 0 and 1 is the
      // element size.
      EXPECT_EQ(c.esize, b - a) << c.vsize;
      EXPECT_EQ(2, sled_GetRowCount(s));
      EXPECT_EQ(b, sed_GetVar(s, 1)) << "the second visible row shows list row 1";
      if (c.vsize == -15) {
        EXPECT_STREQ("abcde", b) << "cut to the writable count";
      }
    } else {
      EXPECT_EQ(nullptr, sled_GetElement(s, 0, 0)) << c.vsize;
      // A refused store does not extend the list either, although it named row 1.
      EXPECT_EQ(1, sled_GetRowCount(s));
      EXPECT_EQ(own, sed_GetVar(s, 0)) << "the field keeps its own variable";
    }
    sed_Close(s);
  }
}

TEST_F(Sled, DeletingRows) {
  // A count reaching past the end is cut to the rows that exist, so 10 rows from row 2 of four
  // removes c and d. A start outside the list or a count of 0 changes nothing and returns 0.
  // Deleting all the rows leaves one empty row, listed as "|".
  struct Case {
    int at, n, result;
    const char *left;
  } cases[] = {
      {0, 1, 1, "b|c|d|"}, {3, 1, 1, "a|b|c|"},   {1, 2, 1, "a|d|"},      {2, 10, 1, "a|b|"},
      {0, 4, 1, "|"},      {4, 1, 0, "a|b|c|d|"}, {-1, 1, 0, "a|b|c|d|"}, {1, 0, 0, "a|b|c|d|"},
  };
  for (const Case &c : cases) {
    make(3, {"a", "b", "c", "d"});
    EXPECT_EQ(c.result, sled_DeleteRows(sled, c.at, c.n)) << c.at << "," << c.n;
    EXPECT_EQ(c.left, names()) << c.at << "," << c.n;
    // The top row may not pass the row count less the three visible rows, nor drop below 0 when
    // the list is shorter than the view.
    EXPECT_LE(sled_GetTopRow(sled), std::max(0, sled_GetRowCount(sled) - 3));
    sed_Close(sled);
  }
  // The only row of a list: one empty row is left, shown empty.
  make(2, {"solo"});
  EXPECT_EQ(1, sled_DeleteRows(sled, 0, 1));
  EXPECT_EQ(1, sled_GetRowCount(sled));
  EXPECT_EQ("", name(0));
  EXPECT_EQ(0, *static_cast<int *>(sled_GetElement(sled, 1, 0)));
  EXPECT_EQ("        ", screen(0, 0, 8));
  EXPECT_EQ("1f1f1f1f071f1f1f", attrs(0, 0, 8)) << "still a field row with data";
}

TEST_F(Sled, DeletingUnderTheViewPullsTheTopBack) {
  make(3, numbered(10));
  sled_Scroll(sled, 7);
  sed_GotoField(sled, 4); // list row 9
  // Removing rows 7 to 9 leaves 7 rows, so the top goes back from 7 to 7 - 3 = 4 and the cursor
  // from row 9 to the last row, 6.
  EXPECT_EQ(1, sled_DeleteRows(sled, 7, 3));
  EXPECT_EQ(7, sled_GetRowCount(sled));
  EXPECT_EQ(4, sled_GetTopRow(sled)) << "the view stays filled";
  EXPECT_EQ("r4  \nr5  \nr6  \n", screen(0, 0, 4, 3));
  EXPECT_EQ(6, cursor_row()) << "limited to the last list row";
}

TEST_F(Sled, InsertingRowsAtTheEnds) {
  // Inserting at the row count appends, so position 2 is valid in a list of two rows and position
  // 3 is not.
  struct Case {
    int at, n, result;
    const char *list;
  } cases[] = {{0, 1, 1, "|a|b|"}, {2, 2, 1, "a|b|||"}, {1, 1, 1, "a||b|"},
               {-1, 1, 0, "a|b|"}, {3, 1, 0, "a|b|"},   {0, 0, 0, "a|b|"}};
  for (const Case &c : cases) {
    make(3, {"a", "b"});
    EXPECT_EQ(c.result, sled_InsertRows(sled, c.at, c.n)) << c.at << "," << c.n;
    EXPECT_EQ(c.list, names()) << c.at << "," << c.n;
    sed_Close(sled);
  }
  // Row flags move with their rows.
  make(3, {"a", "b"});
  // Protects b while it is row 1. After the insertion b is row 2, whose first field is number 4,
  // and field 2 now shows a.
  sled_SetRowFlag(sled, 1, 1, SLED_PROTECT);
  sled_InsertRows(sled, 0, 1);
  EXPECT_FALSE(menu_GetField(sed_GetMenu(sled), 2)->flags & FLD_PROTECTED) << "row 1 is a now";
  EXPECT_TRUE(menu_GetField(sed_GetMenu(sled), 4)->flags & FLD_PROTECTED) << "row 2 is b";
  EXPECT_EQ("    \na   \nb   \n", screen(0, 0, 4, 3));
}

TEST_F(Sled, MarkedRowsAndColumns) {
  make(5, {"a", "b", "c", "d"});
  sled_SetMarkColors(sled, 0x4E, 0x5F);
  int a = 0, sa = 0;
  sled_GetMarkColors(sled, &a, &sa);
  EXPECT_EQ(0x4E, a);
  EXPECT_EQ(0x5F, sa);
  EXPECT_EQ(1, sled_SetRowFlag(sled, 1, 1, SLED_MARK));
  EXPECT_EQ(1, sled_SetColFlag(sled, 1, 1, SLED_MARK));
  // Row 0 is marked by its column alone: the name keeps the field colour and the value takes the
  // mark colour. The gap belongs to no field and stays 0x07.
  EXPECT_EQ("1f1f1f1f074e4e4e", attrs(0, 0, 8));
  EXPECT_EQ("4e4e4e4e074e4e4e", attrs(0, 1, 8));
  EXPECT_EQ("0707070707070707", attrs(0, 4, 8)) << "no mark past the end";
  sled_Scroll(sled, 0);
  EXPECT_EQ(1, sled_SetRowFlag(sled, 1, 0, SLED_MARK));
  // Clearing the row's mark leaves the column's mark in force, so the value cells stay marked
  // until that flag is cleared too.
  EXPECT_EQ("1f1f1f1f074e4e4e", attrs(0, 1, 8));
  EXPECT_EQ(1, sled_SetColFlag(sled, 1, 0, SLED_MARK));
  EXPECT_EQ("1f1f1f1f071f1f1f", attrs(0, 1, 8));
  EXPECT_EQ(0, sled_SetRowFlag(sled, 4, 1, SLED_MARK)) << "no such row";
  EXPECT_EQ(0, sled_SetColFlag(sled, 2, 1, SLED_MARK)) << "no such column";
}

TEST_F(Sled, MovesSkipProtectedRows) {
  make(3, numbered(6));
  sled_SetRowFlag(sled, 1, 1, SLED_PROTECT);
  sled_SetRowFlag(sled, 2, 1, SLED_PROTECT);
  // The steps depend on their order: each move starts from the row where the one before it ended.
  struct Step {
    int n, result, row;
  } steps[] = {
      {1, SED_MOVED, 3},   // over rows 1 and 2
      {-1, SED_MOVED, 0},  // back over them
      {-1, SED_STAYED, 0}, // the first row
      {9, SED_MOVED, 5},   // limited to the last row
      {1, SED_STAYED, 5},
  };
  for (const Step &s : steps) {
    EXPECT_EQ(s.result, sled_Move(sled, s.n)) << s.n;
    EXPECT_EQ(s.row, cursor_row()) << s.n;
  }
  sled_SetRowFlag(sled, 0, 1, SLED_PROTECT);
  // From row 5 two rows up. Rows 0, 1 and 2 are now all protected, which leaves no target for the
  // next move up.
  sled_Move(sled, -2); // row 3
  EXPECT_EQ(3, cursor_row());
  EXPECT_EQ(SED_STAYED, sled_Move(sled, -1)) << "every row above is protected";
  sled_SetRowFlag(sled, 4, 1, SLED_PROTECT);
  sled_SetRowFlag(sled, 5, 1, SLED_PROTECT);
  EXPECT_EQ(SED_STAYED, sled_Move(sled, 1)) << "every row below is protected";
  EXPECT_EQ(3, cursor_row());
}

TEST_F(Sled, KeyScriptEditsLandInTheStores) {
  make(3, numbered(10));
  sed_SetSpecial(sled, list_keys);
  // The third Down scrolls to list row 3, where X replaces the r. The next Down reaches row 4 and
  // PgDn adds two, so Y and the mark land on row 6, with row 4 at the top.
  keys("{DOWN}{DOWN}{DOWN}X{DOWN}{PGDN}Y*{ESC}");
  EXPECT_EQ(0, sed_Go(sled));
  EXPECT_EQ("X3", name(3)) << "stored when the list moved on";
  EXPECT_EQ("Y6", name(6)) << "kept through the mark's refresh, stored when the loop ended";
  EXPECT_EQ("7070707007707070", attrs(0, 2, 8)) << "the marked row, default mark colour";
  EXPECT_EQ(4, sled_GetTopRow(sled));
  EXPECT_EQ(6, cursor_row());
  EXPECT_EQ("r4   41 \nr5   51 \nY6   61 \n", screen(0, 0, 8, 3));
}

TEST_F(Sled, AskingAPlainSedIsHarmless) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##]", nullptr, text_kind);
  menu_Flush(m);
  sed_type s = sed_Open(m);
  EXPECT_EQ(0, sled_IsSled(s));
  EXPECT_EQ(0, sled_SetupList(s));
  EXPECT_EQ(nullptr, sled_GetElement(s, 0, 0));
  EXPECT_EQ(0, sled_PutElement(s, 0, 0, "x"));
  EXPECT_EQ(0, sled_Scroll(s, 1));
  EXPECT_EQ(SED_STAYED, sled_Move(s, 1));
  EXPECT_EQ(0, sled_GetRowCount(s));
  sed_Close(s);
  make(2, {"a"});
  EXPECT_EQ(1, sled_IsSled(sled));
  // Freeing the list leaves the sled open but without rows or elements until sled_SetupList is
  // called again.
  sled_FreeList(sled);
  EXPECT_EQ(0, sled_GetRowCount(sled));
  EXPECT_EQ(nullptr, sled_GetElement(sled, 0, 0));
  EXPECT_EQ(1, sled_SetupList(sled)) << "set up anew with one row";
  EXPECT_EQ(1, sled_GetRowCount(sled));
}

TEST_F(Sled, MoreRowsThanAMenuCanHoldFailTheOpen) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[####] @f[###]", nullptr, text_kind, nullptr, int_kind);
  menu_Flush(m);
  EXPECT_EQ(nullptr, sled_Open(m, 20000, nullptr)) << "40,000 fields";
  EXPECT_EQ(2, menu_FieldCount(m)) << "the menu as it was";
  // The same menu is opened again to show that the failed attempt left it usable and still owned
  // by the caller.
  sled = sled_Open(m, 2, nullptr);
  EXPECT_TRUE(sled_IsSled(sled));
}

TEST_F(Sled, HeadingAboveTheTemplateRow) {
  menu_type m = menu_Open();
  menu_Printf(m, "Name Qty\n@f[####] @f[###]", nullptr, text_kind, nullptr, int_kind);
  menu_Flush(m);
  sled = sled_Open(m, 3, nullptr);
  sed_SetColors(sled, 0x1F, 0x07, 0x70);
  int v = 7;
  sled_PutElement(sled, 0, 0, "pen");
  sled_PutElement(sled, 1, 0, &v);
  sed_Repaint(sled);
  EXPECT_EQ("Name Qty\npen  7  \n        \n        \n", screen(0, 0, 8, 4));
  // Screen row 2 is list row 1 because of the heading, and so lies past the end of the one-row
  // list.
  EXPECT_EQ("0707070707070707", attrs(0, 2, 8));
  wgetsize_struct g{};
  wobj_Send(sled, WMSG_GETSIZE, nullptr, &g);
  EXPECT_EQ(2, (g.y1 - g.y0) / win_CellHeight(&sled->w)) << "heading row + one list row";
}

TEST_F(Sled, ResizingKeepsOneFieldRowPerVisibleRow) {
  make(3, numbered(10));
  sled_Scroll(sled, 7);
  sed_SetHeight(sled, 5);
  EXPECT_EQ(10, menu_FieldCount(sed_GetMenu(sled)));
  // Five visible rows of a ten-row list allow a top row of at most 5, so the top moves back from
  // 7.
  EXPECT_EQ(5, sled_GetTopRow(sled)) << "pulled back so that the view stays filled";
  sed_Repaint(sled);
  EXPECT_EQ("r5  \nr6  \nr7  \nr8  \nr9  \n", screen(0, 0, 4, 5));
  sed_GotoField(sled, 8); // visible row 4, list row 9
  sed_SetHeight(sled, 2);
  EXPECT_EQ(4, menu_FieldCount(sed_GetMenu(sled)));
  // Field 8 would be gone with only four fields left. Field 2 is the first of visible row 1, and 5
  // + 1 gives list row 6.
  EXPECT_EQ(2, sed_GetFieldNo(sled)) << "the cursor moved into the rows that stay";
  EXPECT_EQ(6, cursor_row());
  EXPECT_EQ(2, sed_GetHeight(sled));
  sed_SetHeight(sled, 1);
  EXPECT_EQ(2, menu_FieldCount(sed_GetMenu(sled))) << "the template row stays";
}

TEST_F(Sled, ScrollViewMovesThroughTheList) {
  make(3, numbered(10));
  int ch = win_CellHeight(&sled->w);
  // The distance is sent in the window's units, so rows are multiplied by the cell height. The
  // move up by nine rows from row 4 is limited to row 0.
  opoint down{0, static_cast<short>(4 * ch)};
  wobj_Send(sled, WMSG_SCROLLVIEW, &down, nullptr);
  EXPECT_EQ(4, cursor_row());
  EXPECT_EQ(4, sled_GetTopRow(sled)) << "the cursor keeps its visible row";
  opoint up{0, static_cast<short>(-9 * ch)};
  wobj_Send(sled, WMSG_SCROLLVIEW, &up, nullptr);
  EXPECT_EQ(0, cursor_row());
  EXPECT_EQ(0, sled_GetTopRow(sled));
}

// Runs call with attempt n failing, n = 1, 2, ... until a run does not reach
// attempt n; check judges each run.
void sweep(const std::function<bool()> &call, const std::function<void(bool, long)> &check) {
  for (long n = 1; n < 5000; ++n) {
    mem_FailNth(n);
    bool ok = call();
    // The attempts are counted straight after the call, before check can add any of its own. Check
    // itself runs with failing switched off.
    bool failed = mem_Attempts() >= n;
    mem_FailOff();
    check(ok, n);
    // If attempt n was not reached, the call has completed undisturbed and each earlier attempt
    // has already had its turn to fail.
    if (!failed) return;
  }
  ADD_FAILURE() << "the call never runs without a failure";
}

TEST_F(Sled, MemoryFailures) {
  // Opening: no sled, or a whole one.
  sweep(
      [&] {
        menu_type m = menu_Open();
        if (!m) return false;
        if (!menu_Printf(m, "@f[####] @f[###]", nullptr, text_kind, nullptr, int_kind)) {
          menu_Close(m);
          return false;
        }
        // A failed open leaves the menu with the caller, who closes it. After a successful one the
        // sled is closed and the menu is not closed separately.
        sed_type s = sled_Open(m, 4, nullptr);
        if (!s) {
          EXPECT_TRUE(menu_IsValid(m)) << "the caller keeps the menu";
          EXPECT_EQ(2, menu_FieldCount(m)) << "without the copies";
          menu_Close(m);
          return false;
        }
        EXPECT_EQ(1, sled_GetRowCount(s));
        EXPECT_TRUE(sled_GetElement(s, 0, 0));
        sed_Close(s);
        return true;
      },
      [](bool, long) {});
  // Inserting across several chunks: all rows or none.
  make(3, numbered(30));
  // 120 rows inserted before row 10 make 150: the old last row 29 becomes 149, and row 10 is
  // empty. After a failure the 30 rows must be as they were.
  sweep([&] { return sled_InsertRows(sled, 10, 120) == 1; },
        [&](bool ok, long n) {
          ASSERT_EQ(ok ? 150 : 30, sled_GetRowCount(sled)) << "attempt " << n;
          EXPECT_EQ("r9", name(9));
          EXPECT_EQ(ok ? "" : "r10", name(10)) << "attempt " << n;
          EXPECT_EQ("r29", name(ok ? 149 : 29)) << "attempt " << n;
          // Takes the inserted rows out again, so that a following run starts from the same 30
          // rows.
          if (ok) sled_DeleteRows(sled, 10, 120);
        });
}

} // namespace
