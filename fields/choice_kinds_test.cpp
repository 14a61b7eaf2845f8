// Check, radio, mark, yes/no and toggle fields driven by key scripts on the
// memory display: the variables stored at the end, the batons and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

const std::string kMark = "\xe2\x88\x9a"; // CP437 0xFB as the screen shows it

// Stands in for a click that selects: FN2 queues the selection key.
int select_on_fn2(sed_type, int key) {
  if (key != KEY_FN2) return 0;
  kb_SetPending(1, KEY_SELECT);
  return 1;
}

class Choices : public RuntimeTest {
protected:
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    RuntimeTest::TearDown();
  }
  int run(menu_type m, const std::string &script, spc_fptr special = select_on_fn2) {
    menu_Flush(m);
    sed = sed_Open(m);
    EXPECT_NE(nullptr, sed);
    sed_SetColors(sed, 0x07, 0x07, 0x70);
    sed_SetSpecial(sed, special);
    sed_Repaint(sed);
    keys(script);
    int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  sed_type sed = nullptr;
};

TEST_F(Choices, CheckFieldsToggleWithBlankAndClick) {
  struct Case {
    boolean start;
    const char *keys;
    boolean value;
  } cases[] = {
      {0, " {ESC}", 1},     {1, " {ESC}", 0},
      {0, "  {ESC}", 0},    {0, "x{ESC}", 0}, // other characters do nothing
      {0, "{FN2}{ESC}", 1},
  };
  for (const Case &c : cases) {
    boolean v = c.start;
    menu_type m = menu_Open();
    menu_Printf(m, "[@f[#]] Gift", &v, check_funcs);
    run(m, c.keys);
    EXPECT_EQ(c.value, v) << c.keys;
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST_F(Choices, CheckScreenEnterAndLetters) {
  // The labels are in the templates, so that their first letters select.
  boolean a = 0, b = 1, c = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[# Apple]\n@f[# Banana]\n@f[# Cherry]", &a, check_funcs, &b, check_funcs, &c,
              check_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetColors(sed, 0x07, 0x07, 0x70);
  sed_Repaint(sed);
  EXPECT_EQ("  Apple \n" + kMark + " Banana\n  Cherry\n", px::memdisp::text(0, 0, 8, 3));
  keys(" {END} b {HOME}a{ENTER}");
  EXPECT_EQ(1, sed_Go(sed)) << "Enter ends the sed with field number + 1";
  EXPECT_EQ((std::vector<int>{1, 0, 1}), (std::vector<int>{a, b, c}))
      << "End and the letter b moved; a on the current field stays";
  EXPECT_EQ(kMark + " Apple \n  Banana\n" + kMark + " Cherry\n", px::memdisp::text(0, 0, 8, 3));
}

TEST_F(Choices, RadioGroupsByFieldName) {
  // Two groups told apart by name, and one field outside every group.
  boolean s = 0, m_ = 1, l = 0, red = 1, blue = 0, loose = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f{size}[#]S @f{size}[#]M @f{size}[#]L\n", &s, radio_funcs, &m_, radio_funcs, &l,
              radio_funcs);
  menu_Printf(m, "@f{color}[#]Red @f{color}[#]Blue @f[#]Loose", &red, radio_funcs, &blue,
              radio_funcs, &loose, radio_funcs);
  EXPECT_EQ(0, run(m, "{DOWN}{DOWN} {DOWN}{DOWN} {DOWN} {ESC}"));
  EXPECT_EQ((std::vector<int>{0, 0, 1}), (std::vector<int>{s, m_, l})) << "L replaces M";
  EXPECT_EQ((std::vector<int>{0, 1}), (std::vector<int>{red, blue})) << "only its own group";
  EXPECT_EQ(0, loose) << "a field without a name does nothing on a blank";
  EXPECT_EQ(std::string(" S  M ") + kMark + "L", screen(0, 0, 8));
}

TEST_F(Choices, RadioBlankOnSelectedClearsTheRest) {
  // Start from an inconsistent group: a blank on a selected field keeps it.
  boolean a = 1, b = 1, c = 1;
  menu_type m = menu_Open();
  menu_Printf(m, "@f{g}[#]@f{g}[#]@f{g}[#]", &a, radio_funcs, &b, radio_funcs, &c, radio_funcs);
  EXPECT_EQ(2, run(m, "{DOWN} {ENTER}"));
  EXPECT_EQ((std::vector<int>{0, 1, 0}), (std::vector<int>{a, b, c}));
}

TEST_F(Choices, MarkFieldsMarkWithTheMarkAttribute) {
  boolean a = 0, b = 1;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[One] @f[Two]", &a, mark_funcs, &b, mark_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetColors(sed, 0x07, 0x07, 0x70);
  sed_Repaint(sed);
  EXPECT_EQ("07070707"
            "0f0f0f",
            attrs(0, 0, 7))
      << "Two is marked";
  keys(" {DOWN} {ESC}");
  EXPECT_EQ(0, sed_Go(sed));
  EXPECT_EQ(1, a);
  EXPECT_EQ(0, b);
  EXPECT_EQ("0f0f0f 070707", attrs(0, 0, 3) + " " + attrs(4, 0, 3));
}

TEST_F(Choices, YesNoLettersAndBlank) {
  struct Case {
    boolean start;
    const char *keys;
    boolean value;
    const char *shown;
  } cases[] = {
      {0, "y{ESC}", 1, "Yes"}, {0, "Y {ESC}", 0, "No "}, {1, "n{ESC}", 0, "No "},
      {1, " {ESC}", 0, "No "}, {0, " {ESC}", 1, "Yes"},  {0, "q{ESC}", 0, "No "},
  };
  for (const Case &c : cases) {
    boolean v = c.start;
    menu_type m = menu_Open();
    menu_Printf(m, "@f[###]", &v, yesno_funcs);
    run(m, c.keys);
    EXPECT_EQ(c.value, v) << c.keys;
    EXPECT_EQ(c.shown, screen(0, 0, 3)) << c.keys;
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST_F(Choices, YesNoExitShowsExactlyOneText) {
  // A record changed behind the field's back ("Yesterday" begins with "Yes")
  // reads as Yes on leaving and shows exactly "Yes".
  boolean v = 0, other = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#########]\n@f[###]", &v, yesno_funcs, &other, yesno_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_Repaint(sed);
  sed_SetRecord(sed, 0, "Yesterday");
  keys("{DOWN}{ESC}");
  sed_Go(sed);
  EXPECT_EQ(1, v);
  EXPECT_EQ("Yes      ", screen(0, 0, 9));
}

int abort_on_escape(sed_type s, int key) {
  if (key != KEY_ESC) return 0;
  sed_SetBaton(s, SED_ABORT);
  s->goflags |= SED_LEAVE;
  return 1;
}

// Leaving a yes/no field shows its reading again but leaves the variable
// alone: an abort after it still stores nothing.
TEST_F(Choices, AbortStoresNothing) {
  boolean c = 0, r = 0, y = 0, k = 0;
  char t[8] = "a";
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#]@f{g}[#]@f[###]@f[#]@f[###]", &c, check_funcs, &r, radio_funcs, &y,
              yesno_funcs, &k, mark_funcs, t, toggle_funcs, "a,b");
  EXPECT_EQ(SED_ABORT, run(m, " {DOWN} {DOWN}y{DOWN} {DOWN} {ESC}", abort_on_escape));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), (std::vector<int>{c, r, y, k}));
  EXPECT_STREQ("a", t);
}

TEST_F(Choices, ToggleStepsThroughChoices) {
  struct Case {
    const char *start, *list, *keys, *value;
  } cases[] = {
      {"Red", "Red,Green,Blue", " {ESC}", "Green"},
      {"Blue", "Red,Green,Blue", " {ESC}", "Red"}, // wraps after the last
      {"Pink", "Red,Green,Blue", " {ESC}", "Red"}, // no match: the first
      {"", ",,Red,,,Green,", "  {ESC}", "Green"},  // leading and doubled commas
      {"Red", "Red,Green", "G{ESC}", "Red"},       // letters are ignored
      {"Green", "Red,Green", "{FN2}{ESC}", "Red"},
      {"Yello", "Yellowish,Red", " {ESC}", "Red"}, // compared over the field's width
  };
  for (const Case &c : cases) {
    char v[8];
    std::strcpy(v, c.start);
    menu_type m = menu_Open();
    menu_Printf(m, "@fd2[#####]", v, toggle_funcs, nullptr, c.list);
    run(m, c.keys);
    EXPECT_STREQ(c.value, v) << c.start << " / " << c.list << " / " << c.keys;
    sed_Close(sed);
    sed = nullptr;
  }
}

TEST(ChoiceTypes, BooleanIsAnIntAndSizesFollowIt) {
  static_assert(sizeof(boolean) == sizeof(int));
  for (field_funcs_struct *f : {check_funcs, radio_funcs, mark_funcs, yesno_funcs})
    EXPECT_EQ(static_cast<short>(sizeof(int)), f->vsize);
  EXPECT_EQ(FIELD_VSTRING, toggle_funcs->vsize);
  EXPECT_EQ(FIELD_VSTRING, list_funcs->vsize);
}

} // namespace
