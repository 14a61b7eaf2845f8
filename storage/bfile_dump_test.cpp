// The bfdump tool: its listing, block dump and exit status on sound and
// damaged files. Runs the program built in tools/ (skipped when it is not built).
#include "bfile_testutil.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace bftest;

namespace {

// Runs the bfdump program as a child process and compares its exit status and standard output with
// a block file written just before through the library. The test goes from the sound file, through
// the dump of one stream and the calls that must fail, to the same file with one header field
// overwritten. The numbers expected in the listing follow from the order of the writes and the
// delete.
struct Result {
  int status;
  std::string out;
};

// args[0] is the path to execute. Output is read to its end before waitpid, since a child with
// more to say than the pipe holds would otherwise block while the parent waits for it. The status
// is -1 when pipe fails or the child does not exit normally, and 127 when execv fails.
Result run(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char *> argv;
    for (auto &a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds this write end open, read never reports end of file.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(BfileDump, ListsDumpsAndChecks) {
  std::string tool = std::string(PX_BINARY_DIR) + "/tools/bfdump";
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "bfdump not built";
  ScratchDir dir;
  std::string path = dir.file("s.tsy");
  bfile_type bf = bfile_Open(path.c_str(), 100, "TSYVER 3.2", 0);
  std::string record = "sedwin_Class\n132\n\x1b[2Jtext\n";
  ASSERT_TRUE(write_block(bf, "main", record));
  ASSERT_TRUE(write_block(bf, "__work", "main\n", 0));
  // 250 bytes need three blocks of 100. The directory has block 0, main 1 and __work 2, so these
  // are 3 to 5, which the delete frees.
  ASSERT_TRUE(write_block(bf, "gone", std::string(250, 'g')));
  ASSERT_EQ(bfile_DeleteBlock(bf, "gone"), 1);
  bfile_Close(bf);

  Result r = run({tool, path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("title: \"TSYVER 3.2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("block size: 100  free list head: 3  blocks: 6"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  main                        801      1       26  1"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("free list: 3 blocks: 3-5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("check: sound"), std::string::npos) << r.out;

  // Into a pipe the bytes come out exactly; a missing name fails.
  r = run({tool, path, "main"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, record);
  EXPECT_EQ(run({tool, path, "nothing"}).status, 1);
  EXPECT_EQ(run({tool, "-c", dir.file("missing")}).status, 2);
  EXPECT_EQ(run({tool}).status, 2);

  std::string bytes = slurp(path);
  // Offset 186 is the file header (61), block 0 with its header (18 + 100), then marker and block
  // number (2 + 5).
  bytes.replace(61 + 118 + 7, 5, "  999"); // block 1: used count above the block size
  spit(path, bytes);
  r = run({tool, "-c", path});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("block 1: used count 999 outside 0..100"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"main\": block 1 has a damaged header"), std::string::npos) << r.out;
}

} // namespace
