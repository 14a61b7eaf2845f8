// Screens saved and loaded again: rich screens (borders, titles, shadows,
// several attributes, names of every kind, bobs nested three deep, a sled, a
// ted field) give the same record byte for byte after load and save, and the
// text, data, colours and unknown names come back as they were saved.
#include "record_write_fixture.h"

#include <rapidcheck.h>

using namespace wrt;

namespace {

class RoundTrip : public WriterTest {
protected:
  RoundTrip() { table = nullptr; } // the library's own names
  void SetUp() override {
    WriterTest::SetUp();
    old_class_ = px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
  }
  void TearDown() override {
    for (win_type w : loaded_)
      close_window(w);
    WriterTest::TearDown();
    px_SetDefaultWindowClass(old_class_);
  }
  static void close_window(win_type w) {
    if (w && wobj_IsLive(w)) {
      if (wobj_IsA(w, WID_SED))
        sed_Close(reinterpret_cast<sed_type>(w));
      else
        wobj_Close(w);
    }
  }
  sed_type load(const std::string &name) {
    win_type w = sfile_LoadScreen(sf, name.c_str(), 0);
    EXPECT_NE(nullptr, w) << sfile_Error(sf);
    if (w) loaded_.push_back(w);
    return w && wobj_IsA(w, WID_SED) ? reinterpret_cast<sed_type>(w) : nullptr;
  }
  // Saves win, loads it and saves it again twice: the three records.
  std::vector<std::string> cycle(win_type win) {
    std::vector<std::string> recs{saved(win, "first")};
    for (const char *name : {"second", "third"}) {
      sed_type again = load(recs.size() == 1 ? "first" : "second");
      if (!again) return recs;
      recs.push_back(saved(&again->w, name));
    }
    return recs;
  }

  std::vector<win_type> loaded_;
  VOID_FPTR old_class_ = nullptr;
};

// Text and attribute of every character of a menu's text.
std::string text_and_attrs(menu_type m) {
  textbuf tb = m->tb;
  long n = chunk_Length(tb->chunks);
  std::string t(static_cast<size_t>(n), ' ');
  tb_Read(tb, 0, t.data(), n);
  std::string out;
  for (long i = 0; i < n; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "%c%02x", t[static_cast<size_t>(i)] == '\n' ? '|' : t[size_t(i)],
                  tb_AttrAt(tb, i));
    out += b;
  }
  return out;
}

sed_type order_form() {
  menu_type m = menu_Open();
  menu_Printf(m, "@a[0x1f]Order form@a[0x07]\n");
  menu_Printf(m, "Name:  @f{name}[@[20,#]]\n", nullptr, string_funcs);
  menu_Printf(m, "Qty:   @f{qty}[####]  @a[0x4e]check@a[0x07]\n", nullptr, int_funcs);
  menu_Printf(m, "Ship:  @fd3[########]\n", nullptr, list_funcs, "post", "rail", "air");
  menu_Printf(m, "Notes: @f{notes}w20[@[60,#]]", nullptr, ted_funcs);
  // A ted field's variable holds the text up to the limit; without one, a
  // load gives the text the variable's size as its limit.
  tb_SetSizeLimit(m->tb, 4000);
  sed_type s = open_sed(m);
  sed_MarkField(s, 1, 0x4e, 0x2f);
  sed_SetPosition(s, 3, 5);
  sed_SetHeight(s, 6);
  sed_SetWidth(s, 40);
  sed_SetBorder(s, bd_std);
  sed_SetBorderTitle(s, "Order");
  sed_SetBorderFeature(s, BD_MOVE | BD_RESIZE);
  sed_SetBorderColor(s, 0x1b);
  sed_SetShadow(s, 1);
  sed_SetShadowAttr(s, 0x08);
  sed_SetColors(s, 0x17, 0x1f, 0x71);
  sed_SetHiColors(s, 0x1e, 0x7e);
  sed_SetLabel(s, 3);
  sed_SetSpecial(s, spc_Abort);
  sed_SetMouse(s, sedmou_Click);
  sed_SetAux(s, aux_Top);
  sed_SetExplode(s, exp_std);
  sed_SetMove(s, ted_Follow);
  return s;
}

