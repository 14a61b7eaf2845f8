// Lost blocks (in no chain and not on the free list, as a killed writer
// leaves them): the check tells them from damage, bfile_Reclaim and
// `bfdump -L` give them back, and neither touches a damaged file. Also the
// check's bound on the file length.
#include "bfile_testutil.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace bftest;

namespace {

constexpr int B = 100;
long hdr(int k) { return 61 + long(k) * (B + 18); }

// "a" in blocks 1 2 3, "b" in block 4, blocks 5 6 free; then the free head
// is set by hand.
std::string make_file(const std::string &path, const std::string &freehead) {
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  EXPECT_TRUE(write_block(bf, "a", std::string(250, 'a')));
  EXPECT_TRUE(write_block(bf, "b", "bee"));
  EXPECT_TRUE(write_block(bf, "c", std::string(150, 'c')));
  EXPECT_EQ(bfile_DeleteBlock(bf, "c"), 1);
  bfile_Close(bf);
  std::string bytes = slurp(path);
  bytes.replace(55, 5, freehead);
  spit(path, bytes);
  return bytes;
}

struct Outcome {
  int status;
  std::string out;
};

Outcome bfdump(std::vector<std::string> args) {
  std::string cmd = std::string(PX_BINARY_DIR) + "/tools/bfdump";
  for (auto &a : args)
    cmd += " '" + a + "'";
  Outcome r{-1, ""};
  FILE *p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

bool have_bfdump() {
  return access((std::string(PX_BINARY_DIR) + "/tools/bfdump").c_str(), X_OK) == 0;
}

TEST(BfileLost, CheckTellsLostBlocksFromDamage) {
  ScratchDir dir;
  std::string path = dir.file("f");
  struct Case {
    const char *what;
    std::function<void(std::string &)> change;
    int verdict;
    size_t lost;
  } cases[] = {
      {"as written", [](std::string &) {}, BFILE_SOUND, 0},
      {"free list dropped", [](std::string &f) { f.replace(55, 5, "   -3"); }, BFILE_LOST, 2},
      {"free list from its second block", [](std::string &f) { f.replace(55, 5, "    6"); },
       BFILE_LOST, 1},
      {"cut inside a header at the end", [](std::string &f) { f += std::string("\n!    7"); },
       BFILE_LOST, 1},
      {"a header damaged in a lost block",
       [](std::string &f) {
         f.replace(55, 5, "   -3");
         f.replace(size_t(hdr(5) + 1), 1, "#");
       },
       BFILE_LOST, 2},
      {"a header damaged in a chain", [](std::string &f) { f.replace(size_t(hdr(2) + 1), 1, "#"); },
       BFILE_DAMAGED, 0},
      {"lost blocks and damage",
       [](std::string &f) {
         f.replace(55, 5, "   -3");
         f.replace(size_t(hdr(4) + 12), 5, "    1");
       },
       BFILE_DAMAGED, 2},
  };
  const std::string good = make_file(path, "    5");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.change(bytes);
    spit(path, bytes);
    std::vector<std::string> messages;
    int v = bfile_Check(
        path.c_str(),
        [](void *ctx, const char *m) {
          static_cast<std::vector<std::string> *>(ctx)->push_back(m);
        },
        &messages);
    EXPECT_EQ(v, c.verdict) << ::testing::PrintToString(messages);

    // Giving the lost blocks back works on a file sound apart from them and
    // changes nothing anywhere else.
    bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
    if (c.verdict == BFILE_DAMAGED) {
      if (bf) {
        EXPECT_EQ(bfile_Reclaim(bf), -1);
        bfile_Close(bf);
      }
      EXPECT_EQ(slurp(path), bytes);
      continue;
    }
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bfile_Reclaim(bf), int(c.lost));
    EXPECT_EQ(bfile_Reclaim(bf), 0);
    bfile_Close(bf);
    EXPECT_EQ(check(path), std::vector<std::string>{});
    bf = bfile_Open(path.c_str(), B, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(read_all(bf, "a"), std::string(250, 'a'));
    EXPECT_EQ(read_all(bf, "b"), "bee");
    // Every free block is taken before the file grows.
    const size_t length = slurp(path).size();
    ASSERT_TRUE(write_block(bf, "new", std::string(B * (2 + (c.lost > 2)), 'n')));
    EXPECT_EQ(slurp(path).size(), std::max(length, size_t(hdr(7))));
    bfile_Close(bf);
    EXPECT_EQ(check(path), std::vector<std::string>{});
  }
}

TEST(BfileLost, ReclaimRefusesReadOnlyFilesAndObjectsOutOfStep) {
  ScratchDir dir;
  std::string path = dir.file("f");
  const std::string bytes = make_file(path, "   -3");
  bfile_type ro = bfile_Open(path.c_str(), B, nullptr, 1);
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(bfile_Reclaim(ro), -1);
  bfile_Close(ro);
  EXPECT_EQ(bfile_Reclaim(nullptr), -1);
  // The file changed behind the object's back: its free list is not the one
  // the object knows.
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  ASSERT_NE(bf, nullptr);
  std::string changed = bytes;
  changed.replace(55, 5, "    6");
  spit(path, changed);
  EXPECT_EQ(bfile_Reclaim(bf), -1);
  bfile_Close(bf);
  EXPECT_EQ(slurp(path), changed);
}

TEST(BfileLost, BfdumpReportsAndReclaims) {
  if (!have_bfdump()) GTEST_SKIP() << "bfdump not built";
  ScratchDir dir;
  std::string path = dir.file("f");
  std::string bytes = make_file(path, "   -3");
  Outcome r = bfdump({"-c", path});
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("check: sound, but with lost blocks"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lost: block 5 is in no chain"), std::string::npos) << r.out;
  r = bfdump({"-L", path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("reclaimed: 2 blocks"), std::string::npos) << r.out;
  EXPECT_EQ(bfdump({"-c", path}).status, 0);
  EXPECT_EQ(bfdump({"-L", path}).status, 0); // nothing lost: nothing to do

  bytes.replace(size_t(hdr(4) + 12), 5, "    1"); // b runs into a: damage
  spit(path, bytes);
  r = bfdump({"-L", path});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("nothing was changed"), std::string::npos) << r.out;
  EXPECT_EQ(slurp(path), bytes);
  EXPECT_EQ(bfdump({"-L", dir.file("missing")}).status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_EQ(bfdump({"-L", "-r", path}).status, 2);
}

// Nothing longer than the largest block file (10000 blocks of 9999 bytes) is
// read; up to that length the whole file is checked.
TEST(BfileLost, CheckRefusesFilesLongerThanAnyBlockFile) {
  ScratchDir dir;
  std::string path = dir.file("f");
  const std::string good = make_file(path, "    5");
  const long largest = 61 + 10000L * (9999 + 18);
  struct Case {
    long length;
    int verdict;
  } cases[] = {{largest, BFILE_DAMAGED}, {largest + 1, -1}, {2L << 30, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    spit(path, good);
    ASSERT_EQ(truncate(path.c_str(), c.length), 0);
    std::vector<std::string> messages;
    int v = bfile_Check(
        path.c_str(),
        [](void *ctx, const char *m) {
          static_cast<std::vector<std::string> *>(ctx)->push_back(m);
        },
        &messages);
    EXPECT_EQ(v, c.verdict);
    // One line for all the blocks beyond the last number, not one each.
    EXPECT_LT(messages.size(), 5u) << messages.front();
    if (have_bfdump() && v < 0) {
      Outcome r = bfdump({"-c", path});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "bfdump: " + path + ": longer than any block file\n");
    }
  }
}

} // namespace
