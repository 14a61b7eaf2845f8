// Path arithmetic on "/"-separated names: as directory, parent, join, split
// and concatenate. Each result is measured first and written only when it
// fits the caller's buffer with its NUL; the buffer may be one of the inputs.
#include "px_files.h"

#include <cstring>

namespace {

// Writes head[0..hl) followed by tail[0..tl) into buf when they fit. The tail
// is moved first so that buf may be head itself.
int emit(char *buf, size_t size, const char *head, size_t hl, const char *tail, size_t tl) {
  if (!buf || hl + tl + 1 > size) return 0;
  std::memmove(buf + hl, tail, tl);
  std::memmove(buf, head, hl);
  buf[hl + tl] = '\0';
  return 1;
}

bool is_component(const char *s, size_t len, const char *what) {
  return len == std::strlen(what) && std::memcmp(s, what, len) == 0;
}

} // namespace

extern "C" {

int fpath_AsDirectory(char *buf, size_t size, const char *path) {
  if (!path) return 0;
  size_t len = std::strlen(path);
  bool add = len > 0 && path[len - 1] != '/';
  return emit(buf, size, path, len, "/", add ? 1 : 0);
}

int fpath_Parent(char *buf, size_t size, const char *path) {
  if (!path) return 0;
  size_t len = std::strlen(path);
  size_t end = len; // the directory text without its trailing separators
  for (;;) {
    size_t e = end;
    while (e > 0 && path[e - 1] == '/')
      --e;
    if (e == 0 && end > 0 && path[0] == '/') return 0; // the root has no parent
    size_t start = e;
    while (start > 0 && path[start - 1] != '/')
      --start;
    const char *comp = path + start;
    size_t clen = e - start;
    if (e == 0) // the current directory
      return emit(buf, size, "", 0, "../", 3);
    if (is_component(comp, clen, ".")) { // "x/./" is "x/"
      end = start;
      continue;
    }
    if (is_component(comp, clen, "..")) { // one more level up
      return emit(buf, size, path, e, "/../", 4);
    }
    return emit(buf, size, path, start, "", 0);
  }
}

int fpath_Join(char *buf, size_t size, const char *dir, const char *name) {
  if (!dir || !name) return 0;
  size_t dl = std::strlen(dir), nl = std::strlen(name);
  size_t sep = dl > 0 && dir[dl - 1] != '/' ? 1 : 0;
  if (!buf || dl + sep + nl + 1 > size) return 0;
  std::memmove(buf + dl + sep, name, nl);
  std::memmove(buf, dir, dl);
  if (sep) buf[dl] = '/';
  buf[dl + sep + nl] = '\0';
  return 1;
}

int fpath_Split(const char *path, char *dirbuf, size_t dirsize, char *namebuf, size_t namesize) {
  if (!path) return 0;
  const char *slash = std::strrchr(path, '/');
  size_t dl = slash ? size_t(slash - path) + 1 : 0;
  size_t nl = std::strlen(path + dl);
  if ((dirbuf && dl + 1 > dirsize) || (namebuf && nl + 1 > namesize)) return 0;
  // Whichever buffer is the path itself is written last.
  auto put_dir = [&] {
    if (!dirbuf) return;
    std::memmove(dirbuf, path, dl);
    dirbuf[dl] = '\0';
  };
  auto put_name = [&] {
    if (!namebuf) return;
    std::memmove(namebuf, path + dl, nl + 1);
  };
  if (namebuf == path) {
    put_dir();
    put_name();
  } else {
    put_name();
    put_dir();
  }
  return 1;
}

int fpath_Concat(char *buf, size_t size, const char *a, const char *b) {
  if (!a || !b) return 0;
  return emit(buf, size, a, std::strlen(a), b, std::strlen(b));
}

} // extern "C"
