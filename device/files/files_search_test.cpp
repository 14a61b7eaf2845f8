// Directory search over a temporary directory of files, directories, hidden
// entries and links, and file deletion.
#include "px_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test runs on its own freshly built tree, so a test may delete or add entries without
// affecting the others. The expected lists below name the entries made in SetUp, so a new entry
// there changes several of them.
class DirSearch : public ::testing::Test {
protected:
  // Paths are made by plain concatenation, and names() cuts off exactly this many characters, so
  // the closing "/" is required.
  std::string root; // ends with "/"

  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/pxfilesXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = std::string(tmpl) + "/";
    // Ten bytes, the size EntryCarriesSizeAndDate expects.
    write("Form.TSY", "0123456789");
    write("other.tsy", "");
    write("README", "r");
    write(".hidden", "h");
    write("a\\b:c.txt", "x");
    fs::create_directory(root + "sub");
    fs::create_directory(root + "Sub2.d");
    fs::create_directory(root + ".git");
    write("sub/inner.c", "int x;");
    // stat follows this link, so it is listed as a directory.
    fs::create_symlink(root + "sub", root + "linkdir");
    // The target does not exist, so stat fails and lstat describes the link itself, which is no
    // directory and therefore counts as a file.
    fs::create_symlink(root + "missing", root + "dangling");
    // A known modification time for Form.TSY: 2021-03-04 05:06:08 local time.
    struct tm t = {};
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 2 mean March 2021.
    t.tm_year = 121;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 8;
    // A negative value lets mktime work out whether daylight saving applies.
    t.tm_isdst = -1;
    struct timespec times[2];
    // The first element is the access time and the second the modification time, which dir_Next
    // reports.
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, (root + "Form.TSY").c_str(), times, 0);
  }
  void TearDown() override { fs::remove_all(root); }

  void write(const std::string &name, const std::string &text) {
    std::ofstream(root + name, std::ios::binary) << text;
  }

  struct Found {
    std::string name;
    int kind;
  };
  // A search that cannot be opened and one that yields nothing both give an empty list; tests that
  // care about the difference call dir_Open themselves.
  std::vector<Found> list(const std::string &pattern, int mask) {
    std::vector<Found> v;
    dir_search *s = dir_Open(pattern.c_str(), mask);
    if (!s) return v;
    dir_entry e;
    while (dir_Next(s, &e))
      v.push_back({e.name, e.kind});
    dir_Close(s);
    return v;
  }
  std::vector<std::string> names(const std::string &pattern, int mask) {
    std::vector<std::string> v;
    // Entry names start with the pattern's directory part, so the pattern must begin with root for
    // this cut to be right.
    for (auto &f : list(pattern, mask))
      v.push_back(f.name.substr(root.size()));
    return v;
  }
};

using V = std::vector<std::string>;

// The order is strcmp's, so capitals come before small letters: "Sub2.d" precedes "a\\b:c.txt",
// and "sub" comes last.
TEST_F(DirSearch, KindMasksChooseEntries) {
  EXPECT_EQ(names(root + "*.*", DIR_FILES),
            (V{"Form.TSY", "README", "a\\b:c.txt", "dangling", "other.tsy"}));
  EXPECT_EQ(names(root + "*.*", DIR_DIRS), (V{"Sub2.d", "linkdir", "sub"}));
  EXPECT_EQ(
      names(root + "*", DIR_FILES | DIR_DIRS),
      (V{"Form.TSY", "README", "Sub2.d", "a\\b:c.txt", "dangling", "linkdir", "other.tsy", "sub"}));
  // Every entry: hidden ones too, and the directory's own "." and "..".
  EXPECT_EQ(names(root + "*", DIR_ALL),
            (V{".", "..", ".git", ".hidden", "Form.TSY", "README", "Sub2.d", "a\\b:c.txt",
               "dangling", "linkdir", "other.tsy", "sub"}));
}

TEST_F(DirSearch, EntryKindFollowsTheMask) {
  for (auto &f : list(root + "*", DIR_FILES | DIR_DIRS))
    EXPECT_EQ(f.kind, fs::is_directory(f.name) ? DIR_DIRS : DIR_FILES) << f.name;
  for (auto &f : list(root + "s*", DIR_DIRS))
    EXPECT_EQ(f.kind, DIR_DIRS);
  // DIR_ALL is tested before the other bits, so even directories get kind 1 here.
  for (auto &f : list(root + "*", DIR_ALL | DIR_DIRS))
    EXPECT_EQ(f.kind, 1);
}

TEST_F(DirSearch, PatternsMatchCaseExactlyAndKeepFullNames) {
  EXPECT_EQ(names(root + "*.tsy", DIR_FILES), (V{"other.tsy"}));
  EXPECT_EQ(names(root + "*.TSY", DIR_FILES), (V{"Form.TSY"}));
  EXPECT_EQ(names(root + "?EADME.*", DIR_FILES), (V{"README"}));
  // A pattern ending in "/" has an empty name part, which becomes "*.*".
  EXPECT_EQ(names(root + "sub/", DIR_FILES), (V{"sub/inner.c"}));
  EXPECT_EQ(names(root + "linkdir/*.c", DIR_FILES), (V{"linkdir/inner.c"}));
  EXPECT_EQ(names(root + "a\\b:*", DIR_FILES), (V{"a\\b:c.txt"}));
  // No match and an unreadable directory give the same null result.
  EXPECT_EQ(dir_Open((root + "*.none").c_str(), DIR_FILES), nullptr);
  EXPECT_EQ(dir_Open((root + "nodir/*.*").c_str(), DIR_FILES), nullptr);
}

