// The field markup writer and the checked reader: the storage-form round
// trip, the source form, the run-length coding and escapes, the checked
// reader's refusals (returned, never fatal), and the operations that move,
// swap, delete and copy fields.
#include <gtest/gtest.h>

#include <rapidcheck.h>

#include <cstring>
#include <string>
#include <vector>

#include "../testing/rt_fixture.h"

using namespace rtt;

namespace {

// Fields are built from markup with menu_Printf or menu_ReadMarkup, then compared through the
// markup they write back, their templates and their order within a row. FieldMarkup opens a fresh
// menu m for each test, and MenuOps fills it with six named fields. Further menus are opened
// inside the tests, often as the target of a second read or a copy. This one table serves as the
// funcs argument throughout, so a copied field can be checked by its address.
field_funcs_struct dummy_funcs[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, -15}};

// The buffer is exactly as large as menu_FieldMarkupSize promises, so each use also checks that
// the text and its terminator fit. Passing -1 for row and column writes the field's own position.
std::string markup_of(menu_type m, int n, int form) {
  std::vector<char> buf(static_cast<size_t>(menu_FieldMarkupSize(m, n)));
  menu_GetFieldMarkup(m, n, buf.data(), -1, -1, form);
  EXPECT_LT(std::strlen(buf.data()), buf.size());
  return buf.data();
}

// Writable positions become \x02, so two templates compare equal only if the same positions are
// writable, whatever text those positions hold.
std::string tmpl(field_type f) {
  std::string s(field_DisplayText(f), static_cast<size_t>(f->tlen));
  for (int k = 0; k < f->wcount; ++k)
    s[static_cast<size_t>(field_TemplatePos(f, k))] = '\x02';
  return s;
}

class FieldMarkup : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m = menu_Open();
  }
  void TearDown() override {
    // A test may close m itself; the check avoids a second close. The base fixture is torn down
    // after the menu is gone.
    if (menu_IsValid(m)) menu_Close(m);
    RuntimeTest::TearDown();
  }
  menu_type m = nullptr;
};

TEST_F(FieldMarkup, WriterFormsAndRunLengthCoding) {
  char v[80];
  const char *d0 = "p", *d1 = "v";
  ASSERT_EQ(1, menu_Printf(m, "@p[3,4]@f{nm}w5pd2h1[ab@[7,#]------       x@@@]@#%%%%%%%%%%%%%%]", v,
                           dummy_funcs, d0, d1));
  // Seven equal characters become a repeat while six dashes stay as they are. The fourteen percent
  // signs in the source stand for seven in the template, and the repeat writes its character
  // escaped, as "%%".
  EXPECT_EQ("@p[3,4]@f{nm}w5pD2h1[ab@[7,#]------@[7, ]x@@@]@#@[7,%%]]",
            markup_of(m, 0, MARKUP_STORAGE));
  EXPECT_EQ("@p[3,4]@f{nm}w5pd2h1[ab@[7,#]------@[7, ]x@@@]@#@[7,%%]]",
            markup_of(m, 0, MARKUP_SOURCE));
  // One data slot: "D" in storage form; "d" in source form only when set.
  ASSERT_EQ(1, menu_Printf(m, "\n@f[###]@fd[#]@fb[]", v, dummy_funcs, v, dummy_funcs, d0, v,
                           dummy_funcs, nullptr));
  // The newline moves on from row 3 to row 4. Field 1 is three columns wide, so field 2 starts at
  // column 3.
  EXPECT_EQ("@p[4,0]@fD[###]", markup_of(m, 1, MARKUP_STORAGE));
  EXPECT_EQ("@p[4,0]@f[###]", markup_of(m, 1, MARKUP_SOURCE));
  EXPECT_EQ("@p[4,3]@fd[#]", markup_of(m, 2, MARKUP_SOURCE));
  char buf[200];
  // An explicit row and column replace the field's own 4,0 in the written text.
  EXPECT_STREQ("@p[9,8]@fD[###]", menu_GetFieldMarkup(m, 1, buf, 9, 8, MARKUP_STORAGE));
}

