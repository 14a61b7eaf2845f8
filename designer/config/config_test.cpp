// The configuration part: finding the designer's files, reading and saving
// the settings lines behind the "global" record, the copy made when the
// configuration file cannot be written, and loading configuration screens
// (their preparation by number and the refusal of fields wider than the
// designer's buffers).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "designer/config/config_internal.h"
#include "designer/config/testing/config_fixture.h"

using namespace cfgtest;

namespace {

// ---- File search ---------------------------------------------------------------

class ConfigSearch : public ConfigTest {
protected:
  // Gives the places of the search their own candidates: b for a path variable, prog/bin and
  // prog/share/tessary for the program's folder, xdg/tessary for the settings copy. The two prog
  // folders are siblings because the share folder is looked for beside the program's.
  void SetUp() override {
    ConfigTest::SetUp();
    for (const char *d : {"a", "b", "MixedCase", "prog/bin", "prog/share/tessary", "xdg/tessary"})
      dir.dir(d);
    spit(dir.file("b/tsy.zor"), "b");
    // The capitals let a test show that a name differing only in case is not found.
    spit(dir.file("MixedCase/Tsy.Hlp"), "m");
    spit(dir.file("prog/bin/tsy.hlp"), "p");
    spit(dir.file("prog/share/tessary/tsy.zor"), "s");
    spit(dir.file("xdg/tessary/tsy.zor"), "copy");
    dir.dir("a/tsy.zor"); // a folder of that name is no file
  }
  void TearDown() override {
    // The program directory is global and would outlast this fixture, leaving later tests to
    // search a folder of this test's tree.
    cfg_SetProgramDir(nullptr);
    ConfigTest::TearDown();
  }
  std::string find(const char *var, const char *name, size_t size = TSY_PATHMAX) {
    std::vector<char> buf(size, 'x');
    return tsy_FindFile(var, name, buf.data(), size) ? std::string(buf.data()) : "<none>";
  }
};

TEST_F(ConfigSearch, AlongAPathVariable) {
  const std::string a = dir.file("a"), b = dir.file("b"), mixed = dir.file("MixedCase");
  const std::string longdir = "/" + std::string(5000, 'd');
  // Entries are tried from left to right, and one that yields nothing must not end the search: in
  // most rows b stands last, behind an entry that has to be passed over.
  struct Case {
    std::string value;
    const char *name;
    std::string found;
  } cases[] = {
      {a + ":" + b, "tsy.zor", b + "/tsy.zor"},       // a holds a folder of that name
      {a + ";" + b + "/", "tsy.zor", b + "/tsy.zor"}, // ';' too; one '/' only
      {"::" + b + ":", "tsy.zor", b + "/tsy.zor"},    // empty entries
      {longdir + ":" + b, "tsy.zor", b + "/tsy.zor"}, // a path too long is skipped
      {mixed, "Tsy.Hlp", mixed + "/Tsy.Hlp"},         // case kept
      {mixed, "tsy.hlp", "<none>"},
      {a, "tsy.zor", "<none>"},
  };
  for (const Case &c : cases) {
    // Set inside the loop, so each case searches along its own value.
    EnvVar v("TSY_SEARCH_TEST", c.value.c_str());
    EXPECT_EQ(c.found, find("TSY_SEARCH_TEST", c.name)) << c.value;
  }
  // The name as given comes first; no variable, or one not set, adds nothing.
  EXPECT_EQ(b + "/tsy.zor", find(nullptr, (b + "/tsy.zor").c_str()));
  EnvVar unset("TSY_SEARCH_TEST", nullptr);
  EXPECT_EQ("<none>", find("TSY_SEARCH_TEST", "tsy.zor"));
}

TEST_F(ConfigSearch, APathThatDoesNotFitTheBufferIsSkippedNotCut) {
  EnvVar v("TSY_SEARCH_TEST", dir.file("b").c_str());
  const std::string whole = dir.file("b/tsy.zor");
  // A buffer as long as the path has no room for the closing null: a path of 20 characters needs
  // 21 bytes, which is the size + 1 of the next check.
  EXPECT_EQ("<none>", find("TSY_SEARCH_TEST", "tsy.zor", whole.size()));
  EXPECT_EQ(whole, find("TSY_SEARCH_TEST", "tsy.zor", whole.size() + 1));
}

TEST_F(ConfigSearch, AFoundFileIsGivenByItsCanonicalPath) {
  const std::string b = dir.file("b/tsy.zor");
  ASSERT_EQ(0, symlink(b.c_str(), dir.file("link.zor").c_str()));
  // A link whose target's path would not fit a buffer its own path fits.
  const std::string deep = dir.dir(std::string(120, 'd')) + "/tsy.zor";
  // The folder name of 120 characters makes the target's path longer than the link's own, so a
  // buffer of deep.size() bytes holds the link's path but not the target's.
  spit(deep, "deep");
  ASSERT_EQ(0, symlink(deep.c_str(), dir.file("deep.zor").c_str()));
  struct Case {
    std::string name;
    size_t size;
    std::string found;
  } cases[] = {
      {dir.file("a/../b/./tsy.zor"), TSY_PATHMAX, b},
      {dir.file("b//tsy.zor"), TSY_PATHMAX, b},
      {dir.file("link.zor"), TSY_PATHMAX, b},
      // Whether it fits is judged on the path given back.
      {dir.file("a/../a/../a/../b/tsy.zor"), b.size() + 1, b},
      {dir.file("a/../b/tsy.zor"), b.size(), "<none>"},
      {dir.file("deep.zor"), deep.size(), dir.file("deep.zor")},
      {dir.file("deep.zor"), deep.size() + 1, deep},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.found, find(nullptr, c.name.c_str(), c.size)) << c.name << " in " << c.size;
  // Along a variable, and a name found in the current folder, come back whole.
  EnvVar v("TSY_SEARCH_TEST", (dir.file("a") + "/../b").c_str());
  EXPECT_EQ(b, find("TSY_SEARCH_TEST", "tsy.zor"));
  // The current folder belongs to the whole process, so it is remembered here and put back before
  // the result is compared.
  char here[TSY_PATHMAX];
  ASSERT_NE(nullptr, getcwd(here, sizeof here));
  ASSERT_EQ(0, chdir(dir.file("b").c_str()));
  // A bare name found in the current folder must come back as a full path, or it would stop
  // working after a change of folder.
  const std::string relative = find(nullptr, "tsy.zor");
  ASSERT_EQ(0, chdir(here));
  EXPECT_EQ(b, relative);
}

// Shows the order by taking places away or adding them: settings copy, TSYPATH, PATH, the
// program's folder, the share folder. HOME and XDG_CONFIG_HOME point into the test's tree, so that
// the real user's files play no part.
TEST_F(ConfigSearch, DataFilesInOrder) {
  EnvVar home("HOME", dir.path.c_str());
  EnvVar xdg("XDG_CONFIG_HOME", dir.file("xdg").c_str());
  EnvVar tsypath("TSYPATH", dir.file("b").c_str());
  EnvVar path("PATH", dir.file("a").c_str());
  cfg_SetProgramDir(dir.file("prog/bin").c_str());
  char buf[TSY_PATHMAX];
  // The settings copy first, for the configuration file only.
  ASSERT_EQ(1, tsy_FindDataFile("tsy.zor", 1, buf, sizeof buf));
  EXPECT_EQ(dir.file("xdg/tessary/tsy.zor"), buf);
  // The same name with 0 for the configuration flag passes over the copy, although it exists, and
  // TSYPATH answers.
  ASSERT_EQ(1, tsy_FindDataFile("tsy.zor", 0, buf, sizeof buf));
  EXPECT_EQ(dir.file("b/tsy.zor"), buf);
  // Then the program's folder and the share folder beside it.
  EnvVar notsypath("TSYPATH", nullptr);
  // With TSYPATH gone, PATH leads to a, which holds no tsy.hlp yet, so the program's folder is
  // reached.
  ASSERT_EQ(1, tsy_FindDataFile("tsy.hlp", 0, buf, sizeof buf));
  EXPECT_EQ(dir.file("prog/bin/tsy.hlp"), buf);
  // prog/bin has no tsy.zor and the one in a is a folder, so the search goes on to the share
  // folder.
  ASSERT_EQ(1, tsy_FindDataFile("tsy.zor", 0, buf, sizeof buf));
  EXPECT_EQ(dir.file("prog/share/tessary/tsy.zor"), buf); // canonical: no ".." shown
  // PATH before the program's folder.
  spit(dir.file("a/tsy.hlp"), "a");
  // Now a and prog/bin both hold tsy.hlp. The file in a had to be written after the earlier check,
  // which needed it absent.
  ASSERT_EQ(1, tsy_FindDataFile("tsy.hlp", 0, buf, sizeof buf));
  EXPECT_EQ(dir.file("a/tsy.hlp"), buf);
  EXPECT_EQ(0, tsy_FindDataFile("nothing.here", 1, buf, sizeof buf));
}

// A FIFO would hang the open of a help file and a device would hide the
// real configuration file: only regular files are found.
TEST_F(ConfigSearch, OnlyRegularFilesAreFound) {
  const std::string odd = dir.dir("odd");
  // Making or looking at a FIFO does not block, but opening it for reading waits for a writer; the
  // search must decide without opening it.
  ASSERT_EQ(0, mkfifo((odd + "/tsy.hlp").c_str(), 0644));
  // The link is judged by what it leads to: a link to a regular file is found, as the canonical
  // path test shows, while this one leads to a device.
  ASSERT_EQ(0, symlink("/dev/null", (odd + "/tsy.zor").c_str()));
  struct Case {
    std::string list;
    const char *name;
    std::string found;
  } cases[] = {
      {odd + ":" + dir.file("prog/bin"), "tsy.hlp", dir.file("prog/bin/tsy.hlp")},
      {odd + ":" + dir.file("b"), "tsy.zor", dir.file("b/tsy.zor")},
      {odd, "tsy.hlp", "<none>"},
  };
  // In the first two cases the odd folder comes first, so the search has to go on past the unfit
  // entry to the regular file behind it.
  for (const Case &c : cases) {
    EnvVar v("TSY_SEARCH_TEST", c.list.c_str());
    EXPECT_EQ(c.found, find("TSY_SEARCH_TEST", c.name)) << c.list << " " << c.name;
  }
  // A name given with its full path skips the folder list but must pass the same test for a
  // regular file.
  EXPECT_EQ("<none>", find(nullptr, (odd + "/tsy.zor").c_str()));
  EXPECT_EQ("<none>", find(nullptr, (odd + "/tsy.hlp").c_str()));
}

// The settings copy stands in only for a configuration named without a
// folder; "-c" with a path reads that file.
TEST_F(ConfigSearch, TheCopyIsReadFirstOnlyForANameWithoutAFolder) {
  EnvVar home("HOME", dir.path.c_str());
  EnvVar xdg("XDG_CONFIG_HOME", dir.file("xdg").c_str());
  EnvVar tsypath("TSYPATH", dir.file("b").c_str());
  const std::string copy = dir.file("xdg/tessary/tsy.zor"), b = dir.file("b/tsy.zor");
  // The last row separates the two results: the file found is the copy itself, yet copy_read is
  // false, because the name was given with a folder.
  struct Case {
    const char *what;
    std::string name;
    std::string found;
    bool copy_read;
  } cases[] = {
      {"default name", "tsy.zor", copy, true},
      {"absolute path", b, b, false},
      {"relative path", "./tsy.zor", b, false}, // run from b
      {"path to the copy itself", copy, copy, false},
  };
  char here[TSY_PATHMAX];
  ASSERT_NE(nullptr, getcwd(here, sizeof here));
  // Run from b, "./tsy.zor" names a real file. The bare default name would find that file too, so
  // the first row shows that the copy is preferred even to the current folder.
  ASSERT_EQ(0, chdir(dir.file("b").c_str()));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    char buf[TSY_PATHMAX];
    // This call also records the name for cfg_CopyIsRead, so the check below speaks of the case at
    // hand and must follow it.
    EXPECT_EQ(1, tsy_FindDataFile(c.name.c_str(), 1, buf, sizeof buf));
    EXPECT_EQ(c.found, buf);
    EXPECT_EQ(c.copy_read, cfg_CopyIsRead());
  }
  ASSERT_EQ(0, chdir(here));
  // The recorded name is global, so it is cleared for the tests that follow.
  cfg_SetConfigName(nullptr);
}

