// The key-name table: its rows, its order, and the three lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "px_keys.h"

// Checks the key-name table and the lookups over it: a full walk proves that names and codes map
// back to each other without repeats, and fixed samples then pin codes, row order, misses and the
// character value of a key. The tests share only the table, which they read and do not change, so
// their order does not matter.
TEST(KeyNames, EveryRowRoundTripsAndNothingRepeats) {
  std::set<std::string> names;
  std::set<int> codes;
  int n = 0;
  // The walk stops at the null name, not at KEY_NAME_ROWS, so the count after it shows that the
  // constant and the closing row agree.
  for (const keyname_struct *row = key_NameTable; row->name; ++row, ++n) {
    SCOPED_TRACE(row->name);
    EXPECT_EQ(key_Code(row->name), row->code);
    EXPECT_STREQ(key_Name(row->code), row->name);
    // insert() answers false in second when the value is already in the set, so a repeat is
    // reported at its later row.
    EXPECT_TRUE(names.insert(row->name).second) << "name twice";
    EXPECT_TRUE(codes.insert(row->code).second) << "code twice";
  }
  EXPECT_EQ(n, KEY_NAME_ROWS);
  EXPECT_EQ(key_NameTable[KEY_NAME_ROWS].code, 0);
  EXPECT_EQ(key_NameTable[KEY_NAME_ROWS].name, nullptr);
}

TEST(KeyNames, CodesOfTheGroups) {
  struct Case {
    const char *name;
    int code;
  } cases[] = {
      {"HELP_KEY", 0x3A00},       {"ESC", 0x011B},        {"GREYMINUS", 0x4A2D},
      {"CTRL_BACKSPACE", 0x0E7F}, {"CTRL_PRTSC", 0x7200}, {"SHFT_TAB", 0x0F00},
      {"SHFT_DEL", 0x532E},       {"FN1", 0x3B00},        {"FN10", 0x4400},
      {"FN11", 0x8500},           {"SHFT_FN10", 0x5D00},  {"SHFT_FN12", 0x8800},
      {"CTRL_FN3", 0x6000},       {"CTRL_FN5", 0x6200},   {"CTRL_FN10", 0x6700},
      {"ALT_FN10", 0x7100},       {"ALT_FN12", 0x8C00},   {"CTRL_6", 0x071E},
      {"CTRL_BS", 0x2B1C},        {"CTRL_A", 0x1E01},     {"CTRL_M", 0x320D},
      {"CTRL_Z", 0x2C1A},         {"ALT_1", 0x7800},      {"ALT_9", 0x8000},
      {"ALT_0", 0x8100},          {"ALT_EQUALS", 0x8300}, {"ALT_A", 0x1E00},
      {"ALT_Q", 0x1000},          {"ALT_Z", 0x2C00},      {"M", 0x4601},
      {"PAUSE", 0x4612},          {"PROMPT", 0x4613},
  };
  for (const Case &c : cases)
    EXPECT_EQ(key_Code(c.name), c.code) << c.name;
  // The rows stand in the table's order: first, the gap at CTRL_FN4, last.
  EXPECT_STREQ(key_NameTable[0].name, "HELP_KEY");
  EXPECT_STREQ(key_NameTable[KEY_NAME_ROWS - 1].name, "PROMPT");
  int fn3 = -1;
  for (int i = 0; i < KEY_NAME_ROWS; ++i)
    if (std::string(key_NameTable[i].name) == "CTRL_FN3") fn3 = i;
  // fn3 is still -1 when the row is missing; stopping here keeps the next line from looking at row
  // 0 instead.
  ASSERT_GE(fn3, 0);
  EXPECT_STREQ(key_NameTable[fn3 + 1].name, "CTRL_FN5");
}

TEST(KeyNames, MissesAreEmptyOrZero) {
  EXPECT_STREQ(key_Name(0x6100), ""); // CTRL_FN4 has no row
  EXPECT_STREQ(key_Name(0), "");
  EXPECT_STREQ(key_Name(0x1E61), ""); // printable keys have no names
  EXPECT_EQ(key_Code("home"), 0);     // exact, case-sensitive
  EXPECT_EQ(key_Code("HOME "), 0);
  EXPECT_EQ(key_Code(""), 0);
  EXPECT_EQ(key_Code(nullptr), 0);
  EXPECT_STREQ(key_Name(0x10000 | KEY_HOME), "HOME"); // only 16 bits count
}

// The character is the low byte, so 0x1E61 and 0x0061 both give 'a', and 0x48E0 gives 0xE0. Codes
// with 0x3A, 0x45 or 0x46 in the high byte give 0 even when the low byte is not zero, as 0x3A41
// and 0x4501 show.
TEST(KeyNames, AsciiOfAKey) {
  struct Case {
    int key, ascii;
  } cases[] = {{0x1E61, 'a'},  {0x0061, 'a'},   {KEY_ENTER, 0x0D}, {KEY_GREYPLUS, '+'},
               {KEY_FN1, 0},   {HELP_KEY, 0},   {0x3A41, 0},       {0x4501, 0},
               {KEY_MOUSE, 0}, {KEY_PROMPT, 0}, {0x48E0, 0xE0},    {0x007B, '{'}};
  for (const Case &c : cases)
    EXPECT_EQ(kb_Ascii(c.key), c.ascii) << std::hex << c.key;
}
