// Fuzz target: arbitrary bytes opened as a block file. Every named block is
// read by bytes and by lines, the integrity check runs, and in update mode a
// few streams are read, appended to, rewritten, deleted and created. Nothing
// may crash, hang or touch memory outside its objects.
#include "px_bfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string &scratch() {
  static std::string path = [] {
    char tmpl[] = "/tmp/fuzz_blockfile.XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    std::atexit([] { unlink(scratch().c_str()); });
    return std::string(tmpl);
  }();
  return path;
}

void put_file(const uint8_t *data, size_t size) {
  FILE *f = std::fopen(scratch().c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::vector<std::string> names(bfile_type bf) {
  std::vector<std::string> out;
  for (int i = 0; i < bfile_NameCount(bf); ++i)
    out.emplace_back(bfile_NameAt(bf, i));
  return out;
}

void read_everything(bfile_type bf) {
  std::vector<char> buf(4096);
  for (const std::string &n : names(bf)) {
    if (bfile_OpenBlock(bf, n.c_str(), 0)) {
      while (bfile_Read(bf, buf.data(), int(buf.size())) > 0) {
      }
    }
    if (bfile_OpenBlock(bf, n.c_str(), 0)) {
      char line[100];
      while (bfile_ReadLine(bf, line, sizeof line, 0) > 0) {
      }
    }
  }
  if (bfile_OpenBlock(bf, BFILE_DIRNAME, 0)) {
    while (bfile_Read(bf, buf.data(), 7) > 0) {
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 200000) return 0;
  put_file(data, size);
  const char *path = scratch().c_str();

  if (bfile_type bf = bfile_Open(path, 500, nullptr, 1)) {
    read_everything(bf);
    bfile_Close(bf);
  }
  bfile_Check(path, nullptr, nullptr);

  if (bfile_type bf = bfile_Open(path, 500, nullptr, 0)) {
    std::vector<std::string> list = names(bf);
    if (list.size() > 6) list.resize(6);
    char buf[64];
    for (size_t i = 0; i < list.size(); ++i) {
      const char *n = list[i].c_str();
      if (bfile_OpenBlock(bf, n, 0)) bfile_Read(bf, buf, sizeof buf);
      if (bfile_SavePosition(bf)) {
        if (bfile_AppendBlock(bf, n, 0)) bfile_Write(bf, "appended\n", 9);
        bfile_RestorePosition(bf);
      }
      bfile_Read(bf, buf, sizeof buf);
      if (i % 2 && bfile_OpenBlock(bf, n, 0)) bfile_Write(bf, "rewritten\n", 10);
    }
    if (!list.empty()) bfile_DeleteBlock(bf, list[0].c_str());
    if (bfile_OpenBlock(bf, "fuzz", 801)) bfile_Write(bf, data, int(size < 1500 ? size : 1500));
    bfile_Close(bf);
  }
  if (bfile_type bf = bfile_Open(path, 500, nullptr, 1)) {
    read_everything(bf);
    bfile_Close(bf);
  }
  return 0;
}
