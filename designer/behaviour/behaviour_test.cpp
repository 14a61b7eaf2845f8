// The designer as its user meets it: the program runs on the memory display
// with a key script, in temporary home, temp and configuration folders, and
// each case checks the screen it ends on (the dump written when the keys run
// out) or its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kKeysEnded = 75; // the memory display's status when the keys run out

std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int status = -1;
  std::vector<std::string> rows; // the screen's rows (UTF-8), when a dump was written
  std::string err;
  // The rows as one text, each ended by a newline.
  std::string text() const {
    std::string t;
    for (const std::string &r : rows) t += r + "\n";
    return t;
  }
  bool shows(const std::string &s) const { return text().find(s) != std::string::npos; }
};

// One designer in its own folders: home (and so the settings copy), temp
// (the work file), the data folder TSYPATH names with copies of the built
// configuration and help, and the folder it runs in.
class Designer : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tsy_behaviour_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    root_ = tmpl;
    for (const char *d : {"home", "tmp", "data", "work"}) fs::create_directories(root_ / d);
    for (const char *f : {"tsy.zor", "tsy.hlp"}) {
      fs::path from = fs::path(TSY_SHARE_DIR) / f;
      if (!fs::exists(from)) continue; // the cases that need it say so
      fs::copy_file(from, data() / f);
      fs::permissions(data() / f, fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path data() const { return root_ / "data"; }
  fs::path tmp() const { return root_ / "tmp"; }
  fs::path work() const { return root_ / "work"; }

  Result run(const std::string &keys, const std::vector<std::string> &args = {}) {
    fs::path script = root_ / "keys", dump = root_ / "screen", err = root_ / "stderr";
    std::ofstream(script, std::ios::binary) << keys;
    fs::remove(dump);
    std::vector<std::string> env = {
        "PANELIX_DISPLAY=memory",           "PANELIX_KEYS=" + script.string(),
        "PANELIX_SCREEN=" + dump.string(),  "TSYPATH=" + data().string(),
        "TMPDIR=" + tmp().string(),         "HOME=" + (root_ / "home").string(),
        "XDG_CONFIG_HOME=" + (root_ / "home" / ".config").string(),
        "PATH=/usr/bin:/bin",               "TERM=dumb"};
    std::vector<std::string> argv = {TSY_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(work().c_str()) != 0) _exit(126);
      int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(fd, 2);
      std::vector<char *> a, e;
      for (std::string &s : argv) a.push_back(s.data());
      for (std::string &s : env) e.push_back(s.data());
      a.push_back(nullptr);
      e.push_back(nullptr);
      execve(a[0], a.data(), e.data());
      _exit(127);
    }
    Result r;
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = slurp(err);
    std::istringstream in(slurp(dump));
    for (std::string line; std::getline(in, line) && line != "--";) r.rows.push_back(line);
    return r;
  }

  fs::path root_;
};

size_t files_in(const fs::path &dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir)) ++n;
  return n;
}

// ---- Quitting ------------------------------------------------------------------------

TEST_F(Designer, CtrlQQuitsAndRemovesTheWorkFile) {
  // While it runs the work file is there; a quit removes it.
  Result up = run("");
  ASSERT_EQ(kKeysEnded, up.status) << up.err;
  EXPECT_EQ(1u, files_in(tmp())) << "the work file while the designer runs";
  fs::remove_all(tmp());
  fs::create_directories(tmp());

  Result r = run("{CTRL_Q}");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, files_in(tmp()));
  EXPECT_EQ("", r.err);
}

// ---- Help -------------------------------------------------------------------------------

TEST_F(Designer, F1ShowsHelpFollowsAReferenceAndGoesBack) {
  const std::string leave_help = "Press Esc to leave help, Backspace for previous help screen.";
  ASSERT_TRUE(fs::exists(data() / "tsy.hlp")) << "the built help file";
  Result start = run("");
  ASSERT_EQ(kKeysEnded, start.status) << start.err;
  ASSERT_FALSE(start.shows(leave_help));

  Result help = run("{FN1}");
  ASSERT_EQ(kKeysEnded, help.status) << help.err;
  EXPECT_TRUE(help.shows(leave_help)) << help.text();

  Result followed = run("{FN1}{ENTER}");
  EXPECT_TRUE(followed.shows(leave_help)) << followed.text();
  EXPECT_NE(help.text(), followed.text()) << "Enter on a reference shows its screen";

  struct Case {
    const char *keys;
    const Result &same_as;
  } cases[] = {{"{FN1}{ENTER}{BACKSPACE}", help},
               {"{FN1}{ESC}", start},
               {"{FN1}{ENTER}{ESC}", start},
               {"{FN1}{ESC}{FN1}", help}};
  for (const Case &c : cases) {
    Result r = run(c.keys);
    EXPECT_EQ(kKeysEnded, r.status) << c.keys << r.err;
    EXPECT_EQ(c.same_as.text(), r.text()) << c.keys;
  }
}

// ---- The menu bar -------------------------------------------------------------------------

TEST_F(Designer, F10OpensTheMenuBarAndEscClosesIt) {
  Result start = run("");
  Result bar = run("{FN10}");
  ASSERT_EQ(kKeysEnded, bar.status) << bar.err;
  EXPECT_NE(start.text(), bar.text()) << "the menu bar's first pull-down is open";
  Result closed = run("{FN10}{ESC}{ESC}");
  EXPECT_EQ(kKeysEnded, closed.status) << closed.err;
  EXPECT_FALSE(closed.rows.empty());
  // Back on the screen under design: Ctrl-Q still quits at once.
  EXPECT_EQ(0, run("{FN10}{ESC}{ESC}{CTRL_Q}").status);
}

} // namespace
