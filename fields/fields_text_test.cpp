// The text field kinds driven by key scripts on the memory display: each
// case gives the field, its starting value, the keys typed, and the baton,
// variable and screen expected. Also the format specification and the
// validation list on their own, the invalid-entry notice, the key chain's
// special function and key hook, secret, one-character and choice fields,
// and the prompt in the outer sed's border.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "px_border.h"
#include "px_fields.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

// Fixture for the tests that open a sed. The sed under test is kept in a member so that TearDown
// can close it even when an assertion ends a test early.
class Fields : public RuntimeTest {
protected:
  // The sed is closed before the base fixture tears the runtime down. The key hook is set
  // process-wide by px_SetKeyHook, so it is cleared here or the next test would still have its
  // keys eaten.
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    px_SetKeyHook(nullptr);
    RuntimeTest::TearDown();
  }
  // Opens a sed on the markup (already fed to menu m) and runs it on keys.
  int run(menu_type m, const std::string &script, bool insert = false, spc_fptr special = nullptr) {
    menu_Flush(m);
    sed = sed_Open(m);
    EXPECT_NE(nullptr, sed);
    sed_SetSpecial(sed, special);
    sed_Repaint(sed);
    // 0x80 is the bit that insert_mode() tests. It is set or cleared on each run, so a case never
    // inherits the mode of the one before.
    px::memdisp::set_shift_state(insert ? 0x80 : 0);
    keys(script);
    int baton = sed_Go(sed);
    // Keys left over mean that the sed ended earlier than the script intended, which the baton
    // alone might not show.
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  sed_type sed = nullptr;
};

// One row of the typing table: start is loaded into the variable before the run, and value is what
// the variable must hold after Enter has stored the record.
struct TypingCase {
  field_funcs_struct *funcs;
  const char *tmpl;
  const char *start;
  const char *keys;
  bool insert;
  const char *value;
};

