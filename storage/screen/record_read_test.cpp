// The screen-record reader: records written as text into a block file are
// loaded on the memory display and the built windows checked: geometry and
// colours, fields with their funcs, data and bobs, text chunks, names kept
// for unknown and "_" names, the variables block, and damaged records that
// fail whole with a clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "panelix.h"
#include "px_fields.h"
#include "px_sedwin.h"
#include "px_sfile.h"
#include "px_ted.h"
#include "runtime/testing/rt_fixture.h"
#include "storage/bfile_testutil.h"

namespace {

// The underscore test compares the address the sed holds with this one; the result plays no part
// in it.
int own_special(sed_type, int) { return 0; }
field_funcs_struct own_funcs[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, 4}};

// The library's names, a plain window class and two of the designer's own
// ("_" names).
std::vector<fsyminit_struct> table_with_own_names() {
  std::vector<fsyminit_struct> t;
  // The loop ends at the first entry whose name, func and data are all null. That keeps the
  // library's end entry out of the copy, since entries added behind it would be past the end;
  // FSYM_LISTEND closes the extended table instead.
  for (const fsyminit_struct *e = fsym_LibraryTable; e->name || e->func || e->data; ++e)
    t.push_back(*e);
  t.push_back({FSYM_CLASS});
  t.push_back({"plainwin_Class", reinterpret_cast<VOID_FPTR>(plainwin_Class), nullptr});
  t.push_back({FSYM_SPECIAL});
  t.push_back({"_spc_Own", reinterpret_cast<VOID_FPTR>(own_special), nullptr});
  t.push_back({FSYM_VARTYPES});
  // One literal carries two strings, the variable type "int *" and, behind the embedded NUL, the
  // name "_own_funcs". The underscore is no octal digit, so the \0 escape ends before it. Anything
  // that copies this as an ordinary C string would lose the second name.
  t.push_back({"int *\0_own_funcs", nullptr, own_funcs});
  t.push_back({FSYM_LISTEND});
  return t;
}

// Window part of a record: class line to explode name.
std::string window_part(const std::string &cls, const std::string &geometry,
                        const std::string &border = "", const std::string &title = "") {
  return cls + "\n132\n132\n" + geometry + "\n\n" + border + "\n" + title + "\n\n\n";
}

// The defaults describe a string field with one empty data item, which suits markup without a D
// count. A test that sets D3 in the markup must supply three items, or the reader refuses the
// record.
struct Field {
  std::string funcs = "string_funcs", type = "char *", var, markup;
  std::vector<std::string> data = {""};
  std::string marks = "-1 -1";
  std::string bob; // a whole nested record
};

// A sed record: its window part, fields, a text (written as chunks of at
// most 1000), the sed line and names.
struct Sed {
  std::vector<Field> fields;
  std::string text;
  int attr = 7;
  // The sed line is label, background, regular, selected and the two highlight colours, where -1
  // -1 leaves the sed's own highlights. The names are three lines: the move method, the special
  // function and one left empty throughout these tests.
  std::string sedline = "0 7 7 112 -1 -1", names = "\n\n\n";
  std::string head = window_part("sedwin_Class", "2 5 10 40 0 0 0 8 7 0 7");
  std::string menu_rest = "32000 4 0 0 0 32 32";
  std::string str() const {
    // The size written is one more than the text because the menu reads back with a newline added
    // at its end: an empty text gives 1, and 1751 characters give 1752.
    std::string r = head + std::to_string(fields.size()) + " " + std::to_string(text.size() + 1) +
                    " " + menu_rest + "\n";
    for (const Field &f : fields) {
      // Each field takes five lines (marks and counts, funcs, type, var, markup), then one line
      // for each data item. The last number on the first line says whether a nested record
      // follows; that record is added as it stands, so it must bring its own final newline.
      r += f.marks + " 0 " + std::to_string(f.data.size()) + " " + (f.bob.empty() ? "0" : "1") +
           "\n" + f.funcs + "\n" + f.type + "\n" + f.var + "\n" + f.markup + "\n";
      for (const std::string &d : f.data)
        r += d + "\n";
      r += f.bob;
    }
    // No newline is put behind a chunk's characters, so the next header follows them directly:
    // "ab" in attribute 7 becomes "2 7", a newline, then "ab0 7". An empty text writes no chunk,
    // just the closing line of length 0.
    for (size_t at = 0; at < text.size(); at += 1000) {
      std::string part = text.substr(at, 1000);
      r += std::to_string(part.size()) + " " + std::to_string(attr) + "\n" + part;
    }
    r += "0 " + std::to_string(attr) + "\n";
    return r + sedline + "\n" + names;
  }
};

