// The command line: options by their second character in either case, the
// names that follow the letters, usage and unknown options, the demo name
// made from a keystroke file, and the file list (wildcards, order, once each).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "startup/startup_internal.h"
#include "tsy.h"

using namespace tsy_startup;

namespace {

Options parse_line(std::vector<std::string> args) {
  args.insert(args.begin(), "tessary");
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  return parse(int(args.size()), argv.data());
}

TEST(StartupArgs, OptionsAndTheirNames) {
  struct Case {
    std::vector<std::string> args;
    bool mono, big, playback;
    std::string cfg, demo, keyfile;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {{}, false, false, false, "tsy.zor", "", "", {}},
      {{"-m"}, true, false, false, "tsy.zor", "", "", {}},
      {{"-M"}, true, false, false, "tsy.zor", "", "", {}},
      {{"-43"}, false, true, false, "tsy.zor", "", "", {}},
      {{"-4"}, false, true, false, "tsy.zor", "", "", {}},
      {{"-4xyz"}, false, true, false, "tsy.zor", "", "", {}},
      {{"-cother.zor"}, false, false, false, "other.zor", "", "", {}},
      {{"-Cmine.zor", "-cnew.zor"}, false, false, false, "new.zor", "", "", {}},
      {{"-ddemo.tsy"}, false, false, false, "tsy.zor", "demo.tsy", "", {}},
      // -c and -d take the next argument when nothing follows the letter.
      {{"-c", "other.zor", "x"}, false, false, false, "other.zor", "", "", {"x"}},
      {{"-d", "demo.tsy", "-m"}, true, false, false, "tsy.zor", "demo.tsy", "", {}},
      {{"-c"}, false, false, false, "", "", "", {}},
      // A keystroke file names the demo file unless -d gave one.
      {{"-rkeys.rec"}, false, false, false, "tsy.zor", "keys.tsy", "keys.rec", {}},
      {{"-pdir.x/keys"}, false, false, true, "tsy.zor", "dir.x/keys.tsy", "dir.x/keys", {}},
      {{"-pkeys.a.b", "-dmy.tsy"}, false, false, true, "tsy.zor", "my.tsy", "keys.a.b", {}},
      {{"-p"}, false, false, true, "tsy.zor", "", "", {}},
      // The later of -p and -r decides.
      {{"-pa.k", "-rb.k"}, false, false, false, "tsy.zor", "b.tsy", "b.k", {}},
      // File arguments keep their order here; "/" begins a path, not an option.
      {{"b.tsy", "/abs/a.txt", "-m", "*.tsy"},
       true,
       false,
       false,
       "tsy.zor",
       "",
       "",
       {"b.tsy", "/abs/a.txt", "*.tsy"}},
      // A question mark after the first argument is a file pattern.
      {{"x", "?"}, false, false, false, "tsy.zor", "", "", {"x", "?"}},
  };
  for (const Case &c : cases) {
    std::string line;
    for (auto &a : c.args)
      line += a + " ";
    SCOPED_TRACE(line);
    Options o = parse_line(c.args);
    EXPECT_EQ(o.action, Action::Run);
    EXPECT_EQ(o.mono, c.mono);
    EXPECT_EQ(o.big, c.big);
    EXPECT_EQ(o.playback, c.playback);
    EXPECT_EQ(o.cfgname, c.cfg);
    EXPECT_EQ(o.demo, c.demo);
    EXPECT_EQ(o.keyfile, c.keyfile);
    EXPECT_EQ(o.files, c.files);
  }
}

TEST(StartupArgs, UsageHelpAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string unknown;
  };
  const Case cases[] = {
      {{"?"}, Action::Usage, ""},
      {{"?x", "-m"}, Action::Usage, ""},
      {{"-?"}, Action::Usage, ""},
      {{"-h"}, Action::Help, ""},
      {{"-m", "--help"}, Action::Help, ""},
      {{"-x"}, Action::Unknown, "-x"},
      {{"file", "--verbose"}, Action::Unknown, "--verbose"},
      {{"-"}, Action::Unknown, "-"},
      {{"/?"}, Action::Run, ""}, // a path with a wildcard
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[0]);
    Options o = parse_line(c.args);
    EXPECT_EQ(o.action, c.action);
    EXPECT_EQ(o.unknown, c.unknown);
  }
  EXPECT_EQ(
      std::string(kUsage),
      "\n-m monochrome mode, -43 43 line mode, -p[file] playback mode,\t\t\t\t-r[file] record "
      "mode, -d[file] demo .tsy file, [files (wildcards ok)]");
}

