// The designer in a real terminal (a private tmux server): it opens, F10
// reaches the menu bar, F1 the help, Ctrl-Q quits with the terminal as it
// was; SIGTERM and SIGHUP end it with the terminal restored and the work
// file removed.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "designer/program/program_testutil.h"
#include "device/terminal/tmux_testutil.h"

using px::tmuxtest::have_tmux;
using px::tmuxtest::Server;
using namespace tsytest;

namespace {

// Runs the designer from a small shell script in a tmux pane: the terminal's
// settings are written before and after, the exit status, and a line that
// shows the shell has the screen back.
class DesignerPane {
public:
  explicit DesignerPane(const std::string &args = "", int rows = 25)
      : rows_(rows), server_("tsytest") {
    wtmp_ = box_.root / "wtmp";
    fs::create_directory(wtmp_);
    const std::string r = box_.root.string();
    // The inner shell writes its pid and becomes the designer, so that the
    // pid is the designer's; the outer one records what came after.
    spit(box_.root / "run.sh",
         "cd '" + box_.cwd().string() + "'\n" + "stty -a > '" + r + "/stty.before'\n" +
             "sh -c 'echo $$ > " + r + "/pid; exec env -u PANELIX_DISPLAY -u PANELIX_KEYS " +
             "-u PANELIX_SCREEN HOME=" + box_.home().string() + " XDG_CONFIG_HOME=" +
             box_.home().string() + "/.config TMPDIR=" + box_.tmp().string() +
             " TSYTMP=" + wtmp_.string() + " TSYPATH=" + box_.data().string() +
             " PATH=/usr/bin:/bin " + TSY_PROGRAM + " " + args + "'\n" + "echo $? > '" + r + "/rc'\n" +
             "stty -a > '" + r + "/stty.after'\n" + "echo SHELL-HAS-THE-SCREEN\n");
  }
  bool start() {
    server_.start("sh " + box_.root.string() + "/run.sh", 80, rows_, false, /*keep_dead=*/true);
    return server_.shows({"Press any key to continue"});
  }
  pid_t pid() {
    pid_t p = 0;
    Server::poll_until([&] {
      std::ifstream in(box_.root / "pid");
      return bool(in >> p);
    });
    return p;
  }
  void keys(const std::string &k) { server_("send-keys -t t " + k); }
  bool shows(const std::string &text) { return server_.shows({text}); }
  bool gone(const std::string &text) {
    return Server::poll_until([&] { return server_.capture().find(text) == std::string::npos; });
  }
  // The designer's exit status as the script saw it; -1 when it did not end.
  int status() {
    if (server_.wait_exit() < 0) return -1;
    std::ifstream in(box_.root / "rc");
    int rc = -1;
    in >> rc;
    return rc;
  }
  std::string stty(const char *when) { return slurp(box_.root / (std::string("stty.") + when)); }
  std::string pane() { return server_("capture-pane -p -S - -t t"); }
  std::string row(int r) { return server_.row(r); }
  std::vector<std::string> workfiles() { return Sandbox::list(wtmp_); }

private:
  Sandbox box_;
  fs::path wtmp_;
  int rows_;
  Server server_;
};

TEST(DesignerTerminal, OpensMenuBarHelpAndQuitRestoresTheTerminal) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  DesignerPane p;
  ASSERT_TRUE(p.start()) << p.pane();
  EXPECT_EQ(p.workfiles().size(), 1u);
  p.keys("Enter");
  ASSERT_TRUE(p.gone("Press any key to continue")) << p.pane();

  // F10 takes the menu bar; Enter pulls its first menu down, Esc leaves.
  p.keys("F10");
  p.keys("Enter");
  EXPECT_TRUE(p.shows("Load screen")) << p.pane();
  p.keys("Escape");
  p.keys("Escape");
  EXPECT_TRUE(p.gone("Load screen")) << p.pane();

  // F1: the help viewer fills the display, over the menu bar; Esc gives the
  // design screen back.
  const std::string bar = "File  Screen  Field";
  ASSERT_TRUE(p.shows(bar)) << p.pane();
  p.keys("F1");
  EXPECT_TRUE(p.gone(bar)) << p.pane();
  p.keys("Escape");
  EXPECT_TRUE(p.shows(bar)) << p.pane();

  p.keys("C-q");
  EXPECT_EQ(p.status(), 0) << p.pane();
  EXPECT_EQ(p.stty("after"), p.stty("before"));
  EXPECT_FALSE(p.stty("before").empty());
  const std::string pane = p.pane();
  EXPECT_NE(pane.find("SHELL-HAS-THE-SCREEN"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("Version 3.2"), std::string::npos) << pane;
  EXPECT_TRUE(p.workfiles().empty());
}

// 43 lines asked of a terminal with 25: the designer keeps the 25 it has.
TEST(DesignerTerminal, FortyThreeLinesOnASmallTerminalKeepItsSize) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  DesignerPane p("-43", 25);
  ASSERT_TRUE(p.start()) << p.pane();
  EXPECT_NE(p.row(24).find("Tessary 3.2"), std::string::npos) << p.pane();
  p.keys("Enter");
  p.keys("C-q");
  EXPECT_EQ(p.status(), 0) << p.pane();
  EXPECT_EQ(p.stty("after"), p.stty("before"));
}

TEST(DesignerTerminal, SigtermAndSighupRemoveTheWorkFileAndRestoreTheTerminal) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int sig;
    int status; // as the shell reports it
    std::string args;
    int rows;
  };
  // SIGTERM takes its default course; a hangup ends through the terminal
  // display's own exit status. The display opened again in 43 lines keeps
  // the work file's removal.
  const Case cases[] = {{SIGTERM, 128 + SIGTERM, "", 25},
                        {SIGHUP, 129, "", 25},
                        {SIGTERM, 128 + SIGTERM, "-43", 43},
                        {SIGHUP, 129, "-43", 43}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.sig) + " " + c.args);
    DesignerPane p(c.args, c.rows);
    ASSERT_TRUE(p.start()) << p.pane();
    ASSERT_EQ(p.workfiles().size(), 1u);
    const pid_t pid = p.pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, c.sig), 0);
    EXPECT_EQ(p.status(), c.status) << p.pane();
    EXPECT_TRUE(p.workfiles().empty());
    EXPECT_EQ(p.stty("after"), p.stty("before"));
  }
}

} // namespace