TEST_F(ConfigSearch, TheProgramPathComesFromTheRunningProgram) {
  // The argument names a place that is not the test's own, so a right answer can only have come
  // from the running program.
  tsy_SetProgramPath("/nowhere/else/tessary");
  char exe[TSY_PATHMAX] = {};
  // readlink writes no closing null: the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string d(exe);
  // Keeps the trailing slash: for "/tmp/x/test" the last slash is at 6, and the first 7 characters
  // are "/tmp/x/".
  EXPECT_EQ(d.substr(0, d.rfind('/') + 1), cfg_ProgramDir());
}

TEST_F(ConfigSearch, SettingsCopyPath) {
  // XDG_CONFIG_HOME counts when it is absolute; relative, empty or unset it gives way to .config
  // under HOME. With neither variable there is no place for a copy and the call fails.
  struct Case {
    const char *home, *xdg;
    std::string path;
  } cases[] = {
      {"/home/u", "/cfg", "/cfg/tessary/tsy.zor"},
      {"/home/u", "/cfg/", "/cfg/tessary/tsy.zor"},
      {"/home/u", "relative/cfg", "/home/u/.config/tessary/tsy.zor"}, // not absolute: ignored
      {"/home/u", "", "/home/u/.config/tessary/tsy.zor"},
      {"/home/u", nullptr, "/home/u/.config/tessary/tsy.zor"},
      {nullptr, nullptr, "<none>"},
  };
  for (const Case &c : cases) {
    EnvVar h("HOME", c.home), x("XDG_CONFIG_HOME", c.xdg);
    char buf[TSY_PATHMAX];
    EXPECT_EQ(c.path, tsy_SettingsCopyPath("tsy.zor", buf, sizeof buf) ? buf : "<none>")
        << (c.xdg ? c.xdg : "(unset)");
  }
  EnvVar h("HOME", "/home/u"), x("XDG_CONFIG_HOME", nullptr);
  // The full path "/home/u/.config/tessary/tsy.zor" has 31 characters and needs 32 bytes; with ten
  // the call must fail and not hand back a cut path.
  char small[10];
  EXPECT_EQ(0, tsy_SettingsCopyPath("tsy.zor", small, sizeof small));
}

