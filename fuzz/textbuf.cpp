// Fuzz target: arbitrary bytes loaded into a text buffer as a file is read
// (1000-byte writes), under a wrap width and tab size taken from the first two
// bytes (out-of-range values included), then every line walked and a few
// edits made. The lines must always tile the text exactly.
#include "px_support.h"
#include "px_textbuf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Walks every line from the first: each starts where the one before ended,
// and together they hold the whole text.
void check_lines(textbuf tb) {
  long pos = 0;
  int n = 0;
  for (;; ++n) {
    int r = tb_FindLine(tb, n);
    if (r != 1) {
      require(-r == n - 1);
      break;
    }
    require(tb->linestart == pos);
    require(tb->linelen >= 1);
    pos += tb->linelen;
    require(pos <= tb_Length(tb));
  }
  require(pos == tb_Length(tb));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  textbuf tb = tb_Open();
  if (!tb) return 0;
  int wrap = data[0] & 0x7f;
  tb_SetWrapWidth(tb, wrap == 0x7f ? -1 : wrap);
  tb_SetTabSize(tb, static_cast<int8_t>(data[1]));
  tb->blank = data[1] & 1 ? ' ' : '.';
  const char *text = reinterpret_cast<const char *>(data + 2);
  long len = static_cast<long>(size - 2);
  for (long at = 0; at < len; at += 1000) {
    long n = len - at < 1000 ? len - at : 1000;
    require(tb_InsertAt(tb, tb_Length(tb) - 1, text + at, n, static_cast<int>(at / 1000) & 0x7f));
  }
  require(tb_Length(tb) == len + 1);
  check_lines(tb);
  // Edits steered by the input's own bytes.
  for (long i = 0; i + 3 < len && i < 64; i += 4) {
    long off = (data[2 + i] | data[3 + i] << 8) % tb_Length(tb);
    long n = data[4 + i] % 40;
    switch (data[5 + i] % 4) {
    case 0:
      tb_DeleteAt(tb, off, n);
      break;
    case 1:
      require(tb_InsertAt(tb, off, text + i, n < len - i ? n : len - i, data[5 + i] >> 2));
      break;
    case 2:
      tb_FindPosition(tb, static_cast<int>(n), static_cast<int>(off % 90));
      require(tb->cursor >= tb->linestart && tb->cursor < tb->linestart + tb->linelen);
      break;
    default:
      require(chunk_SetAttr(tb->chunks, off, n, data[4 + i]) == 1);
      break;
    }
    require(tb_CharAt(tb, tb_Length(tb) - 1) == '\n');
  }
  check_lines(tb);
  tb_Close(tb);
  return 0;
}
