// The designer as a whole, from its command line to its quit, on the memory
// display with key scripts: the usage text, start-up failures and their exit
// status, the first screen (a golden dump), the work file (where, which mode,
// gone after the quit), keystroke files and file arguments.
//
// TSY_REGEN_GOLDEN=1 writes the golden dumps anew instead of comparing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "designer/program/program_testutil.h"
#include "tsy.h"

using namespace tsytest;

namespace {

const std::string kUsage =
    "\n-m monochrome mode, -43 43 line mode, -p[file] playback mode,\t\t\t\t-r[file] record mode, "
    "-d[file] demo .tsy file, [files (wildcards ok)]";

// The fuller usage of -h and --help: its first line and every option.
std::string help_text() {
  Sandbox box;
  return box.run({"--help"}).out;
}
const std::string kHelp = help_text();

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

std::string first_line(const std::string &s) { return s.substr(0, s.find('\n')); }

TEST(ProgramCommandLine, UsageHelpAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out; // exactly
    std::string err; // contained
  };
  const Case cases[] = {
      {{"?"}, 0, kUsage, ""},
      {{"-?", "x.tsy"}, 0, kUsage, ""},
      {{"-h"}, 0, kHelp, ""},
      {{"--help"}, 0, kHelp, ""},
      {{"-m", "-q"}, 1, "", "unknown option '-q'\n" + kHelp},
      {{"--frobnicate"}, 1, "", "unknown option '--frobnicate'"},
  };
  for (const char *option : {"usage: tessary", "-m ", "-43", "-c CONFIG", "-d DEMO", "-pFILE",
                             "-rFILE", "-h, --help", "TSYPATH", "TSYTMP"})
    EXPECT_TRUE(has(kHelp, option)) << option;
  Sandbox box;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.back());
    Result r = box.run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(has(r.err, c.err)) << r.err;
    // Nothing was started: no work file, no screen.
    EXPECT_TRUE(Sandbox::list(box.tmp()).empty());
  }
}

TEST(ProgramStartupFailure, EachEndsWithStatusOneItsMessageAndNoWorkFile) {
  Sandbox box;
  spit(box.cwd() / "bad.zor", "this is not a screen file\n");
  // A sound block file without any of the designer's screens.
  {
    bfile_type bf = bfile_Open((box.cwd() / "empty.zor").c_str(), 500, SFILE_TITLE, 0);
    ASSERT_NE(bf, nullptr);
    bfile_Close(bf);
  }
  // The shipped configuration with its clipboard screen "cut" replaced by a
  // record of another class: the loader refuses it and says why.
  {
    fs::copy_file(fs::path(TSY_SHARE_DIR) / "tsy.zor", box.cwd() / "notsed.zor");
    bfile_type bf = bfile_Open((box.cwd() / "notsed.zor").c_str(), 500, SFILE_TITLE, 0);
    ASSERT_NE(bf, nullptr);
    const std::string rec = "ufunc_Class\n3\ntsy_Beep\n1700000000\n";
    ASSERT_TRUE(bfile_OpenBlock(bf, "cut", BFILE_TAG_SCREEN));
    ASSERT_TRUE(bfile_Write(bf, rec.data(), int(rec.size())));
    bfile_Close(bf);
  }
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::string tsytmp;
    std::string message, detail;
  };
  const Case cases[] = {
      {"no configuration",
       {"-cmissing.zor"},
       "",
       "TSY: Unable to find 'tsy.zor' configuration file.",
       "missing.zor"},
      {"damaged configuration", {"-cbad.zor"}, "", "TSY: Unable to initialize.", "bad.zor"},
      {"configuration without the templates",
       {"-cempty.zor"},
       "",
       "TSY: Unable to use temporary file.",
       "edit"},
      {"a configuration screen of another class",
       {"-cnotsed.zor"},
       "",
       "TSY: Unable to initialize.",
       "TSY: Configuration screen cut is not a screen."},
      {"no work file",
       {},
       (box.root / "no-such-dir").string(),
       "TSY: Unable to initialize.",
       "no-such-dir"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    box.env["TSYTMP"] = c.tsytmp;
    Result r = box.run(c.args, "{ENTER}{ENTER}");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(first_line(r.out), c.message) << r.out;
    const std::string second = r.out.substr(r.out.find('\n') + 1);
    EXPECT_TRUE(has(second, c.detail)) << r.out;
    EXPECT_TRUE(Sandbox::list(box.tmp()).empty());
  }
}