// ---- Settings ----------------------------------------------------------------------

struct Values {
  // The integer settings in the order of the settings screen, so that an initializer reads like
  // the lines of the file. "cfgpath" and "save" are left out as they have no int variable.
  int insert, showtab, shownew, tabsize, prompt, sound, mono, big;
};
const Values kDefaults = {1, 0, 0, 4, 1, 1, 0, 0};

// Reads through tsy_Setting and so depends on tsy.settings: without a settings screen it would
// give zeros, not defaults.
Values current() {
  return {*tsy_Setting("*insert"), *tsy_Setting("*showtab"), *tsy_Setting("*shownew"),
          *tsy_Setting("tabsize"), *tsy_Setting("*prompt"),  *tsy_Setting("*sound"),
          *tsy_Setting("*mono"),   *tsy_Setting("*big")};
}

// Puts the values into one string, so that a mismatch shows them together; the defaults come out
// as "1 0 0 4 1 1 0 0".
std::string shown(const Values &v) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d %d %d", v.insert, v.showtab, v.shownew,
                v.tabsize, v.prompt, v.sound, v.mono, v.big);
  return buf;
}

class ConfigSettings : public ConfigTest {};

TEST_F(ConfigSettings, LinesBehindTheRecord) {
  // 601 characters, more than the 500 kept of a line. If the rest counted as a line of its own,
  // the "Yes" behind it would move from the third setting to the fourth.
  const std::string longline = "Y" + std::string(600, 'x');
  // read is the expected result of tsy_ReadSettings: 0 when no line follows, 1 as soon as one
  // does, even if it covers a single field. In the long CR case the 500 blanks fill the kept part
  // exactly, so the CR and LF come after the limit.
  struct Case {
    const char *what;
    std::string lines;
    int read;
    Values v;
  } cases[] = {
      {"no lines: the defaults", "", 0, kDefaults},
      {"all lines", "No\nYes\nYes\n  8\nNo\nNo\nYes\nYes\n/x\n\n", 1, {0, 1, 1, 8, 0, 0, 1, 1}},
      {"CR before LF dropped", "No\r\nYes\r\nNo\r\n 12\r\n", 1, {0, 1, 0, 12, 1, 1, 0, 0}},
      {"fewer lines: the rest default", "No\n", 1, {0, 0, 0, 4, 1, 1, 0, 0}},
      {"a last line without LF", "No\nYes", 1, {0, 1, 0, 4, 1, 1, 0, 0}},
      {"more lines than fields",
       "No\nNo\nNo\n2\nNo\nNo\nNo\nNo\n\n\nYes\nYes\nYes\n",
       1,
       {0, 0, 0, 2, 0, 0, 0, 0}},
      // A line longer than 500 characters is one value, its rest no second one.
      {"a long line", "No\n" + longline + "\nYes\n", 1, {0, 0, 1, 4, 1, 1, 0, 0}},
      {"a long line ending in CR",
       "No\n" + std::string(500, ' ') + "\r\nYes\n",
       1,
       {0, 0, 1, 4, 1, 1, 0, 0}},
      {"an unreadable number keeps its default", "No\nNo\nNo\nabc\n", 1, {0, 0, 0, 4, 1, 1, 0, 0}},
      {"\"*\" reads as -1", "No\nNo\nNo\n*\n", 1, {0, 0, 0, -1, 1, 1, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, c.lines));
    use(cfg);
    sfile_type sf = tsy_OpenConfig(1);
    ASSERT_NE(nullptr, sf);
    // Does by hand what the loader does for this screen, to see the result of tsy_ReadSettings.
    // The order matters: the settings are read on from where sfile_ReadWindow stopped in the open
    // block.
    ASSERT_EQ(1, bfile_OpenBlock(sf->bf, "global", BFILE_TAG_SCREEN));
    win_type w = sfile_ReadWindow(sf, "global", 0, 0);
    ASSERT_NE(nullptr, w);
    sed_type sed = reinterpret_cast<sed_type>(w);
    // Set before the comparison because current looks the values up on this screen.
    tsy.settings = sed;
    // For the case without lines the values must be the defaults although 0 is returned and
    // cfg_SetDefaults is not called here.
    EXPECT_EQ(c.read, tsy_ReadSettings(sf, sed));
    EXPECT_EQ(shown(c.v), shown(current()));
    sfile_Close(sf);
    // The global pointer is cleared before the sed is closed, so that it does not outlive it.
    tsy.settings = nullptr;
    sed_Close(sed);
  }
}

