// Block file: exact bytes on disk for the basic operations, the directory
// order, appending, reading lines, the position stack, and the limits that
// keep every number inside its five columns.
#include "bfile_testutil.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bftest;

namespace {

constexpr int B = 500;

// Bytes that show misplaced data: every value, newlines and NULs included.
std::string pattern(size_t n, int seed = 0) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i)
    s[i] = char((i * 7 + size_t(seed) * 13) % 256);
  return s;
}

struct BfileTest : ::testing::Test {
  ScratchDir dir;
  std::string path = dir.file("t.tsy");
  bfile_type bf = nullptr;
  void open(int b = B, const char *title = nullptr, int ro = 0) {
    if (bf) bfile_Close(bf);
    bf = bfile_Open(path.c_str(), b, title, ro);
    ASSERT_NE(bf, nullptr);
  }
  void TearDown() override {
    if (bf) bfile_Close(bf);
  }
  void expect_clean() { EXPECT_EQ(check(path), std::vector<std::string>{}); }
};

TEST_F(BfileTest, NewFileIsTheEightyByteImage) {
  struct Case {
    const char *title;
    std::string first50;
  } cases[] = {
      {nullptr, "BLOCKFILE\n" + std::string(39, ' ') + "\n"},
      {"TSYVER 3.2", "TSYVER 3.2" + std::string(39, ' ') + "\n"},
      {"0123456789012345678901234567890123456789012345678901234567",
       "0123456789012345678901234567890123456789012345678\n"},
  };
  for (const auto &c : cases) {
    std::filesystem::remove(path);
    open(B, c.title);
    bfile_Close(bf);
    bf = nullptr;
    EXPECT_EQ(slurp(path), c.first50 + "  500   -3\n" + "\n!    0    0    -3\n") << c.title;
    open(B);
    EXPECT_EQ(bfile_NameCount(bf), 0);
  }
}

TEST_F(BfileTest, TwelveHundredBytesTakeThreeChainedBlocks) {
  open();
  std::string data = pattern(1200);
  ASSERT_TRUE(write_block(bf, "scr", data));
  std::string want =
      file_header("BLOCKFILE\n", B, -3) + block(0, 15, -3, dir_line(1, 801, "scr"), B) +
      block(1, 500, 2, data.substr(0, 500), B) + block(2, 500, 3, data.substr(500, 500), B) +
      block(3, 200, -3, data.substr(1000), B);
  EXPECT_EQ(slurp(path), want);
  EXPECT_EQ(slurp(path).substr(2133 - 300), std::string(300, ' '));
  EXPECT_EQ(read_all(bf, "scr"), data);
  expect_clean();
}

TEST_F(BfileTest, RewritingFreesTheTailAndTheNextAllocationReusesIt) {
  open();
  std::string data = pattern(1200);
  ASSERT_TRUE(write_block(bf, "scr", data));
  std::string small = pattern(100, 5);
  ASSERT_TRUE(write_block(bf, "scr", small));
  std::string dir0 = block(0, 15, -3, dir_line(1, 801, "scr"), B);
  std::string b2 = block(2, 500, 3, data.substr(500, 500), B);
  std::string b3 = block(3, 200, -3, data.substr(1000), B);
  EXPECT_EQ(slurp(path),
            file_header("BLOCKFILE\n", B, 2) + dir0 + block(1, 100, -3, small, B) + b2 + b3);
  expect_clean();

  ASSERT_TRUE(bfile_OpenBlock(bf, "new", 7));
  std::string dirs = dir_line(2, 7, "new") + dir_line(1, 801, "scr");
  EXPECT_EQ(slurp(path), file_header("BLOCKFILE\n", B, 3) +
                             block(0, int(dirs.size()), -3, dirs, B) + block(1, 100, -3, small, B) +
                             block_header(2, 0, -3) + data.substr(500, 500) + b3);
  expect_clean();
  EXPECT_EQ(read_all(bf, "scr"), small);
  EXPECT_EQ(read_all(bf, "new"), "");
}