// A parent with a bordered dependent bob, which has an independent bob,
// which carries a user function: three deep.
sed_type nested() {
  menu_type m3 = menu_Open();
  menu_Printf(m3, "@fb[##]", nullptr, string_funcs, ufunc_Open(nullptr, 7));
  sed_type third = sed_CreateBob(open_sed(m3), BOB_INDEPENDENT);
  sed_SetPosition(third, 15, 40);
  sed_SetBorder(third, bd_1);
  menu_type m2 = menu_Open();
  menu_Printf(m2, "inner @a[0x30]bob@fb[###]", nullptr, string_funcs, third);
  sed_type second = sed_CreateBob(open_sed(m2), BOB_DEPENDENT);
  sed_SetBorder(second, bd_1);
  sed_SetWidth(second, 12);
  sed_SetHeight(second, 1);
  menu_type m1 = menu_Open();
  for (int r = 0; r < 6; ++r)
    menu_Printf(m1, "@p[%d,0]line %d of the parent", r, r);
  menu_Printf(m1, "@p[2,4]@fb[]", nullptr, string_funcs, second);
  sed_type top = open_sed(m1);
  sed_SetPosition(top, 1, 1);
  sed_SetHeight(top, 8);
  sed_SetWidth(top, 30);
  sed_SetBorder(top, bd_2);
  return top;
}

sed_type sled() {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#####] @f[###]", nullptr, string_funcs, nullptr, int_funcs);
  menu_Flush(m);
  sed_type s = sed_OpenClass(m, sledwin_Class);
  sed_SetHeight(s, 4);
  return s;
}

TEST_F(RoundTrip, RichScreensGiveTheSameRecordAfterLoadAndSave) {
  struct Case {
    const char *what;
    sed_type (*make)();
  } cases[] = {{"order form", order_form}, {"nested bobs", nested}, {"sled", sled}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sed_type s = c.make();
    std::vector<std::string> recs = cycle(&s->w);
    ASSERT_EQ(3u, recs.size());
    EXPECT_EQ(recs[0], recs[1]);
    EXPECT_EQ(recs[1], recs[2]);
    sed_Close(s);
  }
}

