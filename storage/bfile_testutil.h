// Helpers shared by the block file tests: a scratch directory, whole-file
// reads and writes, the expected bytes of headers and lines, and the
// integrity check as a list of messages.
#ifndef PX_STORAGE_BFILE_TESTUTIL_H
#define PX_STORAGE_BFILE_TESTUTIL_H

#include "px_bfile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace bftest {

// A fresh directory, removed with its contents at the end of the scope.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char tmpl[] = "/tmp/bfile_test.XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string file(const std::string &name) const { return (path / name).string(); }
};

inline std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spit(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Expected bytes, spelled out independently of the library.
inline std::string num5(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", v);
  return b;
}
inline std::string title(const std::string &t) {
  std::string s = t.substr(0, 50);
  s.resize(50, ' ');
  s[49] = '\n';
  return s;
}
inline std::string file_header(const std::string &t, int b, int freehead) {
  return title(t) + num5(b) + num5(freehead) + "\n";
}
inline std::string block_header(int k, int used, int next) {
  return "\n!" + num5(k) + num5(used) + num5(next) + "\n";
}
inline std::string block(int k, int used, int next, const std::string &data, int b) {
  std::string d = data;
  d.resize(size_t(b), ' ');
  return block_header(k, used, next) + d;
}
inline std::string dir_line(int first, int tag, const std::string &name) {
  return num5(first) + num5(tag) + " " + name + "\n";
}

inline std::vector<std::string> check(const std::string &path) {
  std::vector<std::string> out;
  int n = bfile_Check(
      path.c_str(),
      [](void *ctx, const char *m) { static_cast<std::vector<std::string> *>(ctx)->push_back(m); },
      &out);
  if (n < 0) out.push_back("unreadable");
  return out;
}

// Reads a whole named block; "<fail>" when the open fails.
inline std::string read_all(bfile_type bf, const std::string &name) {
  if (!bfile_OpenBlock(bf, name.c_str(), 0)) return "<fail>";
  std::string s;
  char buf[777];
  int n;
  while ((n = bfile_Read(bf, buf, sizeof buf)) > 0)
    s.append(buf, size_t(n));
  return s;
}

inline bool write_block(bfile_type bf, const std::string &name, const std::string &data,
                        int tag = 801) {
  return bfile_OpenBlock(bf, name.c_str(), tag) &&
         bfile_Write(bf, data.data(), int(data.size())) == 1;
}

} // namespace bftest

#endif
