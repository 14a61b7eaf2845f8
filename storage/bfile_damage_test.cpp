// Block file: damaged and hostile files. Each case damages a known good file
// in one place; the open of the file or of the damaged stream must fail with
// null or 0, leaving the file as it was, and streams elsewhere in the file
// must still read.
#include "bfile_testutil.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace bftest;

namespace {

constexpr int B = 500;
long hdr(int k) { return 61 + long(k) * (B + 18); }

std::string data_a() {
  std::string s;
  for (int i = 0; s.size() < 1200; ++i)
    s += "line " + std::to_string(i) + " of a\n";
  return s.substr(0, 1200);
}
const std::string data_b = "thirty bytes of the b stream.\n";

// "b" in block 1, "a" in blocks 2 3 4, block 5 free (it held "c").
// The directory: "    2  801 a\n    1  801 b\n".
std::string good_file(const ScratchDir &dir) {
  std::string path = dir.file("good");
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  EXPECT_TRUE(write_block(bf, "b", data_b));
  EXPECT_TRUE(write_block(bf, "a", data_a()));
  EXPECT_TRUE(write_block(bf, "c", "ten bytes!"));
  EXPECT_EQ(bfile_DeleteBlock(bf, "c"), 1);
  bfile_Close(bf);
  std::string bytes = slurp(path);
  EXPECT_EQ(check(path), std::vector<std::string>{});
  return bytes;
}

void set(std::string &f, long at, const std::string &text) {
  f.replace(size_t(at), text.size(), text);
}

// What a damaged file still allows: which modes open, and whether "a"
// reads ("b" always reads when the file opens).
struct Expect {
  bool ro_opens, rw_opens, a_reads;
};
constexpr Expect NO{false, false, false};  // no open succeeds
constexpr Expect RO{true, false, true};    // read-only works, update refused
constexpr Expect RA{true, true, false};    // both open, "a" fails to read
constexpr Expect RO_A{true, false, false}; // read-only, and "a" fails

struct Case {
  const char *what;
  std::function<void(std::string &)> damage;
  Expect expect;
};

const Case cases[] = {
    {"chain loops back", [](std::string &f) { set(f, hdr(4) + 12, "    2"); }, RA},
    {"block points at itself", [](std::string &f) { set(f, hdr(3) + 12, "    3"); }, RA},
    {"next block past the end", [](std::string &f) { set(f, hdr(3) + 12, "   77"); }, RA},
    {"next block 10000", [](std::string &f) { set(f, hdr(3) + 7, "  500 10000"); }, RA},
    {"next block zero", [](std::string &f) { set(f, hdr(3) + 12, "    0"); }, RA},
    {"used count above the block size", [](std::string &f) { set(f, hdr(3) + 7, "  600"); }, RA},
    {"used count negative", [](std::string &f) { set(f, hdr(3) + 7, "   -5"); }, RA},
    {"header marker gone", [](std::string &f) { set(f, hdr(3) + 1, "#"); }, RA},
    {"header numbers unreadable", [](std::string &f) { set(f, hdr(3) + 7, "  x12"); }, RA},
    {"first block past the end", [](std::string &f) { set(f, 79, "   88"); }, RA},
    {"cut inside the data of a's last block",
     [](std::string &f) { f.resize(size_t(hdr(4) + 18 + 100)); }, RO_A},
    {"no blank in column 11", [](std::string &f) { set(f, 79 + 10, "x"); }, NO},
    {"letters for a block number", [](std::string &f) { set(f, 79, "  abc"); }, NO},
    {"tag too wide", [](std::string &f) { set(f, 79 + 18, "99999"); }, NO},
    {"first block zero", [](std::string &f) { set(f, 79, "    0"); }, NO},
    {"last line without newline", [](std::string &f) { set(f, 79 + 25, "z"); }, NO},
    {"line longer than 99 bytes", [](std::string &f) { set(f, hdr(0) + 7, "  200"); }, NO},
    {"a name twice", [](std::string &f) { set(f, 79 + 24, "a"); }, NO},
    {"NUL in a name", [](std::string &f) { f[79 + 11] = '\0'; }, NO},
    {"directory chain loops",
     [](std::string &f) {
       set(f, hdr(0) + 12, "    5");
       set(f, hdr(5) + 7, "    0    5");
     },
     NO},
    {"directory block past the end", [](std::string &f) { set(f, hdr(0) + 12, "  500"); }, NO},
    {"no ! at byte 62", [](std::string &f) { set(f, 62, "?"); }, NO},
    {"block size zero", [](std::string &f) { set(f, 50, "    0"); }, NO},
    {"block size unreadable", [](std::string &f) { set(f, 50, "  5x0"); }, NO},
    {"block size 10000", [](std::string &f) { set(f, 50, "10000   -3"); }, NO},
    {"cut to 70 bytes", [](std::string &f) { f.resize(70); }, NO},
    {"cut to 40 bytes", [](std::string &f) { f.resize(40); }, NO},
    {"empty", [](std::string &f) { f.clear(); }, NO},
    {"cut inside the directory", [](std::string &f) { f.resize(79 + 20); }, NO},
    {"free list loops", [](std::string &f) { set(f, hdr(5) + 12, "    5"); }, RO},
    {"free list head past the end", [](std::string &f) { set(f, 55, "   99"); }, RO},
    {"free list head is the directory", [](std::string &f) { set(f, 55, "    0"); }, NO},
    {"free list reaches a bad header", [](std::string &f) { set(f, hdr(5) + 1, "#"); }, RO},
    {"free list runs into a's chain", [](std::string &f) { set(f, hdr(5) + 12, "    3"); }, RO},
    {"free list starts inside a's chain", [](std::string &f) { set(f, 55, "    3"); }, RO},
};

TEST(BfileDamage, DamageMakesTheOpenOrTheReadFailAndNothingElse) {
  ScratchDir dir;
  const std::string good = good_file(dir);
  const std::string path = dir.file("bad");
  // A file opened before stays usable whatever the damaged one does.
  std::string other = dir.file("other");
  bfile_type keep = bfile_Open(other.c_str(), 64, nullptr, 0);
  ASSERT_TRUE(write_block(keep, "k", data_a()));

  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    ASSERT_NE(bytes, good);
    spit(path, bytes);
    EXPECT_FALSE(check(path).empty()) << "the check must see the damage";

    bfile_type ro = bfile_Open(path.c_str(), B, nullptr, 1);
    bfile_type rw = bfile_Open(path.c_str(), B, nullptr, 0);
    EXPECT_EQ(ro != nullptr, c.expect.ro_opens);
    EXPECT_EQ(rw != nullptr, c.expect.rw_opens);
    for (bfile_type bf : {ro, rw}) {
      if (!bf) continue;
      EXPECT_EQ(read_all(bf, "b"), data_b);
      if (c.expect.a_reads) {
        EXPECT_EQ(read_all(bf, "a"), data_a());
        continue;
      }
      std::string before = slurp(path);
      EXPECT_EQ(bfile_OpenBlock(bf, "a", 0), 0);
      EXPECT_EQ(bfile_Write(bf, "new", 3), 0);
      EXPECT_EQ(bfile_AppendBlock(bf, "a", 0), 0);
      EXPECT_EQ(slurp(path), before);
    }
    if (ro) bfile_Close(ro);
    if (rw) bfile_Close(rw);
    EXPECT_EQ(read_all(keep, "k"), data_a());
  }
  bfile_Close(keep);
}

