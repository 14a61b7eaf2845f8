// Reading a whole key script file: regular files only, so that a device such
// as /dev/zero cannot fill memory and a FIFO without a writer cannot hang the
// open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "keyscript.h"

namespace px::keys {

namespace {

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

} // namespace

bool read_file(const char *path, std::string &text, std::string &error) {
  text.clear();
  error.clear();
  const std::string where =
      std::string("cannot read the key script ") + quote(path ? path : "") + ": ";
  auto fail = [&](const char *why) {
    text.clear();
    error = where + why;
    return false;
  };
  if (!path || !*path) return fail("no file name");
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused
  // below like every file that is not regular.
  Fd f{::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) return fail(std::strerror(errno));
  struct stat st;
  if (::fstat(f.fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("it is a directory");
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (st.st_size > kMaxScriptBytes) return fail("larger than 256 MB");
  try {
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(f.fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(std::strerror(errno));
      }
      if (n == 0) break;
      // The file may have grown since fstat.
      if (static_cast<long>(text.size()) + n > kMaxScriptBytes) return fail("larger than 256 MB");
      text.append(buf, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc &) {
    return fail("out of memory");
  }
  return true;
}

} // namespace px::keys
