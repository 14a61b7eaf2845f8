// Test helpers for driving programs in a real terminal through tmux: run a
// shell command and take its output, spell bytes for `send-keys -H`, build
// SGR mouse reports, find the running test program (which re-runs itself
// under tmux as the demo it tests), and a private tmux server to run it in.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace px::tmuxtest {

inline std::string run(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, p)) > 0)
    out.append(b, n);
  pclose(p);
  return out;
}

inline bool have_tmux() { return run("command -v tmux").find("tmux") != std::string::npos; }

// Bytes as send-keys -H takes them: what a terminal would send, unparsed.
inline std::string hex(const std::string &bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x ", c);
    out += b;
  }
  return out;
}

// An SGR mouse report for a 0-based cell.
inline std::string sgr(int button, int col, int row, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + (release ? "m" : "M");
}

inline std::string self_exe() {
  char b[4096];
  const ssize_t n = readlink("/proc/self/exe", b, sizeof b - 1);
  return n > 0 ? std::string(b, size_t(n)) : std::string();
}

// A private tmux server (its own socket, no configuration file) with one
// session "t"; killed, and its socket removed, when the object goes.
class Server {
public:
  explicit Server(const std::string &prefix)
      : name(prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial_)),
        base("tmux -L " + name + " -f /dev/null") {}
  ~Server() {
    run(base + " kill-server 2>/dev/null");
    run("rm -f \"${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/" + name + "\"");
  }
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  // A tmux command on this server; its output and errors.
  std::string operator()(const std::string &args) { return run(base + " " + args + " 2>&1"); }

  // Starts the server and session "t" of cols x rows running command (a
  // shell command line, quoted here), with a short escape time and, when
  // asked, the extended keys; with keep_dead the pane stays after the
  // command ends, so that what it printed last can be read.
  std::string start(const std::string &command, int cols = 80, int rows = 25,
                    bool extended_keys = false, bool keep_dead = false) {
    std::string opts = "start-server \\; set -s escape-time 10 \\; ";
    if (extended_keys) opts += "set -s extended-keys on \\; ";
    if (keep_dead) opts += "set -g remain-on-exit on \\; ";
    return (*this)(opts + "new-session -d -s t -x " + std::to_string(cols) + " -y " +
                   std::to_string(rows) + " '" + command + "'");
  }

  bool running() { return run(base + " has-session -t t >/dev/null 2>&1; echo $?") == "0\n"; }
  // Whether the pane's command has ended (with keep_dead).
  bool pane_dead() { return (*this)("display -p -t t '#{pane_dead}'") == "1\n"; }
  // Waits for the pane's command to end (with keep_dead): its exit status,
  // or -1 when it has not ended within ms.
  int wait_exit(int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const std::string st = (*this)("display -p -t t '#{pane_dead} #{pane_dead_status}'");
      if (st.rfind("1 ", 0) == 0) return std::atoi(st.c_str() + 2);
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // What the program printed on the normal screen after it closed the
  // display: from the first text `from` to the first empty line; the whole
  // pane when `from` is not there. The history is read too: tmux scrolls the
  // pane by a line when it writes its "Pane is dead" notice on the last row.
  std::string printed(const std::string &from) {
    const std::string all = (*this)("capture-pane -p -S - -t t");
    const size_t at = all.find(from);
    if (at == std::string::npos) return all;
    const size_t end = all.find("\n\n", at);
    return all.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  std::string capture() { return (*this)("capture-pane -p -t t"); }
  // Row r of the pane (0 at the top); empty past its last row.
  std::string row(int r) {
    const std::string pane = capture();
    size_t at = 0;
    for (int i = 0; i < r && at != std::string::npos; ++i) {
      at = pane.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    return pane.substr(at, pane.find('\n', at) - at);
  }

  // Polls until check() holds, or the time runs out (send-keys returns
  // before the program has redrawn).
  template <class F> static bool poll_until(F check, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (check()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Polls the pane until it shows every text.
  bool shows(const std::vector<std::string> &texts, int ms = 10000) {
    return poll_until(
        [&] {
          const std::string pane = capture();
          for (const auto &t : texts)
            if (pane.find(t) == std::string::npos) return false;
          return true;
        },
        ms);
  }

  const std::string name, base;

private:
  static inline int serial_ = 0;
};

} // namespace px::tmuxtest