// Two streams that share blocks: rewriting one would free or overwrite the
// other's bytes, so the file is not opened for update; read-only, each
// stream reads what its chain holds.
TEST(BfileDamage, StreamsSharingBlocksRefuseUpdates) {
  ScratchDir dir;
  std::string bytes = good_file(dir);
  set(bytes, hdr(1) + 7, "  500    3"); // b: 1 -> 3 -> 4, into a's chain 2 -> 3 -> 4
  std::string path = dir.file("bad");
  spit(path, bytes);
  EXPECT_EQ(bfile_Open(path.c_str(), B, nullptr, 0), nullptr);
  EXPECT_EQ(slurp(path), bytes);
  bfile_type ro = bfile_Open(path.c_str(), B, nullptr, 1);
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(read_all(ro, "a"), data_a());
  EXPECT_EQ(read_all(ro, "b").size(), size_t(500 + 500 + 200));
  bfile_Close(ro);
  std::vector<std::string> problems = check(path);
  EXPECT_NE(std::find(problems.begin(), problems.end(), "\"b\": block 3 also belongs to \"a\""),
            problems.end())
      << ::testing::PrintToString(problems);
}

// Deleting a stream whose chain is damaged removes the name but leaves the
// blocks off the free list, so a loop never enters it.
TEST(BfileDamage, DeletingADamagedStreamLeavesItsBlocksOutOfTheFreeList) {
  ScratchDir dir;
  std::string bytes = good_file(dir);
  set(bytes, hdr(4) + 12, "    2"); // a: 2 -> 3 -> 4 -> 2
  std::string path = dir.file("bad");
  spit(path, bytes);
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  ASSERT_NE(bf, nullptr);
  EXPECT_EQ(bfile_DeleteBlock(bf, "a"), 1);
  EXPECT_EQ(slurp(path).substr(50, 10), "  500    5");
  ASSERT_TRUE(write_block(bf, "new", data_a()));
  EXPECT_EQ(read_all(bf, "new"), data_a());
  EXPECT_EQ(read_all(bf, "b"), data_b);
  bfile_Close(bf);
  // Only the three leaked blocks remain to report.
  std::vector<std::string> problems = check(path);
  EXPECT_EQ(problems.size(), 3u);
  for (auto &p : problems)
    EXPECT_NE(p.find("in no chain"), std::string::npos) << p;
}