// The line right behind the record is the time of saving, whatever it
// looks like; the settings follow it. The screen here has "tabsize" first,
// so a numeric first setting sits right behind that line.
TEST_F(ConfigSettings, TheLineBehindTheRecordIsTheTimeLineWhateverItHolds) {
  // With the number first, a reader that told the time line by its digits could mistake a tab size
  // for the time, or the time for a tab size.
  auto numeric_first = [] {
    return make_sed([](menu_type m) {
      menu_Printf(m, "@f{tabsize}[###]\n@f{*insert}[###]", nullptr, _tsyint_funcs, nullptr,
                  yesno_funcs);
    });
  };
  // The record as the writer stores it, without its time line.
  ASSERT_TRUE(write_config(cfg, {{"global", numeric_first()}}));
  std::string record;
  {
    bfile_type bf = bfile_Open(cfg.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, bf);
    ASSERT_EQ(1, bfile_OpenBlock(bf, "global", BFILE_TAG_SCREEN));
    char buf[512];
    for (int k; (k = bfile_Read(bf, buf, sizeof buf)) > 0;)
      record.append(buf, static_cast<size_t>(k));
    bfile_Close(bf);
    // With fewer than two bytes, size() - 2 below would wrap round to a huge position.
    ASSERT_GE(record.size(), 2u);
    // Cuts off the time line. Starting at size - 2 skips the final LF: in "ab\n17\n" of 6 bytes
    // the search from 4 finds the LF at 2, and resizing to 3 leaves "ab\n".
    record.resize(record.rfind('\n', record.size() - 2) + 1);
  }
  // The line behind the record is skipped by position, even when it is empty or no number. In the
  // last row nothing follows it, so the defaults 4 and 1 stand.
  struct Case {
    const char *time;
    const char *settings;
    int tabsize, insert;
  } cases[] = {
      {"1700000000", "8\nNo\n", 8, 0},    {"12", "-1\nNo\n", -1, 0}, {"", "8\nNo\n", 8, 0},
      {"saved at noon", "3\nNo\n", 3, 0}, {"-", "", 4, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.time);
    // Starts from no file, so that the block written below is the only one in it.
    std::remove(cfg.c_str());
    bfile_type bf = bfile_Open(cfg.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf);
    // Joined by hand because the time line has to hold chosen text.
    const std::string block = record + c.time + "\n" + c.settings;
    ASSERT_EQ(1, bfile_OpenBlock(bf, "global", BFILE_TAG_SCREEN));
    ASSERT_EQ(1, bfile_Write(bf, block.data(), static_cast<int>(block.size())));
    bfile_Close(bf);
    // Drops the previous case's screen and state, so that the values checked come from the file
    // just written.
    close_loaded();
    reset_state();
    use(cfg);
    ASSERT_NE(nullptr, load(TSY_GLOBAL));
    EXPECT_EQ(c.tabsize, *tsy_Setting("tabsize"));
    EXPECT_EQ(c.insert, *tsy_Setting("*insert"));
  }
}

TEST_F(ConfigSettings, LoadingTheSettingsScreenReadsThemAndShowsTheConfigurationPath) {
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "No\nYes\nNo\n 3\n"));
  use(cfg);
  sed_type g = load(TSY_GLOBAL);
  ASSERT_NE(nullptr, g);
  EXPECT_EQ(g, tsy.settings);
  // The cache keeps the plain window, so the comparison is with the window inside the sed.
  EXPECT_EQ(&g->w, tsy.cache[TSY_GLOBAL]);
  EXPECT_EQ(shown({0, 1, 0, 3, 1, 1, 0, 0}), shown(current()));
  EXPECT_EQ("No", record_of(g, "*insert"));
  EXPECT_EQ(" 3", record_of(g, "tabsize")); // the line as it was read
  // The file has four settings lines and none for the path; the text comes from binding the field
  // to tsy.cfgpath.
  EXPECT_EQ(cfg, record_of(g, "cfgpath"));
  // The field's variable is the designer's own buffer and no copy, so a change of the field and of
  // the path are one and the same.
  EXPECT_EQ(static_cast<void *>(tsy.cfgpath), sed_GetNameVar(g, "cfgpath"));
}

TEST_F(ConfigSettings, MissingSettingsReadZero) {
  GlobalSpec spec;
  // A screen without "cfgpath" still loads: tsy_BindBuffer gives -1 for an absent field, which
  // bind_all does not count as a failure; 0 is what refuses the screen.
  spec.cfgpath = false;
  spec.sound = false;
  ASSERT_TRUE(write_config(cfg, {{"global", make_global(spec)}}));
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  // The default of "*sound" is 1, so 0 shows that a missing field gets no default.
  EXPECT_EQ(0, *tsy_Setting("*sound"));
  EXPECT_EQ(1, *tsy_Setting("*insert"));
  // Not a setting (no int variable), or no such field: the shared zero.
  *tsy_Setting("nothing") = 5;
  // The 5 stored through the pointer is gone at the next call: the shared int is set back to zero
  // before it is handed out, so a stray write does not reach a later reader.
  EXPECT_EQ(0, *tsy_Setting("nothing"));
  EXPECT_EQ(0, *tsy_Setting("save"));
  EXPECT_EQ(tsy_Setting("nothing"), tsy_Setting("save"));
  // Without a settings screen the answer is the same zero, so callers may read a setting before
  // the screen is loaded.
  tsy.settings = nullptr;
  EXPECT_EQ(0, *tsy_Setting("*insert"));
}

