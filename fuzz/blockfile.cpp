// Fuzz target: arbitrary bytes opened as a block file. Every named block is
// read by bytes and by lines, the integrity check runs, lost blocks are given
// back, and in update mode a few streams are read, appended to, rewritten,
// deleted and created. Nothing may crash, hang or touch memory outside its
// objects. The file lives in memory (the block file's file operations are
// swapped for in-memory ones), so no worker process leaves a file behind and
// the thousands of reads and writes of a one-byte block size cost little.
#include "px_bfile.h"
#include "storage/testing/bfile_testio.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const kPath = "/fuzz/input.bf";

void put_file(const uint8_t *data, size_t size) {
  static const bool installed = [] {
    px::bfile::set_io(bftest::MemFiles::table());
    return true;
  }();
  (void)installed;
  bftest::MemFiles::clear();
  bftest::MemFiles::files[kPath] =
      std::make_shared<std::string>(reinterpret_cast<const char *>(data), size);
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
  const char *path = kPath;

  if (bfile_type bf = bfile_Open(path, 500, nullptr, 1)) {
    read_everything(bf);
    bfile_Close(bf);
  }
  const int before = bfile_Check(path, nullptr, nullptr);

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
    const int reclaimed = bfile_Reclaim(bf);
    bfile_Close(bf);
    // Updates keep a file sound, at worst with lost blocks, and once these
    // are given back it is sound.
    if (before == BFILE_SOUND || before == BFILE_LOST) {
      const int after = bfile_Check(path, nullptr, nullptr);
      if (after != BFILE_SOUND && (after != BFILE_LOST || reclaimed >= 0)) std::abort();
    }
  }
  if (bfile_type bf = bfile_Open(path, 500, nullptr, 1)) {
    read_everything(bf);
    bfile_Close(bf);
  }
  bftest::MemFiles::clear();
  return 0;
}
