// Work sets: which screens go into each file's "__work" block, and reading
// the block back, line ends and bad lines included.
#include "state/testing/state_fixture.h"

using namespace state_testing;

namespace {

class WorkSet : public StateTest {
protected:
  // Opens the file's work set into the list; its result.
  int load(const std::string &path) {
    sfile_type sf = sfile_Open(path.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
    EXPECT_NE(nullptr, sf);
    if (!sf) return -1;
    int r = tsy_LoadWorkSet(sf);
    sfile_Close(sf);
    return r;
  }
  void clear_list() {
    while (tsy.count > 0) {
      sed_Close(scrlist_Get(0));
      darray_Remove(tsy.screens, 0, 1);
      --tsy.count;
    }
  }
};

TEST_F(WorkSet, EachFileKeepsItsOwnOpenScreensAndReadsThemBack) {
  const std::string a = dir_ + "/a.tsy", b = dir_ + "/b.tsy";
  const std::string longest(BFILE_MAXNAME, 'L'); // the longest name a file keeps
  make_screen_file(a, {"one", "two", "three", longest});
  make_screen_file(b, {"x", "y"});
  write_work_block(b, "stale\n");
  add("one", a.c_str(), "one");
  add("new blank screen", nullptr, "bigsed"); // no file: left out
  add("x", b.c_str(), "x");
  add_text(dir_ + "/notes.txt", "text\n"); // a text file: left out
  add("three", a.c_str(), "three");
  add("longest", a.c_str(), longest.c_str());
  add("gone", (dir_ + "/gone.tsy").c_str(), "gone");
  add("y", "./b.tsy", "y"); // b.tsy by another name: both names kept

  tsy_SaveWorkSets();
  EXPECT_EQ("one\nthree\n" + longest + "\n", work_block(a));
  EXPECT_EQ("x\ny\n", work_block(b));
  // A file that does not exist is not made for a work set.
  EXPECT_NE(0, access((dir_ + "/gone.tsy").c_str(), F_OK));

  clear_list();
  EXPECT_EQ(1, load(a));
  EXPECT_EQ((std::vector<std::string>{"one", "three", longest}), list_names());
  EXPECT_EQ(a, scrlist_FileName(2));
  EXPECT_EQ(scrlist_Get(2), scrlist_Current());
  EXPECT_TRUE(win_IsShown(&scrlist_Get(0)->w));
}

TEST_F(WorkSet, LinesEndInCrLfAndBadLinesAreSkippedWhole) {
  // Names up to the longest block name; a line is read in pieces of kPiece.
  const std::string longest(BFILE_MAXNAME, 'n'), toolong(BFILE_MAXNAME + 1, 'm');
  const size_t kPiece = BFILE_MAXNAME + 2;
  const std::string path = dir_ + "/s.tsy";
  make_screen_file(path, {"one", "two", "tail", "last", longest});
  struct Case {
    std::string block;
    std::vector<std::string> loaded;
    int result;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}, 1},
      // A long line is never read as two names, however long it is.
      {"one\n" + std::string(kPiece, 'x') + "tail\n" + std::string(3 * kPiece, 'y') + "tail\ntwo\n",
       {"one", "two"},
       1},
      {longest + "\r\n" + toolong + "\n" + toolong + "\r\n", {longest}, 1},
      {"\n\r\none\nlast", {"one", "last"}, 1}, // empty lines; no line end at the end
      {"one\nmissing\n", {"one"}, 0},          // the result is the last screen's
      {std::string("t\0wo\none\n", 9), {"one"}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block.substr(0, 40));
    write_work_block(path, c.block);
    EXPECT_EQ(c.result, load(path));
    EXPECT_EQ(c.loaded, list_names());
    clear_list();
  }
}

TEST_F(WorkSet, AFileWithoutAWorkSetOpensNothing) {
  const std::string path = dir_ + "/s.tsy";
  make_screen_file(path, {"one"});
  EXPECT_EQ(0, load(path));
  EXPECT_EQ(0, tsy.count);
  EXPECT_EQ(0, tsy_LoadWorkSet(nullptr));
}

} // namespace