TEST_F(ConfigSettings, SavedSettingsReadBackAndTheFileKeepsItsOtherScreens) {
  // The second screen is there to show that saving rewrites the "global" block without losing its
  // neighbours.
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}, {"prompt", make_named("ver", 3)}}));
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  *tsy_Setting("tabsize") = 6;
  *tsy_Setting("*sound") = 0;
  *tsy_Setting("*showtab") = 1;
  ASSERT_EQ(1, tsy_StoreSettings());
  // The screen is closed and loaded anew, so that the values compared come from the file and not
  // from memory.
  close_loaded();
  reset_state();
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  EXPECT_EQ(shown({1, 1, 0, 6, 1, 0, 0, 0}), shown(current()));
  EXPECT_NE(nullptr, load(TSY_PROMPT));
  // The block: the record, its time line, then one line per field.
  sfile_type sf = tsy_OpenConfig(1);
  ASSERT_NE(nullptr, sf);
  std::string block;
  ASSERT_EQ(1, bfile_OpenBlock(sf->bf, "global", BFILE_TAG_SCREEN));
  char buf[512];
  for (int k; (k = bfile_Read(sf->bf, buf, sizeof buf)) > 0;)
    block.append(buf, static_cast<size_t>(k));
  sfile_Close(sf);
  // One line per field in screen order: eight settings, the path, and an empty line for "save".
  // The leading LF ends the time line, and the 6 is padded to the three positions of its field.
  const std::string tail = "\nYes\nYes\nNo\n  6\nYes\nNo\nNo\nNo\n" + cfg + "\n\n";
  // Makes sure that the subtraction in the next check cannot go below zero.
  ASSERT_GE(block.size(), tail.size());
  EXPECT_EQ(tail, block.substr(block.size() - tail.size()));
}

// A read-only configuration file (as installed) gets a copy in the user's
// configuration folder on save. Run in a child as an unprivileged user when
// the tests run as root, who could write the file anyway.
TEST_F(ConfigSettings, AReadOnlyFileSavesIntoACopyThatIsFoundFirst) {
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}, {"prompt", make_named("ver", 3)}},
                           "Yes\nNo\nNo\n  4\n"));
  // Kept to show at the end that the save left the original file untouched.
  const std::string before = slurp(cfg);
  const std::string home = dir.file("home");
  mkdir(home.c_str(), 0777);
  // mkdir's mode is cut by the umask, so it is set again. The child may run as another user, who
  // must be able to create folders here and to pass through the folder above.
  chmod(home.c_str(), 0777);
  chmod(dir.path.c_str(), 0755);
  chmod(cfg.c_str(), 0444);
  const std::string copy = home + "/cfg/tessary/tsy.zor";
  // A child takes the change of user and of environment, which the test process could not undo
  // once it had given up root.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // A failed expectation in the child would not reach the parent, so each check has an exit code
  // of its own. _exit leaves without running the destructors and exit handlers copied from the
  // parent, which still needs its files.
  if (pid == 0) {
    if (getuid() == 0 && setuid(65534) != 0) _exit(10);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/cfg").c_str(), 1);
    use(cfg);
    if (!load(TSY_GLOBAL)) _exit(11);
    // Unless opening for update fails here, the save below would go into the file itself and prove
    // nothing about the copy.
    if (sfile_type sf = tsy_OpenConfig(0)) { // the file must be read-only here
      sfile_Close(sf);
      _exit(12);
    }
    *tsy_Setting("tabsize") = 9;
    if (tsy_StoreSettings() != 1) _exit(13);
    // After the save the designer works on the copy: both the global path and the field on the
    // screen must have changed over.
    if (copy != tsy.cfgpath) _exit(14);
    if (record_of(tsy.settings, "cfgpath") != copy) _exit(15);
    // The default name reads the copy first; a name with a folder, the file.
    char found[TSY_PATHMAX];
    if (!tsy_FindDataFile("tsy.zor", 1, found, sizeof found) || copy != found) _exit(16);
    if (!tsy_FindDataFile(cfg.c_str(), 1, found, sizeof found) || cfg != found) _exit(20);
    // The lookup just before recorded a name with a folder; the plain name is put back, as for a
    // program started without a path.
    cfg_SetConfigName("tsy.zor");
    close_loaded();
    reset_state();
    use(copy);
    if (!load(TSY_GLOBAL) || *tsy_Setting("tabsize") != 9) _exit(17);
    if (!load(TSY_PROMPT)) _exit(18); // the whole file was copied
    // A second save goes straight into the copy, which can be written.
    *tsy_Setting("tabsize") = 5;
    if (tsy_StoreSettings() != 1 || copy != tsy.cfgpath) _exit(19);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  // A child ended by a signal has no exit code, so this is settled before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(before, slurp(cfg)) << "the installed file stays as it was";
  struct stat st;
  ASSERT_EQ(0, stat((home + "/cfg/tessary").c_str(), &st));
  // The folder made for the copy is open to its owner alone.
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // The parent's own state was not touched by the child, so it is pointed to the copy; 5 is the
  // value of the second save.
  use(copy);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  EXPECT_EQ(5, *tsy_Setting("tabsize"));
  // Nothing was left behind under a temporary name.
  int entries = 0;
  for (auto &e : std::filesystem::directory_iterator(home + "/cfg/tessary")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(1, entries);
}

TEST_F(ConfigSettings, EditSettingsReachEmbeddedScreens) {
  // The first line clears insert, the second shows tabs, the third shows line ends and the fourth
  // sets the tab size; the checks below follow from these.
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "No\nYes\nYes\n  7\n"));
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  // The inner screen is the data of a bob field on the outer one, so it can be reached only by
  // going through the outer screen's fields.
  sed_type inner = make_sed([](menu_type m) { menu_Printf(m, "inner"); });
  sed_CreateBob(inner, BOB_DEPENDENT);
  sed_type outer =
      make_sed([&](menu_type m) { menu_Printf(m, "text @fb[###]", nullptr, bob_funcs, inner); });
  ASSERT_NE(nullptr, outer);
  for (sed_type s : {outer, inner}) {
    textbuf tb = sed_GetMenu(s)->tb;
    // Insert is switched on in both screens first, so that finding it off shows the effect of the
    // setting and not the starting state.
    tb->flags |= TB_INSERT;
  }
  // Called for the outer screen alone; the inner one must follow.
  tsy_ApplyEditSettings(outer);
  for (sed_type s : {outer, inner}) {
    textbuf tb = sed_GetMenu(s)->tb;
    EXPECT_EQ(0, tb->flags & TB_INSERT);
    EXPECT_EQ(16, tb->tabfill);
    EXPECT_EQ(17, tb->eolfill);
    EXPECT_EQ(7, tb->tabsize);
  }
  // Closing the outer screen is enough here, the inner one being a dependent bob of it.
  sed_Close(outer);
}

