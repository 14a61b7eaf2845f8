// Reading a ted's text from a file by path, and saving it safely: the text
// goes into a hidden temporary file beside the file, which is flushed,
// synced, given the file's mode and renamed over it, so that the file is at
// every moment either the old text or the new one. A symbolic link is saved
// through to the file it names and stays a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "px_ted.h"
#include "px_textbuf.h"

namespace {

// errno of the first failure, kept across the clean-up calls after it.
class Failure {
public:
  // Records errno (when it is the first failure); always false.
  bool note() {
    if (err_ == 0) err_ = errno ? errno : EIO;
    return false;
  }
  long fail() {
    note();
    return result();
  }
  long result() const {
    errno = err_;
    return -1;
  }

private:
  int err_ = 0;
};

std::string dir_of(const std::string &p) {
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string base_of(const std::string &p) {
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The file a path names after following symbolic links (the path itself when
// it is no link or names nothing yet); false with errno on a loop or an
// unreadable link.
bool resolve_links(const char *path, std::string *out) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = p;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= link.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<size_t>(n));
    p = (link[0] == '/') ? link : dir_of(p) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Syncs the directory so that the rename itself is on the disk. A file
// system that cannot sync directories does not make the save fail: the file
// is already in place.
void sync_dir(const std::string &dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

} // namespace

extern "C" {

long ted_ReadFile(sed_type sed, const char *path) {
  sed_GetMenu(sed); // an invalid sed ends the program here, as in every ted call
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // Non-blocking, so that a FIFO without a writer cannot hang the open.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = errno;
    if (e == 0 || S_ISDIR(st.st_mode)) e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = e;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE *f = fdopen(fd, "rb");
  if (!f) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  long r = ted_Read(sed, f);
  int e = errno;
  std::fclose(f);
  errno = e;
  return r;
}

long ted_SaveFile(sed_type sed, const char *path, int join) {
  textbuf tb = sed_GetMenu(sed)->tb;
  Failure why;
  if (!path || !*path) {
    errno = ENOENT;
    return why.fail();
  }
  std::string target;
  if (!resolve_links(path, &target)) return why.fail();
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return why.fail();
  if (exists && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return why.fail();
  }
  // Renaming over a file needs only the directory's permission; a file the
  // saver may not write to is kept as it is all the same.
  if (exists && access(target.c_str(), W_OK) != 0) return why.fail();
  mode_t mode = exists ? (st.st_mode & 07777) : new_file_mode();

  std::string dir = dir_of(target);
  std::string base = base_of(target).substr(0, NAME_MAX - 8);
  std::string tmp = dir + "/." + base + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return why.fail();
  FILE *f = fdopen(fd, "wb");
  if (!f) {
    why.note();
    close(fd);
    unlink(tmp.c_str());
    return why.result();
  }
  errno = 0;
  long written = ted_Write(sed, f, join);
  bool ok = written >= 0 || why.note();
  // The owner first: changing it clears set-user-ID bits that the mode then
  // puts back. Only a privileged process can give a file away; otherwise the
  // new file is the saver's, as any new file would be.
  if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
    (void)fchown(fd, st.st_uid, st.st_gid);
  ok = ok && (fchmod(fd, mode) == 0 || why.note());
  ok = ok && (fsync(fd) == 0 || why.note());
  if (std::fclose(f) != 0 && ok) ok = why.note();
  ok = ok && (rename(tmp.c_str(), target.c_str()) == 0 || why.note());
  if (!ok) {
    unlink(tmp.c_str());
    return why.result();
  }
  sync_dir(dir);
  tb->savedchanges = tb->chunks->changes;
  return written;
}

} // extern "C"
