// Menus and the markup of menu_Printf: text, positions and attributes, the
// repeat, fields with their flags and argument orders, the printf
// conversions with this platform's C types, the fatal error numbers, and the
// registry that recognises closed menus.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <unistd.h>

#include "../testing/rt_fixture.h"

using namespace rtt;

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// glibc keeps the locale path list of LOCPATH for the life of the process.
struct LeakCheckOff {
  // Blocks allocated while this object lives are left out of the leak report; the destructor turns
  // checking on again at the end of the scope, on every way out of it.
  LeakCheckOff() { __lsan_disable(); }
  ~LeakCheckOff() { __lsan_enable(); }
};
#else
// Same name without the sanitizer, so the tests need no condition of their own. The written-out
// constructor keeps compilers from warning about an unused variable.
struct LeakCheckOff {
  LeakCheckOff() {}
};
#endif

namespace {

// An array of one, so that the bare name passes as the funcs pointer that each @f takes from the
// argument list.
field_funcs_struct dummy_funcs[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, -15}};

// Gives each test a newly opened menu in m, with call count and field numbers starting afresh;
// many expected values below rely on that.
class Markup : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m = menu_Open();
    ASSERT_NE(nullptr, m);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at its assertion, so m may be null here. Closing a
    // null or already closed menu is a fatal error, hence both tests.
    if (m && menu_IsValid(m)) menu_Close(m);
    RuntimeTest::TearDown();
  }
  // The display text shows writable positions as they are filled, so they are marked from
  // field_TemplatePos instead. For the template ##-# wcount is 3 and the positions are 0, 1 and 3;
  // the '-' at 2 stays as it is.
  std::string tmpl(int n) { // template with '#' at writable positions
    field_type f = menu_GetField(m, n);
    std::string s(field_DisplayText(f), static_cast<size_t>(f->tlen));
    for (int k = 0; k < f->wcount; ++k)
      s[static_cast<size_t>(field_TemplatePos(f, k))] = '#';
    return s;
  }
  menu_type m = nullptr;
};

TEST_F(Markup, OpenGivesAnEmptyMenu) {
  EXPECT_EQ(1, m->textrows);
  EXPECT_EQ(0, m->width);
  EXPECT_EQ(0, m->nfields);
  EXPECT_EQ(-1, m->fixheight);
  EXPECT_EQ(-1, m->fixwidth);
  EXPECT_EQ(80, m->scratchcap);
}

TEST_F(Markup, TextPositionsAndNewlines) {
  // @p with two numbers sets row and column, with one number only the column. World fills columns
  // 5 to 9 of row 2, column 10 is padded and x lands in column 11, which makes the width 12. The
  // two newlines then lead to row 4.
  ASSERT_EQ(1, menu_Printf(m, "Hello\n@p[2,5]World@p[11]x\n\n@@ and @] end"));
  EXPECT_EQ("Hello", line_text(m, 0));
  EXPECT_EQ("", line_text(m, 1));
  EXPECT_EQ("     World x", line_text(m, 2));
  EXPECT_EQ("@ and ] end", line_text(m, 4));
  EXPECT_EQ(5, m->textrows);
  EXPECT_EQ(12, m->width);
  // Passes only when calls is 1: one menu_Printf counts once, however many constructs its text
  // holds.
  EXPECT_EQ(2, m->calls == 1 ? 2 : 0);
}

TEST_F(Markup, AttributesColourTextAndLineEnds) {
  // The number in @a may be written 0x1f, x4e or in decimal, while @c takes the character itself
  // as the attribute. Columns 2 and 3 of row 0 hold cd, so column 4 is the line end.
  ASSERT_EQ(1, menu_Printf(m, "ab@a[0x1f]cd@a[x4e]\n@a[31]ef@c[p]g"));
  EXPECT_EQ(0, attr_at(m, 0, 0));
  EXPECT_EQ(0x1F, attr_at(m, 0, 2));
  EXPECT_EQ(0x4E, attr_at(m, 0, 4)) << "an attribute before a newline colours the line end";
  EXPECT_EQ(0x1F, attr_at(m, 1, 0)) << "decimal 31 is 0x1F";
  EXPECT_EQ('p', attr_at(m, 1, 2));
  // Text on a new line in an attribute other than the pad attribute gives
  // the new line's end that attribute too; the padding keeps the pad one.
  menu_type t = menu_Open();
  ASSERT_EQ(1, menu_Printf(t, "@p[3,2]@a[0x1e]Hi"));
  EXPECT_EQ("  Hi", line_text(t, 3));
  EXPECT_EQ(0, attr_at(t, 3, 0));
  EXPECT_EQ(0x1e, attr_at(t, 3, 2));
  EXPECT_EQ(0x1e, attr_at(t, 3, 4)) << "the line end";
  EXPECT_EQ(0, attr_at(t, 2, 0)) << "rows added before it keep the pad attribute";
  menu_Close(t);
}