// The physical line of the first place of part in a record.
int line_of(const std::string &rec, const std::string &part) {
  // The part must occur in the record, as the position found is used unchecked. Lines are counted
  // from 1 by the newlines before it, so those inside a nested record or a text chunk count too.
  size_t at = rec.find(part);
  return static_cast<int>(std::count(rec.begin(), rec.begin() + static_cast<long>(at), '\n')) + 1;
}

// Each test writes its records with store, which leaves the file open in sf_, and then builds
// windows from it with load. Windows that load returns are noted in opened_ and closed by
// TearDown; a window made by another call has to be added there or closed by the test.
class ReaderTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    rtt::RuntimeTest::SetUp();
    // Both settings belong to the whole library and not to a file, so the old values are kept for
    // TearDown to put back. The tests on unknown names rely on sedwin_Class being the default
    // class here.
    old_class_ = px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
    old_funcs_ = px_SetFallbackFieldFuncs(nullptr);
    path_ = dir_.file("screens.tsy");
  }
  void TearDown() override {
    // Windows go first, then the file, and the base fixture last, since closing both still needs
    // the running library. The validity check lets a test close a window itself without a second
    // close here.
    for (win_type w : opened_)
      if (win_IsValid(w)) wobj_Close(w);
    if (sf_) sfile_Close(sf_);
    px_SetDefaultWindowClass(old_class_);
    px_SetFallbackFieldFuncs(old_funcs_);
    rtt::RuntimeTest::TearDown();
  }

  // Stores records as named blocks and opens the file for reading.
  void store(const std::vector<std::pair<std::string, std::string>> &blocks,
             const fsyminit_struct *symtab = nullptr) {
    // The block file is written and closed before sfile_Open opens the same path for reading. The
    // ASSERT macros need a void function and return from this one alone, so the calling test still
    // runs on after a failure.
    bfile_type bf = bfile_Open(path_.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf);
    for (const auto &[name, text] : blocks) {
      ASSERT_EQ(1, bfile_OpenBlock(bf, name.c_str(), BFILE_TAG_SCREEN));
      ASSERT_EQ(1, bfile_Write(bf, text.data(), static_cast<int>(text.size())));
    }
    bfile_Close(bf);
    sf_ = sfile_Open(path_.c_str(), symtab, nullptr, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, sf_);
  }

  sed_type load(const std::string &name, int keepvars = 0) {
    // A failed load gives null and is not noted for closing. The result is typed as a sed for
    // convenience; a test that loads a plain window must cast it back to win_type before using it.
    win_type w = sfile_LoadScreen(sf_, name.c_str(), keepvars);
    if (w) opened_.push_back(w);
    return reinterpret_cast<sed_type>(w);
  }

  // The text of a menu and the attribute of each character.
  static std::string text_of(menu_type m) {
    std::string s(static_cast<size_t>(tb_Length(m->tb)), '\0');
    tb_Read(m->tb, 0, s.data(), static_cast<long>(s.size()));
    return s;
  }
  static std::vector<int> attrs_of(menu_type m) {
    std::vector<int> a;
    for (long i = 0; i < tb_Length(m->tb); ++i)
      a.push_back(tb_AttrAt(m->tb, i));
    return a;
  }

  bftest::ScratchDir dir_;
  std::string path_;
  sfile_type sf_ = nullptr;
  std::vector<win_type> opened_;
  VOID_FPTR old_class_ = nullptr;
  void *old_funcs_ = nullptr;
};