// ---- Loading configuration screens -------------------------------------------------

class ConfigLoading : public ConfigTest {};

TEST_F(ConfigLoading, AFieldWiderThanItsBufferRefusesTheScreen) {
  // A field of n positions needs n + 1 bytes. TSY_SCRNAMEBUF - 1 is therefore the widest that
  // loads, and one position more is refused.
  struct Case {
    int width;
    bool loads;
  } cases[] = {{TSY_SCRNAMEBUF - 1, true}, {TSY_SCRNAMEBUF, false}, {300, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(write_config(cfg, {{"filebox", make_named("scr", c.width)}}));
    use(cfg);
    // A refused load leaves its cache slot as it was, so without this the screen of the first case
    // would still be found there in the later ones.
    tsy.cache[TSY_FILEBOX] = nullptr;
    // With neither a status line nor a hook, cfg_Report writes to standard error, where the
    // message can be caught.
    testing::internal::CaptureStderr();
    sed_type s = load(TSY_FILEBOX);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.loads, s != nullptr);
    EXPECT_EQ(c.loads, tsy.cache[TSY_FILEBOX] != nullptr);
    if (c.loads) {
      EXPECT_EQ(static_cast<void *>(tsy.scrname), sed_GetNameVar(s, "scr"));
      EXPECT_EQ("", err);
    } else {
      // The message has to name both the screen and the field, or the user could not tell what to
      // correct.
      EXPECT_NE(std::string::npos, err.find("filebox")) << err;
      EXPECT_NE(std::string::npos, err.find("scr")) << err;
    }
  }
  // Binding checks the writable width against the buffer's size.
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}));
  sed_type g = load(TSY_GLOBAL);
  ASSERT_NE(nullptr, g);
  // "cfgpath" has 60 positions: a buffer of 60 lacks the byte for the closing null, and 61 is the
  // least that will do.
  char small[60], fits[61];
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, tsy_BindBuffer(g, "cfgpath", small, sizeof small));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("cfgpath"));
  // The width is checked before the variable is changed, so a refused binding leaves the old
  // buffer in place.
  EXPECT_EQ(static_cast<void *>(tsy.cfgpath), sed_GetNameVar(g, "cfgpath"));
  // The text is put in before binding because tsy_BindBuffer then fills the field from its buffer;
  // the record below must show it.
  std::strcpy(fits, "/some/where");
  EXPECT_EQ(1, tsy_BindBuffer(g, "cfgpath", fits, sizeof fits));
  EXPECT_EQ("/some/where", record_of(g, "cfgpath"));
  // An absent field gives -1, distinct from the 0 of a field that is too wide.
  EXPECT_EQ(-1, tsy_BindBuffer(g, "nothing", fits, sizeof fits));
}