TEST_F(FieldMarkup, StorageFormRoundTripsThroughTheCheckedReader) {
  rc::check("storage markup rebuilds the same field", [] {
    const std::string alphabet = "ab #@]%-";
    std::string t =
        *rc::gen::container<std::string>(*rc::gen::inRange(0, 60), rc::gen::elementOf(alphabet));
    bool prot = *rc::gen::arbitrary<bool>();
    // The upper bound of inRange is not drawn: width runs from -1 to 69, dcount from 1 to 4 and hi
    // from -1 to 15. A -1 leaves that part out of the markup.
    int width = *rc::gen::inRange(-1, 70);
    int dcount = *rc::gen::inRange(1, 5);
    int hi = *rc::gen::inRange(-1, 16);
    bool named = *rc::gen::arbitrary<bool>();
    // Build the template markup: '#' writable, others escaped.
    std::string body;
    // A template of a#]% becomes a#@]%% here.
    for (char c : t) {
      if (c == '#')
        body += '#';
      else if (c == '@' || c == ']')
        body += std::string("@") + c;
      else if (c == '%')
        body += "%%";
      else
        body += c;
    }
    std::string src = "@p[2,3]@f";
    if (named) src += "{fld}";
    if (width >= 0) src += "w" + std::to_string(width);
    if (prot) src += "p";
    src += "D" + std::to_string(dcount);
    if (hi >= 0) src += "h" + std::to_string(hi);
    src += "[" + body + "]";
    menu_type a = menu_Open(), b = menu_Open();
    // Both numbers start at -1, so a 0 after the read shows that the reader stored the new field's
    // number.
    int na = -1, nb = -1;
    RC_ASSERT(0 == menu_ReadMarkup(a, src.c_str(), nullptr, dummy_funcs, &na));
    RC_ASSERT(na == 0);
    std::vector<char> buf(static_cast<size_t>(menu_FieldMarkupSize(a, 0)));
    // Menu a is read from the generated markup and b from what a writes, so a difference between
    // the two fields means that the writer or the reader lost something.
    menu_GetFieldMarkup(a, 0, buf.data(), -1, -1, MARKUP_STORAGE);
    RC_ASSERT(std::strlen(buf.data()) < buf.size());
    RC_ASSERT(0 == menu_ReadMarkup(b, buf.data(), nullptr, dummy_funcs, &nb));
    field_type fa = menu_GetField(a, 0), fb = menu_GetField(b, 0);
    RC_ASSERT(tmpl(fa) == tmpl(fb));
    RC_ASSERT(fa->width == fb->width);
    RC_ASSERT(fa->flags == fb->flags);
    RC_ASSERT(fa->datacount == fb->datacount);
    RC_ASSERT(fa->row == fb->row && fa->col == fb->col);
    // Without a name in the markup the lookup must not find field 0, so both outcomes are checked
    // in one line.
    RC_ASSERT((menu_FindFieldName(b, "fld") == 0) == named);
    menu_Close(a);
    menu_Close(b);
  });
}

TEST_F(FieldMarkup, NamesAndLongTemplatesSurviveTheRoundTrip) {
  // A "%" in a name is written as "%%"; a repeat that starts exactly when the
  // scratch buffer is full is still read (the buffer grows for its text).
  std::string body;
  // Forty times "ab" makes 80 characters, the scratch capacity that a new menu starts with.
  for (int i = 0; i < 40; ++i)
    body += "ab";
  body += "ccccccc";
  std::string src = "@f{50%%}[" + body + "]";
  int n = -1;
  ASSERT_EQ(0, menu_ReadMarkup(m, src.c_str(), nullptr, dummy_funcs, &n));
  EXPECT_STREQ("50%", menu_GetFieldName(m, 0));
  // The first read sees seven plain c's. Writing turns them into @[7,c] right after the 80th
  // character, so it is the second read, into b, that meets a repeat at the full buffer.
  std::string w = markup_of(m, 0, MARKUP_STORAGE);
  EXPECT_EQ("@p[0,0]@f{50%%}D[" + body.substr(0, 80) + "@[7,c]]", w);
  menu_type b = menu_Open();
  int k = -1;
  ASSERT_EQ(0, menu_ReadMarkup(b, w.c_str(), nullptr, dummy_funcs, &k));
  EXPECT_EQ(tmpl(menu_GetField(m, 0)), tmpl(menu_GetField(b, 0)));
  EXPECT_EQ(0, menu_FindFieldName(b, "50%"));
  menu_Close(b);
}