struct Dir {
  std::filesystem::path path;
  Dir() {
    char t[] = "/tmp/tsy_args.XXXXXX";
    path = mkdtemp(t);
  }
  ~Dir() { std::filesystem::remove_all(path); }
  void touch(const std::string &name) const { std::ofstream(path / name) << "x"; }
  std::string operator/(const std::string &name) const { return (path / name).string(); }
};

std::vector<std::string> names(const std::set<std::string> &list) {
  return std::vector<std::string>(list.begin(), list.end());
}

TEST(StartupAddFiles, WildcardsLiteralsOrderAndDuplicates) {
  Dir d;
  for (const char *n : {"b.tsy", "A.tsy", "c.txt", ".hidden.tsy"})
    d.touch(n);
  std::filesystem::create_directory(d.path / "sub.tsy");
  std::set<std::string> list;
  // Matches keep their directory and case; directories and hidden files are
  // not listed; two patterns matching one file list it once.
  EXPECT_EQ(tsy_AddFiles(list, (d / "*.tsy").c_str(), DIR_FILES, 1, 1), 2);
  EXPECT_EQ(tsy_AddFiles(list, (d / "?.tsy").c_str(), DIR_FILES, 1, 1), 0);
  EXPECT_EQ(tsy_AddFiles(list, (d / "b.tsy").c_str(), DIR_FILES, 1, 1), 0);
  // Nothing matches: a plain name is added as given (a new file), a pattern
  // is not.
  tsy_AddFiles(list, (d / "new.txt").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "*.none").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "lit.txt").c_str(), DIR_FILES, 1, 0);
  EXPECT_EQ(names(list), (std::vector<std::string>{d / "A.tsy", d / "b.tsy", d / "new.txt"}));
  // Without the directory part.
  std::set<std::string> bare;
  tsy_AddFiles(bare, (d / "*.t?t").c_str(), DIR_FILES, 0, 1);
  tsy_AddFiles(bare, (d / "z.txt").c_str(), DIR_FILES, 0, 1);
  EXPECT_EQ(names(bare), (std::vector<std::string>{"c.txt", "z.txt"}));
}

// Names of any length a path may have are kept whole, found by a pattern or
// given plainly, in byte-wise order and once each; only a name no path
// buffer holds is refused.
TEST(StartupAddFiles, LongNamesAreKeptWholeTooLongOnesRefused) {
  Dir d;
  const std::string stem(120, 'n');
  d.touch(stem + "1.txt");
  d.touch(stem + "2.txt");
  d.touch("\xc3\xa9.txt"); // above every ASCII name byte-wise
  std::set<std::string> list;
  tsy_AddFiles(list, (d / (stem + "?.txt")).c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / (stem + "2.txt")).c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / (stem + "3.txt")).c_str(), DIR_FILES, 1, 1); // a new file
  tsy_AddFiles(list, (d / "*.txt").c_str(), DIR_FILES, 1, 1);
  EXPECT_EQ(names(list), (std::vector<std::string>{d / (stem + "1.txt"), d / (stem + "2.txt"),
                                                   d / (stem + "3.txt"), d / "\xc3\xa9.txt"}));

  for (const std::string &huge :
       {"/tmp/" + std::string(TSY_PATHMAX, 'x'), "/tmp/" + std::string(TSY_PATHMAX - 5, 'x'),
        "/tmp/" + std::string(TSY_PATHMAX, 'x') + "*"}) {
    std::set<std::string> none;
    EXPECT_EQ(tsy_AddFiles(none, huge.c_str(), DIR_FILES, 1, 1), 0);
    EXPECT_TRUE(none.empty()) << huge.size();
  }
  // The longest name a buffer holds whole is still taken.
  std::set<std::string> longest;
  const std::string edge = "/tmp/" + std::string(TSY_PATHMAX - 6, 'x');
  EXPECT_EQ(tsy_AddFiles(longest, edge.c_str(), DIR_FILES, 1, 1), 1);
  EXPECT_EQ(edge.size(), size_t(TSY_PATHMAX - 1));
}

TEST(StartupWorkFile, TemporaryDirectoryChoice) {
  struct Case {
    const char *tsytmp, *tmpdir, *want;
  };
  const Case cases[] = {
      {"/var/x", "/other", "/var/x"}, {"/var/x/", nullptr, "/var/x/"},
      {nullptr, "/other", "/other"},  {"", "/other", "/other"},
      {nullptr, nullptr, "/tmp"},
  };
  for (const Case &c : cases) {
    c.tsytmp ? setenv("TSYTMP", c.tsytmp, 1) : unsetenv("TSYTMP");
    c.tmpdir ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
    EXPECT_EQ(temp_dir(), c.want);
  }
  unsetenv("TSYTMP");
  unsetenv("TMPDIR");
}

} // namespace
