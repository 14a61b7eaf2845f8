// Fuzz target: arbitrary bytes as a screen file. The file is opened (read
// only) and every named block is loaded as a screen, with and without the
// variables, and read again through sfile_ReadWindow; each window built is
// painted and closed. Nothing may crash, leak, end the program or trip a
// sanitizer, and a record that loads must also pass the record checker.
// The file lives in memory (the block file's file operations are swapped
// for in-memory ones); the memory display is opened once.
#include "screen_fuzz.h"
#include "storage/bfile_testutil.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const kPath = "/fuzz/screens.tsy";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (screenfuzz::init(), true);
  (void)ready;
  if (size > 200000) return 0;
  bftest::MemFiles::clear();
  bftest::MemFiles::files[kPath] =
      std::make_shared<std::string>(reinterpret_cast<const char *>(data), size);
  sfile_type sf = sfile_Open(kPath, nullptr, nullptr, SFILE_TITLE, 1);
  if (!sf) return 0;
  std::vector<std::string> names;
  for (int i = 0; i < bfile_NameCount(sf->bf) && i < 64; ++i)
    names.emplace_back(bfile_NameAt(sf->bf, i));
  for (size_t i = 0; i < names.size(); ++i) {
    const char *n = names[i].c_str();
    win_type w = sfile_LoadScreen(sf, n, static_cast<int>(i & 1));
    if (w) {
      std::string text = bftest::read_all(sf->bf, n);
      if (!sfile_ScanRecord(text.data(), static_cast<long>(text.size()), nullptr, nullptr, nullptr,
                            0))
        std::abort(); // loaded, yet the checker calls it damaged
    }
    screenfuzz::close_window(w);
    if (bfile_OpenBlock(sf->bf, n, BFILE_TAG_SCREEN))
      screenfuzz::close_window(sfile_ReadWindow(sf, n, 1, 2));
  }
  sfile_Close(sf);
  return 0;
}