TEST_F(ReaderTest, SedWithFieldsDataTextAndAUserFunctionBob) {
  Field f;
  f.var = "name";
  // The field sits at column 6, right behind the six characters of "Name: ", and D3 gives it three
  // data slots to match the three items set next. The second field has no D count and so has one
  // slot for its one default item.
  f.markup = "@p[0,6]@f{name}D3[#####]";
  f.data = {"first", "", ""}; // a null item and an empty one: both read as null
  f.marks = "47 110";
  f.bob = "ufunc_Class\n3\nmy_unknown_func\n";
  Field g;
  g.markup = "@p[1,0]@f[##]";
  Sed r;
  r.fields = {f, g};
  r.text = "Name: \nab\ncd";
  r.attr = 0x1f;
  r.sedline = "4 23 31 79 15 112";
  r.head = window_part("sedwin_Class", "2 5 10 40 0 1 1 8 30 3 23");
  store({{"form", r.str()}});
  sed_type s = load("form");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  EXPECT_STREQ("", sfile_Error(sf_));
  menu_type m = sed_GetMenu(s);
  ASSERT_EQ(2, menu_FieldCount(m));
  int row, col;
  sed_GetPosition(s, &row, &col);
  EXPECT_EQ(2, row);
  EXPECT_EQ(5, col);
  // The corners in the geometry are inclusive: rows 2 to 10 make 10 - 2 + 1 = 9 and columns 5 to
  // 40 make 40 - 5 + 1 = 36.
  EXPECT_EQ(9, sed_GetHeight(s));
  EXPECT_EQ(36, sed_GetWidth(s));
  EXPECT_EQ(8, s->w.shadow_attr);
  EXPECT_EQ(1, s->w.shadow_w);
  int reg, bg, sel, hreg, hsel;
  sed_GetColors(s, &reg, &bg, &sel);
  sed_GetHiColors(s, &hreg, &hsel);
  // The getters do not follow the order of the sed line "4 23 31 79 15 112", where the background
  // 23 stands before the regular colour 31. All the values differ, so a swapped pair would show.
  EXPECT_EQ((std::vector<int>{31, 23, 79, 15, 112}), (std::vector<int>{reg, bg, sel, hreg, hsel}));
  EXPECT_EQ(4, sed_GetLabel(s));
  field_type f0 = menu_GetField(m, 0);
  EXPECT_EQ(string_funcs, f0->funcs);
  ASSERT_EQ(3, f0->datacount);
  EXPECT_STREQ("first", static_cast<const char *>(f0->data[0]));
  EXPECT_EQ(nullptr, f0->data[1]);
  EXPECT_EQ(nullptr, f0->data[2]);
  EXPECT_TRUE(f0->flags & FLD_MARKED);
  EXPECT_EQ(47, f0->markattr);
  EXPECT_EQ(110, f0->markselattr);
  EXPECT_STREQ("name", menu_GetFieldName(m, 0));
  // The ufunc bob: its value, the default function for an unknown name, the
  // name kept.
  ASSERT_TRUE(ufunc_IsUfunc(f0->bob));
  EXPECT_EQ(3, ufunc_GetValue(f0->bob));
  EXPECT_EQ(ufunc_DefaultFunc, ufunc_GetFunc(f0->bob));
  EXPECT_STREQ("my_unknown_func",
               sfile_FuncNameOf(sf_->tables, reinterpret_cast<win_type>(f0->bob), FSYMC_USER));
  EXPECT_EQ("Name: \nab\ncd\n", text_of(m));
  for (int a : attrs_of(m))
    EXPECT_EQ(0x1f, a);
}

