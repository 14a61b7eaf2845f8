// The file operations a block file uses, as a table of functions. The
// library's table calls the system; tests put in one that fails or cuts
// writes at a chosen point, and the fuzz target one that keeps files in
// memory. Every block file operation and the integrity check go through the
// table in force when the file was opened.
#ifndef PX_STORAGE_BFILE_IO_H
#define PX_STORAGE_BFILE_IO_H

#include <cstddef>

namespace px::bfile {

struct Io {
  // open(2) flags and mode; a descriptor, or -1 with errno set. Must not
  // hang on a FIFO (the system table opens with O_NONBLOCK).
  int (*open)(const char *path, int flags, unsigned mode);
  int (*close)(int fd);
  // pread/pwrite: bytes moved (a write may move fewer), or -1 with errno.
  long (*pread)(int fd, void *buf, size_t n, long off);
  long (*pwrite)(int fd, const void *buf, size_t n, long off);
  int (*fsync)(int fd);
  // Length of an open regular file; -1 for anything else.
  long (*length)(int fd);
  // Gives the file `from` the name `to` unless `to` exists (then -1 with
  // EEXIST); `from` no longer exists afterwards. 0, or -1 with errno.
  int (*publish)(const char *from, const char *to);
  int (*unlink)(const char *path);
};

// The system's calls.
const Io &system_io();

// The table new files are opened with. set_io(nullptr) restores the
// system's; the old table is returned.
const Io &current_io();
const Io *set_io(const Io *io);

} // namespace px::bfile

#endif