// The check names what is wrong.
TEST(BfileDamage, CheckSaysWhatIsWrong) {
  ScratchDir dir;
  const std::string good = good_file(dir);
  std::string path = dir.file("bad");
  struct Want {
    std::function<void(std::string &)> damage;
    std::string message;
  } wants[] = {
      {[](std::string &f) { set(f, hdr(4) + 12, "    2"); },
       "\"a\": block 2 loops back into the chain"},
      {[](std::string &f) { set(f, hdr(3) + 12, "   77"); },
       "\"a\": block 77 is past the end of the file (6 blocks)"},
      {[](std::string &f) { set(f, hdr(3) + 7, "  600"); },
       "block 3: used count 600 outside 0..500"},
      {[](std::string &f) { set(f, 79, "    1"); }, "\"b\": block 1 also belongs to \"a\""},
      {[](std::string &f) { set(f, 55, "    1"); }, "free list: block 1 also belongs to \"b\""},
      {[](std::string &f) { set(f, 79 + 24, "0"); },
       "directory line 2: \"0\" is out of name order (after \"a\")"},
      {[](std::string &f) { set(f, 55, "   -3"); },
       "block 5 is in no chain and not on the free list"},
      {[](std::string &f) { f.resize(size_t(hdr(5) + 10)); },
       "file ends inside the header of block 5 (10 stray bytes)"},
      {[](std::string &f) { set(f, 79 + 10, "x"); },
       "directory line 1 does not parse:     2  801xa\\x0a"},
  };
  for (const auto &w : wants) {
    std::string bytes = good;
    w.damage(bytes);
    spit(path, bytes);
    std::vector<std::string> got = check(path);
    bool found = false;
    for (auto &g : got)
      found = found || g == w.message;
    EXPECT_TRUE(found) << w.message << "\n got: " << ::testing::PrintToString(got);
  }
  EXPECT_EQ(bfile_Check(dir.file("none").c_str(), nullptr, nullptr), -1);
}

} // namespace

namespace {

// A stream whose chain reaches a block of the directory (its first block or
// a later one) fails to open, also when the directory's lines are out of
// order (the object then does not keep the directory as it found it); and
// the file does not open for update, so that nothing can overwrite the names.
TEST(BfileDamage, AStreamReachingIntoTheDirectoryNeverOverwritesIt) {
  constexpr int b = 32; // five names need three directory blocks
  auto h = [](int k) { return 61 + long(k) * (b + 18); };
  ScratchDir dir;
  std::string path = dir.file("d");
  bfile_type bf = bfile_Open(path.c_str(), b, nullptr, 0);
  for (const char *n : {"a", "b", "c", "d", "e"})
    ASSERT_TRUE(write_block(bf, n, std::string(5, *n)));
  bfile_Close(bf);
  const std::string good = slurp(path);
  // Blocks: directory 0 4 7; "a" 1, "b" 2, "c" 3, "d" 5, "e" 6.
  ASSERT_EQ(good.substr(size_t(h(0)), 18), block_header(0, 32, 4));
  ASSERT_EQ(good.substr(size_t(h(4)), 18), block_header(4, 32, 7));
  const long line_a = h(0) + 18, line_b = line_a + 13;
  struct {
    const char *what;
    std::function<void(std::string &)> damage;
  } cases[] = {
      {"b starts in the directory", [&](std::string &f) { set(f, line_b, "    4"); }},
      {"b continues into the directory", [&](std::string &f) { set(f, h(2) + 12, "    7"); }},
      {"b starts in the directory, lines out of order",
       [&](std::string &f) {
         set(f, line_b, "    4");
         std::string first = f.substr(size_t(line_a), 13); // "b" listed before "a"
         set(f, line_a, f.substr(size_t(line_b), 13));
         set(f, line_b, first);
       }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    spit(path, bytes);
    EXPECT_EQ(bfile_Open(path.c_str(), b, nullptr, 0), nullptr);
    bf = bfile_Open(path.c_str(), b, nullptr, 1);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bfile_OpenBlock(bf, "b", 801), 0);
    EXPECT_EQ(read_all(bf, "e"), "eeeee");
    bfile_Close(bf);
    EXPECT_EQ(slurp(path), bytes); // nothing was written
  }
}

} // namespace