TEST_F(ReaderTest, ChunksOf968And783ReadBackAsOneTextOfOneAttribute) {
  std::string text;
  // Whole lines are added until there are at least 1751 characters, and the resize then cuts the
  // last one, leaving exactly 968 + 783.
  for (int i = 0; text.size() < 1751; ++i)
    text += "Line " + std::to_string(i) + " of a long text in one attribute.\n";
  text.resize(1751);
  Sed r;
  std::string rec = r.str();
  // Two chunks of 968 and 783 and the closing line, as the writer splits it.
  std::string chunks = "968 27\n" + text.substr(0, 968) + "783 27\n" + text.substr(968) + "0 27\n";
  // This is what Sed writes for no fields and an empty text, and it must match the defaults there
  // to the character. If it is not found, replace throws out_of_range. The chunks are put in by
  // hand because str() would split the text at 1000.
  const std::string menu = "0 1 32000 4 0 0 0 32 32\n0 7\n";
  rec.replace(rec.find(menu), menu.size(), "0 1752 32000 4 0 0 0 32 32\n" + chunks);
  store({{"long", rec}});
  sed_type s = load("long");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  EXPECT_EQ(text + "\n", text_of(s->menu));
  std::vector<int> a = attrs_of(s->menu);
  EXPECT_EQ(a.size(), static_cast<size_t>(std::count(a.begin(), a.end(), 27)));
}

TEST_F(ReaderTest, HighlightColoursAndBackgroundAreKeptOrLeftAtTheirDefaults) {
  Sed hi, nohi;
  hi.sedline = "0 7 7 112 15 112";
  hi.text = nohi.text = "x";
  // A plain window's record is its window part alone.
  std::string ten = window_part("plainwin_Class", "0 0 0 9 0 0 0 0 7 0");
  std::string eleven = window_part("plainwin_Class", "0 0 0 9 0 0 0 0 7 0 30");
  auto table = table_with_own_names();
  // The extended table is needed for plainwin_Class to be found by name; an unknown class would be
  // built as the default sedwin_Class, which expects more than a window part.
  store({{"hi", hi.str()}, {"nohi", nohi.str()}, {"ten", ten}, {"eleven", eleven}}, table.data());
  sed_type s = load("hi");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  int hr, hs;
  sed_GetHiColors(s, &hr, &hs);
  EXPECT_EQ(15, hr);
  EXPECT_EQ(112, hs);
  s = load("nohi");
  ASSERT_NE(nullptr, s);
  sed_GetHiColors(s, &hr, &hs);
  EXPECT_EQ(0x0F, hr) << "the sed's own defaults";
  EXPECT_EQ(0x70, hs);
  win_type w10 = reinterpret_cast<win_type>(load("ten"));
  win_type w11 = reinterpret_cast<win_type>(load("eleven"));
  ASSERT_NE(nullptr, w10) << sfile_Error(sf_);
  ASSERT_NE(nullptr, w11) << sfile_Error(sf_);
  EXPECT_EQ(7, win_GetAttr(w10)) << "ten numbers leave the background";
  EXPECT_EQ(30, win_GetAttr(w11));
}

