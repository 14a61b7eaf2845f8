// The integer kinds driven by key scripts on the memory display (calculator
// entry, signs, bounds of int and long, range lists, separators, hex, free
// text, values too wide for their field), value -> record -> value round
// trips at the edges of each C type, and the thousands-separator code.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "px_fields.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

// Checks the numeric field kinds from the outside: a test opens a form with one field over a local
// variable, queues a key script, runs the form until it is left, then compares the field's text
// and the variable. Most tests walk a table of such cases. The round-trip tests skip the keyboard
// and call the kind's sexit directly on the open form. The fixture holds one form at a time, so
// opening the next closes the last. The punctuation globals outlive a test, so whoever changes
// them has to put them back.
class Numbers : public RuntimeTest {
protected:
  // The blank comes first because a setter ignores a character the other global already holds.
  // With "." for thousands and "," for the decimal point, setting "." as the decimal point at once
  // would do nothing. The form goes before the base class tears down the runtime.
  void TearDown() override {
    close();
    fld_SetThousands(' ');
    fld_SetDecimalPoint('.');
    fld_SetThousands(',');
    RuntimeTest::TearDown();
  }
  // Runs from both open() and TearDown(), so it has to cope with no form and with one that is no
  // longer valid. Clearing the pointer keeps a second call from closing the same form twice.
  void close() {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    sed = nullptr;
  }
  // One field of the kind over var, with an optional range list (data 1).
  void open(field_funcs_struct *funcs, int width, void *var, const char *ranges = "") {
    close();
    menu_type m = menu_Open();
    // The number of "#" between the brackets is the field's width: width 6 gives "@fd3[######]".
    std::string markup = "@fd3[" + std::string(static_cast<size_t>(width), '#') + "]";
    menu_Printf(m, markup.c_str(), var, funcs, "", ranges, "");
    menu_Flush(m);
    sed = sed_Open(m);
    ASSERT_NE(nullptr, sed);
    sed_Repaint(sed);
  }
  // Queues the whole script before sed_Go runs, so the script itself must bring the form to its
  // end. Keys left over mean the form ended early, for example because a value meant to be refused
  // was accepted at the first {ENTER}.
  int go(const std::string &script, bool insert = false) {
    px::memdisp::set_shift_state(insert ? 0x80 : 0);
    keys(script);
    int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  // Returns the text with its leading blanks, so an expected record checks the alignment too.
  std::string record() const { return sed_GetField(sed, 0)->record; }
  sed_type sed = nullptr;
};

// One row: the variable holds start before the form opens and should hold value afterwards. A
// script that begins with a digit meets a fresh field, which is cleared first. A leading "x" is no
// entry key but ends the fresh state, so later keys edit what is shown.
struct IntCase {
  field_funcs_struct *funcs;
  int width;
  int start;
  const char *keys;
  const char *record; // after the run
  int value;
};

// The sign may come at any point: "12-3" goes 12, -12, -123. Bounds are judged on leaving, not
// while typing, which is why 2147483648 can be typed and becomes INT_MIN once "-" follows. In the
// row with 2147483649-, the refusal is answered by the blank, Backspace leaves -214748364 and the
// second "-" makes it positive.
TEST_F(Numbers, CalculatorEntryInIntFields) {
  // " " after a refused {ENTER} answers the invalid-entry notice's wait.
  const IntCase cases[] = {
      {int_funcs, 6, 12, "3{ENTER}", "     3", 3},
      {int_funcs, 6, 12, "34{ENTER}", "    34", 34},
      {int_funcs, 6, 12345, "x6{ENTER}", " 12345", 12345}, // position 1 taken: no room
      {int_funcs, 6, 34, "x-{ENTER}", "   -34", -34},
      {int_funcs, 6, 34, "x--{ENTER}", "    34", 34},
      {int_funcs, 6, 0, "-{ENTER}", "    -0", 0}, // "-" on a blank record
      {int_funcs, 6, 0, "-5{ENTER}", "    -5", -5},
      {int_funcs, 6, 7, "12-3{ENTER}", "  -123", -123},
      {int_funcs, 6, 123, "x{BACKSPACE}{ENTER}", "    12", 12},
      {int_funcs, 6, 123, "x{DEL}{DEL}{DEL}{DEL}{ENTER}", "     0", 0},
      {int_funcs, 6, 123, "x {ENTER}", "     0", 0},
      {int_funcs, 6, 5, "x{LEFT}{RIGHT}a.{ENTER}", "     5", 5}, // other keys do nothing
      {pint_funcs, 6, 0, "123456-{ENTER}", "123456", 123456},    // room up to position 0
      {pint_funcs, 6, 12, "x{DEL}{ENTER}", "    12", 12},        // only Backspace deletes
      {pint_funcs, 6, 12, "x{BACKSPACE}{ENTER}", "     1", 1},
      {int_funcs, 11, 0, "2147483647{ENTER}", " 2147483647", INT_MAX},
      {int_funcs, 11, 0, "2147483648-{ENTER}", "-2147483648", INT_MIN},
      {int_funcs, 11, 9, "2147483648{ENTER} {BACKSPACE}{ENTER}", "  214748364", 214748364},
      {int_funcs, 11, 9, "2147483649-{ENTER} {BACKSPACE}-{ENTER}", "  214748364", 214748364},
      {hex_funcs, 4, 255, "{ENTER}", "00ff", 255},
      {hex_funcs, 4, 255, "1a{ENTER}", "001a", 26},
      {hex_funcs, 4, 255, "1A{BACKSPACE}{ENTER}", "0001", 1},
      {hex_funcs, 4, 255, "x {ENTER}", "0000", 0},
      {hex_funcs, 8, -1, "{ENTER}", "ffffffff", -1},
      {sint_funcs, 6, 7, "-42x{ENTER}", "-42", -42},
      {sint_funcs, 6, -7, "{ENTER}", "-7", -7},
      {sint_funcs, 6, 7, "4-2{ENTER} {HOME}{DEL}{ENTER}", "-2", -2}, // "4-2" is refused
  };
  for (const IntCase &c : cases) {
    // A new variable for each row, so a value stored by one case can't hide a missing store in the
    // next.
    int var = c.start;
    open(c.funcs, c.width, &var);
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    EXPECT_EQ(c.record, record()) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

TEST_F(Numbers, FreeTextRefusesWhatNoIntHolds) {
  // 9999999999 does not fit an int: refused, so the last Enter needs another
  // key for the notice and a shorter number.
  int var = 7;
  // Width 12 leaves room for all ten digits, so the refusal comes from the bound of int and not
  // from a lack of room. Backspace then leaves nine nines, which fit.
  open(sint_funcs, 12, &var);
  EXPECT_EQ(1, go("9999999999{ENTER} {BACKSPACE}{ENTER}"));
  EXPECT_EQ(999999999, var);
}

struct LongCase {
  field_funcs_struct *funcs;
  int width;
  long start;
  const char *keys;
  const char *record;
  long value;
};

// The separators count against the width: "1,234,567" fills all nine positions, so the eighth
// digit of "12345678" is dropped. In "123-4" the sign is kept while the digits move left: -123
// becomes -1,234. The expected values need a long of 64 bits.
TEST_F(Numbers, LongFieldsHoldWhatA64BitLongHolds) {
  const LongCase cases[] = {
      {long_funcs, 20, 0, "9223372036854775807{ENTER}", " 9223372036854775807", LONG_MAX},
      {long_funcs, 20, 0, "9223372036854775808-{ENTER}", "-9223372036854775808", LONG_MIN},
      {long_funcs, 20, 1, "9223372036854775808{ENTER} {BACKSPACE}{ENTER}", "  922337203685477580",
       922337203685477580L},
      {long_funcs, 12, 1, "12345678901{ENTER}", " 12345678901", 12345678901L},
      {plong_funcs, 6, 1, "-12{ENTER}", "   112", 112}, // "-" ignored, and not fresh after it
      {slong_funcs, 21, 1, "-9223372036854775808{ENTER}", "-9223372036854775808", LONG_MIN},
      {clong_funcs, 9, 1234567, "{ENTER}", "1,234,567", 1234567},
      {clong_funcs, 9, 0, "1234567{ENTER}", "1,234,567", 1234567},
      {clong_funcs, 9, 0, "12345678{ENTER}", "1,234,567", 1234567}, // no room
      {clong_funcs, 9, 1234567, "x{BACKSPACE}{ENTER}", "  123,456", 123456},
      {clong_funcs, 9, 0, "1234-{ENTER}", "   -1,234", -1234},
      {clong_funcs, 7, 0, "123-4{ENTER}", " -1,234", -1234},
  };
  for (const LongCase &c : cases) {
    long var = c.start;
    open(c.funcs, c.width, &var);
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    EXPECT_EQ(c.record, record()) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

// With separators 1234567890 takes 13 characters, too many for 9. The fill is not a number, so
// leaving the field must neither refuse it nor store it.
TEST_F(Numbers, ValuesWiderThanTheFieldShowStarsAndStay) {
  long wide = 1234567890;
  open(clong_funcs, 9, &wide);
  EXPECT_EQ("*********", record());
  EXPECT_EQ(1, go("{ENTER}"));
  EXPECT_EQ(1234567890, wide) << "an untouched star fill is not written back";

  open(clong_funcs, 9, &wide);
  EXPECT_EQ(1, go("x{ENTER}"));
  EXPECT_EQ(1234567890, wide) << "keys that are not edits keep the fill";

  open(clong_funcs, 9, &wide);
  EXPECT_EQ(1, go("x5{ENTER}"));
  EXPECT_EQ(5, wide) << "a typed value replaces the fill even when not fresh";

  // Too wide for 5 in each notation: "-123456" has 7 characters and its hex form fffe1dc0 has 8.
  // One variable serves all three kinds because none of them may change it.
  int narrow = -123456;
  for (field_funcs_struct *funcs : {int_funcs, sint_funcs, hex_funcs}) {
    open(funcs, 5, &narrow);
    EXPECT_EQ("*****", record());
    EXPECT_EQ(1, go("{ENTER}"));
    EXPECT_EQ(-123456, narrow);
  }
}

// A value passes when it lies in one of the ranges, and a missing bound leaves that side open: 150
// falls in the gap of "(0,100)(200,)", while 1000 is in the second range. Text around the brackets
// and blanks inside them are skipped, and bounds may be reals, so "(-1e1,1.5E0)" runs from -10 to
// 1.5.
TEST_F(Numbers, RangeLists) {
  // A refused value: the notice takes the next key, then a value that
  // passes is typed (a blank clears first).
  struct {
    const char *ranges, *typed;
    bool passes;
    // For a refused entry it is the replacement typed afterwards, so it must itself lie in the
    // ranges, or the script ends with the form still open.
    int value;
  } const cases[] = {
      {"(0,100)(200,)", "50", true, 50},  {"(0,100)(200,)", "1000", true, 1000},
      {"(0,100)(200,)", "150", false, 7}, {"(0,100)(200,)", "5-", false, 7},
      {"(,-10)", "20-", true, -20},       {"(,-10)", "9-", false, -70},
      {"x(1 , 2)y", "2", true, 2},        {"", "7", true, 7},
      {"(-1e1,1.5E0)", "1", true, 1},     {"(-1e1,1.5E0)", "11-", false, -7},
  };
  for (const auto &c : cases) {
    int var = 0;
    open(int_funcs, 6, &var, c.ranges);
    // Taken after open(), so that a sound made earlier is not counted as a refusal.
    size_t beeps = px::memdisp::sounds().size();
    // The sign is typed last: -70 gives " 70-{ENTER}". For a positive value the next line replaces
    // the string.
    std::string fix = " " + std::to_string(-c.value) + "-{ENTER}"; // the blank clears
    if (c.value > 0) fix = " " + std::to_string(c.value) + "{ENTER}";
    // A refused entry thus gets two blanks, the first used up by the notice and the second
    // reaching the field. With one, the new digits would be added to the refused number.
    fix = " " + fix; // the notice's key
    go(std::string(c.typed) + "{ENTER}" + (c.passes ? "" : fix));
    // A refusal beeps, so an unchanged count of sounds means the value was accepted.
    EXPECT_EQ(c.passes, px::memdisp::sounds().size() == beeps) << c.ranges << " " << c.typed;
    EXPECT_EQ(c.value, var) << c.ranges << " " << c.typed;
  }
}

// Loads each value into a field of the kind, then stores the record into a
// variable set to something else: the value comes back, at the edges of the
// C type too.
TEST_F(Numbers, RoundTripsAtTheEdgesOfEachType) {
  // The widths are tight on purpose: INT_MIN needs all 11 positions, and INT_MAX needs all 10 in
  // pint_funcs, which has no place for a sign.
  struct IntTrip {
    field_funcs_struct *funcs;
    int width;
    int value;
    const char *record;
  } const ints[] = {
      {int_funcs, 11, INT_MAX, " 2147483647"},
      {int_funcs, 11, INT_MIN, "-2147483648"},
      {int_funcs, 3, 0, "  0"},
      {int_funcs, 3, -1, " -1"},
      {pint_funcs, 10, INT_MAX, "2147483647"},
      {sint_funcs, 11, INT_MIN, "-2147483648"},
      {sint_funcs, 11, INT_MAX, "2147483647"},
      {hex_funcs, 8, INT_MIN, "80000000"},
      {hex_funcs, 8, INT_MAX, "7fffffff"},
      {hex_funcs, 2, 0, "00"},
  };
  for (const IntTrip &t : ints) {
    int var = t.value;
    open(t.funcs, t.width, &var);
    EXPECT_EQ(t.record, record()) << t.value;
    // 12345 occurs in no row, so the value can come back only from the record. Calling sexit
    // directly also leaves out the checks made when the field is left by a key.
    var = 12345;
    t.funcs->sexit(sed, 0);
    EXPECT_EQ(t.value, var) << t.record;
  }
  // LONG_MIN has 19 digits, so with six separators and the sign it fills exactly 26 positions;
  // LONG_MAX does without the sign and fills 25.
  struct LongTrip {
    field_funcs_struct *funcs;
    int width;
    long value;
    const char *record;
  } const longs[] = {
      {long_funcs, 20, LONG_MAX, " 9223372036854775807"},
      {long_funcs, 20, LONG_MIN, "-9223372036854775808"},
      {plong_funcs, 19, LONG_MAX, "9223372036854775807"},
      {slong_funcs, 20, LONG_MIN, "-9223372036854775808"},
      {clong_funcs, 26, LONG_MIN, "-9,223,372,036,854,775,808"},
      {clong_funcs, 25, LONG_MAX, "9,223,372,036,854,775,807"},
      {clong_funcs, 4, -999, "-999"},
      {clong_funcs, 5, 1000, "1,000"},
      {long_funcs, 2, 0, " 0"},
  };
  for (const LongTrip &t : longs) {
    long var = t.value;
    open(t.funcs, t.width, &var);
    EXPECT_EQ(t.record, record()) << t.value;
    var = 12345;
    t.funcs->sexit(sed, 0);
    EXPECT_EQ(t.value, var) << t.record;
  }
}

// The runtime's sizes have to match the variables that the kinds read and write through a pointer.
// The 8 holds where long has 64 bits.
TEST_F(Numbers, VariableSizesAreTheCTypes) {
  EXPECT_EQ(4, int_funcs->vsize);
  EXPECT_EQ(4, sint_funcs->vsize);
  EXPECT_EQ(4, hex_funcs->vsize);
  EXPECT_EQ(8, long_funcs->vsize);
  EXPECT_EQ(8, clong_funcs->vsize);
}

// Each separator put in uses up a character at the front, and each one removed gives a blank back:
// in "   1234567" two of the three blanks make room for two commas. With no blank to spare a digit
// goes, as in "123456".
TEST(ThousandsSeparators, PlacedKeepingTheLength) {
  struct {
    const char *text, *expect;
  } const cases[] = {
      {"   1234567", " 1,234,567"}, {"  1234.567", " 1,234.567"}, // none after the point
      {" 12,34,567", " 1,234,567"},                               // out of step: moved
      {"   ,123", "    123"},                                     // before the first digit: removed
      {"  1.2,34", "   1.234"},                                   // after the point: removed
      {"-  1234", "- 1,234"}, // the pushed-out first character comes back
      {"    -1234", "   -1,234"},   {"   999", "   999"},
      {"123456", "23,456"}, // no room: the first character is lost
      {"      ", "      "},
  };
  for (const auto &c : cases) {
    // A copy, because the separators are placed in the buffer itself and the row's text is needed
    // again for the comparisons.
    std::string t = c.text;
    int changed = fld_PlaceSeparators(t.data(), static_cast<int>(t.size()));
    EXPECT_EQ(c.expect, t) << c.text;
    // The result tells whether the text changed, so rows that are already right must give 0.
    EXPECT_EQ(std::string(c.text) != c.expect, changed != 0) << c.text;
  }
}

TEST(ThousandsSeparators, FollowThePunctuationGlobals) {
  EXPECT_EQ('.', fld_DecimalPoint);
  EXPECT_EQ(',', fld_Thousands);
  fld_SetThousands('.'); // the decimal point already: ignored
  EXPECT_EQ(',', fld_Thousands);
  // Ignored as well, since "," is still the thousands separator. Swapping the two takes a detour
  // through a blank separator, as the next steps do.
  fld_SetDecimalPoint(',');
  EXPECT_EQ('.', fld_DecimalPoint);
  fld_SetThousands(' ');
  fld_SetDecimalPoint(',');
  fld_SetThousands('.');
  char t[] = "  1234,56";
  fld_PlaceSeparators(t, 9);
  EXPECT_STREQ(" 1.234,56", t);
  // Under the swapped punctuation "." is the separator. Format "!," takes both out and moves the
  // number right, so the length stays 9 with two blanks in front.
  char r[16] = "1.234.567";
  EXPECT_EQ(1, fld_Format(r, 9, "!,"));
  EXPECT_STREQ("  1234567", r);
  // A plain TEST has no fixture to restore the globals, so it has to happen here, in the order
  // that keeps each setter from being ignored.
  fld_SetThousands(' ');
  fld_SetDecimalPoint('.');
  fld_SetThousands(',');
  EXPECT_EQ('.', fld_DecimalPoint);
  EXPECT_EQ(',', fld_Thousands);
}

} // namespace

namespace {

// Start and value count hundredths, while the record shows the decimal point: 1234 stands for
// "12.34".
struct MoneyCase {
  field_funcs_struct *funcs;
  int width;
  long start;
  const char *keys;
  const char *record;
  long value;
};

// A digit goes in only while position 1 is blank, "0" or "-", so "1234567" stops at " 123.45". For
// "x7" on "-0.05" the sign is pushed out and put back at the front, the point is placed anew and
// the result is "-0.57". The value 123456789 needs 12 positions with separators, so width 10 shows
// the fill and keeps the variable.
TEST_F(Numbers, MoneyWhileFreshAndAfter) {
  const MoneyCase cases[] = {
      {money_funcs, 7, 5, "{ENTER}", "   0.05", 5},
      {money_funcs, 7, -5, "{ENTER}", "  -0.05", -5},
      {money_funcs, 7, 5, "x7{ENTER}", "   0.57", 57},
      {money_funcs, 7, 5, "7{ENTER}", "   0.07", 7}, // fresh: cleared first
      {money_funcs, 7, 5, "1234{ENTER}", "  12.34", 1234},
      {money_funcs, 7, 5, "1234567{ENTER}", " 123.45", 12345}, // position 0 stays for the sign
      {money_funcs, 7, 1234, "x{BACKSPACE}{ENTER}", "   1.23", 123},
      {money_funcs, 7, 5, "x{BACKSPACE}{BACKSPACE}{ENTER}", "   0.00", 0},
      {money_funcs, 7, 123, "x-{ENTER}", "  -1.23", -123},
      {money_funcs, 7, 123, "x--{ENTER}", "   1.23", 123},
      {money_funcs, 7, 123, "x {ENTER}", "   0.00", 0},
      {money_funcs, 7, 0, "-5{ENTER}", "  -0.05", -5}, // "-" on a fresh field
      {money_funcs, 5, -5, "x7{ENTER}", "-0.57", -57}, // the sign pushed out comes back
      {cmoney_funcs, 10, 0, "1234567{ENTER}", " 12,345.67", 1234567},
      {cmoney_funcs, 10, 123456789, "{ENTER}", "**********", 123456789},
      {cmoney_funcs, 12, 123456789, "{ENTER}", "1,234,567.89", 123456789},
      {cmoney_funcs, 10, 1234567, "x{BACKSPACE}{ENTER}", "  1,234.56", 123456},
      {cmoney_funcs, 10, 123456, "x-{ENTER}", " -1,234.56", -123456},
  };
  for (const MoneyCase &c : cases) {
    long var = c.start;
    open(c.funcs, c.width, &var);
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    EXPECT_EQ(c.record, record()) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

// No keys run here, so that column stays empty. LONG_MIN takes 19 digits, the point and the sign,
// 21 positions, and five separators more in cmoney_funcs.
TEST_F(Numbers, MoneyRoundTripsAtTheEdgesOfLong) {
  const MoneyCase cases[] = {
      {money_funcs, 21, LONG_MAX, "", " 92233720368547758.07", LONG_MAX},
      {money_funcs, 21, LONG_MIN, "", "-92233720368547758.08", LONG_MIN},
      {cmoney_funcs, 26, LONG_MIN, "", "-92,233,720,368,547,758.08", LONG_MIN},
      {money_funcs, 4, 0, "", "0.00", 0},
      {money_funcs, 4, 99, "", "0.99", 99},
      {money_funcs, 5, -99, "", "-0.99", -99},
  };
  for (const MoneyCase &c : cases) {
    long var = c.start;
    open(c.funcs, c.width, &var);
    EXPECT_EQ(c.record, record()) << c.value;
    var = 12345;
    c.funcs->sexit(sed, 0);
    EXPECT_EQ(c.value, var) << c.record;
  }
}

} // namespace

namespace {

// The number of asterisks is the value. {LEFT} stops at 1 and {RIGHT} at 10, and "0" means 10.
// Steps start from what is shown, and Enter alone stores nothing, which is why 12 survives
// although ten asterisks are shown.
TEST_F(Numbers, RatingsShowAsterisksAndTheKeysWriteTheVariable) {
  struct {
    int start;
    const char *keys;
    const char *record;
    int value;
  } const cases[] = {
      {12, "{ENTER}", "**********", 12}, // set by the program: capped on show only
      {3, "{LEFT}{LEFT}{LEFT}{ENTER}", "*", 1},
      {9, "{RIGHT}{RIGHT}{ENTER}", "**********", 10},
      {2, "0{ENTER}", "**********", 10},
      {2, "5x{ENTER}", "*****", 5},
      {0, "{RIGHT}{ENTER}", "*", 1}, // from what is shown: no asterisks
  };
  for (const auto &c : cases) {
    int var = c.start;
    open(range_funcs, 10, &var);
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    std::string r = record();
    r.erase(r.find_last_not_of(' ') + 1);
    EXPECT_EQ(c.record, r) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

// The variable holds the index into the list, counted from 0. In "bl" each letter is a search of
// its own: "b" goes to Blue, then "l" to Lilacs, shown as "Lilac" in five positions. A letter that
// matches nothing leaves the choice alone.
TEST_F(Numbers, ChoiceNumbersStepAndFindByLetter) {
  struct {
    int start;
    const char *keys;
    const char *record;
    int value;
  } const cases[] = {
      {1, "{ENTER}", "Green", 1},
      {7, "{ENTER}", "Red", 0}, // outside the list: the first
      {1, " {ENTER}", "Blue", 2},
      {3, " {ENTER}", "Red", 0}, // after the last, the first   {0,
                                 // "b{ENTER}", "Blue", 2},
      {0, "G{ENTER}", "Green", 1},
      {1, "z{ENTER}", "Green", 1},
      {0, "bl{ENTER}", "Lilac", 3},
      {0, "l{ENTER}", "Lilac", 3}, // cut to the field's length
  };
  for (const auto &c : cases) {
    int var = c.start;
    // The slot that carries range lists for the number kinds carries the comma-separated choices
    // for this one.
    open(togint_funcs, 5, &var, "Red,Green,Blue,Lilacs");
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    std::string r = record();
    r.erase(r.find_last_not_of(' ') + 1);
    EXPECT_EQ(c.record, r) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

} // namespace

namespace {

// A field emptied with Backspace may be left, since a blank counts as 0 for the range check, but
// there is nothing to read, so the variable keeps 3.25. In the last row the blank answers the
// notice, and four {DEL} remove "1..2" before 7 is typed.
TEST_F(Numbers, RealFieldsTypedAsText) {
  struct {
    const char *keys, *record;
    double value;
  } const cases[] = {
      {"{ENTER}", "3.25", 3.25},
      {"-1.5{ENTER}", "-1.5", -1.5},
      {"x{END}0{ENTER}", "3.250", 3.25},
      {"1e5{ENTER}", "15", 15}, // no exponent typed
      {"{END}{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{ENTER}", "", 3.25},
      {"1..2{ENTER} {HOME}{DEL}{DEL}{DEL}{DEL}7{ENTER}", "7", 7}, // "1..2" is refused
  };
  for (const auto &c : cases) {
    double var = 3.25;
    open(sdouble_funcs, 10, &var);
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    std::string r = record();
    // With nothing but blanks the search gives npos, and npos + 1 is 0, so the whole string goes
    // and the emptied field compares equal to "".
    r.erase(r.find_last_not_of(' ') + 1);
    EXPECT_EQ(c.record, r) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

TEST_F(Numbers, RealFieldsFollowTheDecimalPoint) {
  fld_SetThousands('.');
  EXPECT_EQ(',', fld_Thousands) << "the decimal point already";
  // Frees "," first; while it is the thousands separator it would not be taken as the decimal
  // point.
  fld_SetThousands(' ');
  fld_SetDecimalPoint(',');
  double var = 3.25;
  open(sdouble_funcs, 10, &var);
  EXPECT_EQ("3,25", std::string(record()).substr(0, 4));
  // The typed comma is turned into "." before the text is read as a number, and 3.25 is shown with
  // a comma by the reverse step.
  EXPECT_EQ(1, go("2,5{ENTER}"));
  EXPECT_EQ(2.5, var);
}

TEST_F(Numbers, FloatFieldsRefuseWhatNoFloatHolds) {
  float var = 1.5f;
  open(sfloat_funcs, 41, &var);
  // 4 followed by 39 zeros is an ordinary double, so the refusal comes from the comparison with
  // the largest float, about 3.4e38. Its 40 digits fit the width of 41.
  std::string huge = "4" + std::string(39, '0');
  EXPECT_EQ(1, go(huge + "{ENTER} {HOME}{DEL}{ENTER}"));
  EXPECT_FLOAT_EQ(0.0f, var) << "the second try is 0 followed by zeros";
  open(sfloat_funcs, 41, &var);
  EXPECT_EQ(1, go("3" + std::string(38, '0') + "{ENTER}"));
  EXPECT_FLOAT_EQ(3e38f, var);
}

TEST_F(Numbers, RealRoundTripsAtTheEdgesOfEachType) {
  const double doubles[] = {DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.1, -0.0, 1.0 / 3, 1e300};
  for (double v : doubles) {
    double var = v;
    open(sdouble_funcs, 24, &var);
    // Needed for more than proof: real_sexit writes nothing while the record still shows the
    // variable's value, so without the change the store would be skipped.
    var = 12345;
    sdouble_funcs->sexit(sed, 0);
    EXPECT_EQ(v, var) << record();
  }
  const float floats[] = {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 0.1f, 1.0f / 3};
  for (float v : floats) {
    float var = v;
    // 16 is just enough for -FLT_MAX. Its forms with 8 and 9 digits round up past the largest
    // float and are not accepted, so the 10-digit "-3.402823466e+38" is the first that reads back.
    open(sfloat_funcs, 16, &var);
    var = 12345;
    sfloat_funcs->sexit(sed, 0);
    EXPECT_EQ(v, var) << record();
  }
  // Narrower than the exact form: shown rounded, and left as it was when
  // the field is left untouched.
  double third = 1.0 / 3;
  // "0.333333" fills the 8 positions and a seventh digit would not fit, so the record can't read
  // back as exactly 1/3. On Enter the record equals the text made from the variable, and nothing
  // is stored.
  open(sdouble_funcs, 8, &third);
  EXPECT_EQ("0.333333", record());
  EXPECT_EQ(1, go("{ENTER}"));
  EXPECT_EQ(1.0 / 3, third);
  double big = 1e300;
  // Even with one digit the text is "1e+300", 6 characters, so the field gets the fill.
  open(sdouble_funcs, 4, &big);
  EXPECT_EQ("****", record());
  EXPECT_EQ(1, go("{ENTER}"));
  EXPECT_EQ(1e300, big);
}

} // namespace

namespace {

// Keys edit either the mantissa or the exponent. {RIGHT} and {LEFT} switch between them, and "e"
// toggles, so "2e3e-" types 2, then exponent 3, then returns to negate the mantissa. Exponent
// digits move in from the right, "+00" to "+03". Backspace there sets the whole exponent to zero,
// while in the mantissa it removes one digit.
TEST_F(Numbers, ScientificEntry) {
  struct {
    double start;
    const char *keys, *record;
    double value;
  } const cases[] = {
      {1500, "{ENTER}", "   1.5e+03", 1500},
      {1500, "25{ENTER}", "    25e+00", 25},
      {1500, "2.5{RIGHT}3{ENTER}", "   2.5e+03", 2500},
      {1500, "2.5e3-{ENTER}", "   2.5e-03", 0.0025},
      {1500, "2e3e-{ENTER}", "    -2e+03", -2000},
      {1500, "2{RIGHT}3{LEFT}4{ENTER}", "    24e+03", 24000},
      {1500, "25{BACKSPACE}{ENTER}", "     2e+00", 2},
      {1500, "{RIGHT}{BACKSPACE}{ENTER}", "   1.5e+00", 1.5},
      {1500, "x {ENTER}", "      e+00", 1500},  // cleared: no value, nothing stored
      {1500, "2..5{ENTER}", "   2.5e+00", 2.5}, // one point at most
  };
  for (const auto &c : cases) {
    double var = c.start;
    open(double_funcs, 10, &var);
    // sci_fkey keeps the part being edited in the baton, 2 for the exponent, yet a script that
    // ends in the exponent still has to finish with 1.
    EXPECT_EQ(1, go(c.keys)) << c.keys;
    std::string r = record();
    EXPECT_EQ(c.record, r) << c.keys;
    EXPECT_EQ(c.value, var) << c.keys;
  }
}

TEST_F(Numbers, ScientificRoundTrips) {
  const double values[] = {DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.1, 0.0, 1.0 / 3};
  for (double v : values) {
    double var = v;
    // The longest value, -DBL_MAX, needs 17 significant digits to read back, and with sign, point
    // and "e+308" that is exactly 24 characters.
    open(double_funcs, 24, &var);
    var = 12345;
    double_funcs->sexit(sed, 0);
    EXPECT_EQ(v, var) << record();
  }
  double third = 1.0 / 3;
  // "3.33e-01" fills the 8 positions, so one more digit would not fit.
  open(double_funcs, 8, &third);
  EXPECT_EQ("3.33e-01", record());
  EXPECT_EQ(1, go("{ENTER}"));
  EXPECT_EQ(1.0 / 3, third) << "shown rounded, left untouched: kept";
}

} // namespace