TEST_F(Markup, ConversionsFeedTheAttributeAndPositions) {
  // Conversions are carried out before the constructs are read: 31 through %02x gives 1f, so the
  // attribute reads 0x1f, and 3 and 4 become the row and column of B.
  ASSERT_EQ(1, menu_Printf(m, "@a[0x%02x]A@p[%d,%d]B%s", 31, 3, 4, "@p[5,2]C"));
  EXPECT_EQ(0x1F, attr_at(m, 0, 0));
  EXPECT_EQ("    B", line_text(m, 3));
  EXPECT_EQ("  C", line_text(m, 5)) << "a %s argument may carry constructs";
}

TEST_F(Markup, Repeats) {
  // A count of 0 writes nothing, so the four dashes follow ababab directly. Three newlines from
  // row 0 put Z in row 3.
  ASSERT_EQ(1, menu_Printf(m, "@[3,ab]@[0,x]@[4,-]|@[3,\n]Z"));
  EXPECT_EQ("ababab----|", line_text(m, 0));
  EXPECT_EQ("Z", line_text(m, 3)) << "a repeated newline moves the cursor down, writing nothing";
  EXPECT_EQ("", line_text(m, 1));
}

TEST_F(Markup, ARepeatedNewlineGoesToColumnZeroWhateverTheCount) {
  // With count 0 the cursor returns to column 0 of the same row, so X overwrites the a. From row
  // 1, two repetitions with one newline each lead to row 3, and Y stands in column 0, not 4.
  ASSERT_EQ(1, menu_Printf(m, "abcdef@[0,\n]X@p[1,4]@[2,x\n]Y"));
  EXPECT_EQ("Xbcdef", line_text(m, 0)) << "count 0: no row down, but column 0";
  EXPECT_EQ("Y", line_text(m, 3)) << "two newlines in the text, twice";
  EXPECT_EQ("<none>", line_text(m, 4));
}

TEST_F(Markup, FlagNumbersAreReadWhateverTheirLength) {
  char v[4];
  // Leading zeros do not count against a number; a long run of digits is
  // still a number above 32767.
  ASSERT_EQ(1, menu_Printf(m, "@fw00000000000000000099h-0000000000000001[##]@fD0000000000000003[#]",
                           v, dummy_funcs, v, dummy_funcs));
  EXPECT_EQ(99, menu_GetField(m, 0)->width);
  EXPECT_EQ(-1, field_HiPos(menu_GetField(m, 0)));
  EXPECT_EQ(3, menu_GetField(m, 1)->datacount);
  // Without its leading zeros this is 32768, one above the limit, so the flag is refused with the
  // same number as an unknown flag letter.
  EXPECT_EQ(77, error_of([&] { menu_Printf(m, "@fw000000000000032768[#]", v, dummy_funcs); }));
}