TEST_F(BfileTest, DeletePutsTheWholeChainAtTheHeadOfTheFreeList) {
  open();
  ASSERT_TRUE(write_block(bf, "a", pattern(1200)));   // blocks 1 2 3
  ASSERT_TRUE(write_block(bf, "b", pattern(600, 1))); // blocks 4 5
  ASSERT_TRUE(write_block(bf, "c", "keep"));          // block 6
  EXPECT_EQ(bfile_DeleteBlock(bf, "b"), 1);
  EXPECT_EQ(bfile_DeleteBlock(bf, "a"), 1);
  EXPECT_EQ(bfile_DeleteBlock(bf, "a"), -1);
  std::string f = slurp(path);
  EXPECT_EQ(f.substr(50, 11), "  500    1\n");
  // 1 -> 2 -> 3 -> 4 -> 5 -> end
  int chain[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, -3}};
  for (auto [k, next] : chain)
    EXPECT_EQ(f.substr(size_t(61 + k * 518 + 12), 5), num5(next)) << k;
  EXPECT_EQ(f.substr(61, 18 + 13), block_header(0, 13, -3) + dir_line(6, 801, "c"));
  expect_clean();
  // The free blocks come back in list order.
  ASSERT_TRUE(write_block(bf, "d", pattern(1100, 2)));
  f = slurp(path);
  EXPECT_EQ(f.substr(61 + 2 * 518 + 7, 10), num5(500) + num5(3));
  EXPECT_EQ(f.substr(50, 10), num5(500) + num5(4));
  expect_clean();
}

TEST_F(BfileTest, DirectoryStaysInByteOrderAndNamesComeBackWithoutNewline) {
  open();
  const char *names[] = {"m", "c", "x", "a", "B", "a b", "\x80high"};
  for (const char *n : names)
    ASSERT_TRUE(bfile_OpenBlock(bf, n, 801)) << n;
  std::string want = dir_line(5, 801, "B") + dir_line(4, 801, "a") + dir_line(6, 801, "a b") +
                     dir_line(2, 801, "c") + dir_line(1, 801, "m") + dir_line(3, 801, "x") +
                     dir_line(7, 801, "\x80high");
  EXPECT_EQ(slurp(path).substr(79, want.size()), want);
  open(B);
  ASSERT_EQ(bfile_NameCount(bf), 7);
  const char *order[] = {"B", "a", "a b", "c", "m", "x", "\x80high"};
  for (int i = 0; i < 7; ++i)
    EXPECT_STREQ(bfile_NameAt(bf, i), order[i]);
  EXPECT_EQ(bfile_NameAt(bf, 7), nullptr);
  EXPECT_EQ(bfile_Tag(bf, "c"), 801);
  EXPECT_EQ(bfile_Tag(bf, "zz"), -1);
  EXPECT_EQ(bfile_Exists(bf, "a b"), 1);
  expect_clean();
}

TEST_F(BfileTest, DirectorySpanningManyBlocksSurvivesReopenAndDeletes) {
  open(16);
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i)
    names.push_back("name" + std::to_string((i * 17) % 40));
  for (auto &n : names)
    ASSERT_TRUE(write_block(bf, n, "data of " + n, 3));
  expect_clean();
  for (int i = 0; i < 40; i += 3)
    ASSERT_EQ(bfile_DeleteBlock(bf, ("name" + std::to_string(i)).c_str()), 1);
  expect_clean();
  open(500);
  EXPECT_EQ(bf->blocksize, 16);
  EXPECT_EQ(bfile_NameCount(bf), 40 - 14);
  for (int i = 0; i < 40; ++i) {
    std::string n = "name" + std::to_string(i);
    EXPECT_EQ(bfile_Exists(bf, n.c_str()), i % 3 != 0);
    if (i % 3) {
      EXPECT_EQ(read_all(bf, n), "data of " + n);
    }
  }
}

TEST_F(BfileTest, ReopeningKeepsTheFilesOwnBlockSize) {
  open(64);
  ASSERT_TRUE(write_block(bf, "a", pattern(100)));
  open(500);
  EXPECT_EQ(bf->blocksize, 64);
  ASSERT_TRUE(write_block(bf, "b", pattern(130, 3)));
  EXPECT_EQ(read_all(bf, "b"), pattern(130, 3));
  EXPECT_EQ(slurp(path).size(), size_t(61 + 6 * (64 + 18)));
  expect_clean();
}

TEST_F(BfileTest, AppendContinuesBehindTheLastUsedByte) {
  open();
  std::string data = pattern(1200);
  ASSERT_TRUE(write_block(bf, "a", data));
  open(B); // appending after a reopen, so nothing is remembered
  ASSERT_TRUE(bfile_AppendBlock(bf, "a", 801));
  std::string more = pattern(350, 9);
  ASSERT_EQ(bfile_Write(bf, more.data(), 150), 1);
  ASSERT_EQ(bfile_Write(bf, more.data() + 150, 200), 1);
  std::string f = slurp(path);
  EXPECT_EQ(f.substr(61 + 3 * 518, 518),
            block(3, 500, 4, data.substr(1000) + more.substr(0, 300), B));
  EXPECT_EQ(f.substr(61 + 4 * 518), block(4, 50, -3, more.substr(300), B));
  EXPECT_EQ(read_all(bf, "a"), data + more);
  // Appending to a missing name creates it.
  ASSERT_TRUE(bfile_AppendBlock(bf, "fresh", 801));
  ASSERT_EQ(bfile_Write(bf, "x", 1), 1);
  EXPECT_EQ(read_all(bf, "fresh"), "x");
  expect_clean();
}

