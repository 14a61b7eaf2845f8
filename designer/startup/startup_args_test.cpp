// The command line: options by their second character in either case, the
// names that follow the letters, usage and unknown options, the demo name
// made from a keystroke file, and the file list (wildcards, order, once each).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

std::vector<std::string> names(nindex list) {
  std::vector<std::string> out;
  for (int i = 0; i < nindex_Count(list); ++i)
    out.push_back(nindex_Name(list, nindex_HandleAt(list, i)));
  return out;
}

TEST(StartupAddFiles, WildcardsLiteralsOrderAndDuplicates) {
  Dir d;
  for (const char *n : {"b.tsy", "A.tsy", "c.txt", ".hidden.tsy"})
    d.touch(n);
  std::filesystem::create_directory(d.path / "sub.tsy");
  nindex list = nindex_Create(5, 0);
  // Matches keep their directory and case; directories and hidden files are
  // not listed; two patterns matching one file list it once.
  tsy_AddFiles(list, (d / "*.tsy").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "?.tsy").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "b.tsy").c_str(), DIR_FILES, 1, 1);
  // Nothing matches: a plain name is added as given (a new file), a pattern
  // is not.
  tsy_AddFiles(list, (d / "new.txt").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "*.none").c_str(), DIR_FILES, 1, 1);
  tsy_AddFiles(list, (d / "lit.txt").c_str(), DIR_FILES, 1, 0);
  EXPECT_EQ(names(list), (std::vector<std::string>{d / "A.tsy", d / "b.tsy", d / "new.txt"}));
  // Without the directory part.
  nindex bare = nindex_Create(5, 0);
  tsy_AddFiles(bare, (d / "*.t?t").c_str(), DIR_FILES, 0, 1);
  tsy_AddFiles(bare, (d / "z.txt").c_str(), DIR_FILES, 0, 1);
  EXPECT_EQ(names(bare), (std::vector<std::string>{"c.txt", "z.txt"}));
  nindex_Destroy(list);
  nindex_Destroy(bare);
}

TEST(StartupAddFiles, ANameTheListCannotHoldWholeIsRefusedNotCut) {
  nindex list = nindex_Create(5, 0);
  const std::string longname = "/tmp/" + std::string(120, 'n') + ".txt";
  tsy_AddFiles(list, longname.c_str(), DIR_FILES, 1, 1);
  EXPECT_EQ(nindex_Count(list), 0);
  nindex_Destroy(list);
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
