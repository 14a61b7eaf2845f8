// Block file writes cut off at every point. A store of several streams is
// built (create, writes, appends, rewrites, deletes, a directory that grows
// past one block and shrinks again) on in-memory files, and the run is cut
// at each of its writes in turn, as a crash would cut it: nothing more, or
// only the sectors before the cut, reaches the file. What is left must open,
// check sound (lost blocks allowed), hold every stream the cut operation did
// not touch unchanged and the touched one in its old state or part way to
// the new; giving the lost blocks back must leave it sound and unchanged.
// A second loop fails single writes and goes on, as after an I/O error.
#include "bfile_testutil.h"
#include "testing/bfile_testio.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace bftest;

namespace {

// With 128-byte blocks the directory of this store stays in one block, with
// 64-byte blocks it grows to two and shrinks again.
int B = 128;
const char *const kPath = "/mem/store.bf";

using State = std::map<std::string, std::string>;

struct Op {
  enum Kind { Write, Append, Delete } kind;
  std::string name;
  std::string data;
};

std::string text(char c, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i)
    s += char(c + i % 7);
  return s;
}

const std::vector<Op> &ops() {
  static const std::vector<Op> list = {
      {Op::Write, "alpha", text('a', 300)},
      {Op::Write, "beta", text('b', 90)},
      {Op::Write, "gamma", text('g', 10)},
      {Op::Append, "alpha", text('A', 200)},
      {Op::Write, "beta", text('B', 400)},
      {Op::Delete, "gamma", ""},
      {Op::Append, "beta", text('C', 50)},
      {Op::Write, "alpha", text('D', 30)},
      {Op::Write, "delta", text('d', 500)},
      {Op::Write, "epsilon", text('e', 70)},
      {Op::Append, "new-by-append", text('f', 130)},
      {Op::Delete, "alpha", ""},
      {Op::Write, "delta", ""},
  };
  return list;
}

State apply(State s, const Op &op) {
  if (op.kind == Op::Write) s[op.name] = op.data;
  if (op.kind == Op::Append) s[op.name] += op.data;
  if (op.kind == Op::Delete) s.erase(op.name);
  return s;
}

// Runs the workload, each operation in writes of up to 37 bytes; returns
// the write count (of the fault layer) after the create and after each
// operation.
std::vector<long> run() {
  std::vector<long> marks;
  bfile_type bf = bfile_Open(kPath, B, "CUT TEST", 0);
  marks.push_back(FaultIo::writes);
  for (const Op &op : ops()) {
    if (bf) {
      const char *n = op.name.c_str();
      if (op.kind == Op::Delete) {
        bfile_DeleteBlock(bf, n);
      } else if (op.kind == Op::Write ? bfile_OpenBlock(bf, n, 801)
                                      : bfile_AppendBlock(bf, n, 801)) {
        for (size_t at = 0; at < op.data.size(); at += 37)
          bfile_Write(bf, op.data.data() + at, int(std::min<size_t>(37, op.data.size() - at)));
        if (op.data.empty()) bfile_Write(bf, "", 0);
      }
    }
    marks.push_back(FaultIo::writes);
  }
  if (bf) bfile_Close(bf);
  return marks;
}

std::string read_stream(bfile_type bf, const std::string &name) {
  return bfile_Exists(bf, name.c_str()) ? read_all(bf, name) : "<absent>";
}

// What the touched stream may hold after a cut inside `op`, from `before`.
bool acceptable(const std::optional<std::string> &before, const Op &op, const std::string &got) {
  const std::string old = before ? *before : "<absent>";
  if (got == old) return true;
  if (op.kind == Op::Delete) return got == "<absent>";
  const std::string base = op.kind == Op::Append && before ? *before : "";
  const std::string full = base + op.data;
  return got.size() >= base.size() && got.size() <= full.size() &&
         full.compare(0, got.size(), got) == 0;
}

struct BfileCut : ::testing::Test {
  UseIo io{FaultIo::table()};
  void SetUp() override {
    FaultIo::base = MemFiles::table();
    MemFiles::clear();
  }
  void TearDown() override {
    FaultIo::disarm();
    MemFiles::clear();
  }
};

int verdict_of(const char *path, std::vector<std::string> *messages = nullptr) {
  std::vector<std::string> sink;
  auto *out = messages ? messages : &sink;
  return bfile_Check(
      path,
      [](void *ctx, const char *m) { static_cast<std::vector<std::string> *>(ctx)->push_back(m); },
      out);
}

