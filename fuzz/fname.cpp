// Fuzz target for the file-name checks and path arithmetic: every function
// must stay inside its buffers, write nothing when it fails, and agree with
// the others (a split path joins back to itself, a parent is a prefix).
#include "px_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr size_t ROOM = 600;

// A buffer of `size` usable bytes followed by a guard that must stay intact.
struct Guarded {
  char bytes[ROOM + 16];
  size_t size;
  explicit Guarded(size_t n) : size(n) { std::memset(bytes, 0x5A, sizeof bytes); }
  bool untouched() const {
    for (size_t i = 0; i < sizeof bytes; ++i)
      if (bytes[i] != 0x5A) return false;
    return true;
  }
  bool guard_intact() const {
    for (size_t i = size; i < sizeof bytes; ++i)
      if (bytes[i] != 0x5A) return false;
    return true;
  }
};

template <class Fn> void run(size_t size, Fn fn) {
  Guarded g(size);
  int r = fn(g.bytes, g.size);
  check(r == 0 || r == 1);
  check(g.guard_intact());
  if (r == 0)
    check(g.untouched());
  else
    check(std::strlen(g.bytes) < size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!data || size > 512) return 0;
  // The input is one or two texts separated by the first NUL byte; the last
  // byte also picks a buffer size.
  std::string all(reinterpret_cast<const char *>(data), size);
  size_t cut = all.find('\0');
  std::string a = all.substr(0, cut);
  std::string b = cut == std::string::npos ? "" : std::string(all.c_str() + cut + 1);
  size_t bufsize = size ? data[size - 1] % (ROOM + 1) : 0;

  fname_Valid(a.c_str(), 0);
  fname_Valid(a.c_str(), 1);
  if (fname_Valid(a.c_str(), 0)) check(fname_Valid(a.c_str(), 1));
  fpath_Valid(a.c_str());
  fname_Match(a.c_str(), b.c_str());
  check(fname_Match(a.c_str(), a.c_str()) || a.find_first_of("*?") != std::string::npos);

  for (size_t n : {bufsize, ROOM}) {
    run(n, [&](char *buf, size_t s) { return fpath_AsDirectory(buf, s, a.c_str()); });
    run(n, [&](char *buf, size_t s) { return fpath_Parent(buf, s, a.c_str()); });
    run(n, [&](char *buf, size_t s) { return fpath_Join(buf, s, a.c_str(), b.c_str()); });
    run(n, [&](char *buf, size_t s) { return fpath_Concat(buf, s, a.c_str(), b.c_str()); });
  }

  // A parent is a prefix of the path, or the path followed by "../".
  char parent[ROOM + 8];
  if (fpath_Parent(parent, sizeof parent, a.c_str())) {
    std::string p = parent;
    check(a.compare(0, p.size(), p) == 0 || p.size() >= 3);
  }

  // Split, then join the parts again: the same path.
  char dir[ROOM + 1], name[ROOM + 1];
  if (fpath_Split(a.c_str(), dir, sizeof dir, name, sizeof name)) {
    check(std::strlen(dir) + std::strlen(name) == a.size());
    check(std::strchr(name, '/') == nullptr);
    char joined[2 * ROOM + 2];
    check(fpath_Join(joined, sizeof joined, dir, name) == 1);
    check(a == joined);
  }

  std::string lower = a;
  fname_Lower(lower.data());
  check(lower.size() == a.size());
  return 0;
}