TEST_F(FieldMarkup, RunsLongerThanOneRepeatAreSplit) {
  // A repeat gives at most 1000 characters: longer runs take several.
  struct Case {
    // The 1020 writable characters split into 1000 and 20. With 1003, the three left over are too
    // short for a repeat and stay plain. The source repeats of 500 and 510 are one run of 1010 in
    // the template, so they come back as 1000 and 10.
    const char *markup, *written;
  } cases[] = {
      {"@f[@[1000,#]@[20,#]]", "@p[0,0]@fD[@[1000,#]@[20,#]]"},
      {"@f[@[1000,#]###]", "@p[0,0]@fD[@[1000,#]###]"},
      {"@f[@[1000,x]@[15,x]#]", "@p[0,0]@fD[@[1000,x]@[15,x]#]"},
      {"@f[@[500,@@]@[510,@@]]", "@p[0,0]@fD[@[1000,@@]@[10,@@]]"},
  };
  for (const Case &c : cases) {
    menu_type a = menu_Open(), b = menu_Open();
    int na = -1, nb = -1;
    ASSERT_EQ(0, menu_ReadMarkup(a, c.markup, nullptr, dummy_funcs, &na)) << c.markup;
    std::string w = markup_of(a, 0, MARKUP_STORAGE);
    EXPECT_EQ(c.written, w);
    EXPECT_EQ(0, menu_ReadMarkup(b, w.c_str(), nullptr, dummy_funcs, &nb)) << w;
    // The field number has to be right before field 0 of b is used below, so a mismatch stops the
    // test here.
    ASSERT_EQ(0, nb);
    EXPECT_EQ(tmpl(menu_GetField(a, 0)), tmpl(menu_GetField(b, 0))) << c.markup;
    menu_Close(a);
    menu_Close(b);
  }
}

TEST_F(FieldMarkup, ALongNameFromNameFieldFitsTheSize) {
  char v[4];
  ASSERT_EQ(1, menu_Printf(m, "@f[##]", v, dummy_funcs));
  // Sixty percent signs take 120 characters once doubled, more than the 99 plain letters, so the
  // size must allow for escapes and not just for the name's length.
  for (const std::string &name : {std::string(99, 'n'), std::string(60, '%')}) {
    ASSERT_EQ(1, menu_NameField(m, 0, name.c_str()));
    std::string w = markup_of(m, 0, MARKUP_SOURCE); // checks the size against the text
    EXPECT_NE(std::string::npos, w.find(name.substr(0, 20))) << w;
  }
}

// A repeat of seven, @[7, ], takes six characters and saves one; a repeat of six would take as
// many characters as the run itself.
TEST_F(FieldMarkup, RunsOfSixAndSeven) {
  char v[4];
  ASSERT_EQ(1, menu_Printf(m, "@f[      ]@f[       ]", v, dummy_funcs, v, dummy_funcs));
  EXPECT_EQ("@p[0,0]@fD[      ]", markup_of(m, 0, MARKUP_STORAGE));
  EXPECT_EQ("@p[0,6]@fD[@[7, ]]", markup_of(m, 1, MARKUP_STORAGE));
}

struct Refusal {
  const char *markup;
  int error;
};