TEST_F(Markup, FieldsAreCountedTo32767AndCallsStayPositive) {
  // Field numbers are 16-bit and the row index holds 1 + the number: the
  // field after number 32766 is refused like a memory failure, and the menu
  // stays whole.
  int n = -1;
  // menu_ReadMarkup answers 0 for success and -1 for failure, and gives the new field's number
  // through its last argument; menu_Printf answers 1 and 0.
  for (int i = 0; i < 32767; ++i)
    ASSERT_EQ(0, menu_ReadMarkup(m, "@f[]", nullptr, dummy_funcs, &n)) << i;
  EXPECT_EQ(32766, n);
  EXPECT_EQ(-1, menu_ReadMarkup(m, "@f[]", nullptr, dummy_funcs, &n));
  EXPECT_EQ(0, menu_Printf(m, "@f[]", nullptr, dummy_funcs));
  EXPECT_EQ(1, menu_IsValid(m));
  EXPECT_EQ(32767, menu_FieldCount(m));
  EXPECT_EQ(0, menu_FieldRowOf(m, 0));
  // All these fields have empty templates and share column 0 of row 0. Fields at the same column
  // keep the order in which they were made, so the last one's place equals its number.
  EXPECT_EQ(32766, menu_GetField(m, 32766)->place);
  EXPECT_EQ(32767, m->calls) << "the call count stops at its largest value";
  int extra = 0;
  // The extra value of a markup error is the call count, so it too must stay at 32767 and not wrap
  // to a negative number.
  EXPECT_EQ(74, error_of([&] { menu_Printf(m, "@q"); }, &extra));
  EXPECT_EQ(32767, extra);
}

TEST_F(Markup, AFailedCallNeverLeavesAHalfMadeField) {
  // Every memory request of a call fails in turn. A call that answers 1 made
  // the whole field; one that answers 0 left every counted field linked into
  // its row and named.
  // The requests include the std:: ones (the field names, the registry), so
  // the loop runs until a call no longer reaches the request it fails.
  char v[4];
  for (long k = 1;; ++k) {
    // Ends the test if the call keeps reaching its k-th request, where the loop would otherwise
    // not stop.
    ASSERT_LT(k, 500);
    menu_type t = menu_Open();
    // Made before the failure is set up, so every run starts with one whole, named field that the
    // failing call must not damage.
    ASSERT_EQ(1, menu_Printf(t, "@f{a}[#]", v, dummy_funcs));
    mem_FailNth(k);
    // Row 60 lies far below the menu's single row, so rows have to be added too. Field c is made
    // after b but stands left of it, so it must be linked in front of b.
    int ok = menu_Printf(t, "@p[60,3]@f{b}[##]@p[60,0]@f{c}[#]", v, dummy_funcs, v, dummy_funcs);
    // At least k attempts mean that the k-th request was reached and refused. Fewer mean that the
    // call ran undisturbed, which ends the loop.
    const bool failed = mem_Attempts() >= k;
    mem_FailOff();
    ASSERT_TRUE(menu_IsValid(t));
    if (!failed) {
      EXPECT_EQ(1, ok);
      menu_Close(t);
      break;
    }
    // A refused request need not fail the call. If it still answers 1, all three fields must be
    // there.
    if (ok) {
      EXPECT_EQ(3, t->nfields) << k;
    }
    for (int i = 0; i < t->nfields; ++i) {
      field_type f = menu_GetField(t, i);
      bool linked = false;
      // Follows the row's links from its first field; -1 stands both for a row without fields and
      // for the end of the list.
      for (int j = menu_FieldRowOf(t, f->row); j >= 0; j = menu_GetField(t, j)->next)
        linked = linked || j == i;
      EXPECT_TRUE(linked) << "field " << i << " at attempt " << k;
      const char *name = menu_GetFieldName(t, i);
      // A missing name is accepted only when the call answered 0; a name that is there must lead
      // back to this field.
      EXPECT_TRUE(name != nullptr || !ok) << "field " << i << " at attempt " << k;
      if (name) {
        EXPECT_EQ(i, menu_FindFieldName(t, name));
      }
    }
    menu_Close(t);
  }
}