// The first screen: menu bar, blank design screen, status line, sign-on box.
// The key script ends while the box waits, which writes the dump.
TEST(ProgramStartup, NoArgumentsShowsMenuBarStatusLineAndSignOn) {
  Sandbox box;
  Result r = box.run({});
  ASSERT_EQ(r.status, 75) << r.out << r.err;
  const std::vector<std::string> scr = rows(r.screen);
  ASSERT_EQ(scr.size(), 25u) << r.screen;
  EXPECT_TRUE(has(r.screen, "Press any key to continue"));
  EXPECT_TRUE(has(r.screen, "Version 3.2"));
  EXPECT_TRUE(has(r.screen, "Tessary"));

  const std::string golden =
      std::string(PX_SOURCE_DIR) + "/designer/program/golden/startup_signon.txt";
  if (std::getenv("TSY_REGEN_GOLDEN")) {
    fs::create_directories(fs::path(golden).parent_path());
    spit(golden, r.screen);
    GTEST_SKIP() << "golden written: " << golden;
  }
  EXPECT_EQ(r.screen, slurp(golden)) << "TSY_REGEN_GOLDEN=1 writes it anew";
}

// -43 (or -4 and anything) switches to 43 lines with the status line on the
// last; -m (or -M) maps the colours to monochrome (the menu bar's hot
// letters lose their red).
TEST(ProgramStartup, DisplayOptions) {
  struct Case {
    std::vector<std::string> args;
    size_t rows;
    bool mono;
  };
  const Case cases[] = {
      {{}, 25, false},    {{"-43"}, 43, false},      {{"-4x"}, 43, false},
      {{"-m"}, 25, true}, {{"-M", "-43"}, 43, true},
  };
  Sandbox box;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? "none" : c.args[0]);
    Result r = box.run(c.args);
    ASSERT_EQ(r.status, 75) << r.err;
    const std::vector<std::string> scr = rows(r.screen);
    ASSERT_EQ(scr.size(), c.rows);
    EXPECT_TRUE(has(scr.back(), "Tessary 3.2")) << r.screen;
    const std::string attrs = r.screen.substr(r.screen.find("--\n") + 3, 160);
    bool red = false;
    for (size_t i = 0; i + 1 < attrs.size(); i += 2)
      red = red || attrs.compare(i, 2, "74") == 0;
    EXPECT_EQ(red, !c.mono) << attrs;
  }
}

TEST(ProgramQuit, CtrlQEndsWithZeroAndRemovesTheWorkFile) {
  Sandbox box;
  Result r = box.run({}, "{ENTER}{CTRL_Q}");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Sandbox::list(box.tmp()).empty());
}

// The quit writes the work set of each screen file in use: the screens of
// the file that were open, one name a line.
TEST(ProgramQuit, WritesTheWorkSetsOfTheScreenFiles) {
  Sandbox box;
  const fs::path scr = box.cwd() / "mine.tsy";
  fs::copy_file(std::string(TSY_SHARE_DIR) + "/tsy.zor", scr);
  auto work_set = [&] {
    bfile_type bf = bfile_Open(scr.c_str(), 500, nullptr, 1);
    if (!bf) return std::string("<no file>");
    std::string text;
    if (bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN)) {
      char b[256];
      for (int n; (n = bfile_Read(bf, b, sizeof b)) > 0;)
        text.append(b, size_t(n));
    }
    bfile_Close(bf);
    return text;
  };
  {
    bfile_type bf = bfile_Open(scr.c_str(), 500, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_TRUE(bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN));
    // A name the file does not hold drops out of the set written anew.
    ASSERT_TRUE(bfile_Write(bf, "nosuch\ntempsed\npop\n", 19));
    bfile_Close(bf);
  }
  Result r = box.run({"mine.tsy"}, "{CTRL_Q}");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(work_set(), "tempsed\npop\n");
  EXPECT_TRUE(Sandbox::list(box.tmp()).empty());
}