TEST_F(FieldMarkup, CheckedReaderReturnsErrorsInsteadOfEnding) {
  const Refusal cases[] = {
      {"%d", 56},          {"%s", 56},           {"@fd[#]", 77},     {"@fb[]", 77},
      {"@f[#]@f[#]", 74},  {"@p[40000,1]", 175}, {"@p[1,-5]x", 175}, {"@a[300]", 71},
      {"@fw40000[#]", 77}, {"@fD99999[#]", 77},  {"@[2000,a]", 64},  {"@[99999999999,ab]", 64},
      {"@f{", 58},         {"@f[@[", 58},        {"@z", 74},         {"@f[@[3]]", 59},
      {"abc@", 58},
  };
  for (const Refusal &c : cases) {
    menu_type t = menu_Open();
    // The odd start value shows that the reader itself stores -1 when no field was made.
    int n = 7;
    EXPECT_EQ(c.error, menu_ReadMarkup(t, c.markup, nullptr, dummy_funcs, &n)) << c.markup;
    // Two fields are given only one funcs entry: the second is refused with 74, while the first
    // remains as field 0 and its number is still reported.
    bool second = std::strcmp(c.markup, "@f[#]@f[#]") == 0; // the first field stays
    EXPECT_EQ(second ? 0 : -1, n) << c.markup;
    EXPECT_EQ(second ? 1 : 0, t->nfields) << c.markup;
    // A refusal leaves the menu open, so the caller still has to close it.
    EXPECT_EQ(1, menu_IsValid(t));
    menu_Close(t);
  }
  int n = -1;
  EXPECT_EQ(0, menu_ReadMarkup(m, "Name: @f{name}w5[@[10,#]] 100%%", nullptr, dummy_funcs, &n));
  EXPECT_EQ(0, n);
  // "Name: " takes 6 columns and the field shows 5 of its 10 template characters, so the text
  // behind it starts at column 11.
  EXPECT_EQ(" 100%", line_text(m, 0).substr(11));
  // Reading text without a field sets n back to -1, although it held 0 from the read before.
  EXPECT_EQ(0, menu_ReadMarkup(m, "plain text", nullptr, nullptr, &n));
  EXPECT_EQ(-1, n);
  menu_type c = menu_Open();
  menu_Close(c);
  EXPECT_EQ(54, menu_ReadMarkup(c, "x", nullptr, nullptr, &n));
}

class MenuOps : public FieldMarkup {
protected:
  // Rows: 0 holds fields 0,1,2 (places 0-2); row 2 holds 3,4; row 4 holds 5.
  void SetUp() override {
    FieldMarkup::SetUp();
    // The six fields share the storage v. Each is two columns wide with a space between
    // neighbours, so row 0 has its fields at columns 0, 3 and 6.
    ASSERT_EQ(1, menu_Printf(m, "@f{a}[##] @f{b}[##] @f{c}[##]\n\n@f{d}[##] @f{e}[##]\n\n@f{f}[##]",
                             v, dummy_funcs, v, dummy_funcs, v, dummy_funcs, v, dummy_funcs, v,
                             dummy_funcs, v, dummy_funcs));
    ASSERT_EQ(6, m->nfields);
  }
  // The chain starts at the row's first field and follows next until it turns negative, so the
  // result shows the linked order and not the field numbers. An unnamed field appears as "?".
  std::vector<std::string> row_names(int row) {
    std::vector<std::string> out;
    for (int k = menu_FieldRowOf(m, row); k >= 0; k = menu_GetField(m, k)->next)
      out.push_back(menu_GetFieldName(m, k) ? menu_GetFieldName(m, k) : "?");
    return out;
  }
  char v[8] = "";
};

TEST_F(MenuOps, NeighboursByRowAndPlace) {
  EXPECT_EQ(4, menu_FieldBelow(m, 2)) << "place 2 into a row of two lands on its second";
  // Row 1 has no fields, so the search goes on to row 2; from row 2 it passes the empty row 3 in
  // the same way.
  EXPECT_EQ(3, menu_FieldBelow(m, 0));
  EXPECT_EQ(5, menu_FieldBelow(m, 4));
  EXPECT_EQ(-1, menu_FieldBelow(m, 5));
  EXPECT_EQ(1, menu_FieldAbove(m, 4));
  EXPECT_EQ(-1, menu_FieldAbove(m, 1));
  EXPECT_EQ(0, menu_FieldLeft(m, 1));
  EXPECT_EQ(-1, menu_FieldRight(m, 2));
  // A field number that does not exist gives 52, a null menu 43.
  EXPECT_EQ(52, error_of([&] { menu_FieldAbove(m, 9); }));
  EXPECT_EQ(43, error_of([&] { menu_FieldBelow(nullptr, 0); }));
}