// Every caller takes a configuration screen for a sed: a block holding a
// window of another class loads nothing and says so. Without a status line
// the message goes to the hook start-up sets, or else to standard error.
TEST_F(ConfigLoading, AWindowThatIsNotASedIsRefusedAndReported) {
  const std::string ufunc = "ufunc_Class\n3\ntsy_Beep\n1700000000\n";
  // Static because the hook is a plain function pointer: the lambda given to it can capture
  // nothing, but it can use a static. It is cleared at once for the case that the test runs more
  // than once.
  static std::vector<std::string> heard;
  heard.clear();
  // Four rows hold a window of another class. The last one is a proper sed that fails in bind_all,
  // so it checks that a refusal for width takes the same way to the hook.
  struct Case {
    int number;
    bool hook;
    std::string message;
  } cases[] = {
      {TSY_CUT, true, "Configuration screen cut is not a screen."},
      {TSY_MENU, true, "Configuration screen menu is not a screen."},
      {TSY_GLOBAL, true, "Configuration screen global is not a screen."},
      {TSY_NOHELP, false, "Configuration screen nohelp is not a screen."},
      // The refused field of a screen too wide for its buffer is named too.
      {TSY_FILEBOX, true, "Configuration screen filebox: field scr has 300 positions"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    close_loaded();
    reset_state();
    if (c.number == TSY_FILEBOX) {
      ASSERT_TRUE(write_config(cfg, {{"filebox", make_named("scr", 300)}}));
    } else {
      std::remove(cfg.c_str());
      bfile_type bf = bfile_Open(cfg.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
      ASSERT_NE(nullptr, bf);
      ASSERT_EQ(1, bfile_OpenBlock(bf, tsy_ConfigNames[c.number], BFILE_TAG_SCREEN));
      ASSERT_EQ(1, bfile_Write(bf, ufunc.data(), static_cast<int>(ufunc.size())));
      bfile_Close(bf);
      // The record does load, as a window of another class.
      use(cfg);
      sfile_type sf = tsy_OpenConfig(1);
      ASSERT_NE(nullptr, sf);
      // Loading the record directly shows that it is sound, so the refusal further down comes from
      // the check in tsy_LoadConfigScreen and not from a failed read.
      win_type w = sfile_LoadScreen(sf, tsy_ConfigNames[c.number], 0);
      ASSERT_NE(nullptr, w) << sfile_Error(sf);
      EXPECT_FALSE(wobj_IsA(w, WID_SED));
      cfg_CloseWindow(w);
      sfile_Close(sf);
    }
    use(cfg);
    heard.clear();
    tsy_ConfigMessageHook = c.hook ? +[](const char *t) { heard.push_back(t); } : nullptr;
    testing::internal::CaptureStderr();
    // Given no file, the loader opens the configuration itself and closes it again, on a refusal
    // too.
    win_type w = tsy_LoadConfigScreen(nullptr, c.number);
    const std::string err = testing::internal::GetCapturedStderr();
    // Taken back before the expectations, so that no later test reports into this list.
    tsy_ConfigMessageHook = nullptr;
    EXPECT_EQ(nullptr, w);
    if (c.number < TSY_CACHE) {
      EXPECT_EQ(nullptr, tsy.cache[c.number]);
    }
    // A refused settings screen must not become tsy.settings, where callers would use it as a sed.
    EXPECT_EQ(nullptr, tsy.settings);
    // One refusal must give one message; any other count is turned into text that cannot match.
    const std::string said =
        c.hook ? (heard.size() == 1 ? heard[0] : "<" + std::to_string(heard.size()) + " messages>")
               : err;
    // Only the beginning is compared: standard error adds a line end, and the width message goes
    // on with the size of the buffer.
    EXPECT_EQ(0u, said.find(c.message)) << said;
    // The hook replaces standard error: one of the two speaks, not both.
    EXPECT_EQ(c.hook, err.empty()) << err;
  }
}

TEST_F(ConfigLoading, ScreensArePreparedByNumber) {
  sed_type fieldbox = make_sed([](menu_type m) {
    menu_Printf(m, "@fD6{func}[@[22,#]]\n@f{var}[####]", nullptr, string_funcs, nullptr,
                string_funcs);
  });
  // "bord" and "aux" are made with six data items and have room for a list in item 3, while "spc"
  // has one item and takes the early return in offer.
  sed_type sedbox = make_sed([](menu_type m) {
    menu_Printf(m, "@fD6{bord}[####]\n@fD6{aux}[####]\n@f{spc}[####]", nullptr, string_funcs,
                nullptr, string_funcs, nullptr, string_funcs);
  });
  sed_type prompt = make_sed([](menu_type m) {
    menu_Printf(m, "@f{msg}[@[20,#]] @f{ver}[###]", nullptr, string_funcs, nullptr, string_funcs);
  });
  ASSERT_TRUE(write_config(cfg, {{"fieldbox", fieldbox},
                                 {"sedbox", sedbox},
                                 {"prompt", prompt},
                                 {"menu", make_named("file", 4)},
                                 {"mouprompt", make_named("ver", 3)},
                                 {"nouser", make_named("ufunc", 4)}}));
  use(cfg);

  sed_type fb = load(TSY_FIELDBOX);
  ASSERT_NE(nullptr, fb);
  // Gives the choice list of a field, or null when the field is absent or has fewer than four data
  // items.
  auto list = [](sed_type s, const char *field) {
    field_type f = sed_GetField(s, menu_FindFieldName(sed_GetMenu(s), field));
    return f && f->datacount > 3 ? static_cast<nindex>(f->data[3]) : nullptr;
  };
  nindex funcs = list(fb, "func");
  ASSERT_NE(nullptr, funcs);
  EXPECT_GE(nindex_Find(funcs, "string_funcs"), 0);
  // Names with a leading "_" are in the list as well; keeping them from the user is not the
  // loader's work.
  EXPECT_GE(nindex_Find(funcs, "_tsyhex_funcs"), 0);
  // A border name must not turn up here, since each symbol class has an index of its own.
  EXPECT_LT(nindex_Find(funcs, "bd_box"), 0);

  sed_type sb = load(TSY_SEDBOX);
  ASSERT_NE(nullptr, sb);
  ASSERT_NE(nullptr, list(sb, "bord"));
  EXPECT_GE(nindex_Find(list(sb, "bord"), "bd_box"), 0);
  EXPECT_GE(nindex_Find(list(sb, "aux"), "_aux_FileBox"), 0);
  // A field without room for a choice list is left as it is.
  EXPECT_EQ(1, sed_GetField(sb, 2)->datacount);

  // A second load offers the same lists (nothing is made anew per load).
  sed_type fb2 = load(TSY_FIELDBOX);
  ASSERT_NE(nullptr, fb2);
  // The same pointer comes back because choices_of keeps its index and adds just the names it
  // lacks.
  EXPECT_EQ(funcs, list(fb2, "func"));
  // The newer screen takes over the slot. The loader does not close the one it replaces, so that
  // remains with whoever loaded it.
  EXPECT_EQ(&fb2->w, tsy.cache[TSY_FIELDBOX]);

  sed_type st = load(TSY_PROMPT);
  ASSERT_NE(nullptr, st);
  EXPECT_EQ(&st->w, tsy.cache[TSY_PROMPT]);
  EXPECT_EQ("3.2", record_of(st, "ver"));
  // The text goes into the variable as well as the record; otherwise a later refresh from the
  // variable would lose the version.
  EXPECT_STREQ("3.2", static_cast<char *>(sed_GetNameVar(st, "ver")));
  int row = -1, col = -1;
  sed_GetPosition(st, &row, &col);
  // Rows count from 0: on a display of 25 the last one is 24.
  EXPECT_EQ(disp_Rows() - 1, row);
  EXPECT_EQ(0, col);
  EXPECT_EQ(disp_Cols(), sed_GetWidth(st));

  sed_type mp = load(TSY_MOUPROMPT);
  ASSERT_NE(nullptr, mp);
  EXPECT_EQ(mp, tsy.mouprompt);
  EXPECT_EQ(SEDWIN_PROMPT, sedwin_GetRole(mp));
  EXPECT_NE(0, tsy.flags & TSY_F_MOUPROMPT);
  // The mouse prompt case falls through to the prompt case, so it receives the version and the
  // last row in addition to its role and flag.
  EXPECT_EQ("3.2", record_of(mp, "ver"));

  sed_type mb = load(TSY_MENU);
  ASSERT_NE(nullptr, mb);
  EXPECT_EQ(&mb->w, tsy.cache[TSY_MENU]);
  EXPECT_EQ(disp_Cols(), sed_GetWidth(mb));

  // Numbers above the cache keep no slot; missing screens and bad numbers
  // load nothing.
  EXPECT_NE(nullptr, load(TSY_NOUSER));
  EXPECT_EQ(nullptr, load(TSY_GENCODE));
  EXPECT_EQ(nullptr, load(-1));
  // Screen numbers end at TSY_NCONFIG - 1, so this is the first one beyond the table of names.
  EXPECT_EQ(nullptr, load(TSY_NCONFIG));
  use(dir.file("missing.zor"));
  EXPECT_EQ(nullptr, load(TSY_MENU));
}

// ---- The settings dialog -----------------------------------------------------------------

class SettingsDialog : public ConfigTest {
protected:
  // Runs the dialog with keys; the file's "global" block afterwards.
  int run(const std::string &script) {
    keys(script);
    int r = tsy_SettingsDialog();
    // Leftover keys would mean that the dialog ended earlier than the script expects, and they
    // would also run into the next dialog.
    EXPECT_EQ(0, px::memdisp::pending()) << script;
    return r;
  }
  // The raw bytes of the settings block, for comparing the file before and after a run; empty when
  // the file or the block cannot be opened.
  std::string block() {
    sfile_type sf = tsy_OpenConfig(1);
    std::string text;
    if (sf && bfile_OpenBlock(sf->bf, "global", BFILE_TAG_SCREEN)) {
      char buf[512];
      for (int k; (k = bfile_Read(sf->bf, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(k));
    }
    if (sf) sfile_Close(sf);
    return text;
  }
};

TEST_F(SettingsDialog, SavesOnlyWhenLeftOnSave) {
  // Nine steps lead from "*insert", field 0, to "save", field 9.
  const std::string down9 = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}";
  // The blank switches "*insert" from Yes to No. The second case takes eight steps and accepts one
  // field short of "save". In the cancelled case the setting is 0 as well: the key has changed the
  // variable already, and ESC does not put it back.
  struct Case {
    const char *what;
    std::string keys;
    int result, insert;
    bool saved;
  } cases[] = {
      {"accepted on save", " " + down9 + "{ENTER}", 1, 0, true},
      {"accepted elsewhere: applied, not saved",
       " {DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}"
       "{DOWN}{ENTER}",
       1, 0, false},
      {"cancelled", " {ESC}", 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    close_loaded();
    reset_state();
    ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "Yes\n"));
    use(cfg);
    const std::string before = block();
    ASSERT_NE(nullptr, load(TSY_GLOBAL));
    EXPECT_EQ(c.result, run(c.keys));
    EXPECT_EQ(c.insert, *tsy_Setting("*insert"));
    EXPECT_EQ(c.saved, before != block());
    if (c.saved) {
      // The leading LF ends the time line, so the match begins at the first setting: insert,
      // showtab and shownew are No, and the tab size is 4.
      EXPECT_NE(std::string::npos, block().find("\nNo\nNo\nNo\n  4\n"));
    }
  }
}

TEST_F(SettingsDialog, LoadsTheSettingsScreenWhenItIsNotThere) {
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "No\n"));
  use(cfg);
  EXPECT_EQ(0, run("{ESC}"));
  ASSERT_NE(nullptr, tsy.settings);
  // The dialog loaded this screen itself, not through the fixture, so it is added to the fixture's
  // list by hand.
  loaded.push_back(&tsy.settings->w);
  EXPECT_EQ(0, *tsy_Setting("*insert"));
  // No configuration file: nothing to run.
  use(dir.file("missing.zor"));
  EXPECT_EQ(0, tsy_SettingsDialog());
  // Opening for update is the call that could create a file; tsy_OpenConfig looks for an existing
  // regular file first.
  EXPECT_EQ(nullptr, tsy_OpenConfig(0));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.zor"))) << "never created";
}