TEST_F(Markup, FieldsTakeTheirArgumentsInFlagOrder) {
  char v1[30] = "", v2[30] = "";
  const char *d0 = "prompt";
  const char *six[6] = {"a", "b", "c", "d", "e", "f"};
  // The arguments go in reading order: 7 for the conversion, then the field's variable, its funcs
  // and one data pointer for the flag d. The field starts at column 4, after "  7 ".
  ASSERT_EQ(1, menu_Printf(m, "% 3d @fw10d{name}[@[25,#]] ", 7, v1, dummy_funcs, d0));
  EXPECT_EQ("  7            ", line_text(m, 0));
  field_type f = menu_GetField(m, 0);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, f->row);
  EXPECT_EQ(4, f->col);
  EXPECT_EQ(25, f->wcount);
  EXPECT_EQ(25, f->tlen);
  // w limits only what is shown: 25 writable characters sit in 10 columns, so the row is 4 + 10 +
  // 1 = 15 characters long.
  EXPECT_EQ(10, f->width);
  EXPECT_EQ(1, f->datacount);
  // These compare addresses: the field keeps the pointers it was given, not copies of the text, so
  // they must stay valid as long as the field uses them.
  EXPECT_EQ(d0, f->data[0]);
  EXPECT_EQ(v1, f->var);
  EXPECT_EQ(dummy_funcs, f->funcs);
  EXPECT_EQ(0, menu_FindFieldName(m, "name"));

  ASSERT_EQ(1, menu_Printf(m, "\n@fw15d6{func}[@[22,#]] %d", v2, dummy_funcs, six[0], six[1],
                           six[2], six[3], six[4], six[5], 42));
  f = menu_GetField(m, 1);
  EXPECT_EQ(22, f->wcount);
  EXPECT_EQ(15, f->width);
  ASSERT_EQ(6, f->datacount);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(six[i], f->data[i]);
  EXPECT_EQ(std::string(15, ' ') + " 42", line_text(m, 1)) << "the argument after the data";

  // The cursor was left in row 1, so two newlines lead to row 3. A template without # makes a
  // field with no writable position, and its variable may be null.
  ASSERT_EQ(1, menu_Printf(m, "\n\n@p[23]@f{ok}[ Ok ]", nullptr, dummy_funcs));
  f = menu_GetField(m, 2);
  EXPECT_EQ(3, f->row);
  EXPECT_EQ(23, f->col);
  EXPECT_EQ(4, f->tlen);
  EXPECT_EQ(0, f->wcount);
  EXPECT_STREQ(" Ok ", field_DisplayText(f));

  // The flags b and p together take one argument after the funcs, the null here, so 99 is left for
  // %d. The empty template takes no columns, and 99 starts at column 4.
  ASSERT_EQ(1, menu_Printf(m, "@p[%d,%d]@fbp[]%d", 6, 4, v1, dummy_funcs, nullptr, 99));
  f = menu_GetField(m, 3);
  EXPECT_EQ(6, f->row);
  EXPECT_TRUE(f->flags & FLD_PROTECTED);
  EXPECT_EQ(0, f->tlen);
  EXPECT_EQ("    99", line_text(m, 6));

  // The variable and funcs are taken at @f, before the conversions inside the field's own flags
  // and template: hence v2 and dummy_funcs, then 3, then the template text, then 5. Unlike d, D
  // takes no data arguments and leaves its pointers null.
  ASSERT_EQ(1, menu_Printf(m, "@p[%d,%d]@fD%d[%s]x%d", 7, 1, v2, dummy_funcs, 3, "##-#", 5));
  f = menu_GetField(m, 4);
  EXPECT_EQ(3, f->datacount);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(nullptr, f->data[i]);
  EXPECT_EQ("##-#", tmpl(4));
  // The text row holds blanks under the field, even where the template has its '-'; the template's
  // characters come from the field.
  EXPECT_EQ(" " + std::string(4, ' ') + "x5", line_text(m, 7));
}

TEST_F(Markup, TemplatesAndFlags) {
  char v[40];
  // The printf step turns %% into one % first. The template then reads as (, #, @, ], three
  // writable #, -, two literal #, % and ), twelve characters in all.
  ASSERT_EQ(1, menu_Printf(m, "@fmh1[(@#@@@]@[3,#]-@[2,@#]%%)]", v, dummy_funcs));
  EXPECT_EQ("(#@]###-##%)", tmpl(0)) << "literal #, @ and ] and a repeat in the template";
  field_type f = menu_GetField(m, 0);
  EXPECT_EQ(3, f->wcount) << "only the repeat's # are writable; @# is literal";
  EXPECT_EQ(1, field_HiPos(f));
  // Highlight positions outside 0-15 or the template are ignored.
  ASSERT_EQ(1, menu_Printf(m, "\n@fh16[@[20,#]]@fh-1[##]@fh2[##]", v, dummy_funcs, v, dummy_funcs,
                           v, dummy_funcs));
  // In turn: 16 is above 15 although the template has 20 characters, -1 is below 0, and 2 lies
  // past the end of a two-character template, whose positions are 0 and 1.
  EXPECT_EQ(-1, field_HiPos(menu_GetField(m, 1)));
  EXPECT_EQ(-1, field_HiPos(menu_GetField(m, 2)));
  EXPECT_EQ(-1, field_HiPos(menu_GetField(m, 3)));
  // Names of exactly 29 characters are fine.
  std::string n29(29, 'n');
  ASSERT_EQ(1, menu_Printf(m, ("\n@f{" + n29 + "}[#]").c_str(), v, dummy_funcs));
  EXPECT_EQ(4, menu_FindFieldName(m, n29.c_str()));
}

