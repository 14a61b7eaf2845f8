// Block file under SIGKILL: a child process rewrites one named block over
// and over and is killed at a random moment. Afterwards the file must open,
// every other named block must read back unchanged, the rewritten block must
// hold a prefix of one of the contents written to it, and the integrity check
// may find nothing worse than blocks that no chain reaches. A second child
// creates files over and over: a killed create leaves no file or a sound one.
#include "bfile_image.h"
#include "bfile_testutil.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/wait.h>

using namespace bftest;

namespace {

constexpr int B = 64; // small blocks: every rewrite frees and allocates many

std::string content(long i) {
  char head[32];
  std::snprintf(head, sizeof head, "iter %08ld\n", i);
  std::mt19937 r{static_cast<unsigned>(i)};
  size_t n = r() % 700;
  std::string s(head);
  for (size_t k = 0; k < n; ++k)
    s += char('a' + r() % 26);
  return s;
}

// The victim holds a prefix of content(i) for the i it names, or a prefix of
// the header line itself.
bool plausible(const std::string &v) {
  const std::string shape = "iter 00000000\n";
  if (v.size() < shape.size()) {
    for (size_t k = 0; k < v.size(); ++k) {
      bool digit = shape[k] == '0';
      if (digit ? !(v[k] >= '0' && v[k] <= '9') : v[k] != shape[k]) return false;
    }
    return true;
  }
  long i = std::atol(v.c_str() + 5);
  std::string full = content(i);
  return v.size() <= full.size() && full.compare(0, v.size(), v) == 0;
}

[[noreturn]] void writer(const std::string &path, long first) {
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  if (!bf) _exit(3);
  std::mt19937 r{static_cast<unsigned>(first)};
  for (long i = first;; ++i) {
    std::string c = content(i);
    if (!bfile_OpenBlock(bf, "victim", 801)) _exit(4);
    for (size_t at = 0; at < c.size();) {
      size_t n = 1 + r() % 120;
      if (n > c.size() - at) n = c.size() - at;
      if (!bfile_Write(bf, c.data() + at, int(n))) _exit(5);
      at += n;
    }
  }
}

TEST(BfileKill, KilledWriterLeavesEveryOtherBlockIntact) {
  ScratchDir dir;
  std::string path = dir.file("kill.tsy");
  std::map<std::string, std::string> others;
  {
    bfile_type bf = bfile_Open(path.c_str(), B, "TSYVER 3.2", 0);
    ASSERT_NE(bf, nullptr);
    for (int i = 0; i < 6; ++i) {
      std::string name = "keep" + std::to_string(i);
      others[name] = content(1000000000L + i);
      ASSERT_TRUE(write_block(bf, name, others[name]));
      if (i == 2) {
        ASSERT_TRUE(write_block(bf, "victim", content(0)));
      }
    }
    bfile_Close(bf);
  }
  std::mt19937 r(12345);
  // A fixed number of kills, not a time budget (see below).
  int kills = 0, mid_write = 0;
  size_t leaked = 0;
  while (kills < 150) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writer(path, 1 + long(kills) * 1000000L);
    usleep(useconds_t(r() % 4000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
    ++kills;

    bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
    ASSERT_NE(bf, nullptr) << "after kill " << kills;
    for (const auto &[name, data] : others)
      ASSERT_EQ(read_all(bf, name), data) << "after kill " << kills;
    std::string v = read_all(bf, "victim");
    ASSERT_TRUE(plausible(v)) << "after kill " << kills << ": " << v;
    if (v.size() < content(std::atol(v.c_str() + 5)).size()) ++mid_write;
    bfile_Close(bf);

    px::bfile::Image img;
    std::string err;
    ASSERT_TRUE(px::bfile::load_image(path, img, err));
    px::bfile::analyse(img);
    leaked = 0;
    for (const auto &p : img.problems) {
      ASSERT_TRUE(p.leak) << "after kill " << kills << ": " << p.text;
      ++leaked;
    }
  }
  std::printf("kills tried: %d (victim cut mid-write %d times), blocks leaked at the end: %zu\n",
              kills, mid_write, leaked);
  ::testing::Test::RecordProperty("kills", kills);
  EXPECT_GE(kills, 50);
  // The file is still fully usable.
  bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
  ASSERT_NE(bf, nullptr);
  ASSERT_TRUE(write_block(bf, "victim", "done"));
  EXPECT_EQ(read_all(bf, "victim"), "done");
  bfile_Close(bf);
}

[[noreturn]] void creator(const std::string &path) {
  for (long i = 0;; ++i) {
    unlink(path.c_str());
    bfile_type bf = bfile_Open(path.c_str(), B, "TSYVER 3.2", 0);
    if (!bf) _exit(3);
    if (!write_block(bf, "first", content(i))) _exit(4);
    bfile_Close(bf);
  }
}

TEST(BfileKill, KilledCreateLeavesNoFileOrASoundOne) {
  ScratchDir dir;
  std::string path = dir.file("new.tsy");
  std::mt19937 r(777);
  // A fixed number of kills, not a time budget: on a loaded machine a
  // budget gave too few to mean anything.
  int kills = 0, absent = 0, strays = 0;
  while (kills < 120) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) creator(path);
    usleep(useconds_t(r() % 3000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the creator stopped by itself: " << WEXITSTATUS(status);
    ++kills;
    if (!std::filesystem::exists(path)) {
      ++absent;
    } else {
      EXPECT_NE(bfile_Check(path.c_str(), nullptr, nullptr), BFILE_DAMAGED)
          << "after kill " << kills;
      bfile_type bf = bfile_Open(path.c_str(), B, nullptr, 0);
      ASSERT_NE(bf, nullptr) << "after kill " << kills << ": " << slurp(path).size() << " bytes";
      if (bfile_Exists(bf, "first")) {
        EXPECT_TRUE(plausible(read_all(bf, "first"))) << "after kill " << kills;
      }
      bfile_Close(bf);
    }
    // A kill before the rename leaves the temporary file; nothing else.
    for (const auto &e : std::filesystem::directory_iterator(dir.path)) {
      std::string name = e.path().filename().string();
      if (name == "new.tsy") continue;
      ASSERT_EQ(name.rfind(".new.tsy.", 0), 0u) << name;
      ++strays;
      std::filesystem::remove(e.path());
    }
  }
  std::printf("kills: %d, no file after %d, a temporary file left by %d\n", kills, absent, strays);
  EXPECT_GE(kills, 50);
}

} // namespace
