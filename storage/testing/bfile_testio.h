// File operations for block file tests and fuzzing: files kept in memory,
// and a layer over any table that fails or cuts the writes at a chosen
// point. Header only, so that tests and fuzz targets take it without a
// library of its own.
#ifndef PX_STORAGE_TESTING_BFILE_TESTIO_H
#define PX_STORAGE_TESTING_BFILE_TESTIO_H

#include "../bfile_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bftest {

// Files in memory, by path. Descriptors start at 1000 so that a mix-up with
// a real descriptor shows.
struct MemFiles {
  using File = std::shared_ptr<std::string>;
  static inline std::map<std::string, File> files;
  static inline std::vector<File> open_files;
  static constexpr int kBase = 1000;

  static File *slot(int fd) {
    size_t i = size_t(fd - kBase);
    if (fd < kBase || i >= open_files.size() || !open_files[i]) return nullptr;
    return &open_files[i];
  }
  static int fail(int e) {
    errno = e;
    return -1;
  }
  static int open(const char *path, int flags, unsigned) {
    auto it = files.find(path);
    if (it != files.end() && (flags & O_CREAT) && (flags & O_EXCL)) return fail(EEXIST);
    if (it == files.end()) {
      if (!(flags & O_CREAT)) return fail(ENOENT);
      it = files.emplace(path, std::make_shared<std::string>()).first;
    }
    for (size_t i = 0; i < open_files.size(); ++i)
      if (!open_files[i]) {
        open_files[i] = it->second;
        return kBase + int(i);
      }
    open_files.push_back(it->second);
    return kBase + int(open_files.size() - 1);
  }
  static int close(int fd) {
    File *f = slot(fd);
    if (!f) return fail(EBADF);
    f->reset();
    return 0;
  }
  static long pread(int fd, void *buf, size_t n, long off) {
    File *f = slot(fd);
    if (!f || off < 0) return fail(EBADF);
    const std::string &s = **f;
    if (size_t(off) >= s.size()) return 0;
    size_t m = std::min(n, s.size() - size_t(off));
    std::memcpy(buf, s.data() + off, m);
    return long(m);
  }
  static long pwrite(int fd, const void *buf, size_t n, long off) {
    File *f = slot(fd);
    if (!f || off < 0) return fail(EBADF);
    std::string &s = **f;
    if (s.size() < size_t(off) + n) s.resize(size_t(off) + n, '\0');
    std::memcpy(s.data() + off, buf, n);
    return long(n);
  }
  static int fsync(int fd) { return slot(fd) ? 0 : fail(EBADF); }
  static long length(int fd) {
    File *f = slot(fd);
    return f ? long((*f)->size()) : -1;
  }
  static int publish(const char *from, const char *to) {
    auto it = files.find(from);
    if (it == files.end()) return fail(ENOENT);
    if (files.count(to)) return fail(EEXIST);
    File f = it->second;
    files.erase(it);
    files[to] = f;
    return 0;
  }
  static int unlink(const char *path) { return files.erase(path) ? 0 : fail(ENOENT); }

  static const px::bfile::Io *table() {
    static const px::bfile::Io t{open, close, pread, pwrite, fsync, length, publish, unlink};
    return &t;
  }
  static void clear() {
    files.clear();
    open_files.clear();
  }
};

// A layer over another table that counts the writes (pwrite and publish)
// and, at the n-th, either fails that one write only (Fail) or, as a crash
// would, lands only part of it and fails every write after it (Cut).
// Reads go on working, so that what a crash left can be looked at.
struct FaultIo {
  enum class Mode { None, Fail, Cut };
  // How much of the cut write lands: nothing, or the part before the last
  // 512-byte boundary of the file inside it (a sector that was written).
  enum class Tear { Nothing, Sectors };
  static inline const px::bfile::Io *base = nullptr;
  static inline Mode mode = Mode::None;
  static inline Tear tear = Tear::Nothing;
  static inline long at = 0;
  static inline long writes = 0;
  static inline bool dead = false;

  static void arm(Mode m, long n, Tear t = Tear::Nothing) {
    mode = m;
    at = n;
    tear = t;
    writes = 0;
    dead = false;
  }
  static void disarm() {
    mode = Mode::None;
    dead = false;
  }
  // Counts one write; true when it must fail. `landed` says how many bytes
  // of a cut write still reach the file.
  static bool hit(long off, size_t n, size_t *landed) {
    *landed = 0;
    if (dead) return true;
    ++writes;
    if (mode == Mode::None || writes != at) return false;
    if (mode == Mode::Cut) {
      dead = true;
      long boundary = (off + long(n) - 1) / 512 * 512;
      if (tear == Tear::Sectors && n > 0 && boundary > off) *landed = size_t(boundary - off);
    }
    return true;
  }
  static int eio() {
    errno = EIO;
    return -1;
  }
  static int open(const char *path, int flags, unsigned mode) {
    if (dead && (flags & O_CREAT)) return eio();
    return base->open(path, flags, mode);
  }
  static int close(int fd) { return base->close(fd); }
  static long pread(int fd, void *buf, size_t n, long off) { return base->pread(fd, buf, n, off); }
  static long pwrite(int fd, const void *buf, size_t n, long off) {
    size_t landed;
    if (!hit(off, n, &landed)) return base->pwrite(fd, buf, n, off);
    if (landed) base->pwrite(fd, buf, landed, off);
    return eio();
  }
  static int fsync(int fd) { return dead ? eio() : base->fsync(fd); }
  static long length(int fd) { return base->length(fd); }
  static int publish(const char *from, const char *to) {
    size_t landed;
    return hit(0, 0, &landed) ? eio() : base->publish(from, to);
  }
  static int unlink(const char *path) { return dead ? eio() : base->unlink(path); }

  static const px::bfile::Io *table() {
    static const px::bfile::Io t{open, close, pread, pwrite, fsync, length, publish, unlink};
    return &t;
  }
};

// Puts a table in force for a scope.
struct UseIo {
  const px::bfile::Io *old;
  explicit UseIo(const px::bfile::Io *io) : old(px::bfile::set_io(io)) {}
  ~UseIo() { px::bfile::set_io(old); }
  UseIo(const UseIo &) = delete;
  UseIo &operator=(const UseIo &) = delete;
};

} // namespace bftest

#endif