// Where the work file goes and its mode. The display ends the program when
// the keys run out without the program's exit handlers, so the work file it
// had is still there to look at.
TEST(ProgramWorkFile, PrivateFileInTheTemporaryDirectory) {
  Sandbox box;
  const fs::path mine = box.root / "mytmp";
  fs::create_directory(mine);
  struct Case {
    std::string tsytmp;
    fs::path where;
  };
  const Case cases[] = {
      {mine.string(), mine}, {mine.string() + "/", mine}, {"", box.tmp()}, // TMPDIR
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tsytmp);
    box.env["TSYTMP"] = c.tsytmp;
    Result r = box.run({});
    ASSERT_EQ(r.status, 75) << r.out << r.err;
    const std::vector<std::string> files = Sandbox::list(c.where);
    ASSERT_EQ(files.size(), 1u);
    struct stat st {};
    ASSERT_EQ(stat((c.where / files[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A screen file holding the templates new screens are made from.
    sfile_type sf = sfile_Open((c.where / files[0]).c_str(), nullptr, nullptr, SFILE_TITLE, 1);
    ASSERT_NE(sf, nullptr);
    for (const char *name : {"edit", "!bigsed", "pop"})
      EXPECT_TRUE(bfile_Exists(sf->bf, name)) << name;
    sfile_Close(sf);
    fs::remove(c.where / files[0]);
  }
}

TEST(ProgramKeystrokeFiles, RecordingCreatesOrTruncatesAndAMissingPlaybackIsReported) {
  Sandbox box;
  const fs::path rec = box.cwd() / "keys.rec";
  // A new recording.
  Result r = box.run({"-r" + rec.string()}, "{ENTER}{CTRL_Q}");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(rec));
  // An old, longer recording is replaced, not overwritten in part.
  spit(rec, std::string(4000, 'O'));
  r = box.run({"-r" + rec.string()}, "{ENTER}{CTRL_Q}");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(has(slurp(rec), "OOOO")) << slurp(rec);
  EXPECT_TRUE(has(slurp(rec), "CTRL_Q")) << slurp(rec);
  // Played back, the recording quits the designer by itself, and stays as
  // it was.
  const std::string recorded = slurp(rec);
  r = box.run({"-p" + rec.string()}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(rec), recorded);

  // A playback file that is not there is said, and the designer still runs.
  r = box.run({"-p" + (box.cwd() / "none.rec").string()}, "{ENTER}{CTRL_Q}");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.err, "none.rec")) << r.err;
  EXPECT_FALSE(fs::exists(box.cwd() / "none.rec"));
}

