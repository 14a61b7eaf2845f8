// Saving a ted's text: the file keeps its mode, a link stays a link and its
// target gets the text, a new file takes the umask; a save that cannot be
// finished (a read-only directory or file, a file-size limit, a missing
// directory, a directory in the way, a link loop) leaves the file and the
// text as they were, with no temporary file behind; and a save killed at any
// moment leaves the old file or the new one, whole.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tedfile_fixture.h"

using namespace tft;

namespace {

// Names in a directory other than . and ..
std::vector<std::string> entries(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string dir_part(const std::string &p) { return p.substr(0, p.rfind('/')); }

mode_t mode_of(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class TedSave : public TedFileTest {};

TEST_F(TedSave, SavingKeepsTheModeFollowsLinksAndLeavesNoTemporaryFile) {
  load("new text \xE2\x94\x80\n");
  spit(path("kept"), "old\n");
  chmod(path("kept").c_str(), 0640);
  EXPECT_EQ("new text \xE2\x94\x80\n", save("kept"));
  EXPECT_EQ(0640u, mode_of(path("kept")));
  if (geteuid() == 0) { // only root can save a file that stays another user's
    ASSERT_EQ(0, chown(path("kept").c_str(), 65534, 65534));
    save("kept");
    struct stat owner;
    ASSERT_EQ(0, stat(path("kept").c_str(), &owner));
    EXPECT_EQ(65534u, owner.st_uid);
    EXPECT_EQ(65534u, owner.st_gid);
    EXPECT_EQ(0640u, mode_of(path("kept")));
  }

  mode_t old = umask(027);
  EXPECT_EQ("new text \xE2\x94\x80\n", save("fresh"));
  umask(old);
  EXPECT_EQ(0640u, mode_of(path("fresh")));

  mkdir(path("sub").c_str(), 0755);
  spit(path("sub/target"), "old\n");
  chmod(path("sub/target").c_str(), 0600);
  ASSERT_EQ(0, symlink("sub/target", path("link").c_str()));
  EXPECT_EQ("new text \xE2\x94\x80\n", save("link"));
  struct stat st;
  ASSERT_EQ(0, lstat(path("link").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ("new text \xE2\x94\x80\n", slurp(path("sub/target")));
  EXPECT_EQ(0600u, mode_of(path("sub/target")));

  // A dangling link gets its target made.
  ASSERT_EQ(0, symlink("sub/later", path("dangling").c_str()));
  EXPECT_EQ("new text \xE2\x94\x80\n", save("dangling"));
  EXPECT_EQ("new text \xE2\x94\x80\n", slurp(path("sub/later")));

  EXPECT_EQ((std::vector<std::string>{"dangling", "fresh", "in.txt", "kept", "link", "sub"}),
            entries(dir));
  EXPECT_EQ((std::vector<std::string>{"later", "target"}), entries(path("sub")));
}

TEST_F(TedSave, AFailedSaveLeavesTheFileAndTheTextModified) {
  load("the new text\n");
  tb_InsertAt(tb, 0, ">", 1, -1);
  ted_SetModified(sed, 1);
  mkdir(path("ro").c_str(), 0755);
  spit(path("ro/file"), "old contents\n");
  chmod(path("ro/file").c_str(), 0666);
  chmod(path("ro").c_str(), 0555);
  mkdir(path("adir").c_str(), 0755);
  ASSERT_EQ(0, symlink("loop", path("loop").c_str()));
  mkdir(path("open").c_str(), 0777);
  chmod(path("open").c_str(), 0777);
  spit(path("open/file"), "old contents\n");
  chmod(path("open/file").c_str(), 0666);
  spit(path("open/readonly"), "keep me\n");
  chmod(path("open/readonly").c_str(), 0444);

  struct Case {
    const char *name;
    std::string file;
    int err;
    rlim_t fsize; // a file-size limit for the child; 0: none
  } cases[] = {
      {"read-only directory", path("ro/file"), EACCES, 0},
      {"missing directory", path("none/file"), ENOENT, 0},
      {"directory in the way", path("adir"), EISDIR, 0},
      {"file-size limit", path("open/file"), EFBIG, 4},
      {"read-only file", path("open/readonly"), EACCES, 0},
      {"link to itself", path("loop"), ELOOP, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string before = slurp(c.file);
    std::vector<std::string> names = entries(dir_part(c.file));
    Outcome o = as_unprivileged([&] {
      Outcome r;
      if (c.fsize) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{c.fsize, c.fsize};
        setrlimit(RLIMIT_FSIZE, &lim);
      }
      errno = 0;
      r.result = ted_SaveFile(sed, c.file.c_str(), 1);
      r.err = errno;
      r.flags = (ted_IsModified(sed) ? 1 : 0) | (text_of(tb) == ">the new text\n" ? 2 : 0);
      return r;
    });
    ASSERT_TRUE(o.ran);
    EXPECT_EQ(-1, o.result);
    EXPECT_EQ(c.err, o.err);
    EXPECT_EQ(3, o.flags) << "the text stays, still modified";
    EXPECT_EQ(before, slurp(c.file));
    EXPECT_EQ(names, entries(dir_part(c.file))) << "no temporary file stays";
  }
}

// The file's bytes in *buf (its storage reused from one call to the next).
const std::string &read_into(const std::string &path, std::string *buf) {
  buf->clear();
  int fd = open(path.c_str(), O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    return *buf;
  }
  buf->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (ssize_t n; got < buf->size() && (n = read(fd, buf->data() + got, buf->size() - got)) > 0;)
    got += static_cast<size_t>(n);
  buf->resize(got);
  close(fd);
  return *buf;
}

// A text of about `size` bytes in UTF-8 with line drawing and accents, its
// lines numbered and marked with `tag`.
std::string big_text(size_t size, char tag) {
  std::string s;
  s.reserve(size + 64);
  char line[64];
  for (long n = 0; s.size() < size; ++n) {
    snprintf(line, sizeof line, "%c%08ld \xE2\x94\x80\xE2\x94\x80 caf\xC3\xA9 %c\n", tag, n, tag);
    s += line;
  }
  return s;
}

TEST_F(TedSave, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  using Clock = std::chrono::steady_clock;
  const std::string texts[2] = {big_text(20u << 20, 'a'), big_text((20u << 20) + 4321, 'b')};
  // One ted for each text, loaded before any child is forked.
  sed_type teds[2] = {sed, nullptr};
  menu_type m2 = menu_Open();
  menu_Flush(m2);
  teds[1] = sed_Open(m2);
  const std::string target = path("doc.txt");
  for (int i = 1; i >= 0; --i) {
    spit(target, texts[i]);
    ASSERT_GT(ted_ReadFile(teds[i], target.c_str()), 0);
  }
  // The file now holds text 0. A child saves the other text; the parent
  // kills it once it has started, at a moment drawn from the save's length.
  auto run = [&](int which, double delay) {
    int fds[2];
    EXPECT_EQ(0, pipe(fds));
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      (void)!write(fds[1], "s", 1);
      long r = ted_SaveFile(teds[which], target.c_str(), 1);
      _exit(r >= 0 ? 0 : 1);
    }
    close(fds[1]);
    char c;
    EXPECT_EQ(1, read(fds[0], &c, 1));
    close(fds[0]);
    auto t0 = Clock::now();
    if (delay >= 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(delay));
      kill(pid, SIGKILL);
    }
    int status;
    waitpid(pid, &status, 0);
    if (delay < 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  int on_disk = 0;
  double whole = 0;
  for (int i = 0; i < 2; ++i) { // two saves run to the end time a save
    whole = std::max(whole, run(1 - on_disk, -1));
    on_disk = 1 - on_disk;
    ASSERT_TRUE(slurp(target) == texts[on_disk]);
  }
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> moment(0.0, whole * 1.1);
  int kept = 0, replaced = 0;
  std::string buffer;
  for (int i = 0; i < 300; ++i) {
    int next = 1 - on_disk;
    run(next, moment(rng));
    const std::string &now = read_into(target, &buffer);
    if (now == texts[on_disk]) {
      ++kept;
    } else {
      ASSERT_TRUE(now == texts[next])
          << "kill " << i << ": the file is neither text (" << now.size() << " bytes)";
      ++replaced;
      on_disk = next;
    }
    for (const std::string &e : entries(dir)) // a killed save may leave its temporary file
      if (e[0] == '.') unlink(path(e).c_str());
  }
  std::printf("a whole save %.3f s; %d kills left the old file, %d the new one\n", whole, kept,
              replaced);
  EXPECT_GT(kept, 30) << "kills during the save";
  EXPECT_GT(replaced, 10) << "kills after the rename";
  sed_Close(teds[1]);
}

} // namespace