TEST_F(ReaderTest, UnknownNamesLoadWithDefaultsAndAreKept) {
  Field f;
  f.funcs = "fancy_funcs";
  f.type = "fancy_t *";
  f.var = "fancy";
  f.markup = "@p[0,0]@f[###]";
  Sed r;
  r.fields = {f};
  r.text = "x";
  r.names = "ted_Wander\nspc_Mine\n\n";
  // Spelled out because window_part leaves the mouse and explode lines empty, and this test needs
  // an unknown name in each.
  r.head = "mystery_Class\n132\n132\n2 5 10 40 0 0 0 8 7 0 7\n\nbd_fancy\nT\nsedmou_Magic\n"
           "exp_Sparkle\n";
  store({{"u", r.str()}});
  sed_type s = load("u");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  // Each unknown name has its own substitute: the default class for the class, string_funcs for
  // the field, bd_prompt for the border, sed_DefaultMove for the move method, and null for mouse,
  // explode and special.
  EXPECT_EQ(reinterpret_cast<class_fptr>(sedwin_Class), s->w.cls);
  EXPECT_EQ(string_funcs, menu_GetField(s->menu, 0)->funcs);
  EXPECT_EQ(nullptr, s->w.mouse);
  EXPECT_EQ(nullptr, s->w.extra);
  EXPECT_EQ(nullptr, sed_GetSpecial(s));
  EXPECT_EQ(sed_DefaultMove, s->movemethod);
  ASSERT_NE(nullptr, bd_Of(&s->w));
  EXPECT_EQ(reinterpret_cast<class_fptr>(bd_prompt), bd_Of(&s->w)->cls);
  const fsym_tables *t = sf_->tables;
  win_type w = &s->w;
  EXPECT_STREQ("mystery_Class", sfile_FuncNameOf(t, w, FSYMC_CLASS));
  EXPECT_STREQ("bd_fancy", sfile_FuncNameOf(t, w, FSYMC_BORDER));
  EXPECT_STREQ("sedmou_Magic", sfile_FuncNameOf(t, w, FSYMC_MOUSE));
  EXPECT_STREQ("exp_Sparkle", sfile_FuncNameOf(t, w, FSYMC_EXPLODE));
  EXPECT_STREQ("ted_Wander", sfile_FuncNameOf(t, w, FSYMC_MOVEMETHOD));
  EXPECT_STREQ("spc_Mine", sfile_FuncNameOf(t, w, FSYMC_SPECIAL));
  const char *fn, *var, *type;
  // The out pointers come as funcs, variable, type, whereas the record has the type line before
  // the variable line.
  sfile_GetFieldNames(t, s->menu, 0, &fn, &var, &type);
  EXPECT_STREQ("fancy_funcs", fn);
  EXPECT_STREQ("fancy", var);
  EXPECT_STREQ("fancy_t *", type);
  // Once the window has another function, that function's name is the answer.
  win_SetBorder(w, bd_std);
  EXPECT_STREQ("bd_std", sfile_FuncNameOf(t, w, FSYMC_BORDER));
  menu_GetField(s->menu, 0)->funcs = xstring_funcs;
  sfile_GetFieldNames(t, s->menu, 0, &fn, nullptr, nullptr);
  EXPECT_STREQ("xstring_funcs", fn);
}

TEST_F(ReaderTest, TheFallbackFieldFuncsAreTheApplicationsWhenSet) {
  Field f;
  f.funcs = "fancy_funcs";
  f.markup = "@p[0,0]@f[###]";
  Sed r;
  r.fields = {f};
  store({{"u", r.str()}});
  // Loaded once with the library's fallback, the name is kept by the lookup
  // every file shares; it stays unknown, so a later load follows the
  // fallback the application has set since.
  sed_type first = load("u");
  ASSERT_NE(nullptr, first) << sfile_Error(sf_);
  EXPECT_EQ(string_funcs, menu_GetField(first->menu, 0)->funcs);
  px_SetFallbackFieldFuncs(xstring_funcs);
  sed_type s = load("u");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  EXPECT_EQ(xstring_funcs, menu_GetField(s->menu, 0)->funcs);
  const char *funcs = nullptr;
  sfile_GetFieldNames(sf_->tables, s->menu, 0, &funcs, nullptr, nullptr);
  EXPECT_STREQ("fancy_funcs", funcs) << "the name is written back as read";
}

