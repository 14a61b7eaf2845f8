// Fuzz target: arbitrary bytes as the text of one screen record. The record
// checker walks it (with a line callback); a record it calls sound is stored
// as a named block and loaded, with its window painted and closed. A record
// it calls damaged must fail to load. Nothing may crash, leak, end the
// program or trip a sanitizer. The block file lives in memory; the memory
// display is opened once.
#include "screen_fuzz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const kPath = "/fuzz/record.tsy";

void each_line(void *ctx, int lineno, int depth, const char *line, int length,
               const char *meaning) {
  // The line and its meaning must be readable whole.
  auto *sum = static_cast<unsigned long *>(ctx);
  for (int i = 0; i < length; ++i)
    *sum += static_cast<unsigned char>(line[i]);
  *sum += std::strlen(meaning) + static_cast<unsigned long>(lineno + depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (screenfuzz::init(), true);
  (void)ready;
  if (size > 100000) return 0;
  const char *text = reinterpret_cast<const char *>(data);
  unsigned long sum = 0;
  char error[160];
  const int sound =
      sfile_ScanRecord(text, static_cast<long>(size), each_line, &sum, error, sizeof error);
  if (!sound && !error[0]) std::abort(); // a damaged record always says why
  bftest::MemFiles::clear();
  bfile_type bf = bfile_Open(kPath, SFILE_BLOCKSIZE, SFILE_TITLE, 0);
  if (!bf) std::abort();
  bool stored = size <= 60000 && bfile_OpenBlock(bf, "r", BFILE_TAG_SCREEN) &&
                bfile_Write(bf, text, static_cast<int>(size));
  bfile_Close(bf);
  if (!stored) return 0;
  sfile_type sf = sfile_Open(kPath, nullptr, nullptr, SFILE_TITLE, 1);
  if (!sf) std::abort();
  win_type w = sfile_LoadScreen(sf, "r", 0);
  if (w && !sound) std::abort(); // the loader built what the checker refused
  if (w) {
    screenfuzz::close_window(w);
  } else if (!sfile_Error(sf)[0]) {
    std::abort(); // a failed load always says why
  }
  sfile_Close(sf);
  return 0;
}