// Only the numbers change hands: a becomes field 4 but stays on row 0, and e becomes field 0 but
// stays on row 2. The rows therefore list the same names as before, and row 0 now starts with
// number 4.
TEST_F(MenuOps, SwapKeepsPositionsAndRenumbers) {
  ASSERT_EQ(1, menu_SwapFields(m, 0, 4));
  EXPECT_EQ(2, menu_GetField(m, 0)->row);
  EXPECT_EQ(0, menu_GetField(m, 4)->row);
  EXPECT_EQ(4, menu_FindFieldName(m, "a"));
  EXPECT_EQ(0, menu_FindFieldName(m, "e"));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), row_names(0));
  EXPECT_EQ((std::vector<std::string>{"d", "e"}), row_names(2));
  EXPECT_EQ(4, menu_FieldRowOf(m, 0));
}

TEST_F(MenuOps, DeleteFieldAndRows) {
  ASSERT_EQ(1, menu_DeleteField(m, 1));
  EXPECT_EQ(5, m->nfields);
  EXPECT_EQ(-1, menu_FindFieldName(m, "b"));
  // Numbers above the deleted one move down by one, so c goes from 2 to 1 and f from 5 to 4. The
  // place of c within its row closes up as well.
  EXPECT_EQ(1, menu_FindFieldName(m, "c"));
  EXPECT_EQ(4, menu_FindFieldName(m, "f"));
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), row_names(0));
  EXPECT_EQ(1, menu_GetField(m, 1)->place);
  ASSERT_EQ(1, menu_DeleteRows(m, 1, 2)); // the empty row 1 and row 2 with d and e
  EXPECT_EQ(3, m->nfields);
  // Field f was on row 4, and two rows above it are gone. Its number drops from 4 to 2 because d
  // and e went with their row.
  EXPECT_EQ(2, menu_GetField(m, 2)->row) << "later rows move up";
  EXPECT_EQ((std::vector<std::string>{"f"}), row_names(2));
  EXPECT_EQ(2, menu_FindFieldName(m, "f"));
  EXPECT_EQ(1, menu_DeleteRows(m, 0, 0)) << "a count below 1 does nothing";
  // Only row 2 is left to delete from there on, which takes f and leaves a and c.
  EXPECT_EQ(1, menu_DeleteRows(m, 2, 99)) << "a count past the end is cut";
  EXPECT_EQ(2, m->nfields);
  EXPECT_EQ(85, error_of([&] { menu_DeleteRows(m, 40, 1); }));
  EXPECT_EQ(85, error_of([&] { menu_DeleteRows(m, -1, 1); }));
  EXPECT_EQ(82, error_of([&] { menu_DeleteField(m, 9); }));
}

TEST_F(MenuOps, MoveNameMarkAndCopy) {
  // Column 2 lies between a at column 0 and b at column 3, so f is linked in second although its
  // number stays 5.
  ASSERT_EQ(1, menu_MoveField(m, 5, 0, 2));
  EXPECT_EQ((std::vector<std::string>{"a", "f", "b", "c"}), row_names(0));
  // Six fields have the numbers 0 to 5, so 6 is the first one refused.
  EXPECT_EQ(81, error_of([&] { menu_MoveField(m, 6, 0, 0); }));
  ASSERT_EQ(1, menu_NameField(m, 0, "zz"));
  EXPECT_EQ(-1, menu_FindFieldName(m, "a"));
  EXPECT_EQ(0, menu_FindFieldName(m, "zz"));
  menu_MarkField(m, 2, 0x1e, 0x2f);
  EXPECT_TRUE(menu_GetField(m, 2)->flags & FLD_MARKED);
  // Copy into another menu: the same template, name, marks and data.
  menu_type t = menu_Open();
  // The arguments are the target with its row and column, then the source menu and field number.
  // The result is the number in the target, 0 here because t had no fields.
  int n = menu_CopyField(t, 1, 2, m, 2);
  ASSERT_EQ(0, n);
  field_type g = menu_GetField(t, 0);
  EXPECT_EQ(1, g->row);
  EXPECT_EQ(2, g->col);
  EXPECT_EQ(2, g->wcount);
  EXPECT_EQ(0x1e, g->markattr);
  EXPECT_EQ(0, menu_FindFieldName(t, "c"));
  EXPECT_EQ(dummy_funcs, g->funcs);
  menu_Close(t);
}