TEST_F(ReaderTest, UnderscoreNamesBindOnlyInTheDesignersOwnFiles) {
  auto table = table_with_own_names();
  Field f;
  f.funcs = "_own_funcs";
  f.type = "int *";
  f.markup = "@p[0,0]@f[###]";
  Sed r;
  r.fields = {f};
  r.names = "\n_spc_Own\n\n";
  store({{"s", r.str()}}, table.data());
  // Own file 0 comes first on purpose: the names are then already kept as unbound when the second
  // load has to bind them. The flag is set on the open file and applies to the loads that follow.
  for (int own : {0, 1}) {
    SCOPED_TRACE(own);
    sfile_SetOwnFile(sf_, own);
    sed_type s = load("s");
    ASSERT_NE(nullptr, s) << sfile_Error(sf_);
    field_type fld = menu_GetField(s->menu, 0);
    EXPECT_EQ(own ? own_funcs : string_funcs, fld->funcs);
    EXPECT_EQ(own ? own_special : nullptr, sed_GetSpecial(s));
    // Either way the names are written back as they were.
    const char *fn, *type;
    sfile_GetFieldNames(sf_->tables, s->menu, 0, &fn, nullptr, &type);
    EXPECT_STREQ("_own_funcs", fn);
    EXPECT_STREQ("int *", type);
    EXPECT_STREQ("_spc_Own", sfile_FuncNameOf(sf_->tables, &s->w, FSYMC_SPECIAL));
  }
}

// Packed, the char would take offset 0, the string 1 to 4 and the double would start at 5; with an
// 8-byte long, the second char is at 13, the long at 14 and the struct tm at 22.
TEST_F(ReaderTest, VariablesBlockGivesEachFieldAnAlignedSlotOfItsSize) {
  // char, string, double, char, long, struct tm: a packed block would put
  // the double, the long and the struct tm off their alignment.
  const char *kinds[] = {"char_funcs", "string_funcs", "double_funcs",
                         "char_funcs", "long_funcs",   "date_funcs"};
  const char *marks[] = {"@p[0,0]@f[#]", "@p[1,0]@f[###]",   "@p[2,0]@f[##########]",
                         "@p[3,0]@f[#]", "@p[4,0]@f[#####]", "@p[5,0]@f[##/##/##]"};
  Sed r;
  for (int i = 0; i < 6; ++i) {
    Field f;
    f.funcs = kinds[i];
    f.markup = marks[i];
    r.fields.push_back(f);
  }
  store({{"v", r.str()}});
  sed_type s = load("v");
  ASSERT_NE(nullptr, s) << sfile_Error(sf_);
  menu_type m = s->menu;
  ASSERT_NE(nullptr, m->vars);
  // The string's 4 is its three markup positions and a terminator. Its funcs carry FIELD_VSTRING
  // in vsize instead of a size, hence the exception for index 1 below.
  const size_t sizes[] = {1, 4, sizeof(double), 1, sizeof(long), sizeof(struct tm)};
  const size_t aligns[] = {1, 1, alignof(double), 1, alignof(long), alignof(struct tm)};
  auto at = [&](int i) { return static_cast<char *>(menu_GetField(m, i)->var); };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kinds[i]);
    EXPECT_EQ(static_cast<short>(i == 1 ? FIELD_VSTRING : sizes[i]),
              menu_GetField(m, i)->funcs->vsize);
    ASSERT_NE(nullptr, at(i));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(at(i)) % aligns[i]);
    if (i > 0) {
      // At least, not exactly, the previous slot's size: padding may lie between two slots, but
      // they must not overlap.
      EXPECT_GE(at(i) - at(i - 1), static_cast<ptrdiff_t>(sizes[i - 1]));
    }
    for (size_t k = 0; k < sizes[i]; ++k)
      EXPECT_EQ(0, at(i)[k]) << "zero-filled";
  }
  // Kept variables: no block at all.
  sed_type k = load("v", 1);
  ASSERT_NE(nullptr, k);
  EXPECT_EQ(nullptr, k->menu->vars);
  EXPECT_EQ(nullptr, menu_GetField(k->menu, 0)->var);
}