TEST_F(DirSearch, EntryCarriesSizeAndDate) {
  dir_search *s = dir_Open((root + "Form.TSY").c_str(), DIR_FILES);
  ASSERT_NE(s, nullptr);
  dir_entry e;
  ASSERT_EQ(dir_Next(s, &e), 1);
  EXPECT_EQ(std::string(e.name), root + "Form.TSY");
  EXPECT_EQ(e.size, 10);
  EXPECT_EQ(e.date.tm_year, 121);
  EXPECT_EQ(e.date.tm_mon, 2);
  EXPECT_EQ(e.date.tm_mday, 4);
  EXPECT_EQ(e.date.tm_hour, 5);
  EXPECT_EQ(e.date.tm_min, 6);
  EXPECT_EQ(e.date.tm_sec, 8);
  EXPECT_EQ(e.date.tm_wday, 4); // a Thursday
  // The day of the year counts from 0: 31 + 28 + 3 = 62.
  EXPECT_EQ(e.date.tm_yday, 62);
  EXPECT_EQ(dir_Next(s, &e), 0);
  // A finished search stays finished, as its position is not reset.
  EXPECT_EQ(dir_Next(s, &e), 0);
  dir_Close(s);
}

TEST_F(DirSearch, AMatchThatPassesNoMaskStillOpensButListsNothing) {
  // The first match is looked for among all entries; the mask filters later.
  dir_search *s = dir_Open((root + ".hidden").c_str(), DIR_FILES);
  // dir_Open matches names only, so ".hidden" is counted and the search opens; dir_Next then skips
  // it for want of DIR_ALL.
  ASSERT_NE(s, nullptr);
  dir_entry e;
  EXPECT_EQ(dir_Next(s, &e), 0);
  dir_Close(s);
  dir_Close(nullptr);
  EXPECT_EQ(dir_Next(nullptr, &e), 0);
}

TEST_F(DirSearch, EmptyPatternSearchesTheCurrentDirectory) {
  char old[PX_PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir((root + "sub").c_str()), 0);
  std::vector<std::string> got;
  for (const char *p : {"", static_cast<const char *>(nullptr)}) {
    dir_search *s = dir_Open(p, DIR_FILES);
    ASSERT_NE(s, nullptr);
    dir_entry e;
    while (dir_Next(s, &e))
      got.push_back(e.name);
    dir_Close(s);
  }
  ASSERT_EQ(chdir(old), 0);
  // One name from each pass, with no "./" in front, because the directory part is empty.
  EXPECT_EQ(got, (V{"inner.c", "inner.c"}));
}

// The three levels add 3 * 151 = 453 characters to root. dir_Open reserves room for a
// 255-character name whatever the leaf's real length, so PX_PATH_MAX must cover that as well.
TEST_F(DirSearch, LongNamesAreNeitherLoweredNorCut) {
  std::string deep = root;
  for (int i = 0; i < 3; ++i) {
    deep += std::string(150, char('A' + i)) + "/";
    fs::create_directory(deep);
  }
  std::string leaf(200, 'Z');
  std::ofstream(deep + leaf) << "z";
  dir_search *s = dir_Open(deep.c_str(), DIR_FILES);
  ASSERT_NE(s, nullptr);
  dir_entry e;
  ASSERT_EQ(dir_Next(s, &e), 1);
  EXPECT_EQ(std::string(e.name), deep + leaf);
  dir_Close(s);
  // A directory part too long for any entry name to fit is refused.
  std::string huge = "/" + std::string(PX_PATH_MAX, 'x') + "/";
  // This is refused by the length check, before anything is allocated or opened.
  EXPECT_EQ(dir_Open(huge.c_str(), DIR_FILES), nullptr);
}

TEST_F(DirSearch, OpenFailsCleanlyWhenMemoryRunsOut) {
  // Made before the failures start: the switch fails the test's own
  // allocations too.
  const std::string pattern = root + "*";
  // Opening asks for memory four times: the search, its directory text, the names and the offsets.
  // The twelve matches fit the first blocks, so nothing grows; many more entries in SetUp would
  // add requests.
  for (long n = 1; n <= 4; ++n) {
    mem_FailNth(n);
    dir_search *s = dir_Open(pattern.c_str(), DIR_ALL);
    mem_FailOff();
    if (s) dir_Close(s); // a later attempt than the search needs
  }
  mem_FailFrom(1);
  EXPECT_EQ(dir_Open(pattern.c_str(), DIR_ALL), nullptr);
  mem_FailOff();
}

TEST_F(DirSearch, DeleteFile) {
  EXPECT_EQ(file_Delete((root + "README").c_str()), 0);
  EXPECT_FALSE(fs::exists(root + "README"));
  EXPECT_EQ(file_Delete((root + "README").c_str()), 1);
  // unlink does not remove directories.
  EXPECT_EQ(file_Delete((root + "sub").c_str()), 1); // not a file
  EXPECT_EQ(file_Delete(""), 1);
  EXPECT_EQ(file_Delete(nullptr), 1);
}

} // namespace
