// A program run on a pseudo-terminal of 80x25 for the benchmarks that count
// what a whole program writes: its output is fed to libvterm as it arrives,
// keys are written to it, and its exit is waited for.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/terminal/vterm_screen_testutil.h"

namespace px::bench {

using px::term::testing::VtCell;
using px::term::testing::VtScreen;
using Clock = std::chrono::steady_clock;

constexpr int W = 80, H = 25;

// The folder of the running benchmark (its helper programs are built there).
inline std::string self_dir() {
  char b[4096];
  ssize_t n = readlink("/proc/self/exe", b, sizeof b - 1);
  std::string s = n > 0 ? std::string(b, size_t(n)) : std::string("./x");
  return s.substr(0, s.rfind('/'));
}

inline bool have_valgrind() { return std::system("valgrind --version >/dev/null 2>&1") == 0; }

// One program on a pseudo-terminal of 80x25.
class Session {
public:
  Session(const std::vector<std::string> &argv, const std::string &log) : vt(W, H) {
    winsize ws{};
    ws.ws_col = W;
    ws.ws_row = H;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(master_);
      close(slave);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("PANELIX_DISPLAY");
      unsetenv("PANELIX_KEYS");
      unsetenv("PANELIX_SCREEN");
      std::vector<char *> args;
      for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(slave);
  }
  ~Session() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return master_ >= 0 && pid_ > 0; }

  bool pump(int ms) {
    pollfd pf{master_, POLLIN, 0};
    if (poll(&pf, 1, ms) <= 0) return false;
    char b[8192];
    const ssize_t n = read(master_, b, sizeof b);
    if (n <= 0) return false;
    got.append(b, size_t(n));
    vt.feed(std::string_view(b, size_t(n)));
    return true;
  }
  // Reads until the screen passes check and then nothing more has come for
  // quiet_ms; false when the screen did not get there within limit_ms.
  template <class F> bool settle(F check, int quiet_ms, int limit_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(limit_ms);
    while (!check()) {
      if (Clock::now() > until) return false;
      pump(20);
    }
    while (pump(quiet_ms)) {
    }
    return true;
  }
  void send(const std::string &bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
  void type(char c) { (void)!write(master_, &c, 1); }
  int finish(int limit_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(limit_ms);
    int status = 0;
    while (Clock::now() < until) {
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        while (pump(20)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      pump(20);
    }
    return -1;
  }

  std::string text(int row, int col, int len) const {
    std::string s;
    for (int x = col; x < col + len; ++x) {
      const char32_t c = vt.at(x, row).ch;
      s += c < 0x80 ? char(c) : '?';
    }
    return s;
  }
  std::vector<VtCell> cells() const {
    std::vector<VtCell> out;
    out.reserve(size_t(W * H));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        out.push_back(vt.at(x, y));
    return out;
  }

  VtScreen vt;
  std::string got;

private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
};

} // namespace px::bench