// A keystroke file must be a regular file: a FIFO (nobody at its other end),
// a device or a folder is refused at once, said on standard error and on the
// status line, and the designer runs without it.
TEST(ProgramKeystrokeFiles, OnlyARegularFileIsUsed) {
  Sandbox box;
  const fs::path fifo = box.cwd() / "pipe.rec";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct Case {
    std::string arg, err, status;
  } cases[] = {
      {"-p" + fifo.string(), "cannot use the playback file", "Unable to use playback file"},
      {"-r" + fifo.string(), "cannot use the recording file", "Unable to use recording file"},
      {"-p/dev/null", "cannot use the playback file", "Unable to use playback file"},
      {"-r/dev/null", "cannot use the recording file", "Unable to use recording file"},
      {"-p" + box.cwd().string(), "cannot use the playback file", "Unable to use playback file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arg);
    Result r = box.run({c.arg});
    EXPECT_EQ(r.status, 75) << r.out << r.err;
    EXPECT_TRUE(has(r.err, c.err)) << r.err;
    EXPECT_TRUE(has(r.screen, c.status)) << r.screen;
  }
  struct stat st {};
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ProgramFileArguments, TextFilesScreenFilesAndWhatIsSkipped) {
  Sandbox box;
  spit(box.cwd() / "notes.txt", "first line of the notes\nsecond line\n");
  spit(box.cwd() / "broken.tsy", "not a block file\n");
  fs::create_directory(box.cwd() / "dir.txt");
  ASSERT_EQ(mkfifo((box.cwd() / "pipe.txt").c_str(), 0600), 0);
  // A screen file whose work set names one of the designer's own screens.
  const fs::path scr = box.cwd() / "mine.tsy";
  fs::copy_file(std::string(TSY_SHARE_DIR) + "/tsy.zor", scr);
  {
    bfile_type bf = bfile_Open(scr.c_str(), 500, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_TRUE(bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN));
    ASSERT_TRUE(bfile_Write(bf, "tempsed\n", 8));
    bfile_Close(bf);
  }
  // A file that is there but cannot be opened (a loop of links; no right to
  // read it) keeps no editor screen a save could write over it with.
  ASSERT_EQ(symlink("zloop.txt", (box.cwd() / "zloop.txt").c_str()), 0);
  spit(box.cwd() / "zsecret.txt", "secret\n");
  fs::permissions(box.cwd() / "zsecret.txt", fs::perms::none);
  struct Case {
    const char *what;
    std::vector<std::string> args;
    bool signon;
    std::string shows;
    std::string hides = "";
  };
  std::vector<Case> cases = {
      {"a text file", {"notes.txt"}, false, "first line of the notes"},
      {"a text file by pattern, twice", {"*.txt", "notes.txt"}, false, "second line"},
      {"a .tsy that is no screen file", {"broken.tsy"}, true, "Press any key"},
      {"a missing text file alone", {"new.txt"}, true, "Press any key"},
      {"a text file that cannot be read", {"dir.txt"}, false, "Error reading file."},
      {"a FIFO is not waited for", {"pipe.txt"}, false, "Error reading file."},
      {"a screen file's work set", {"mine.tsy"}, false, "tempsed"},
      {"a loop of links alone", {"zloop.txt"}, false, "Error reading file."},
      {"a loop of links after a text file",
       {"notes.txt", "zloop.txt"},
       false,
       "Error reading file.",
       "zloop.txt"},
  };
  // Reading rights do not hold back the superuser.
  if (geteuid() != 0)
    cases.push_back({"a file without the right to read it",
                     {"notes.txt", "zsecret.txt"},
                     false,
                     "Error reading file.",
                     "zsecret.txt"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Result r = box.run(c.args);
    ASSERT_EQ(r.status, 75) << r.out << r.err;
    EXPECT_EQ(has(r.screen, "Press any key to continue"), c.signon) << r.screen;
    EXPECT_TRUE(has(r.screen, c.shows)) << r.screen;
    if (!c.hides.empty()) {
      EXPECT_FALSE(has(r.screen, c.hides)) << r.screen;
    }
  }
  fs::permissions(box.cwd() / "zsecret.txt", fs::perms::owner_read);
  EXPECT_EQ(slurp(box.cwd() / "zsecret.txt"), "secret\n");
  EXPECT_EQ(slurp(box.cwd() / "notes.txt"), "first line of the notes\nsecond line\n");
}

// File arguments with long paths (more than the 99 characters a name table
// holds) open like any other; a path no buffer holds is refused with a
// message, and nothing else is opened in its place.
TEST(ProgramFileArguments, LongPathsOpenWholeAndTooLongOnesAreRefused) {
  Sandbox box;
  const size_t kLen = 150;
  const fs::path base = box.cwd();
  const size_t dirlen = kLen - base.string().size() - std::string("//long.txt").size();
  const fs::path dir = base / std::string(dirlen, 'd');
  fs::create_directory(dir);
  const fs::path text = dir / "long.txt", scr = dir / "long.tsy";
  ASSERT_EQ(text.string().size(), kLen);
  ASSERT_EQ(scr.string().size(), kLen);
  spit(text, "a line of the long-named file\n");
  fs::copy_file(box.data() / "tsy.zor", scr);
  {
    bfile_type bf = bfile_Open(scr.c_str(), 500, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_TRUE(bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN));
    ASSERT_TRUE(bfile_Write(bf, "nosuch\ntempsed\n", 15));
    bfile_Close(bf);
  }

  Result r = box.run({text.string()});
  ASSERT_EQ(r.status, 75) << r.out << r.err;
  EXPECT_TRUE(has(r.screen, "a line of the long-named file")) << r.screen;
  EXPECT_FALSE(has(r.screen, "Press any key to continue")) << r.screen;

  // Also by a pattern, the screen file beside the text file.
  r = box.run({(dir / "long.t?y").string()});
  ASSERT_EQ(r.status, 75) << r.out << r.err;
  EXPECT_TRUE(has(r.screen, "tempsed")) << r.screen;
  EXPECT_FALSE(has(r.screen, "Press any key to continue")) << r.screen;

  // The quit writes the work set back into the file of that long name.
  r = box.run({scr.string()}, "{CTRL_Q}");
  EXPECT_EQ(r.status, 0) << r.err;
  {
    bfile_type bf = bfile_Open(scr.c_str(), 500, nullptr, 1);
    ASSERT_NE(bf, nullptr);
    std::string set;
    ASSERT_TRUE(bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN));
    char b[256];
    for (int n; (n = bfile_Read(bf, b, sizeof b)) > 0;)
      set.append(b, size_t(n));
    bfile_Close(bf);
    EXPECT_EQ(set, "tempsed\n");
  }

  // A path of TSY_PATHMAX characters or more: a message, the text file given
  // beside it still opens.
  const std::string huge = (base / std::string(TSY_PATHMAX, 'x')).string();
  r = box.run({huge, text.string()});
  ASSERT_EQ(r.status, 75) << r.out << r.err;
  EXPECT_TRUE(has(r.screen, "File name too long")) << r.screen;
  EXPECT_TRUE(has(r.screen, "a line of the long-named file")) << r.screen;
}

// Each run reads the sandbox's own configuration file, not the build's: a
// damaged copy fails the start-up, naming the copy.
TEST(ProgramSandbox, RunsOnItsOwnCopiesOfTheDataFiles) {
  Sandbox box;
  ASSERT_TRUE(fs::exists(box.data() / "tsy.zor"));
  ASSERT_TRUE(fs::exists(box.data() / "tsy.hlp"));
  spit(box.data() / "tsy.zor", "damaged\n");
  Result r = box.run({}, "{ENTER}");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, (box.data() / "tsy.zor").string())) << r.out;
}

} // namespace