TEST_F(ReaderTest, TedVariableHoldsItsEditorsSizeLimit) {
  Field f;
  f.funcs = "ted_funcs";
  f.markup = "@p[0,0]@f[]";
  Sed limited, free;
  limited.fields = free.fields = {f};
  // The two records differ only in the fourth and fifth numbers, 1 200 against 0 0, and the 200
  // comes back as the text buffer's sizelimit.
  limited.menu_rest = "36 8 0 1 200 32 32";
  free.menu_rest = "36 8 0 0 0 32 32";
  store({{"limited", limited.str()}, {"free", free.str()}});
  sed_type a = load("limited");
  ASSERT_NE(nullptr, a) << sfile_Error(sf_);
  EXPECT_EQ(200, a->menu->tb->sizelimit);
  EXPECT_NE(nullptr, menu_GetField(a->menu, 0)->var);
  // With no limit of its own the ted is held to what its variable holds.
  sed_type b = load("free");
  ASSERT_NE(nullptr, b) << sfile_Error(sf_);
  ASSERT_NE(nullptr, b->menu->vars);
  EXPECT_EQ(32768, b->menu->tb->sizelimit);
  EXPECT_TRUE(b->menu->tb->flags & TB_LIMIT);
}

TEST_F(ReaderTest, DamagedRecordsFailWholeWithTheirMessage) {
  Sed chunk;
  chunk.text = "ab";
  std::string longchunk = chunk.str();
  longchunk.replace(longchunk.find("2 7\n"), 4, "1200 7\n");
  Field bobbed;
  bobbed.var = "inner";
  bobbed.markup = "@p[0,0]@f{inner}[##]";
  Sed inner;
  inner.text = "bob";
  // The nested sed comes in the field before the refused one, so a finished bob exists when the
  // load fails and has to be closed again.
  bobbed.bob = inner.str();
  Field bad;
  bad.markup = "@p[1,0]@fQ[##]"; // passes the walk, refused by the markup reader
  Sed markup;
  markup.fields = {bobbed, bad};
  Field two;
  two.markup = "@p[0,0]@f[#]";
  two.data = {"a", "b"};
  Sed data;
  data.fields = {two};
  std::string m = markup.str();
  // Worked out from the record because the nested record before it moves the line. Fields are
  // counted from 0 in the messages, so the second one is field 1.
  std::string markup_msg = "markup: line " + std::to_string(line_of(m, "@p[1,0]@fQ")) +
                           ": field 1 markup refused (markup error 77)";
  store({{"chunk", longchunk},
         {"markup", m},
         {"data", data.str()},
         {"short", Sed().str().substr(0, 21)}});
  struct Case {
    std::string screen, message;
  } cases[] = {
      {"chunk", "chunk: line 11: text chunk of 1200 characters (at most 1000)"},
      {"markup", markup_msg},
      {"data", "data: line 15: field 0: 2 data items for 1 data slots"},
      {"short", "short: line 4: the record ends where the window geometry should be"},
      {"absent", "no screen named absent in the file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(nullptr, load(c.screen));
    EXPECT_EQ(c.message, sfile_Error(sf_));
  }
  // The bob built before the refused field was closed with the rest.
  EXPECT_EQ(nullptr, win_FindByName("markup"));
  EXPECT_EQ(nullptr, win_FindByName("inner"));
}

TEST_F(ReaderTest, UnknownClassWithoutDefaultFails) {
  store({{"u", "mystery_Class" + Sed().str().substr(12)}});
  px_SetDefaultWindowClass(nullptr);
  EXPECT_EQ(nullptr, load("u"));
  EXPECT_STREQ("u: line 1: unknown window class mystery_Class and no default class",
               sfile_Error(sf_));
}

TEST_F(ReaderTest, ReadWindowReadsAtTheCurrentPlaceAndStopsBehindTheRecord) {
  store({{"s", Sed().str() + "1766246400\nsetting one\n"}});
  // sfile_LoadScreen is given a screen name to look up, but sfile_ReadWindow starts where the file
  // stands, so the block has to be opened first. The two lines behind the record show that it
  // takes nothing beyond the third name line.
  ASSERT_EQ(1, bfile_OpenBlock(sf_->bf, "s", BFILE_TAG_SCREEN));
  win_type w = sfile_ReadWindow(sf_, "named", 3, 4);
  ASSERT_NE(nullptr, w) << sfile_Error(sf_);
  opened_.push_back(w);
  EXPECT_EQ(w, win_FindByName("named"));
  char line[64];
  ASSERT_GT(bfile_ReadLine(sf_->bf, line, sizeof line, 0), 0);
  EXPECT_STREQ("1766246400", line);
}

} // namespace

