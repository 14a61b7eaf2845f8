// Test helper: a pseudo-terminal whose far side is libvterm. The display under
// test opens on the slave; a thread drains the master into a buffer, and
// sync() feeds everything written so far into the emulator (a marker written
// after the display's flush tells when all of it has arrived).
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "terminal_display.h"
#include "vterm_screen_testutil.h"

namespace px::term::testing {

class PtyTerminal {
public:
  PtyTerminal(int cols, int rows) : vt(cols, rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = slave = -1;
  }
  ~PtyTerminal() {
    stop_reader();
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  bool ok() const { return master >= 0; }

  void start_reader() {
    run_ = true;
    reader_ = std::thread([this] {
      char b[8192];
      while (run_) {
        pollfd pf{master, POLLIN, 0};
        if (::poll(&pf, 1, 20) <= 0) continue;
        std::lock_guard<std::mutex> g(mu_);
        ssize_t n = ::read(master, b, sizeof b);
        if (n > 0)
          raw_.append(b, size_t(n));
        else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
          break;
      }
    });
  }
  void stop_reader() {
    run_ = false;
    if (reader_.joinable()) reader_.join();
  }

  // Flushes the display and feeds all its output so far to the emulator.
  void sync() {
    px::term::flush();
    const std::string mark = "\x1b]7777;" + std::to_string(++marks_) + "\x1b\\";
    (void)!::write(slave, mark.data(), mark.size());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        std::lock_guard<std::mutex> g(mu_);
        size_t at = raw_.find(mark);
        if (at != std::string::npos) {
          const std::string chunk = raw_.substr(0, at + mark.size());
          all += chunk;
          raw_.erase(0, at + mark.size());
          vt.feed(chunk);
          return;
        }
      }
      if (std::chrono::steady_clock::now() > until) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Waits until the bytes received but not yet synced contain text.
  bool received(const std::string &text, int ms = 2000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard<std::mutex> g(mu_);
        if (raw_.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Sends bytes as if typed on the terminal.
  void type(const std::string &bytes) { (void)!::write(master, bytes.data(), bytes.size()); }
  void resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &ws);
    vt.resize(cols, rows);
  }

  int master = -1, slave = -1;
  VtScreen vt;
  std::string all; // everything fed to the emulator

private:
  std::thread reader_;
  std::atomic<bool> run_{false};
  std::mutex mu_;
  std::string raw_;
  int marks_ = 0;
};

// Bytes an xterm sends for a PC key code, for the codes tests type; empty
// when the code has no such sequence here.
inline std::string xterm_bytes(int code) {
  static const char *const kF[12] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                     "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                     "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  const int scan = code >> 8, ch = code & 0xFF;
  if (ch == 0 && scan >= 0x3B && scan <= 0x44) return kF[scan - 0x3B];
  if (code == 0x8500) return kF[10];
  if (code == 0x8600) return kF[11];
  switch (code) {
  case 0x1C0D:
    return "\r";
  case 0x011B:
    return "\x1b";
  case 0x0F09:
    return "\t";
  case 0x0E08:
    return "\x7f";
  case 0x4800:
    return "\x1b[A";
  case 0x5000:
    return "\x1b[B";
  case 0x4D00:
    return "\x1b[C";
  case 0x4B00:
    return "\x1b[D";
  default:
    break;
  }
  if (ch >= 0x20 && ch < 0x7F) return std::string(1, char(ch));
  return {};
}

} // namespace px::term::testing