TEST_F(RoundTrip, TextsComeBackWithTheirAttributes) {
  struct Case {
    const char *what;
    std::vector<int> sizes, attrs;
  } cases[] = {
      {"one attribute in chunks of 484, 484, 484, 300", {484, 484, 484, 299}, {30, 30, 30, 30}},
      {"many attributes", {3, 1, 700, 2, 5}, {7, 0x70, 0x1e, 0, 0x4f}},
      {"an empty text", {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    menu_type m = menu_Open();
    menu_Flush(m);
    long at = 0;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      std::string t(static_cast<size_t>(c.sizes[i]), static_cast<char>('a' + i));
      if (c.sizes[i] > 50) t[40] = '\n';
      ASSERT_EQ(1, tb_InsertAt(m->tb, at, t.data(), c.sizes[i], c.attrs[i]));
      at += c.sizes[i];
    }
    sed_type s = sed_OpenClass(m, sedwin_Class);
    const std::string want = text_and_attrs(m);
    std::vector<std::string> l = lines_of(saved(&s->w, "text"));
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(0u, l[9].rfind("0 ", 0)) << "no fields: " << l[9];
    sed_type back = load("text");
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(want, text_and_attrs(back->menu));
    sed_Close(s);
  }
}

TEST_F(RoundTrip, DataItemsAndColoursComeBack) {
  menu_type m = menu_Open();
  menu_Printf(m, "@fd3[###]", nullptr, string_funcs, "one", static_cast<char *>(nullptr), "");
  sed_type s = open_sed(m);
  for (auto [reg, sel] : {std::pair{0x0f, 0x70}, std::pair{0x2e, 0x5a}}) {
    sed_SetHiColors(s, reg, sel);
    ASSERT_EQ(1, sfile_SaveScreen(sf, &s->w, "data")) << sfile_Error(sf);
    sed_type back = load("data");
    ASSERT_NE(nullptr, back);
    field_type f = sed_GetField(back, 0);
    ASSERT_EQ(3, f->datacount);
    EXPECT_STREQ("one", static_cast<const char *>(f->data[0]));
    EXPECT_EQ(nullptr, f->data[1]);
    EXPECT_EQ(nullptr, f->data[2]) << "an empty item reads back as null";
    int hr = -1, hs = -1;
    sed_GetHiColors(back, &hr, &hs);
    EXPECT_EQ(reg, hr);
    EXPECT_EQ(sel, hs);
  }
  sed_Close(s);
}

// Any text (runs of attributes over storage chunks of every size, line ends
// anywhere) with fields carrying data saves, loads and saves to the same
// bytes and comes back with the same characters and attributes.
TEST_F(RoundTrip, AnyTextAndFieldsComeBackTheSame) {
  int round = 0;
  rc::check("save, load, save", [&] {
    const std::string name = "p" + std::to_string(round++);
    menu_type m = menu_Open();
    menu_Flush(m);
    const int runs = *rc::gen::inRange(0, 12);
    long at = 0;
    for (int i = 0; i < runs; ++i) {
      const int n = *rc::gen::inRange(1, 1300);
      std::string t = *rc::gen::container<std::string>(
          static_cast<size_t>(n), rc::gen::elementOf(std::string("ab \n@%#~\t")));
      const int attr = *rc::gen::inRange(0, 256);
      RC_ASSERT(1 == tb_InsertAt(m->tb, at, t.data(), n, attr));
      at += n;
    }
    const int rows = menu_GetRows(m);
    const int nfields = *rc::gen::inRange(0, 4);
    for (int i = 0; i < nfields; ++i) {
      static const char *const items[] = {"", "one", "two words", nullptr};
      const char *d0 = *rc::gen::elementOf(std::vector<const char *>(items, items + 4));
      const char *d1 = *rc::gen::elementOf(std::vector<const char *>(items, items + 4));
      menu_Printf(m, "@p[%d,%d]@fd2[@[%d,#]]", rows + i, *rc::gen::inRange(0, 50), nullptr,
                  string_funcs, d0, d1, *rc::gen::inRange(1, 30));
    }
    sed_type s = sed_OpenClass(m, sedwin_Class);
    const std::string want = text_and_attrs(m);
    const std::string first = saved(&s->w, name);
    sed_type back = load(name);
    RC_ASSERT(back != nullptr);
    RC_ASSERT(want == text_and_attrs(back->menu));
    RC_ASSERT(first == saved(&back->w, name + "b"));
    sed_Close(s);
  });
}

// Records written one after the other read back one after the other.
TEST_F(RoundTrip, WindowsWrittenInARowAreReadInARow) {
  menu_type ma = menu_Open();
  menu_Printf(ma, "first @f[##]", nullptr, string_funcs);
  sed_type a = open_sed(ma);
  menu_type mb = menu_Open();
  menu_Printf(mb, "second");
  sed_type b = open_sed(mb);
  ASSERT_EQ(1, bfile_OpenBlock(sf->bf, "pair", BFILE_TAG_SCREEN));
  ASSERT_EQ(1, sfile_WriteWindow(sf, &a->w));
  ASSERT_EQ(1, sfile_WriteWindow(sf, &b->w));
  ASSERT_EQ(1, sfile_WriteLine(sf, "behind"));
  ASSERT_EQ(1, bfile_OpenBlock(sf->bf, "pair", BFILE_TAG_SCREEN));
  for (const std::string &want : {rtt::line_text(ma, 0), rtt::line_text(mb, 0)}) {
    win_type w = sfile_ReadWindow(sf, nullptr, 0, 0);
    ASSERT_NE(nullptr, w) << sfile_Error(sf);
    loaded_.push_back(w);
    ASSERT_TRUE(wobj_IsA(w, WID_SED));
    EXPECT_EQ(want, rtt::line_text(reinterpret_cast<sed_type>(w)->menu, 0));
  }
  char line[32];
  ASSERT_GT(bfile_ReadLine(sf->bf, line, sizeof line, 0), 0);
  EXPECT_STREQ("behind", line);
  sed_Close(a);
  sed_Close(b);
}

// Names the lookup does not know load with defaults and are written back as
// they were.
TEST_F(RoundTrip, UnknownNamesAreWrittenBackUnchanged) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f{a}[###] @f{b}[##]", nullptr, string_funcs, nullptr, string_funcs);
  sed_type s = open_sed(m);
  sed_SetBorder(s, bd_prompt);
  sed_SetSpecial(s, spc_Abort);
  sed_SetMove(s, ted_Follow);
  std::string rec = saved(&s->w, "plain");
  auto swap = [&](const std::string &from, const std::string &to) {
    size_t at = rec.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    rec.replace(at, from.size(), to);
  };
  swap("string_funcs\nchar *\n", "Mystery_funcs\nstruct mystery *\n");
  swap("\nbd_prompt\n", "\nAfancy_border\n");
  swap("\nted_Follow\nspc_Abort\n", "\nAmy_move\nAmy_special\n");
  ASSERT_TRUE(bftest::write_block(sf->bf, "odd", rec + "0\n"));
  sed_type odd = load("odd");
  ASSERT_NE(nullptr, odd);
  EXPECT_EQ(static_cast<void *>(string_funcs), sed_GetField(odd, 0)->funcs);
  EXPECT_EQ(sed_DefaultMove, odd->movemethod);
  EXPECT_EQ(rec, saved(&odd->w, "odd again"));
  sed_Close(s);
}

// The names a loaded screen brought along stay its own: a screen saved after
// it with the functions those names were read as keeps the library's names
// for them (else generated code would name functions that do not exist).
TEST_F(RoundTrip, OtherScreensKeepTheLibrarysNamesAfterALoadWithUnknownNames) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f{a}[###]", nullptr, string_funcs);
  sed_type s = open_sed(m);
  sed_SetBorder(s, bd_prompt);
  std::string rec = saved(&s->w, "plain");
  for (auto [from, to] : {std::pair<std::string, std::string>{"string_funcs\n", "Mystery_funcs\n"},
                          {"\nbd_prompt\n", "\nAfancy_border\n"}}) {
    size_t at = rec.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    rec.replace(at, from.size(), to);
  }
  ASSERT_TRUE(bftest::write_block(sf->bf, "odd", rec + "0\n"));
  ASSERT_NE(nullptr, load("odd"));
  std::vector<std::string> l = lines_of(saved(&s->w, "plain again"));
  ASSERT_GE(l.size(), 12u);
  EXPECT_EQ("bd_prompt", l[5]);
  EXPECT_EQ("string_funcs", l[11]);
  sed_Close(s);
}

} // namespace