namespace {

// Memory running out anywhere in a load fails that load with a message and
// leaves nothing behind (the sanitizer build finds what would be lost).
TEST_F(ReaderTest, RunningOutOfMemoryAnywhereFailsOnlyThatLoad) {
  // The form is made to need many kinds of allocation: a nested sed with variables of its own, a
  // ufunc with an unknown function name, unknown field funcs, several data items, a border and a
  // title.
  Field inner_field;
  inner_field.funcs = "double_funcs";
  inner_field.markup = "@p[0,0]@f[########]";
  Sed inner;
  inner.fields = {inner_field};
  inner.text = "in";
  Field f;
  f.var = "name";
  f.markup = "@p[0,6]@f{name}D2[#####]";
  f.data = {"first", "second"};
  f.bob = inner.str();
  Field u;
  u.funcs = "unknown_funcs";
  u.markup = "@p[1,0]@f{u}[##]";
  u.bob = "ufunc_Class\n3\nmy_func\n";
  Sed r;
  r.fields = {f, u};
  r.text = "Name: \nab";
  r.head = window_part("sedwin_Class", "2 5 10 40 0 1 1 8 30 3 23", "bd_std", "Title");
  store({{"form", r.str()}});
  int failed = 0;
  // Each round fails the nth allocation of a fresh load. Once a load makes fewer than n attempts,
  // nothing was failed and every point has been tried, so the loop ends after checking that round
  // as well.
  for (long n = 1;; ++n) {
    mem_FailNth(n);
    win_type w = sfile_LoadScreen(sf_, "form", 0);
    // The count is read before failing is switched off, and it is switched off before the checks,
    // so that looking up and closing windows cannot meet the failure meant for the load.
    bool hit = mem_Attempts() >= n;
    mem_FailOff();
    // A load may survive a failed allocation, but then it must be complete, so a window is checked
    // in full whether or not the failure was reached.
    if (w) {
      menu_type m = reinterpret_cast<sed_type>(w)->menu;
      EXPECT_EQ(2, menu_FieldCount(m)) << n;
      // The bob that is a sed has a variables block of its own.
      sed_type bob = menu_GetField(m, 0)->bob;
      void *var = menu_GetField(bob->menu, 0)->var;
      EXPECT_NE(nullptr, var) << n;
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(var) % alignof(double)) << n;
      // Closed at once instead of through opened_, as a window left open under the name "form"
      // would make the lookup in a later failing round find it.
      wobj_Close(w);
    } else {
      ++failed;
      EXPECT_STRNE("", sfile_Error(sf_)) << n;
      EXPECT_EQ(nullptr, win_FindByName("form")) << n;
      EXPECT_EQ(nullptr, win_FindByName("name")) << n;
    }
    if (!hit) break;
  }
  // Guards against a loop that proves nothing, for instance if the failures never reached the
  // loader and the first load simply succeeded.
  EXPECT_GT(failed, 10);
}

} // namespace
