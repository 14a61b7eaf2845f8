// Saving the settings: the configuration file is replaced by a whole new
// copy (its mode and any link to it kept), a failure part way leaves it as
// it was, and the settings dialog says why a save failed.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "designer/config/config_internal.h"
#include "designer/config/testing/config_fixture.h"

using namespace cfgtest;

namespace {

class SettingsSave : public ConfigTest {
protected:
  void TearDown() override {
    cfg_SetConfigName(nullptr);
    ConfigTest::TearDown();
  }
  // Files in the scratch folder left under a temporary name.
  int temporaries() const {
    int n = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path))
      if (e.path().filename().string().rfind(".", 0) == 0) ++n;
    return n;
  }
  // Runs fn in a child (as an unprivileged user when asked and the tests run
  // as root); its exit status, 0 when every check held.
  template <class F> int in_child(bool unprivileged, F fn) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (unprivileged && getuid() == 0 && setuid(65534) != 0) _exit(90);
      _exit(fn());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

TEST_F(SettingsSave, TheFileIsReplacedWholeKeepingItsModeAndLinks) {
  ASSERT_TRUE(
      write_config(cfg, {{"global", make_global()}, {"prompt", make_named("ver", 3)}}, "Yes\n"));
  ASSERT_EQ(0, chmod(cfg.c_str(), 0640));
  const std::string link = dir.file("link.zor");
  ASSERT_EQ(0, symlink(cfg.c_str(), link.c_str()));
  struct stat before;
  ASSERT_EQ(0, stat(cfg.c_str(), &before));
  use(link);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  *tsy_Setting("tabsize") = 7;
  ASSERT_EQ(1, tsy_StoreSettings());
  struct stat after, lst;
  ASSERT_EQ(0, lstat(link.c_str(), &lst));
  EXPECT_TRUE(S_ISLNK(lst.st_mode)) << "the link stays a link";
  ASSERT_EQ(0, stat(cfg.c_str(), &after));
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the name";
  EXPECT_EQ(0640u, after.st_mode & 07777);
  EXPECT_EQ(0, temporaries());
  close_loaded();
  reset_state();
  use(cfg);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  EXPECT_EQ(7, *tsy_Setting("tabsize"));
  EXPECT_NE(nullptr, load(TSY_PROMPT)) << "the other screens are kept";
}

// The file may not grow (as on a full disk): the save needs more room than
// the file has, and fails without touching it. Written in place, the block
// "global" would be left cut short behind its record.
TEST_F(SettingsSave, AFailurePartWayLeavesTheFileAsItWas) {
  GlobalSpec spec;
  spec.cfgwidth = 900;
  ASSERT_TRUE(write_config(cfg, {{"global", make_global(spec)}}));
  // A long path shown in "cfgpath" makes the settings lines outgrow the
  // block's last piece.
  std::string rel;
  for (char c : {'a', 'b', 'c', 'd'})
    rel += (rel.empty() ? "" : "/") + std::string(150, c);
  const std::string deep = dir.dir(rel);
  const std::string path = deep + "/tsy.zor";
  ASSERT_EQ(0, rename(cfg.c_str(), path.c_str()));
  const std::string before = slurp(path);
  use(path);
  ASSERT_NE(nullptr, load(TSY_GLOBAL));
  const int r = in_child(false, [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {before.size(), before.size()};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
    return tsy_StoreSettings() == 0 ? 0 : 11;
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(before, slurp(path));
  int left = 0;
  for (auto &e : std::filesystem::directory_iterator(deep))
    if (e.path().filename() != "tsy.zor") ++left;
  EXPECT_EQ(0, left) << "nothing left under a temporary name";
  // Without the limit the same save goes through.
  EXPECT_EQ(1, tsy_StoreSettings());
  EXPECT_NE(before, slurp(path));
}

// A read-only configuration file whose copy cannot be made, or would not be
// read at the next start, is not saved: the dialog says why.
TEST_F(SettingsSave, TheDialogReportsASaveThatFailed) {
  ASSERT_TRUE(write_config(cfg, {{"global", make_global()}}, "Yes\n"));
  const std::string before = slurp(cfg);
  chmod(dir.path.c_str(), 0755);
  chmod(cfg.c_str(), 0444);
  const std::string home = dir.dir("home");
  chmod(home.c_str(), 0777);
  spit(home + "/file", "");
  chmod((home + "/file").c_str(), 0666);
  struct Case {
    const char *what;
    std::string name; // as the configuration was asked for
    std::string xdg;
    std::string message;
  } cases[] = {
      {"named with a folder", cfg, home + "/cfg",
       "Unable to save settings: " + cfg + " cannot be written."},
      {"no folder for the copy", "tsy.zor", home + "/file", "Unable to save settings."},
  };
  const std::string to_save = " {DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int r = in_child(true, [&] {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", c.xdg.c_str(), 1);
      cfg_SetConfigName(c.name.c_str());
      use(cfg);
      if (!load(TSY_GLOBAL)) return 10;
      tsy.status = make_named("msg", 100);
      keys(to_save);
      try {
        tsy_SettingsDialog();
        return 11; // the warning waits for a key
      } catch (const rtt::KeysEnded &) {
      }
      if (record_of(tsy.status, "msg") != c.message) return 12;
      if (std::string(tsy.cfgpath) != cfg) return 13;
      return 0;
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ(before, slurp(cfg));
    EXPECT_FALSE(std::filesystem::exists(home + "/cfg")) << "no copy made";
  }
}

} // namespace