TEST_F(MenuOps, DeletingTheLastRowsLeavesNoEmptyRow) {
  menu_type t = menu_Open();
  ASSERT_EQ(1, menu_Printf(t, "top@a[0x1e]\n@a[0]mid\n@a[0x2f]low@f[#]", v, dummy_funcs));
  ASSERT_EQ(3, menu_GetRows(t));
  ASSERT_EQ(0x1e, attr_at(t, 0, 3)) << "row 0's line end";
  // Two rows remain from row 1 on, so the count of 5 is cut. The newline that ended row 0 must not
  // leave an empty row 1 behind.
  ASSERT_EQ(1, menu_DeleteRows(t, 1, 5));
  EXPECT_EQ(1, menu_GetRows(t));
  EXPECT_EQ("top", line_text(t, 0));
  EXPECT_EQ("<none>", line_text(t, 1));
  EXPECT_EQ(0x1e, attr_at(t, 0, 3)) << "the row keeps its line-end colour";
  EXPECT_EQ(0, t->nfields);
  // Deleting the only row empties it, since a menu's text has at least one row.
  ASSERT_EQ(1, menu_DeleteRows(t, 0, 1));
  EXPECT_EQ(1, menu_GetRows(t));
  EXPECT_EQ("", line_text(t, 0));
  menu_Close(t);
}

TEST_F(MenuOps, AnnotationsFollowTheirFields) {
  // The funcs names of field n sit at MENU_ANN_FIELDBASE + n behind the
  // screen's own (1 move method, 2 special function); variable and type
  // names at n. The funcs and type handles belong to the shared symbol
  // lookup, the variable names to the menu's string pool.
  m->ann_funcs = darray_Create(16, sizeof(short));
  m->ann_var = darray_Create(8, sizeof(short));
  m->ann_type = darray_Create(8, sizeof(short));
  m->strings = nindex_Create(8, 0);
  auto put = [](darray a, int i, int h) {
    short x = static_cast<short>(h);
    darray_Put(a, static_cast<unsigned>(i), &x);
  };
  auto get = [](darray a, int i) {
    // A start value of -99 makes a read that stores nothing stand out from both a handle and the
    // -1 for no name.
    short x = -99;
    darray_Get(a, static_cast<unsigned>(i), &x);
    return static_cast<int>(x);
  };
  put(m->ann_funcs, 1, 71);
  put(m->ann_funcs, 2, 72);
  // Values from 100 and from 200 tell the array and the original field number apart, so a handle
  // that lands in the wrong slot can be recognised.
  for (int i = 0; i < 6; ++i) {
    put(m->ann_funcs, MENU_ANN_FIELDBASE + i, 100 + i);
    put(m->ann_type, i, 200 + i);
    put(m->ann_var, i, nindex_Add(m->strings, ("var" + std::to_string(i)).c_str(), nullptr));
  }
  // Variable handles count within one menu's pool, so they are compared by their text, looked up
  // in the pool of the menu that holds them.
  auto var = [&](menu_type mm, int i) {
    return std::string(nindex_Name(mm->strings, get(mm->ann_var, i)));
  };
  ASSERT_EQ(1, menu_SwapFields(m, 0, 3));
  EXPECT_EQ(103, get(m->ann_funcs, MENU_ANN_FIELDBASE + 0));
  EXPECT_EQ(100, get(m->ann_funcs, MENU_ANN_FIELDBASE + 3));
  EXPECT_EQ(203, get(m->ann_type, 0));
  EXPECT_EQ("var0", var(m, 3));
  ASSERT_EQ(1, menu_DeleteField(m, 1));
  EXPECT_EQ(71, get(m->ann_funcs, 1)) << "the screen's own names stay";
  EXPECT_EQ(72, get(m->ann_funcs, 2));
  // Field 2 has become field 1, and its three entries must move down with it. The screen's own
  // entries lie below MENU_ANN_FIELDBASE and must not shift.
  EXPECT_EQ(102, get(m->ann_funcs, MENU_ANN_FIELDBASE + 1));
  EXPECT_EQ(202, get(m->ann_type, 1));
  EXPECT_EQ("var2", var(m, 1));
  // Now field 4 was field 5.
  menu_type t = menu_Open();
  // This field takes number 0, so the copy becomes field 1 and the new arrays get a slot in front
  // of it that has to be filled with -1.
  ASSERT_EQ(1, menu_Printf(t, "@f[#]", v, dummy_funcs));
  int n = menu_CopyField(t, 3, 0, m, 4);
  ASSERT_EQ(1, n);
  EXPECT_EQ(105, get(t->ann_funcs, MENU_ANN_FIELDBASE + 1)) << "a symbol handle, as it is";
  EXPECT_EQ(205, get(t->ann_type, 1));
  EXPECT_EQ("var5", var(t, 1)) << "the text entered in the target's pool";
  // The target had no names before: its other field has none, not handle 0.
  EXPECT_EQ(-1, get(t->ann_funcs, MENU_ANN_FIELDBASE + 0));
  EXPECT_EQ(-1, get(t->ann_var, 0));
  EXPECT_EQ(-1, get(t->ann_type, 0));
  EXPECT_EQ(-1, get(t->ann_funcs, 1));
  menu_Close(t);
  // A field added to a designed menu starts with no names, though the
  // arrays' storage already reaches its slots (unwritten slots read 0).
  int before = menu_FieldCount(m);
  ASSERT_EQ(1, menu_Printf(m, "@p[9,0]@f[##]", v, dummy_funcs));
  EXPECT_EQ(-1, get(m->ann_funcs, MENU_ANN_FIELDBASE + before));
  EXPECT_EQ(-1, get(m->ann_var, before));
  EXPECT_EQ(-1, get(m->ann_type, before));
}