TEST_F(SettingsDialog, TheBigSwitchResizesTextFilesAndTheStatusLine) {
  px::memdisp::force(true); // the 43-line mode opens the memory display too
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "No\n"));
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  tsy.status = make_named("msg", 10);
  tsy.menubar = make_named("bar", 10);
  tsy.screens = darray_Create(5, 0);
  // Two open screens that differ in their file name: "notes" has one and counts as a text file,
  // "main" has none and is a screen under design.
  sed_type text = make_named("t", 4), design = make_named("d", 4);
  ASSERT_EQ(1, scrlist_Add(nullptr, "notes", "notes.txt", text));
  ASSERT_EQ(1, scrlist_Add(nullptr, "main", nullptr, design));
  sed_SetHeight(design, 5);
  // Seven steps reach "*big", field 7, and the blank switches it. One more step leaves the field,
  // so ENTER accepts away from "save" and the file stays as it is.
  const std::string to_big = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN} {DOWN}{ENTER}";
  EXPECT_EQ(1, run(to_big));
  EXPECT_EQ(1, *tsy_Setting("*big"));
  EXPECT_EQ(43, disp_Rows());
  int row = -1, col = -1;
  sed_GetPosition(tsy.status, &row, &col);
  EXPECT_EQ(42, row);
  EXPECT_EQ(disp_Cols(), sed_GetWidth(tsy.status));
  EXPECT_EQ(disp_Cols(), sed_GetWidth(tsy.menubar));
  // A text file fills the display but for two rows, the menu bar's and the status line's: 43 - 2 =
  // 41, and 25 - 2 = 23 after switching back.
  EXPECT_EQ(41, sed_GetHeight(text));
  EXPECT_EQ(5, sed_GetHeight(design)) << "screens under design keep their size";
  // Size and edit settings go separate ways: the screen under design keeps its height but still
  // takes insert off, from the "No" in the file.
  EXPECT_EQ(0, sed_GetMenu(design)->tb->flags & TB_INSERT) << "edit settings applied";
  EXPECT_EQ(1, run(to_big)); // and back
  EXPECT_EQ(25, disp_Rows());
  EXPECT_EQ(23, sed_GetHeight(text));
  // These were made by the test and not loaded through the fixture, so they are closed here.
  for (sed_type s : {text, design, tsy.status, tsy.menubar})
    sed_Close(s);
  darray_Destroy(tsy.screens);
  tsy.screens = nullptr;
  px::memdisp::force(false);
}

} // namespace
