// The terminal display when standard output (or input) is not the terminal:
// it takes the controlling terminal through /dev/tty, so that the program's
// standard output stays its own, restores that terminal on the way out, and
// without a controlling terminal fails with its message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "px_device.h"

namespace {

// What fd gives until it holds text (at most ms milliseconds) or ends.
std::string read_until(int fd, const std::string &text, int ms = 5000) {
  std::string out;
  char b[4096];
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd pf{fd, POLLIN, 0};
    if (::poll(&pf, 1, 20) <= 0) continue;
    const ssize_t n = ::read(fd, b, sizeof b);
    if (n <= 0) break;
    out.append(b, size_t(n));
  }
  return out;
}

std::string read_all(int fd) {
  std::string out;
  char b[4096];
  ssize_t n;
  while ((n = ::read(fd, b, sizeof b)) > 0)
    out.append(b, size_t(n));
  return out;
}

bool echo_on(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t.c_lflag & ECHO;
}

enum class Way { close, sigterm };

// A child in a session of its own whose controlling terminal is a new pty
// (none when with_tty is false), its standard output a pipe and its
// standard input the terminal or /dev/null. It opens the display through
// the mode function, paints, prints a line on its standard output and
// closes (or waits to be ended).
struct Child {
  pid_t pid = -1;
  int master = -1, slave = -1, out = -1, err = -1;

  Child(bool with_tty, bool stdin_tty, Way way) {
    int slave = -1;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (with_tty && openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return;
    int o[2], e[2];
    if (pipe(o) != 0 || pipe(e) != 0) return;
    pid = fork();
    if (pid == 0) {
      setsid();
      if (with_tty) {
        ioctl(slave, TIOCSCTTY, 0);
        ::close(master);
      }
      const int in = stdin_tty && with_tty ? slave : ::open("/dev/null", O_RDONLY);
      dup2(in, 0);
      dup2(o[1], 1);
      dup2(e[1], 2);
      for (int fd : {o[0], o[1], e[0], e[1], in, slave})
        if (fd > 2) ::close(fd);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("PANELIX_DISPLAY");
      static dig_struct d{};
      if (!def_ModeText(&d)) _exit(20);
      d.write_cells(&d, nullptr, 0, 1, "child", ' ', 0x1E, 5);
      d.delay(&d, 0); // shows what was painted
      std::printf("name [Ada]\n");
      std::fflush(stdout);
      if (way == Way::sigterm)
        for (;;)
          d.read_input(&d, nullptr);
      d.control(&d, DCTL_RESTORE, nullptr, nullptr);
      d.close(&d);
      _exit(0);
    }
    ::close(o[1]);
    ::close(e[1]);
    // The parent keeps the slave open: a master whose slave is closed
    // reads EIO, and the child opens /dev/tty only after a while.
    this->slave = slave;
    out = o[0];
    err = e[0];
  }
  ~Child() {
    for (int fd : {master, slave, out, err})
      if (fd >= 0) ::close(fd);
  }
  int wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

} // namespace

TEST(TermDevTty, OutputElsewhereUsesTheControllingTerminal) {
  struct Case {
    const char *what;
    bool stdin_tty;
    Way way;
  } cases[] = {
      {"standard output to a pipe", true, Way::close},
      {"standard input and output elsewhere", false, Way::close},
      {"ended by SIGTERM", false, Way::sigterm},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Child ch(true, c.stdin_tty, c.way);
    ASSERT_GT(ch.pid, 0);
    std::string screen = read_until(ch.master, "child");
    EXPECT_NE(screen.find("\x1b[?1049h"), std::string::npos);
    ASSERT_NE(screen.find("child"), std::string::npos) << read_all(ch.err);
    if (c.way == Way::sigterm) {
      EXPECT_FALSE(echo_on(ch.master)) << "raw while open";
      kill(ch.pid, SIGTERM);
    }
    if (screen.find("\x1b[?1049l") == std::string::npos)
      screen += read_until(ch.master, "\x1b[?1049l");
    EXPECT_NE(screen.find("\x1b[?1049l"), std::string::npos) << "the terminal is restored";
    const int status = ch.wait();
    if (c.way == Way::close)
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    else
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(echo_on(ch.master)) << "the terminal's modes are back";
    // The program's standard output holds its own line and nothing else.
    EXPECT_EQ(read_all(ch.out), "name [Ada]\n");
  }
}

TEST(TermDevTty, NoControllingTerminalFailsWithItsMessage) {
  Child ch(false, false, Way::close);
  ASSERT_GT(ch.pid, 0);
  const int status = ch.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 20) << status;
  const std::string err = read_all(ch.err);
  EXPECT_NE(err.find("panelix: standard input and output are not a terminal; "
                     "set PANELIX_DISPLAY=memory to run without one"),
            std::string::npos)
      << err;
  EXPECT_EQ(read_all(ch.out), "");
}