void every_cut_leaves_a_sound_file() {
  MemFiles::clear();
  FaultIo::arm(FaultIo::Mode::None, 0);
  const std::vector<long> marks = run();
  const long total = marks.back();
  ASSERT_GT(total, 50);
  std::vector<State> states{State{}};
  for (const Op &op : ops())
    states.push_back(apply(states.back(), op));
  MemFiles::clear();

  int lost_files = 0;
  for (FaultIo::Tear tear : {FaultIo::Tear::Nothing, FaultIo::Tear::Sectors}) {
    for (long cut = 1; cut <= total; ++cut) {
      SCOPED_TRACE("cut at write " + std::to_string(cut) +
                   (tear == FaultIo::Tear::Sectors ? " (sectors land)" : ""));
      MemFiles::clear();
      FaultIo::arm(FaultIo::Mode::Cut, cut, tear);
      run();
      FaultIo::disarm();
      size_t op = 0; // the operation the cut fell in: 0 the create, i the i-th op
      while (marks[op] < cut)
        ++op;
      if (op == 0) {
        // A cut create leaves no file, or a whole one; never a stray temporary
        // besides it that looks like the file.
        if (MemFiles::files.count(kPath)) {
          EXPECT_EQ(verdict_of(kPath), BFILE_SOUND);
        }
        continue;
      }
      std::vector<std::string> messages;
      int v = verdict_of(kPath, &messages);
      ASSERT_TRUE(v == BFILE_SOUND || v == BFILE_LOST) << ::testing::PrintToString(messages);
      lost_files += v == BFILE_LOST;

      const State &before = states[op - 1];
      const Op &o = ops()[op - 1];
      auto compare = [&](bfile_type bf) {
        for (const auto &[name, data] : states.back()) {
          (void)data;
          if (!before.count(name) && name != o.name) {
            EXPECT_EQ(bfile_Exists(bf, name.c_str()), 0) << name;
          }
        }
        for (const auto &[name, data] : before)
          if (name != o.name) {
            EXPECT_EQ(read_stream(bf, name), data) << name;
          }
        std::optional<std::string> old;
        if (before.count(o.name)) old = before.at(o.name);
        std::string got = read_stream(bf, o.name);
        EXPECT_TRUE(acceptable(old, o, got)) << o.name << " holds " << got;
        return got;
      };
      bfile_type bf = bfile_Open(kPath, B, nullptr, 0);
      ASSERT_NE(bf, nullptr);
      std::string touched = compare(bf);
      int given = bfile_Reclaim(bf);
      EXPECT_EQ(given > 0, v == BFILE_LOST) << given;
      bfile_Close(bf);
      EXPECT_EQ(verdict_of(kPath), BFILE_SOUND);
      bf = bfile_Open(kPath, B, nullptr, 0);
      ASSERT_NE(bf, nullptr);
      EXPECT_EQ(compare(bf), touched);
      // The reclaimed file takes new data.
      EXPECT_TRUE(write_block(bf, "after", text('z', 200)));
      EXPECT_EQ(read_all(bf, "after"), text('z', 200));
      bfile_Close(bf);
      EXPECT_EQ(verdict_of(kPath), BFILE_SOUND);
    }
  }
  std::printf("%ld writes, each cut twice; %d cuts left lost blocks\n", total, lost_files);
  EXPECT_GT(lost_files, 0);
}

TEST_F(BfileCut, EveryCutLeavesASoundFileWithOtherStreamsIntact) {
  every_cut_leaves_a_sound_file();
}

// A directory of two blocks is rewritten so that a cut between its writes
// leaves the old directory or the new one, never the first block alone.
TEST_F(BfileCut, EveryCutLeavesASoundFileWithADirectoryOfSeveralBlocks) {
  B = 64;
  every_cut_leaves_a_sound_file();
  B = 128;
}

// A single failed write (an I/O error) fails its call; the calls after it
// go on, and in the end the file is sound apart from lost blocks and every
// stream the failed operation did not touch holds what it would have.
void a_single_failed_write_harms_only_its_own_stream() {
  MemFiles::clear();
  FaultIo::arm(FaultIo::Mode::None, 0);
  const std::vector<long> marks = run();
  State want;
  for (const Op &op : ops())
    want = apply(want, op);
  for (long fail = 1; fail <= marks.back(); ++fail) {
    SCOPED_TRACE("write " + std::to_string(fail) + " fails, block size " + std::to_string(B));
    MemFiles::clear();
    FaultIo::arm(FaultIo::Mode::Fail, fail);
    run();
    FaultIo::disarm();
    size_t op = 0;
    while (marks[op] < fail)
      ++op;
    if (op == 0) continue; // the create failed: the later calls had no file
    std::vector<std::string> messages;
    int v = verdict_of(kPath, &messages);
    ASSERT_TRUE(v == BFILE_SOUND || v == BFILE_LOST) << ::testing::PrintToString(messages);
    const std::string &touched = ops()[op - 1].name;
    bfile_type bf = bfile_Open(kPath, B, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    for (const auto &[name, data] : want)
      if (name != touched) {
        EXPECT_EQ(read_stream(bf, name), data) << name;
      }
    EXPECT_GE(bfile_Reclaim(bf), 0);
    bfile_Close(bf);
    EXPECT_EQ(verdict_of(kPath), BFILE_SOUND);
  }
}

TEST_F(BfileCut, ASingleFailedWriteHarmsOnlyItsOwnStream) {
  for (int b : {128, 64}) {
    B = b;
    a_single_failed_write_harms_only_its_own_stream();
  }
  B = 128;
}

// A rewrite cuts the old tail off and frees it; when the write that frees it
// fails, the next write on the same stream must not free it again (that
// made the free list loop).
TEST_F(BfileCut, AWriteAfterAFailedOneNeverFreesTheTailTwice) {
  for (long n = 1; n <= 8; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    MemFiles::clear();
    FaultIo::arm(FaultIo::Mode::None, 0);
    bfile_type bf = bfile_Open(kPath, 64, nullptr, 0);
    ASSERT_TRUE(write_block(bf, "a", text('a', 150)));
    ASSERT_TRUE(write_block(bf, "b", "x"));
    ASSERT_EQ(bfile_DeleteBlock(bf, "b"), 1); // a free list to join
    ASSERT_EQ(bfile_OpenBlock(bf, "a", 0), 1);
    FaultIo::arm(FaultIo::Mode::Fail, n);
    bfile_Write(bf, "yy", 2);
    bfile_Write(bf, "zz", 2);
    FaultIo::disarm();
    bfile_Close(bf);
    std::vector<std::string> messages;
    int v = verdict_of(kPath, &messages);
    EXPECT_TRUE(v == BFILE_SOUND || v == BFILE_LOST) << ::testing::PrintToString(messages);
  }
}

} // namespace
