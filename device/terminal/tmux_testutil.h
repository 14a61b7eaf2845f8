// Test helpers for driving programs in a real terminal through tmux: run a
// shell command and take its output, spell bytes for `send-keys -H`, build
// SGR mouse reports, and find the running test program (which re-runs
// itself under tmux as the demo it tests).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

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

} // namespace px::tmuxtest