TEST_F(BfileTest, ReadLineSplitsOnNewlinesAndNeverOverrunsTheBuffer) {
  open(8); // lines cross block boundaries
  ASSERT_TRUE(write_block(bf, "t", "one\n\nabcdefghij\n123456789\nlast"));
  ASSERT_TRUE(bfile_OpenBlock(bf, "t", 0));
  struct Step {
    int limit;
    int result;
    std::string text;
  } steps[] = {
      {10, 4, "one"},        {10, 1, ""},     {10, 9, "abcdefghi"}, {10, 2, "j"},
      {10, 10, "123456789"}, {10, 4, "last"}, {10, 0, ""},
  };
  for (const auto &s : steps) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(bfile_ReadLine(bf, buf, s.limit, '\0'), s.result) << s.text;
    EXPECT_EQ(std::string(buf), s.text);
    EXPECT_EQ(buf[s.limit], '#'); // nothing written at or past the limit
  }
  // The terminator replaces the newline.
  ASSERT_TRUE(bfile_OpenBlock(bf, "t", 0));
  char buf[8];
  EXPECT_EQ(bfile_ReadLine(bf, buf, 8, '|'), 4);
  EXPECT_EQ(std::string(buf, 4), "one|");
}

TEST_F(BfileTest, PositionStackLetsAReaderVisitAnotherBlock) {
  open(16);
  ASSERT_TRUE(write_block(bf, "list", "alpha\nbeta\ngamma\n"));
  ASSERT_TRUE(write_block(bf, "other", pattern(40)));
  ASSERT_TRUE(bfile_OpenBlock(bf, "list", 0));
  char line[32];
  std::vector<std::string> got;
  while (bfile_ReadLine(bf, line, sizeof line, 0) > 0) {
    got.push_back(line);
    ASSERT_EQ(bfile_SavePosition(bf), 1);
    EXPECT_EQ(read_all(bf, "other"), pattern(40));
    ASSERT_TRUE(bfile_OpenBlock(bf, ("seen" + std::to_string(got.size())).c_str(),
                                1)); // grows the directory
    ASSERT_EQ(bfile_RestorePosition(bf), 1);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(bfile_RestorePosition(bf), 0);
  expect_clean();
}

TEST_F(BfileTest, BlockSizeMustFitItsColumns) {
  for (int b : {0, -1, 10000, 32767}) {
    EXPECT_EQ(bfile_Open(path.c_str(), b, nullptr, 0), nullptr) << b;
    EXPECT_FALSE(std::filesystem::exists(path)) << b;
  }
  for (int b : {1, 9999}) {
    std::filesystem::remove(path);
    open(b);
    ASSERT_TRUE(write_block(bf, "n", pattern(3)));
    EXPECT_EQ(read_all(bf, "n"), pattern(3));
    expect_clean();
  }
}

TEST_F(BfileTest, NamesAndTagsThatADirectoryLineCannotHoldAreRefused) {
  open();
  ASSERT_TRUE(write_block(bf, "keep", "k"));
  std::string before = slurp(path);
  struct Case {
    std::string name;
    int tag;
    int ok;
  } cases[] = {
      {std::string(87, 'n'), 801, 1},
      {std::string(88, 'n'), 801, 0},
      {"two\nlines", 801, 0},
      {"", 801, 0},
      {"t", -9999, 1},
      {"u", -10000, 0},
      {"v", 9999, 1},
      {"w", 10000, 0},
  };
  for (const auto &c : cases) {
    before = slurp(path);
    EXPECT_EQ(bfile_OpenBlock(bf, c.name.c_str(), c.tag), c.ok) << c.name.size() << " " << c.tag;
    if (!c.ok) {
      EXPECT_EQ(slurp(path), before);
    }
  }
  open(B);
  EXPECT_EQ(bfile_Tag(bf, std::string(87, 'n').c_str()), 801);
  EXPECT_EQ(bfile_Tag(bf, "t"), -9999);
  EXPECT_EQ(bfile_Tag(bf, "v"), 9999);
  expect_clean();
}

// With one byte per block, block numbers run out quickly: the write that
// would need block 10000 fails and the file is byte for byte as before.
TEST_F(BfileTest, AWriteNeedingBlockTenThousandFailsAndChangesNothing) {
  open(1);
  // "a": block 1 and 4999 more; the directory: 26 blocks for two 13-byte
  // lines; "b": 4969 blocks. That uses blocks 0..9994 and leaves five.
  ASSERT_TRUE(write_block(bf, "a", pattern(5000)));
  ASSERT_TRUE(write_block(bf, "b", pattern(4969, 1)));
  std::string before = slurp(path);
  ASSERT_EQ(before.size(), size_t(61 + 9995 * 19));
  ASSERT_EQ(check(path), std::vector<std::string>{});
  ASSERT_TRUE(bfile_OpenBlock(bf, "b", 0));
  EXPECT_EQ(bfile_Write(bf, pattern(4975, 2).data(), 4975), 0);
  EXPECT_EQ(slurp(path), before);
  EXPECT_EQ(bfile_OpenBlock(bf, "c", 801), 0); // its block and 13 more for the directory
  EXPECT_EQ(slurp(path), before);
  // What fits still works, up to block 9999 exactly.
  ASSERT_TRUE(bfile_OpenBlock(bf, "b", 0));
  EXPECT_EQ(bfile_Write(bf, pattern(4974, 3).data(), 4974), 1);
  EXPECT_EQ(slurp(path).size(), size_t(61 + 10000 * 19));
  EXPECT_EQ(read_all(bf, "b"), pattern(4974, 3));
  ASSERT_TRUE(bfile_AppendBlock(bf, "b", 0));
  before = slurp(path);
  EXPECT_EQ(bfile_Write(bf, "z", 1), 0);
  EXPECT_EQ(slurp(path), before);
  expect_clean();
}

// A zero-byte write restarts the block like any other write: the chain is
// cut and the header says empty, instead of pointing into freed blocks.
TEST_F(BfileTest, AnEmptyWriteEmptiesTheBlock) {
  open();
  ASSERT_TRUE(write_block(bf, "a", pattern(1200)));
  ASSERT_TRUE(bfile_OpenBlock(bf, "a", 0));
  ASSERT_EQ(bfile_Write(bf, "", 0), 1);
  std::string f = slurp(path);
  EXPECT_EQ(f.substr(61 + 518, 518), block(1, 0, -3, "", B));
  EXPECT_EQ(f.substr(50, 10), num5(500) + num5(2));
  EXPECT_EQ(read_all(bf, "a"), "");
  expect_clean();
}

// Deleting the last name leaves an empty directory, so the name does not
// come back pointing at a free block.
TEST_F(BfileTest, DeletingTheLastNameEmptiesTheDirectory) {
  open();
  ASSERT_TRUE(write_block(bf, "only", "x"));
  EXPECT_EQ(bfile_DeleteBlock(bf, "only"), 1);
  EXPECT_EQ(slurp(path),
            file_header("BLOCKFILE\n", B, 1) + block(0, 0, -3, "", B) + block(1, 1, -3, "x", B));
  open();
  EXPECT_EQ(bfile_NameCount(bf), 0);
  expect_clean();
}

TEST_F(BfileTest, DeletingTheOpenBlockStopsFurtherWritesIntoIt) {
  open();
  ASSERT_TRUE(write_block(bf, "a", pattern(700)));
  ASSERT_TRUE(bfile_OpenBlock(bf, "a", 0));
  ASSERT_EQ(bfile_SavePosition(bf), 1);
  EXPECT_EQ(bfile_DeleteBlock(bf, "a"), 1);
  EXPECT_EQ(bfile_Write(bf, "zz", 2), 0);
  ASSERT_EQ(bfile_RestorePosition(bf), 1);
  EXPECT_EQ(bfile_Write(bf, "zz", 2), 0);
  expect_clean();
}

TEST_F(BfileTest, ReadOnlyFilesRefuseEveryChange) {
  open();
  ASSERT_TRUE(write_block(bf, "a", pattern(700)));
  bfile_Close(bf);
  bf = nullptr;
  std::string before = slurp(path);
  open(B, nullptr, 1);
  EXPECT_EQ(bfile_OpenBlock(bf, "new", 1), 0);
  EXPECT_EQ(bfile_AppendBlock(bf, "a", 1), 0);
  ASSERT_EQ(bfile_OpenBlock(bf, "a", 1), 1);
  EXPECT_EQ(bfile_Write(bf, "x", 1), 0);
  EXPECT_EQ(bfile_DeleteBlock(bf, "a"), 0);
  EXPECT_EQ(read_all(bf, "a"), pattern(700));
  EXPECT_EQ(slurp(path), before);
  bfile_Close(bf);
  bf = nullptr;
  EXPECT_EQ(bfile_Open(dir.file("missing").c_str(), B, nullptr, 1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(BfileTest, OnlyRegularFilesOpen) {
  EXPECT_EQ(bfile_Open(dir.path.c_str(), B, nullptr, 1), nullptr);
  EXPECT_EQ(bfile_Open(dir.path.c_str(), B, nullptr, 0), nullptr);
  std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(bfile_Open(fifo.c_str(), B, nullptr, 1), nullptr);
  EXPECT_EQ(bfile_Open(fifo.c_str(), B, nullptr, 0), nullptr);
  EXPECT_EQ(bfile_Open("", B, nullptr, 0), nullptr);
  EXPECT_EQ(bfile_Open(nullptr, B, nullptr, 0), nullptr);
  // The integrity check (and bfdump on it) refuses them too, rather than
  // waiting on a FIFO or reading a device without end.
  for (const std::string &p : {fifo, dir.path.string(), std::string("/dev/zero")})
    EXPECT_EQ(bfile_Check(p.c_str(), nullptr, nullptr), -1) << p;
}

// Every allocation the open makes may fail; each failure gives null and
// frees what was made (the sanitizer build checks for leaks).
TEST_F(BfileTest, MemoryFailuresDuringOpenGiveNull) {
  open(32);
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(write_block(bf, "n" + std::to_string(i), "x"));
  bfile_Close(bf);
  bf = nullptr;
  int opened = 0;
  for (long n = 1; n < 80; ++n) {
    mem_FailNth(n);
    bfile_type f = bfile_Open(path.c_str(), 32, nullptr, 0);
    mem_FailOff();
    if (f) {
      ++opened;
      EXPECT_EQ(bfile_NameCount(f), 12);
      bfile_Close(f);
    }
  }
  EXPECT_GT(opened, 0);
  expect_clean();
}

} // namespace

namespace {

// A name added or deleted while memory fails: either the change is made, or
// the file and the open object both stay as they were (the name still there
// after a failed delete, no block lost after a failed create).
TEST_F(BfileTest, MemoryFailureWhileChangingNamesKeepsFileAndObjectAgreed) {
  open(64);
  for (const char *n : {"a", "b", "c"})
    ASSERT_TRUE(write_block(bf, n, std::string(150, *n)));
  const std::string b(150, 'b');
  // Reopening shows what the file holds; it must match what the object said.
  auto reopen_and_compare = [&](bool b_exists) {
    expect_clean();
    bfile_Close(bf);
    bf = nullptr;
    open(64);
    EXPECT_EQ(bfile_Exists(bf, "b"), b_exists ? 1 : 0);
    EXPECT_EQ(read_all(bf, "a"), std::string(150, 'a'));
    EXPECT_EQ(read_all(bf, "c"), std::string(150, 'c'));
  };
  int failed_deletes = 0, failed_creates = 0;
  for (long n = 1; n < 12; ++n) {
    SCOPED_TRACE(n);
    mem_FailNth(n);
    int r = bfile_DeleteBlock(bf, bfile_NameAt(bf, 1)); // the index's own copy of "b"
    mem_FailOff();
    failed_deletes += r == 0;
    EXPECT_EQ(bfile_Exists(bf, "b"), r == 1 ? 0 : 1);
    if (r == 0) {
      EXPECT_EQ(read_all(bf, "b"), b);
    }
    reopen_and_compare(r == 0);
    if (r == 0) {
      ASSERT_EQ(bfile_DeleteBlock(bf, "b"), 1);
    }

    mem_FailNth(n);
    int c = bfile_OpenBlock(bf, "b", 801);
    mem_FailOff();
    failed_creates += c == 0;
    EXPECT_EQ(bfile_Exists(bf, "b"), c);
    reopen_and_compare(c == 1);
    ASSERT_EQ(bfile_OpenBlock(bf, "b", 801), 1);
    ASSERT_EQ(bfile_Write(bf, b.data(), int(b.size())), 1);
  }
  EXPECT_GT(failed_deletes, 0);
  EXPECT_GT(failed_creates, 0);
}

} // namespace