namespace wrt {
namespace {

// A screen keeps its names as handles of the lookup it was read with: every
// file opened with the same table shares that lookup, so the screen saved
// into another file, after its own is closed, still writes the names its
// record gave (an unknown one included).
TEST_F(RoundTrip, AScreenSavedIntoAnotherFileKeepsItsNames) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f{a}[###]", nullptr, string_funcs);
  sed_type s = open_sed(m);
  std::string rec = saved(&s->w, "plain");
  sed_Close(s);
  size_t at = rec.find("string_funcs\nchar *\n");
  ASSERT_NE(std::string::npos, at);
  rec.replace(at, 20, "Odd_funcs\nstruct odd *\n");
  ASSERT_TRUE(bftest::write_block(sf->bf, "odd", rec + "0\n"));
  sed_type odd = load("odd");
  ASSERT_NE(nullptr, odd);
  close_file();
  sfile_type other = sfile_Open(dir.file("other.tsy").c_str(), table, nullptr, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, other);
  EXPECT_EQ(1, sfile_SaveScreen(other, &odd->w, "odd")) << other->error;
  std::string got = bftest::read_all(other->bf, "odd");
  EXPECT_EQ(rec, got.substr(0, got.rfind('\n', got.size() - 2) + 1));
  sfile_Close(other);
}

} // namespace
} // namespace wrt
