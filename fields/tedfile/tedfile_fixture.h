// Test fixture of the ted file tests: a sed on an empty menu on the memory
// display, a scratch directory that an unprivileged user may enter, file
// helpers, the buffer's whole text, and running a check as an unprivileged
// user (a forked child that drops root, since root reads and writes past
// permissions).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "px_ted.h"
#include "px_textbuf.h"
#include "runtime/testing/rt_fixture.h"

namespace tft {

inline std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The whole text of a buffer, its final newline included.
inline std::string text_of(textbuf tb) {
  std::string s(static_cast<size_t>(tb_Length(tb)), '\0');
  tb_Read(tb, 0, s.data(), static_cast<long>(s.size()));
  return s;
}

// What a check run as another user reports back.
struct Outcome {
  long result = 0;
  int err = 0;
  int flags = 0; // bits the check sets
  bool ran = false;
};

// Runs fn in a forked child, as uid/gid 65534 when this process is root; the
// child's memory is a copy, so the parent's ted is untouched whatever it does.
inline Outcome as_unprivileged(const std::function<Outcome()> &fn) {
  int fds[2];
  Outcome o;
  if (pipe(fds) != 0) return o;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Outcome r;
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    r = fn();
    r.ran = true;
    (void)!write(fds[1], &r, sizeof r);
    _exit(0);
  }
  close(fds[1]);
  if (read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o.ran = false;
  close(fds[0]);
  int status;
  waitpid(pid, &status, 0);
  return o;
}

class TedFileTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    rtt::RuntimeTest::SetUp();
    char tmpl[] = "/tmp/tedfile.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir = tmpl;
    chmod(dir.c_str(), 0755);
    menu = menu_Open();
    ASSERT_NE(nullptr, menu);
    menu_Flush(menu);
    sed = sed_Open(menu);
    ASSERT_NE(nullptr, sed);
    tb = menu->tb;
  }
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    std::system(("chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'").c_str());
    rtt::RuntimeTest::TearDown();
  }
  std::string path(const std::string &name) const { return dir + "/" + name; }
  // Loads bytes into the ted through a file; the characters read.
  long load(const std::string &bytes, const std::string &name = "in.txt") {
    spit(path(name), bytes);
    return ted_ReadFile(sed, path(name).c_str());
  }
  // Saves the ted and gives back the bytes of the saved file.
  std::string save(const std::string &name = "out.txt", int join = 1) {
    EXPECT_GE(ted_SaveFile(sed, path(name).c_str(), join), 0) << name;
    return slurp(path(name));
  }

  std::string dir;
  menu_type menu = nullptr;
  sed_type sed = nullptr;
  textbuf tb = nullptr;
};

} // namespace tft
