// The screen list: which screen stays current when one closes, the blank
// screen an emptied list gets, screens from files and text files with the
// names they keep, and finding the list screen that holds a nested one.
#include "state/testing/state_fixture.h"

using namespace state_testing;

namespace {

class ScreenList : public StateTest {};

TEST_F(ScreenList, ClosingAScreenKeepsTheRightOneCurrent) {
  struct Case {
    int current, close;
    const char *left; // the names left, in order
    const char *current_after;
  } cases[] = {
      {2, 2, "a b", "b"},                        // the current last one: the new last one
      {2, 0, "b c", "c"},                        // one before the current one: the same one stays
      {1, 0, "b c", "b"},    {0, 2, "a b", "a"}, // one after it: nothing moves
      {1, 1, "a c", "c"},                        // the current one in the middle: the next one
      {1, 3, "a b c", "b"},                      // out of range: nothing closes
      {1, -1, "a b c", "b"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << ", close " << c.close);
    for (const char *n : {"a", "b", "c"})
      add(std::string("screen ") + n, nullptr, n);
    scrlist_Select(c.current);
    scrlist_Close(c.close);
    std::string left;
    for (const std::string &n : list_names())
      left += (left.empty() ? "" : " ") + n;
    EXPECT_EQ(c.left, left);
    ASSERT_NE(nullptr, scrlist_Current());
    EXPECT_EQ(scrlist_Get(tsy.current), scrlist_Current());
    EXPECT_EQ(c.current_after, std::string(scrlist_ScreenName(tsy.current)));
    while (tsy.count > 0) {
      sed_Close(scrlist_Get(0));
      darray_Remove(tsy.screens, 0, 1);
      --tsy.count;
    }
  }
}

TEST_F(ScreenList, AnEmptiedListGetsTheBlankScreenBelowTheMenuBar) {
  add("only one", "x.tsy", "one");
  scrlist_Close(0);
  ASSERT_EQ(1, tsy.count);
  sed_type s = scrlist_Current();
  ASSERT_NE(nullptr, s);
  EXPECT_STREQ("bigsed", scrlist_ScreenName(0));
  EXPECT_STREQ("", scrlist_FileName(0));
  EXPECT_EQ(-1, sedwin_Data(s)->filename);
  // Its border fills the display from row 1 down to the status line.
  EXPECT_EQ(0, s->w.box.x0);
  EXPECT_EQ(px::memdisp::cols(), s->w.box.x1);
  EXPECT_EQ(1, s->w.box.y0);
  EXPECT_EQ(px::memdisp::rows() - 1, s->w.box.y1);
  EXPECT_TRUE(win_IsShown(&s->w));
  EXPECT_NE(std::string::npos, px::memdisp::row_text(2).find("blank"));

  // Closing nothing on an empty list makes one too (start-up's reset).
  sed_Close(s);
  darray_Remove(tsy.screens, 0, 1);
  tsy.count = 0;
  scrlist_Close(-1);
  EXPECT_EQ(1, tsy.count);
  EXPECT_STREQ("bigsed", scrlist_ScreenName(0));
}

TEST_F(ScreenList, ScreensComeFromFilesAndKeepTheirWholeNames) {
  // A path longer than the name tables hold must not become another file.
  std::string deep = dir_ + "/" + std::string(120, 'd');
  ASSERT_EQ(0, mkdir(deep.c_str(), 0755));
  std::string path = deep + "/screens.tsy";
  make_screen_file(path, {"one", "two"});
  sfile_type sf = sfile_Open(path.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);

  EXPECT_EQ(1, scrlist_Add(sf, "two", nullptr, nullptr));
  EXPECT_EQ(0, scrlist_Add(sf, "missing", nullptr, nullptr));
  sfile_Close(sf);
  ASSERT_EQ(1, tsy.count);
  sed_type s = scrlist_Current();
  EXPECT_EQ(scrlist_Get(0), s);
  EXPECT_EQ(path, scrlist_FileName(0));
  EXPECT_EQ(-1, sedwin_Data(s)->filename); // never a cut name in the table
  EXPECT_STREQ("two", scrlist_ScreenName(0));
  EXPECT_STREQ("two", nindex_Name(tsy.scrnames, sedwin_Data(s)->screenname));
  EXPECT_EQ(0, sedwin_Data(s)->flags & (SEDWIN_MODIFIED | SEDWIN_TEXTFILE));
  EXPECT_EQ(0, tsy_IsModified(s));
  EXPECT_EQ(nullptr, scrlist_Get(1));
  EXPECT_EQ(nullptr, scrlist_Get(-1));
}

TEST_F(ScreenList, ATextFileScreenIsNamedAfterItsFileAndSized) {
  int i = add_text("notes.txt", "hello\n");
  sed_type s = scrlist_Get(i);
  EXPECT_EQ(s, scrlist_Current());
  EXPECT_TRUE(sedwin_Data(s)->flags & SEDWIN_TEXTFILE);
  EXPECT_STREQ("", scrlist_FileName(i));
  EXPECT_STREQ("notes.txt", scrlist_ScreenName(i));
  EXPECT_EQ(px::memdisp::rows() - 4, sed_GetHeight(s));
  EXPECT_EQ(px::memdisp::cols() - 2, sed_GetWidth(s));
  sed_Repaint(s);
  EXPECT_NE(std::string::npos, px::memdisp::text().find("notes.txt")); // its border's title
}

TEST_F(ScreenList, NestedScreensAreFoundInTheScreenThatHoldsThem) {
  sed_type bob = make_sed("inner");
  menu_type m = menu_Open();
  menu_Printf(m, "main @p[1,2]@fb[]", nullptr, string_funcs, bob);
  menu_Flush(m);
  sed_type main_sed = sed_Open(m);
  add_text("t.txt", "text\n");
  ASSERT_EQ(1, scrlist_Add(nullptr, "main", nullptr, main_sed));
  add("other", nullptr, "other");
  ASSERT_EQ(&main_sed->w, bob->w.parent);

  struct Case {
    sed_type sed;
    int textfiles, index;
  } cases[] = {{main_sed, 0, 1},       {bob, 0, 1},
               {scrlist_Get(2), 0, 2}, {scrlist_Get(0), 0, -1},
               {scrlist_Get(0), 1, 0}, {nullptr, 1, -1}};
  for (const Case &c : cases)
    EXPECT_EQ(c.index, scrlist_Find(c.sed, c.textfiles)) << c.index;
  EXPECT_EQ(main_sed, tsy_Outermost(bob));
  EXPECT_EQ(main_sed, tsy_Outermost(main_sed));
  EXPECT_EQ(nullptr, tsy_Outermost(nullptr));

  // An edit inside the nested screen marks the screen that holds it too.
  tsy.cur = bob;
  scrlist_MarkModified();
  EXPECT_EQ(1, tsy_IsModified(bob));
  EXPECT_EQ(1, tsy_IsModified(main_sed));
  EXPECT_EQ(0, tsy_IsModified(scrlist_Get(2)));
  EXPECT_EQ('*', tsy.resting[0]) << tsy.resting;
}

TEST_F(ScreenList, TheBusyMarkNestsAndGoesWithItsScreen) {
  int i = add("a", nullptr, "a");
  add("b", nullptr, "b");
  sed_type a = scrlist_Get(i);
  EXPECT_EQ(nullptr, tsy_SetBusy(a));
  sed_type old = tsy_SetBusy(nullptr);
  EXPECT_EQ(a, old);
  EXPECT_EQ(nullptr, tsy_SetBusy(old));
  EXPECT_EQ(a, tsy_Busy());
  scrlist_Close(i);
  EXPECT_EQ(nullptr, tsy_Busy()); // never left naming a destroyed screen
}

} // namespace
