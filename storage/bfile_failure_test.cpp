// Block file calls when memory runs out at each allocation in turn (the
// tagged wrappers and, in test programs, operator new): every call answers
// its failure value or succeeds, no exception comes out, and the file checks
// sound with every stream as the calls said. Also how a new file is made: in
// whole under a temporary name, with the mode the umask gives, never over a
// file that appeared meanwhile.
#include "bfile_testutil.h"
#include "testing/bfile_testio.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace bftest;

namespace {

constexpr int B = 64;

// One call, run with the n-th allocation failing for every n until a run
// needs fewer than n; `ok` says whether its result means success.
struct Call {
  const char *what;
  std::function<int(bfile_type)> run;
  std::function<bool(int)> ok;
  // The streams after the call when it succeeded.
  std::function<void(std::map<std::string, std::string> &)> effect;
};

TEST(BfileMemory, EveryAllocationOfEveryCallMayFail) {
  ScratchDir dir;
  const std::string path = dir.file("m.bf");
  const std::map<std::string, std::string> start{
      {"a", std::string(150, 'a')}, {"b", std::string(70, 'b')}, {"c", "c"}};
  auto one = [](int r) { return r == 1; };
  // Built before any allocation is made to fail: only the calls may fail.
  static const std::string x200(200, 'x');
  const Call calls[] = {
      {"rewrite", [](bfile_type bf) { return int(write_block(bf, "a", x200)); }, one,
       [](auto &m) { m["a"] = std::string(200, 'x'); }},
      {"create", [](bfile_type bf) { return bfile_OpenBlock(bf, "new-name", 801); }, one,
       [](auto &m) { m["new-name"] = ""; }},
      {"append",
       [](bfile_type bf) {
         return bfile_AppendBlock(bf, "b", 801) && bfile_Write(bf, "more", 4) == 1 ? 1 : 0;
       },
       one, [](auto &m) { m["b"] += "more"; }},
      {"delete", [](bfile_type bf) { return bfile_DeleteBlock(bf, "a"); }, one,
       [](auto &m) { m.erase("a"); }},
      {"reclaim", [](bfile_type bf) { return bfile_Reclaim(bf); }, [](int r) { return r == 0; },
       [](auto &) {}},
  };
  for (const Call &c : calls) {
    SCOPED_TRACE(c.what);
    long failed = 0;
    for (long n = 1;; ++n) {
      std::filesystem::remove(path);
      bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
      ASSERT_NE(bf, nullptr);
      for (const auto &[name, data] : start)
        ASSERT_TRUE(write_block(bf, name, data));
      mem_FailNth(n);
      int r = c.run(bf);
      long attempts = mem_Attempts();
      mem_FailOff();
      std::map<std::string, std::string> want = start;
      if (c.ok(r))
        c.effect(want);
      else
        ++failed;
      // What the object says matches the file, and the file is sound.
      for (const auto &[name, data] : want) {
        EXPECT_EQ(read_all(bf, name), data) << "allocation " << n << ": " << name;
      }
      EXPECT_EQ(bfile_NameCount(bf), int(want.size())) << "allocation " << n;
      bfile_Close(bf);
      EXPECT_EQ(check(path), std::vector<std::string>{}) << "allocation " << n;
      bf = bfile_Open(path.c_str(), B, nullptr, 1);
      ASSERT_NE(bf, nullptr);
      EXPECT_EQ(bfile_NameCount(bf), int(want.size())) << "allocation " << n;
      for (const auto &[name, data] : want) {
        EXPECT_EQ(read_all(bf, name), data) << "allocation " << n << ": " << name;
      }
      bfile_Close(bf);
      if (attempts < n) break; // the call made fewer allocations: all were tried
    }
    std::printf("%s: %ld allocations made it fail\n", c.what, failed);
  }
}

// The open itself: each allocation may fail, for a new file too; a failed
// create leaves no file and no temporary one.
TEST(BfileMemory, AFailedCreateLeavesNothing) {
  ScratchDir dir;
  const std::string path = dir.file("n.bf");
  int made = 0;
  for (long n = 1;; ++n) {
    mem_FailNth(n);
    bfile_type bf = bfile_Open(path.c_str(), B, "T", 0);
    long attempts = mem_Attempts();
    mem_FailOff();
    if (bf) {
      ++made;
      bfile_Close(bf);
      EXPECT_EQ(slurp(path).size(), 80u);
      std::filesystem::remove(path);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "allocation " << n;
    if (attempts < n) break;
  }
  EXPECT_GT(made, 0);
}

TEST(BfileCreate, TheNewFileHasTheModeTheUmaskGives) {
  ScratchDir dir;
  for (mode_t mask : {022, 077, 002}) {
    std::string path = dir.file("m" + std::to_string(mask));
    mode_t old = umask(mask);
    bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
    umask(old);
    ASSERT_NE(bf, nullptr);
    bfile_Close(bf);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

// Another process makes the file between our look and our rename: its file
// stays and is the one opened; ours goes.
const std::string kRace = "/mem/race.bf";
const std::string kTheirs = "their file";
int racing_publish(const char *from, const char *to) {
  static bool racing = false;
  if (racing) return MemFiles::publish(from, to); // their own create
  racing = true;
  bfile_type other = bfile_Open(to, 100, kTheirs.c_str(), 0); // writes their 80 bytes
  if (other) {
    write_block(other, "theirs", "data");
    bfile_Close(other);
  }
  racing = false;
  return MemFiles::publish(from, to);
}

TEST(BfileCreate, AFileThatAppearsMeanwhileIsOpenedNotReplaced) {
  MemFiles::clear();
  px::bfile::Io racing = *MemFiles::table();
  racing.publish = racing_publish;
  UseIo use(&racing);
  bfile_type bf = bfile_Open(kRace.c_str(), B, "ours", 0);
  ASSERT_NE(bf, nullptr);
  EXPECT_EQ(bf->blocksize, 100);
  EXPECT_EQ(read_all(bf, "theirs"), "data");
  bfile_Close(bf);
  ASSERT_EQ(MemFiles::files.size(), 1u) << "the temporary file is gone";
  EXPECT_EQ(MemFiles::files.begin()->first, kRace);
  EXPECT_EQ(MemFiles::files[kRace]->substr(0, kTheirs.size()), kTheirs);
  MemFiles::clear();
}

} // namespace