// The first key typed into a freshly entered field replaces its text, so x turns "abc" into "x". A
// cursor key first ends that state: after {RIGHT} the x overwrites the b and gives "axc", or in
// insert mode goes in front of it and gives "axbc". Backspace at the start and Delete past the end
// change nothing.
TEST_F(Fields, TypingIntoTextFields) {
  const TypingCase cases[] = {
      {string_funcs, "###", "abc", "x{ENTER}", false, "x"},
      {string_funcs, "####", "abc", "{RIGHT}x{ENTER}", false, "axc"},
      {string_funcs, "####", "abc", "{RIGHT}x{ENTER}", true, "axbc"},
      {string_funcs, "###", "abc", "{RIGHT}x{ENTER}", true, "axb"}, // full: the last drops
      {string_funcs, "#####", "abc", "{BACKSPACE}{END}{DEL}{ENTER}", false, "abc"},
      {string_funcs, "#####", "abc", "{RIGHT}{RIGHT}{BACKSPACE}{ENTER}", false, "ac"},
      {string_funcs, "#####", "abc", "{HOME}{DEL}{ENTER}", false, "bc"},
      {string_funcs, "######", "ab", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}x{ENTER}", false, "ab  x"},
      {string_funcs, "###", "", "abcdef{ENTER}", false, "abf"}, // the cursor stays on the last
      {digit_funcs, "#####", "", "1a2 3{ENTER}", false, "123"},
      {alpha_funcs, "#####", "", "a b1c{ENTER}", false, "a bc"},
      {string_funcs, "###", "", "a\xe9{ENTER}", false, "a"},
      {xstring_funcs, "###", "", "a\xe9{ENTER}", false, "a\xe9"},
  };
  for (const TypingCase &c : cases) {
    if (!disp_IsOpen()) {
      ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    }
    // string_sexit copies the record and its terminator without knowing the size of the variable,
    // so the buffer must exceed the widest template, here six characters.
    char var[16];
    std::strcpy(var, c.start);
    menu_type m = menu_Open();
    std::string markup = std::string("@f[") + c.tmpl + "]";
    menu_Printf(m, markup.c_str(), var, c.funcs);
    EXPECT_EQ(1, run(m, c.keys, c.insert)) << c.keys;
    EXPECT_STREQ(c.value, var) << c.keys << (c.insert ? " (insert)" : "");
    // Each case opens its own sed, so it is closed here; the pointer is reset so that TearDown
    // does not look at a closed one.
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST_F(Fields, ScreenFollowsTheTyping) {
  char name[11] = "Smith", city[11] = "Oslo";
  menu_type m = menu_Open();
  menu_Printf(m, "Name @f[##########]\nCity @f[##########]", name, string_funcs, city,
              string_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  // The third colour differs from the first two, so that the attribute check at the end can tell
  // whether the field went back to 07.
  sed_SetColors(sed, 0x07, 0x07, 0x70);
  sed_Repaint(sed);
  EXPECT_EQ("Name Smith     ", screen(0, 0, 15));
  // Jones replaces Smith because the field is fresh. {END} in the second field ends the fresh
  // state, so the exclamation mark is appended to Oslo instead of replacing it.
  keys("Jones{DOWN}{END}!{ESC}");
  EXPECT_EQ(0, sed_Go(sed)) << "Escape ends with baton 0";
  EXPECT_STREQ("Jones", name) << "Escape without an abort stores every record";
  EXPECT_STREQ("Oslo!", city);
  EXPECT_EQ("Name Jones     \nCity Oslo!     \n", px::memdisp::text(0, 0, 15, 2));
  EXPECT_EQ("07", attrs(5, 1, 1)) << "the current field shows inactive after the run";
}

// Runs before fld_ExitKeys, and its nonzero answer ends the key chain there; otherwise Escape
// would go on to set baton 0 and the records would be stored.
int abort_on_escape(sed_type s, int key) {
  if (key != KEY_ESC) return 0;
  sed_SetBaton(s, SED_ABORT);
  s->goflags |= SED_LEAVE;
  return 1;
}

// The first field is left normally with {DOWN} and still keeps its old value, so variables are
// written when the sed ends and not when a field is left. With SED_ABORT, string_sexit returns
// before copying.
TEST_F(Fields, AbortStoresNothing) {
  char a[8] = "keep", b[8] = "this";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#######]\n@f[#######]", a, string_funcs, b, string_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetSpecial(sed, abort_on_escape);
  sed_Repaint(sed);
  keys("xyz{DOWN}uvw{ESC}");
  EXPECT_EQ(SED_ABORT, sed_Go(sed));
  EXPECT_STREQ("keep", a);
  EXPECT_STREQ("this", b);
}

std::vector<int> g_batons;
// Notes the baton as it stands before the key is handled, and answers 0 so that the key goes on
// down the chain.
int record_baton(sed_type s, int) {
  g_batons.push_back(sed_GetBaton(s));
  return 0;
}

// Five keys give five batons: a finds the field fresh, b and Enter do not, c finds the third field
// fresh after std_fenter marked it, and the last Enter does not. That Enter finds no unprotected
// field after number 2, so it leaves with 3.
TEST_F(Fields, BatonsAlongTheWay) {
  char a[8] = "", b[8] = "", c[8] = "";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[###] @fp[###] @f[###]", a, string_funcs, b, string_funcs, c, string_funcs);
  g_batons.clear();
  EXPECT_EQ(3, run(m, "ab{ENTER}c{ENTER}", false, record_baton))
      << "Enter on the last field: its number + 1";
  EXPECT_EQ((std::vector<int>{SED_FRESH, SED_STAY, SED_STAY, SED_FRESH, SED_STAY}), g_batons);
  EXPECT_STREQ("ab", a);
  EXPECT_STREQ("", b) << "the protected field is skipped";
  EXPECT_STREQ("c", c);
}

int g_hooked = 0;
// Compares only the low byte of the key, which holds the character. The nonzero answer stops the
// chain, so neither x of "axbx" reaches the record.
int eat_x(void *, int key) {
  if ((key & 0xFF) != 'x') return 0;
  ++g_hooked;
  return 1;
}

TEST_F(Fields, KeyHookSeesKeysAfterTheSpecialFunction) {
  char a[8] = "";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#####]", a, string_funcs);
  px_SetKeyHook(eat_x);
  g_hooked = 0;
  EXPECT_EQ(1, run(m, "axbx{ENTER}"));
  EXPECT_EQ(2, g_hooked);
  EXPECT_STREQ("ab", a);
}

// On Enter text_fexit refuses "maybe" and makes KEY_INVALID pending. The key chain reads that
// first and calls fld_InvalidEntry, which sounds the tone and takes the space as its own key. The
// field is not fresh afterwards, so five deletes are needed to empty it. YES then passes because
// of the i option.
TEST_F(Fields, ValidationRefusesAndShowsTheInvalidEntryNotice) {
  char answer[8] = "";
  menu_type m = menu_Open();
  menu_Printf(m, "@fd3[#####]", answer, string_funcs, "yes or no", "{i}yes,no", "");
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetBorder(sed, bd_std);
  sed_SetPosition(sed, 2, 5);
  sed_Repaint(sed);
  // "maybe" is refused; the notice waits for a key (the space), then the
  // field is edited again.
  keys("maybe{ENTER} {HOME}{DEL}{DEL}{DEL}{DEL}{DEL}YES{ENTER}");
  EXPECT_EQ(1, sed_Go(sed));
  EXPECT_STREQ("YES", answer);
  ASSERT_FALSE(px::memdisp::sounds().empty());
  EXPECT_EQ(1500, px::memdisp::sounds().back().tone);
}

std::string g_seen;
// Copies the screen while the sed is still running, since the prompt is gone once sed_Go returns.
int peek_at_key(sed_type, int key) {
  if ((key & 0xFF) == '?') g_seen = px::memdisp::text();
  return 0;
}

TEST_F(Fields, PromptShowsInTheOuterSedsBorder) {
  menu_type m = menu_Open();
  char wide[16] = "";
  menu_Printf(m, "@fd[###############]", wide, string_funcs, "Type a word");
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetBorder(sed, bd_std);
  sed_SetPosition(sed, 2, 5);
  sed_Repaint(sed);
  sed_SetSpecial(sed, peek_at_key);
  keys("?{ENTER}");
  EXPECT_EQ(1, sed_Go(sed));
  EXPECT_NE(std::string::npos, g_seen.find("Type a word")) << g_seen;
  EXPECT_EQ(std::string::npos, px::memdisp::text().find("Type a word"))
      << "the go loop clears the prompt when it ends";
}

// The number is formatted when it is loaded, the name only when {DOWN} leaves its field.
// Right-justifying fills the whole field, so n needs all eight characters plus the terminator.
TEST_F(Fields, FormatSpecificationsOnExit) {
  char a[12] = "hELLO wORLD", n[9] = "3.14159";
  menu_type m = menu_Open();
  menu_Printf(m, "@fd3[###########]\n@fd3[########]", a, string_funcs, nullptr, nullptr, "P", n,
              digit_funcs, nullptr, nullptr, "2");
  EXPECT_EQ(2, run(m, "{DOWN}{ENTER}"));
  EXPECT_STREQ("Hello World", a);
  EXPECT_STREQ("    3.14", n) << "loaded with its format, right-justified";
}

struct FormatCase {
  const char *in;
  int length;
  const char *spec;
  const char *out;
};

// In "9.999" with two places, the cut leaves 9.99 and the dropped 9 rounds up; the carry turns
// every digit to 0 and a new 1 goes in front, giving 10.00. Zero places cuts at the point without
// rounding, so 12.5 gives 12. Of two case codes the later one wins.
TEST(FieldFormat, Codes) {
  const FormatCase cases[] = {
      {"hELLO wORLD", 11, "P", "Hello World"},
      {"hello world", 11, "!P", "hELLO wORLD"},
      {"abc", 6, "U", "ABC"},
      {"ABC", 6, "!U", "abc"},
      {"ABC", 6, "l", "abc"},
      {"abc   ", 6, "!_", "abc"},
      {"abc", 6, "_", "abc   "},
      {"abc", 6, ">", "   abc"},
      {"  abc", 6, "<", "abc   "},
      {"ab", 7, "^", "  ab   "},
      {"a b\tc", 6, "c", "abc"},
      {"3.14159", 8, "2", "    3.14"},
      {"2.999", 8, "2", "    3.00"},
      {"9.999", 8, "2", "   10.00"},
      {"-9.999", 8, "2", "  -10.00"},
      {"7", 6, "2", "  7.00"},
      {"12.5", 6, "0", "    12"},
      {"1.5e3", 8, "2", "   1.5e3"},
      {"1234567", 10, ",", " 1,234,567"},
      {"1234.5", 10, ",", "   1,234.5"},
      {" 1,234,567", 10, "!,", "   1234567"},
      {"abc", 6, "U!U", "abc"},
      {"abc", 6, "", "abc"},
      {"12345.678", 9, "2,", " 12,345.68"},
  };
  for (const FormatCase &c : cases) {
    // Padding can make the result longer than the input, up to the field length plus a terminator,
    // so the buffer is sized for the result.
    char buf[40];
    std::strcpy(buf, c.in);
    int changed = fld_Format(buf, c.length, c.spec);
    std::string want = c.out;
    // A wanted text wider than the field keeps its right end: " 12,345.68" has ten characters, so
    // for length 9 the leading blank goes and "12,345.68" is compared.
    if (static_cast<int>(want.size()) > c.length) want = want.substr(want.size() - c.length);
    EXPECT_EQ(want, std::string(buf)) << c.in << " with " << c.spec;
    EXPECT_EQ(std::strcmp(c.in, buf) != 0, changed != 0) << c.in << " with " << c.spec;
  }
}

// Unlike fld_Format with a digit code, this call does not justify: "3.14159" becomes "3.14" with
// no blanks in front. "2.50" already has its two places, so the answer is 0.
TEST(FieldFormat, DecimalPlacesAlone) {
  struct Case {
    const char *in;
    int length, places;
    const char *out;
    int changed;
  } cases[] = {
      {"3.14159", 8, 2, "3.14", 1},
      {"7", 6, 1, "7.0", 1},
      {"2.50", 6, 2, "2.50", 0},
  };
  for (const Case &c : cases) {
    char buf[20];
    std::strcpy(buf, c.in);
    EXPECT_EQ(c.changed, fld_DecimalPlaces(buf, c.length, c.places)) << c.in;
    EXPECT_STREQ(c.out, buf) << c.in;
  }
  EXPECT_EQ(0, fld_DecimalPlaces(nullptr, 6, 2)); // no text: nothing to do, no crash
}

TEST(FieldFormat, OutOfMemoryLeavesTheRecord) {
  // The formatting works on copies (longer than any kept inside a string);
  // every allocation of it failing in turn answers 0 with the record
  // untouched, until the format goes through.
  const char *in = "   1234567.891   ";
  char record[40];
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 200);
    // The record is loaded anew for each round, so that a round is judged on its own result.
    std::strcpy(record, in);
    mem_FailNth(n);
    int changed = fld_Format(record, 24, "2,");
    // The nth allocation was reached only if at least n were tried. With fewer, nothing failed and
    // this round must give the complete result.
    bool failed = mem_Attempts() >= n;
    mem_FailOff();
    if (!failed) {
      EXPECT_EQ(1, changed);
      // The blanks are stripped, .891 is cut to .89, and the twelve characters of 1,234,567.89 are
      // right-justified in 24.
      EXPECT_STREQ("            1,234,567.89", record);
      // Success in the first round would mean that no allocation was ever made to fail, and the
      // test would prove nothing.
      EXPECT_GT(n, 1) << "the format allocates";
      break;
    }
    EXPECT_EQ(0, changed) << n;
    EXPECT_STREQ(in, record) << n;
  }
}

// With {3}, "ab" does not match abc because the record ends before the third character is
// compared. With {s2}, "a b x" is compared as a and b and then cut, so it matches ab.
TEST(FieldValidation, Lists) {
  struct Case {
    const char *rec, *list;
    bool ok;
  } cases[] = {
      {"YES", "{i}yes,no", true},
      {"maybe", "{i}yes,no", false},
      {"YES", "yes,no", false},
      {"abcdef", "{3}abc", true},
      {"abx", "{3}abc", false},
      {"anything", "{}", true},
      {"a b", "{s}ab", true},
      {"x", nullptr, true},
      {"x", "", true},
      {"no", "yes,no", true},
      {"", "yes,,no", true},
      // A count too long for any record compares whole texts.
      {"abcdef", "{99999999999999999999}abcdef", true},
      {"abcdef", "{99999999999999999999}abc", false},
      // Blanks go before the prefix is cut, in the record and in each value.
      {"a b x", "{s2}ab", true},
      {"A B", "{is}x, a b ", true},
      {"ab", "{3}abc", false},
      {"ab ", "{s3}abc,a b", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.ok, fld_Valid(c.rec, c.list) != 0) << c.rec << " in " << (c.list ? c.list : "null");
}

TEST_F(Fields, SecretFieldsKeepTheTextAndShowAsterisks) {
  char pw[9] = "p w";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[########]", pw, secure_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_Repaint(sed);
  EXPECT_EQ("* *     ", screen(0, 0, 8)) << "blanks of a loaded value stay blanks";
  keys("a b{BACKSPACE}c{ENTER}");
  EXPECT_EQ(1, sed_Go(sed));
  EXPECT_STREQ("a c", pw);
  EXPECT_EQ("***     ", screen(0, 0, 8)) << "typed blanks show as asterisks";
  // Typing into a freshly entered field replaces the whole secret: the
  // field shows as many asterisks as the variable holds characters.
  sed_Repaint(sed);
  // Running the sed again enters the field afresh, so x replaces "a c" instead of overwriting its
  // first character.
  keys("xy{ENTER}");
  EXPECT_EQ(1, sed_Go(sed));
  EXPECT_STREQ("xy", pw);
  EXPECT_EQ("**      ", screen(0, 0, 8));
}

// The variable is a single char with no room for a terminator, so it could not be stored the way
// string_sexit does it.
TEST_F(Fields, OneCharacterFields) {
  char yn = 'Y';
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#]", &yn, char_funcs);
  EXPECT_EQ(1, run(m, "n{ENTER}"));
  EXPECT_EQ('n', yn);
}

// These fields have no variable; the choice comes back only as the baton. Cancel is field 1 and
// would give 2 by its number, but its data 1 makes it 7.
TEST_F(Fields, ChoicesEndWithTheirValue) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[ Ok ] @fd2[ Cancel ] @f[ Help ]", nullptr, nowrite_funcs, nullptr,
              nowrite_funcs, nullptr, "7", nullptr, nowrite_funcs);
  EXPECT_EQ(7, run(m, "c{ENTER}")) << "the letter selects, data 1 gives the value";
  // run() overwrites the sed member, so the old one is closed first; TearDown would only close the
  // last.
  sed_Close(sed);
  sed = nullptr;
  m = menu_Open();
  menu_Printf(m, "@f[ Ok ] @f[ Cancel ] @f[ Help ]", nullptr, nowrite_funcs, nullptr, nowrite_funcs,
              nullptr, nowrite_funcs);
  EXPECT_EQ(3, run(m, "{END}{ENTER}")) << "field number + 1";
  sed_Close(sed);
  sed = nullptr;
  m = menu_Open();
  menu_Printf(m, "@f[ Ok ] @f[ Cancel ]", nullptr, nowrite_funcs, nullptr, nowrite_funcs);
  EXPECT_EQ(0, run(m, "h{ESC}")) << "an unknown letter stays; Escape gives 0";
}

// With a height of 10, two page downs go from field 0 to 10 and then 20, where x is typed. Page up
// returns to 10, whose line is then the top row of the view.
TEST_F(Fields, PageKeysMoveToAFieldInTheNewView) {
  char v[40][4] = {};
  menu_type m = menu_Open();
  for (int i = 0; i < 40; ++i)
    menu_Printf(m, "line %2d @f[###]\n", i, v[i], string_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetHeight(sed, 10);
  sed_Repaint(sed);
  keys("{PGDN}{PGDN}x{PGUP}y{ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  EXPECT_STREQ("x", v[20]);
  EXPECT_STREQ("y", v[10]);
  EXPECT_EQ("line 10 y  ", screen(0, 0, 11));
}

} // namespace
