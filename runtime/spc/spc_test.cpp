// The special functions called with keys on seds and sleds: where the cursor
// goes, and the baton and leave bit with which a sed is left at its edges,
// as a top-level sed and as a bob.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../testing/rt_fixture.h"
#include "px_sled.h"
#include "px_spc.h"

using namespace rtt;

namespace {

void no_key(sed_type) {}
field_funcs_struct plain_funcs[1] = {{nullptr, nullptr, no_key, nullptr, nullptr, 0}};

struct Result {
  int taken, field, left, baton;
  bool operator==(const Result &) const = default;
};
std::ostream &operator<<(std::ostream &o, const Result &r) {
  return o << "{taken " << r.taken << ", field " << r.field << ", left " << r.left << ", baton "
           << r.baton << "}";
}

class Special : public RuntimeTest {
protected:
  void TearDown() override {
    for (sed_type s : seds)
      if (sed_IsValid(s)) sed_Close(s);
    RuntimeTest::TearDown();
  }
  menu_type menu(const char *markup) {
    menu_type m = menu_Open();
    field_funcs_ptr f = plain_funcs;
    menu_Printf(m, markup, nullptr, f, nullptr, f, nullptr, f, nullptr, f, nullptr, f, nullptr, f);
    menu_Flush(m);
    return m;
  }
  sed_type keep(sed_type s) {
    seds.push_back(s);
    return s;
  }
  // Puts the cursor on field n, offers the key and reports what happened.
  static Result press(spc_fptr spc, sed_type s, int n, int key) {
    sed_GotoField(s, n);
    s->goflags &= static_cast<unsigned char>(~SED_LEAVE);
    sed_SetBaton(s, -1);
    const int taken = spc(s, key);
    return {taken, sed_GetFieldNo(s), s->goflags & SED_LEAVE, sed_GetBaton(s)};
  }
  std::vector<sed_type> seds;
};

// Two rows of two fields: 0 1 / 2 3.
constexpr const char *kGrid = "@p[0,0]@f[###]@p[0,5]@f[###]@p[1,0]@f[###]@p[1,5]@f[###]";

TEST_F(Special, EmbedMovesOrLeavesWithTheExitCodeOfTheDirection) {
  sed_type s = keep(sed_Open(menu(kGrid)));
  struct Case {
    int from, key;
    Result r;
  } cases[] = {
      {0, KEY_ESC, {1, 0, 1, BOB_LEAVE}},   {0, BOB_LEAVE, {1, 0, 1, BOB_LEAVE}},
      {0, KEY_TAB, {1, 1, 0, -1}},          {1, KEY_TAB, {1, 1, 1, BOB_RIGHT}},
      {1, BOB_RIGHT, {1, 1, 1, BOB_RIGHT}}, {1, KEY_SHFT_TAB, {1, 0, 0, -1}},
      {0, BOB_LEFT, {1, 0, 1, BOB_LEFT}},   {2, KEY_UP, {1, 0, 0, -1}},
      {0, KEY_UP, {1, 0, 1, BOB_UP}},       {1, KEY_DOWN, {1, 3, 0, -1}},
      {3, KEY_DOWN, {1, 3, 1, BOB_DOWN}},   {2, BOB_DOWN, {1, 2, 1, BOB_DOWN}},
      {2, BOB_NEXT, {1, 3, 0, -1}},         {3, BOB_NEXT, {1, 3, 1, BOB_NEXT}},
      {0, KEY_ENTER, {0, 0, 0, -1}},        {0, 'a', {0, 0, 0, -1}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.r, press(spc_Embed, s, c.from, c.key)) << "from " << c.from << " key " << c.key;
}

// The editor keeps the keys it moves and types with; Ctrl-PgDn and Ctrl-PgUp
// leave it downwards and upwards; the rest behaves as spc_Embed.
TEST_F(Special, EmbedTedLeavesTheEditKeysToTheEditor) {
  sed_type s = keep(sed_Open(menu(kGrid)));
  struct Case {
    int from, key;
    Result r;
  } cases[] = {
      {1, KEY_TAB, {0, 1, 0, -1}},           {0, KEY_SHFT_TAB, {0, 0, 0, -1}},
      {0, KEY_ENTER, {0, 0, 0, -1}},         {0, KEY_UP, {0, 0, 0, -1}},
      {3, KEY_DOWN, {0, 3, 0, -1}},          {2, KEY_CTRL_PGDN, {1, 2, 1, BOB_DOWN}},
      {2, KEY_CTRL_PGUP, {1, 2, 1, BOB_UP}}, {0, KEY_ESC, {1, 0, 1, BOB_LEAVE}},
      {0, BOB_LEAVE, {1, 0, 1, BOB_LEAVE}},  {0, BOB_RIGHT, {1, 1, 0, -1}},
      {1, BOB_RIGHT, {1, 1, 1, BOB_RIGHT}},  {2, BOB_UP, {1, 0, 0, -1}},
      {3, BOB_DOWN, {1, 3, 1, BOB_DOWN}},    {3, BOB_NEXT, {1, 3, 1, BOB_NEXT}},
      {0, KEY_PGDN, {0, 0, 0, -1}},          {0, 'a', {0, 0, 0, -1}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.r, press(spc_EmbedTed, s, c.from, c.key)) << "from " << c.from << " key " << c.key;
}

TEST_F(Special, GridAndAbort) {
  sed_type s = keep(sed_Open(menu(kGrid)));
  struct Case {
    spc_fptr spc;
    int from, key;
    Result r;
  } cases[] = {
      {inter_field_grid, 0, KEY_ESC, {1, 0, 1, 0}},
      {inter_field_grid, 0, KEY_RIGHT, {1, 1, 0, -1}},
      {inter_field_grid, 1, KEY_TAB, {1, 1, 0, -1}}, // no field to the right: stays
      {inter_field_grid, 1, KEY_LEFT, {1, 0, 0, -1}},
      {inter_field_grid, 3, KEY_SHFT_TAB, {1, 2, 0, -1}},
      {inter_field_grid, 0, KEY_DOWN, {1, 2, 0, -1}},
      {inter_field_grid, 3, KEY_UP, {1, 1, 0, -1}},
      {inter_field_grid, 1, KEY_ENTER, {1, 2, 0, -1}},
      {inter_field_grid, 3, KEY_ENTER, {1, 3, 1, 4}},
      {inter_field_grid, 0, 'x', {0, 0, 0, -1}},
      {spc_Abort, 2, KEY_ESC, {1, 2, 1, SED_ABORT}},
      {spc_Abort, 2, KEY_ENTER, {0, 2, 0, -1}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.r, press(c.spc, s, c.from, c.key)) << "from " << c.from << " key " << c.key;
}

class SledSpecial : public Special {
protected:
  // A sled of three visible rows of two columns over a list of rows rows;
  // fields 0 1 / 2 3 / 4 5.
  sed_type sled(int rows) {
    sed_type s = keep(sled_Open(menu("@p[0,0]@f[###]@p[0,5]@f[###]"), 3, spc_Sled));
    EXPECT_NE(nullptr, s);
    if (rows > 1) sled_InsertRows(s, 1, rows - 1);
    EXPECT_EQ(rows, sled_GetRowCount(s));
    return s;
  }
};

TEST_F(SledSpecial, KeysOfATopLevelSled) {
  struct Case {
    int rows, from, key;
    Result r;
    int top; // top row afterwards
  } cases[] = {
      {3, 2, KEY_ESC, {1, 2, 1, 0}, 0},    {3, 5, KEY_ENTER, {1, 5, 1, 6}, 0},
      {3, 1, KEY_ENTER, {1, 2, 0, -1}, 0}, {3, 0, KEY_ENTER, {1, 1, 0, -1}, 0},
      {3, 4, KEY_DOWN, {1, 4, 0, -1}, 0},  {3, 1, KEY_TAB, {1, 1, 0, -1}, 0},
      {3, 0, KEY_UP, {1, 0, 0, -1}, 0},    {3, 4, BOB_DOWN, {1, 4, 0, -1}, 0},
      {10, 4, KEY_DOWN, {1, 4, 0, -1}, 1}, {10, 5, KEY_ENTER, {1, 4, 0, -1}, 1},
      {10, 2, KEY_PGDN, {1, 2, 0, -1}, 2}, {2, 0, KEY_DOWN, {1, 2, 0, -1}, 0},
      {2, 2, KEY_DOWN, {1, 2, 0, -1}, 0}, // the third row lies past the end
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.rows) + " from " + std::to_string(c.from) + " key " +
                 std::to_string(c.key));
    sed_type s = sled(c.rows);
    EXPECT_EQ(c.r, press(spc_Sled, s, c.from, c.key));
    EXPECT_EQ(c.top, sled_GetTopRow(s));
    sed_Close(s);
  }
}

TEST_F(SledSpecial, ABobSledLeavesAtTheEndsOfTheList) {
  sed_type parent = keep(sed_Open(menu("@p[0,0]@f[###]")));
  struct Case {
    int from, key;
    Result r;
  } cases[] = {
      {0, KEY_ESC, {1, 0, 1, BOB_LEAVE}},  {4, KEY_DOWN, {1, 4, 1, BOB_DOWN}},
      {5, KEY_ENTER, {1, 4, 1, BOB_NEXT}}, {1, KEY_UP, {1, 1, 1, BOB_UP}},
      {1, KEY_TAB, {1, 1, 1, BOB_RIGHT}},  {0, KEY_SHFT_TAB, {1, 0, 1, BOB_LEFT}},
      {2, BOB_DOWN, {1, 2, 1, BOB_DOWN}},  {2, BOB_UP, {1, 2, 1, BOB_UP}},
      {2, BOB_NEXT, {1, 2, 1, BOB_NEXT}},  {2, KEY_DOWN, {1, 4, 0, -1}},
  };
  for (const Case &c : cases) {
    sed_type s = sled(3);
    s->w.parent = &parent->w;
    EXPECT_EQ(c.r, press(spc_Sled, s, c.from, c.key)) << "from " << c.from << " key " << c.key;
    s->w.parent = nullptr;
    sed_Close(s);
  }
}

TEST_F(SledSpecial, GreyPlusAndMinusInsertAndDeleteTheCursorsRow) {
  sed_type s = sled(3);
  sled_SetRowFlag(s, 1, 1, SLED_MARK);
  press(spc_Sled, s, 2, KEY_GREYPLUS); // before list row 1
  EXPECT_EQ(4, sled_GetRowCount(s));
  // The marked row moved down to row 2: deleting row 1 (the new one) and
  // then row 1 again (the marked one) leaves two rows.
  press(spc_Sled, s, 2, KEY_GREYMINUS);
  EXPECT_EQ(3, sled_GetRowCount(s));
  press(spc_Sled, s, 2, KEY_GREYMINUS);
  EXPECT_EQ(2, sled_GetRowCount(s));
  // The only row left: deleting it leaves one empty row.
  press(spc_Sled, s, 0, KEY_GREYMINUS);
  press(spc_Sled, s, 0, KEY_GREYMINUS);
  EXPECT_EQ(1, sled_GetRowCount(s));
  EXPECT_EQ(0, spc_Sled(keep(sed_Open(menu("@f[#]"))), KEY_DOWN)) << "not a sled";
}

} // namespace