TEST_F(Markup, RowsLinkFieldsInColumnOrder) {
  char v[8];
  // Fields made out of column order still link left to right with places.
  ASSERT_EQ(1, menu_Printf(m, "@p[0,20]@f[#]@p[0,2]@f[#]@p[0,10]@f[#]@p[0,30]@f[#]", v, dummy_funcs,
                           v, dummy_funcs, v, dummy_funcs, v, dummy_funcs));
  EXPECT_EQ(1, menu_FieldRowOf(m, 0));
  int order[4], k = menu_FieldRowOf(m, 0), i = 0;
  // The bound on i keeps a wrongly linked, circular row from writing past order. Columns 2, 10, 20
  // and 30 belong to fields 1, 2, 0 and 3.
  for (; k >= 0 && i < 4; k = menu_GetField(m, k)->next)
    order[i++] = k;
  ASSERT_EQ(4, i);
  EXPECT_EQ(1, order[0]);
  EXPECT_EQ(2, order[1]);
  EXPECT_EQ(0, order[2]);
  EXPECT_EQ(3, order[3]);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(p, menu_GetField(m, order[p])->place);
}

TEST_F(Markup, PrintfConversionsUseThePlatformTypes) {
  // Needs more than 32 bits, so %ld prints it right only if the whole long is read.
  long big = 1234567890123L;
  short sh = -1234;
  // %*d takes two arguments, the width 4 and the value 7. The short arrives as an int, as in any
  // variable argument list, and %hd narrows it again.
  ASSERT_EQ(1, menu_Printf(m, "%d|%ld|%hd|%u|%lx|%c|%5.2f|%-4s|%*d|%.3s|%e|%%|%lu", INT_MIN, big,
                           sh, 4000000000u, 0xfeedfaceL, 'Q', 3.14159, "ab", 4, 7, "abcdef", 1.5,
                           ULONG_MAX));
  EXPECT_EQ("-2147483648|1234567890123|-1234|4000000000|feedface|Q| 3.14|ab  |   7|abc|"
            "1.500000e+00|%|18446744073709551615",
            line_text(m, 0));
}

// A locale with a decimal comma: the system's, or one compiled for the test
// into g_locale_dir (removed by the test).
std::string g_locale_dir;
// Answers a null locale when the system has none and localedef cannot build one; the caller then
// skips its test. The caller frees the result.
locale_t comma_locale() {
  LeakCheckOff glibc_locale_path;
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0))) return l;
  // The process number keeps test programs running side by side out of each other's directory.
  std::string dir = ::testing::TempDir() + "pxlocale" + std::to_string(getpid());
  std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                    "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return static_cast<locale_t>(0);
  g_locale_dir = dir;
  // glibc searches LOCPATH for locales, so both the newlocale below and the test's later setlocale
  // can find the compiled one.
  setenv("LOCPATH", dir.c_str(), 1);
  return newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
}