// Reading 300 characters grows the scratch buffer from 80, which may move it. The copy's var must
// be the address after that growth, or it would point at released memory.
TEST_F(MenuOps, ACopyPointsAtTheTargetsScratchBufferAsItIsAfterTheRead) {
  menu_type t = menu_Open(), u = menu_Open();
  ASSERT_EQ(1, menu_Printf(t, "@f[@[300,#]]", v, dummy_funcs));
  int n = menu_CopyField(u, 0, 0, t, 0);
  ASSERT_EQ(0, n);
  EXPECT_GE(u->scratchcap, 300) << "the read grew the scratch buffer";
  EXPECT_EQ(static_cast<void *>(u->scratch), menu_GetField(u, 0)->var);
  menu_Close(t);
  menu_Close(u);
}

// Row 500 lies far beyond the rows in use, so the move needs a larger row index while allocations
// fail from the first one on.
TEST_F(MenuOps, AMoveThatRunsOutOfMemoryLeavesTheFieldWhereItWas) {
  mem_FailFrom(1);
  EXPECT_EQ(0, menu_MoveField(m, 1, 500, 0)) << "the row index cannot grow";
  mem_FailOff();
  EXPECT_EQ(0, menu_GetField(m, 1)->row);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), row_names(0));
  // Deleting the same field afterwards shows that the failed move left the row's links whole.
  ASSERT_EQ(1, menu_DeleteField(m, 1));
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), row_names(0));
}

TEST_F(MenuOps, CopyingATemplateFullOfEscapesFitsItsBuffer) {
  // Every character of this template takes two characters of markup.
  std::string body;
  // The three escapes alternate, so no run forms that a repeat could shorten: 300 template
  // characters need 600 characters of markup.
  for (int i = 0; i < 300; ++i)
    body += (i % 3 == 0) ? "@@" : (i % 3 == 1) ? "@]" : "%%";
  std::string src = "@f[" + body + "]";
  menu_type t = menu_Open();
  ASSERT_EQ(1, menu_Printf(t, src.c_str(), v, dummy_funcs));
  int n = menu_CopyField(m, 9, 0, t, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(tmpl(menu_GetField(t, 0)), tmpl(menu_GetField(m, n)));
  menu_Close(t);
}

} // namespace
