// The system's file operations for block files, and the table in force.
#include "bfile_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace px::bfile {

namespace {

int sys_open(const char *path, int flags, unsigned mode) {
  // O_NONBLOCK keeps a FIFO from hanging the open; it is cleared again for a
  // regular file, the only kind a block file may be.
  int fd;
  do
    fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode_t(mode));
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int sys_close(int fd) { return ::close(fd); }

long sys_pread(int fd, void *buf, size_t n, long off) {
  ssize_t r;
  do
    r = ::pread(fd, buf, n, off);
  while (r < 0 && errno == EINTR);
  return long(r);
}

long sys_pwrite(int fd, const void *buf, size_t n, long off) {
  ssize_t r;
  do
    r = ::pwrite(fd, buf, n, off);
  while (r < 0 && errno == EINTR);
  return long(r);
}

int sys_fsync(int fd) { return ::fsync(fd); }

long sys_length(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return long(st.st_size);
}

// Makes the entry of path in its folder durable. Needs no memory: it runs
// after the rename, when a failure could no longer be undone.
void sync_folder_of(const char *path) {
  char folder[PATH_MAX];
  const char *slash = std::strrchr(path, '/');
  size_t n = slash ? size_t(slash - path) : 0;
  if (n >= sizeof folder) return;
  if (!slash)
    std::strcpy(folder, ".");
  else if (n == 0)
    std::strcpy(folder, "/");
  else {
    std::memcpy(folder, path, n);
    folder[n] = '\0';
  }
  int dfd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

int sys_publish(const char *from, const char *to) {
  // A rename that refuses to replace an existing file; where the file system
  // has none, link() (which fails with EEXIST too) and then the temporary
  // name goes.
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
  }
  sync_folder_of(to);
  return 0;
}

int sys_unlink(const char *path) { return ::unlink(path); }

const Io sys_table{sys_open,  sys_close,  sys_pread,   sys_pwrite,
                   sys_fsync, sys_length, sys_publish, sys_unlink};

const Io *current = &sys_table;

} // namespace

const Io &system_io() { return sys_table; }

const Io &current_io() { return *current; }

const Io *set_io(const Io *io) {
  const Io *old = current;
  current = io ? io : &sys_table;
  return old;
}

} // namespace px::bfile
