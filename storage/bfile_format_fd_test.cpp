// bfile_Format: a file the caller created (exclusively, with its own mode)
// becomes an empty block file that bfile_Open then opens by name; anything
// but an empty regular file is left alone.
#include "bfile_testutil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bftest;

namespace {

TEST(BfileFormat, CallersEmptyFileBecomesTheSameFileBfileOpenMakes) {
  ScratchDir dir;
  // What bfile_Open creates for a new name ...
  bfile_type made = bfile_Open(dir.file("made").c_str(), 500, "TSYVER 3.2", 0);
  ASSERT_NE(made, nullptr);
  bfile_Close(made);
  // ... and what bfile_Format writes into a file made by mkstemp.
  std::string tmpl = dir.file("workXXXXXX");
  int fd = mkstemp(tmpl.data());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(bfile_Format(fd, 500, "TSYVER 3.2"), 1);
  close(fd);
  EXPECT_EQ(slurp(tmpl), slurp(dir.file("made")));
  EXPECT_EQ(slurp(tmpl).substr(0, 61), file_header("TSYVER 3.2", 500, -3));

  // It opens for update, keeps streams, checks sound and keeps its mode.
  bfile_type bf = bfile_Open(tmpl.c_str(), 64, nullptr, 0);
  ASSERT_NE(bf, nullptr);
  EXPECT_TRUE(write_block(bf, "edit", std::string(1200, 'e')));
  bfile_Close(bf);
  bf = bfile_Open(tmpl.c_str(), 64, nullptr, 1);
  ASSERT_NE(bf, nullptr);
  EXPECT_EQ(read_all(bf, "edit"), std::string(1200, 'e'));
  bfile_Close(bf);
  EXPECT_TRUE(check(tmpl).empty());
  struct stat st {};
  ASSERT_EQ(stat(tmpl.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(BfileFormat, RefusesAnythingButAnEmptyRegularFile) {
  ScratchDir dir;
  // A file with data keeps it.
  spit(dir.file("data"), "someone's text\n");
  int fd = open(dir.file("data").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bfile_Format(fd, 500, nullptr), 0);
  close(fd);
  EXPECT_EQ(slurp(dir.file("data")), "someone's text\n");

  // Block sizes out of range, a closed descriptor, a directory, a pipe.
  fd = open(dir.file("empty").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bfile_Format(fd, 0, nullptr), 0);
  EXPECT_EQ(bfile_Format(fd, 10000, nullptr), 0);
  EXPECT_EQ(slurp(dir.file("empty")), "");
  EXPECT_EQ(bfile_Format(fd, 1, nullptr), 1); // the smallest size works
  close(fd);
  EXPECT_EQ(bfile_Format(-1, 500, nullptr), 0);
  int dfd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dfd, 0);
  EXPECT_EQ(bfile_Format(dfd, 500, nullptr), 0);
  close(dfd);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(bfile_Format(p[1], 500, nullptr), 0);
  close(p[0]);
  close(p[1]);
}

} // namespace