TEST_F(Markup, NumbersUseTheCLocaleWhateverTheProgramSets) {
  locale_t de = comma_locale();
  if (!de) GTEST_SKIP() << "no locale with a decimal comma can be had";
  // uselocale changes the calling thread only. The probe shows that the comma is really in force
  // while menu_Printf runs, without which the test would prove nothing.
  locale_t old = uselocale(de);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  int ok = menu_Printf(m, "%.2f|%5.1e", 2.5, 1500.0);
  // The old locale must be back before de is freed, since a locale in use may not be freed. It
  // also comes before the assertions, so a failing one cannot leave the comma to later tests.
  uselocale(old);
  freelocale(de);
  EXPECT_STREQ("1,5", probe) << "the program's own formatting does use the comma";
  ASSERT_EQ(1, ok);
  EXPECT_EQ("2.50|1.5e+03", line_text(m, 0));
  // The same with the program's global locale changed.
  LeakCheckOff glibc_locale_path;
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    ASSERT_EQ(1, menu_Printf(m, "\n%.1f", 0.5));
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ("0.5", line_text(m, 1));
  }
  // A null locale name only asks for the current setting and changes nothing.
  EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr)) << "the library left it alone";
  if (!g_locale_dir.empty()) std::system(("rm -rf '" + g_locale_dir + "'").c_str());
}

struct BadCase {
  const char *format;
  int error;
};

TEST_F(Markup, MalformedMarkupEndsWithItsNumber) {
  // 81 characters, one more than the 80 that the scratch buffer of a new menu holds.
  std::string long80(81, 'x');
  // The repeat gives 1000 characters and the literal part 21, so the template comes to 1021, one
  // more than the buffer may grow to.
  std::string tmpl1021 = "@f[@[1000,#]" + std::string(21, '#') + "]";
  // 4294967297 is 2^32 + 1 and would pass as a count of 1 if cut to 32 bits. A count of 501 is
  // refused in plain text, while the templates here repeat 1000 times.
  const BadCase cases[] = {
      {"%n", 56},
      {"%kd", 56},
      {"abc%", 56},
      {"%ls", 56},
      {"%0123456789012345678901234567890123456789d", 56},
      {"@q", 74},
      {"@", 58},
      {"@f{x}w1", 58},
      {"@f[abc", 58},
      {"@p[1", 58},
      {"@[3,]", 59},
      {"@[3]", 59},
      {"@[-1,x]", 64},
      {"@[501,ab]", 64},
      {"@[4294967297,ab]", 64},
      {"@ax", 70},
      {"@p(", 75},
      {"@c5", 76},
      {"@fq[]", 77},
      {"@fw1q[]", 77},
      {"@fw99999[]", 77},
      {"@p[-1,0]x", 175},
      {"@p[40000]", 175},
  };
  for (const BadCase &c : cases) {
    // A new menu for every case, so that the call count reported as the extra value is 1.
    menu_type t = menu_Open();
    int extra = -1;
    // The two field arguments go with every format; those without a field leave them unread.
    int err = error_of([&] { menu_Printf(t, c.format, nullptr, dummy_funcs); }, &extra);
    EXPECT_EQ(c.error, err) << c.format;
    EXPECT_EQ(1, extra) << c.format << ": the extra is the markup call count";
    menu_Close(t);
  }
  // Overflowing the scratch buffer in each construct, and templates that
  // would grow it past 1020 characters.
  const BadCase overflow[] = {
      {"@c[", 55},
      {"@p[", 62},
      {"@[", 63},
      {"@a[", 71},
  };
  for (const BadCase &c : overflow) {
    menu_type t = menu_Open();
    // Gives for example @c[ followed by 81 x and ], well formed but too long to be collected in
    // the buffer.
    std::string f = std::string(c.format) + long80 + "]";
    EXPECT_EQ(c.error, error_of([&] { menu_Printf(t, f.c_str()); })) << c.format;
    menu_Close(t);
  }
  menu_type t = menu_Open();
  EXPECT_EQ(60, error_of([&] { menu_Printf(t, tmpl1021.c_str(), nullptr, dummy_funcs); }));
  menu_Close(t);
  t = menu_Open();
  std::string big(600, 'y');
  EXPECT_EQ(53, error_of([&] { menu_Printf(t, "%s", big.c_str()); }));
  menu_Close(t);
}

TEST_F(Markup, ATemplateMayGrowTheScratchBufferTo1020) {
  char v[1100];
  ASSERT_EQ(1, menu_Printf(m, "@f[@[1000,#]##########]", v, dummy_funcs));
  // 1000 from the repeat and 10 written out make 1010, which fits only in a grown buffer.
  EXPECT_EQ(1010, menu_GetField(m, 0)->wcount);
  EXPECT_GE(m->scratchcap, 1010);
  EXPECT_LE(m->scratchcap, 1020);
}

TEST_F(Markup, InvalidAndClosedMenus) {
  // A zeroed record that menu_Open never made. Each call reports it with a number of its own,
  // whereas a closed menu gives 54 from all three calls.
  menu_struct fake{};
  EXPECT_EQ(61, error_of([&] { menu_Printf(&fake, "x"); }));
  EXPECT_EQ(41, error_of([&] { menu_Flush(&fake); }));
  EXPECT_EQ(40, error_of([&] { menu_Close(nullptr); }));
  menu_type c = menu_Open();
  menu_Close(c);
  // The closed menu is known by the registry; its memory is never read.
  int extra = -1;
  EXPECT_EQ(54, error_of([&] { menu_Printf(c, "x"); }, &extra));
  // The call count stands in the closed menu's record, which may not be read, so the extra value
  // is 0 here.
  EXPECT_EQ(0, extra);
  EXPECT_EQ(54, error_of([&] { menu_Flush(c); }));
  EXPECT_EQ(54, error_of([&] { menu_Close(c); }));
}

TEST_F(Markup, FieldCallsCheckTheFieldRecord) {
  // A null field, or a record never made by the markup (no value record),
  // ends the program with the call's own number instead of a crash.
  struct Case {
    const char *what;
    // Lambdas without captures convert to plain function pointers, so calls with different
    // arguments fit in one table.
    void (*call)(field_type);
    int error;
  } cases[] = {
      {"set record", [](field_type f) { field_SetRecord(f, "x"); }, 1},
      {"set char", [](field_type f) { field_SetChar(f, 0, 'x'); }, 2},
      {"insert char", [](field_type f) { field_InsertChar(f, 0, 'x'); }, 6},
      {"delete char", [](field_type f) { field_DeleteChar(f, 0); }, 7},
      {"display text", [](field_type f) { field_DisplayText(f); }, 11},
      {"template pos", [](field_type f) { field_TemplatePos(f, 0); }, 12},
      {"hi pos", [](field_type f) { field_HiPos(f); }, 13},
      {"hot char", [](field_type f) { field_HotChar(f); }, 14},
  };
  field_struct unmade{};
  char v[4];
  ASSERT_EQ(1, menu_Printf(m, "@f[##]", v, dummy_funcs));
  for (const Case &c : cases) {
    EXPECT_EQ(c.error, error_of([&] { c.call(nullptr); })) << c.what;
    EXPECT_EQ(c.error, error_of([&] { c.call(&unmade); })) << c.what;
    // 0 means that the call came back without a fatal error: position 0 exists in a template of
    // two writable characters.
    EXPECT_EQ(0, error_of([&] { c.call(menu_GetField(m, 0)); })) << c.what;
  }
}

TEST_F(Markup, FlushKeepsTheCursorForLaterCalls) {
  ASSERT_EQ(1, menu_Printf(m, "ab"));
  EXPECT_NE(nullptr, m->mstate);
  menu_Flush(m);
  // Flush lets go of mstate, yet cd continues at column 2, so the cursor is kept outside it. The
  // flush does not add to the call count.
  EXPECT_EQ(nullptr, m->mstate);
  ASSERT_EQ(1, menu_Printf(m, "cd"));
  EXPECT_EQ("abcd", line_text(m, 0));
  EXPECT_EQ(2, m->calls);
}

TEST_F(Markup, OutOfMemoryStopsTheCallAndKeepsTheMenu) {
  char v[8];
  ASSERT_EQ(1, menu_Printf(m, "keep@f[##]", v, dummy_funcs));
  // Requests fail from the first one on, unlike mem_FailNth, which picks out a single request.
  mem_FailFrom(1);
  EXPECT_EQ(0, menu_Printf(m, "@f[@[40,#]]@f[##]", v, dummy_funcs, v, dummy_funcs));
  mem_FailOff();
  EXPECT_EQ(1, m->nfields);
  EXPECT_EQ("keep", line_text(m, 0));
  // With memory back, the same menu takes a new field as its second: the refused call left neither
  // a field nor any text behind.
  ASSERT_EQ(1, menu_Printf(m, "@f[##]", v, dummy_funcs));
  EXPECT_EQ(2, m->nfields);
}

} // namespace
