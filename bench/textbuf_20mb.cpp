// Text buffer on a 20 MB text: load it in 1000-byte blocks at the cursor (as
// the text editor reads a file), seek to its last line, then seek to 10,000
// random lines with an insert and a delete at each (the delete takes the
// inserted word out again, so the text can be checked against the file at
// the end). Prints each time next to
// the raw cost of the same bytes (fread of the plain file, memcpy of the text)
// and the memory the buffer holds against the text's size.
//
//   bench_textbuf_20mb [megabytes] [file]
#include "bench/bench_util.h"
#include "px_support.h"
#include "px_textbuf.h"

#include <malloc.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using px::bench::Clock;
using px::bench::heap_in_use;
using px::bench::seconds_since;
using px::bench::status_kb;

// The stand-in menu: the buffer and the extent the writes keep.
struct Menu {
  textbuf tb;
  int rows = 1, width = 0;
};

void install_hooks() {
  tb_menuhooks h{};
  h.buffer = [](void *m) { return static_cast<Menu *>(m)->tb; };
  h.rows = [](void *m) { return static_cast<Menu *>(m)->rows; };
  h.set_rows = [](void *m, int r) { static_cast<Menu *>(m)->rows = r; };
  h.width = [](void *m) { return static_cast<Menu *>(m)->width; };
  h.set_width = [](void *m, int w) { static_cast<Menu *>(m)->width = w; };
  h.dirty = [](void *) {};
  tb_SetMenuHooks(&h);
}

// Writes about `bytes` of words, lines of 10 to 110 characters, some tabs.
long generate(FILE *f, long bytes) {
  if (!f) return -1;
  std::string text = px::bench::word_text(bytes, 12345, true);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return static_cast<long>(text.size());
}

} // namespace

int main(int argc, char **argv) {
  long mb = argc > 1 ? std::atol(argv[1]) : 20;
  // The text file: the one named, or a fresh file of our own in the
  // temporary directory (never a predictable name someone else could plant).
  std::string path;
  FILE *out = nullptr;
  if (argc > 2) {
    path = argv[2];
    out = std::fopen(path.c_str(), "wb");
  } else {
    const char *dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/bench_textbuf_XXXXXX";
    int fd = mkstemp(path.data());
    out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  }
  struct Cleanup {
    std::string path;
    ~Cleanup() { std::remove(path.c_str()); }
  } cleanup{out ? path : std::string()};
  long size = generate(out, mb * 1000L * 1000L);
  if (size < 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  install_hooks();

  // --- load ---
  long rss0 = status_kb("VmRSS:");
  size_t heap0 = heap_in_use();
  Menu m;
  m.tb = tb_Open();
  m.tb->flags |= TB_INSERT;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!m.tb || !f) return 1;
  char block[1000];
  auto t0 = Clock::now();
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0)
    if (!tb_WriteAtCursor(&m, block, static_cast<long>(got))) {
      std::fprintf(stderr, "write failed\n");
      return 1;
    }
  double t_load = seconds_since(t0);
  std::fclose(f);
  size_t heap1 = heap_in_use();
  long hwm1 = status_kb("VmHWM:");
  if (tb_Length(m.tb) != size + 1) {
    std::fprintf(stderr, "length %ld, expected %ld\n", tb_Length(m.tb), size + 1);
    return 1;
  }

  // --- seek to the last line (from the start, as after opening a file) ---
  tb_FindLine(m.tb, 0);
  t0 = Clock::now();
  int r = tb_FindLine(m.tb, 0x7fffffff);
  int last = -r;
  double t_last = seconds_since(t0);

  // --- the same with wrapping at 80 columns: the line rule scans the text ---
  tb_FindLine(m.tb, 0);
  tb_SetWrapWidth(m.tb, 80);
  t0 = Clock::now();
  int wrapped_last = -tb_FindLine(m.tb, 0x7fffffff);
  double t_last_wrap = seconds_since(t0);
  t0 = Clock::now();
  tb_FindLine(m.tb, wrapped_last / 2); // from the line marks left by the first scan
  double t_mid_wrap = seconds_since(t0);
  tb_SetWrapWidth(m.tb, TB_NOWRAP);

  // --- 10,000 random lines: seek, insert, delete ---
  std::mt19937 rng(777);
  const char ins[] = "inserted";
  const int kOps = 10000;
  t0 = Clock::now();
  for (int i = 0; i < kOps; ++i) {
    int row = static_cast<int>(rng() % static_cast<unsigned>(last));
    long del = 0;
    int col = tb_FindPosition(m.tb, row, 2) == 1 ? m.tb->curcol : 0; // a tab may cover column 2
    if (tb_FindLine(m.tb, row) != 1 || !tb_Write(&m, row, col, ins, ' ', 8, 0, 0, 1) ||
        (del = tb_Delete(&m, row, col, 8)) != 8) {
      std::fprintf(stderr, "edit %d at line %d failed (deleted %ld)\n", i, row, del);
      int fl = tb_FindLine(m.tb, row);
      char buf[200] = {};
      tb_Read(m.tb, m.tb->linestart, buf, m.tb->linelen < 199 ? m.tb->linelen : 199);
      std::fprintf(stderr, "find %d start %ld len %ld width %ld [%s]\n", fl, m.tb->linestart,
                   m.tb->linelen, m.tb->linewidth, buf);
      return 1;
    }
  }
  double t_ops = seconds_since(t0);
  if (tb_Length(m.tb) != size + 1) {
    std::fprintf(stderr, "length changed to %ld\n", tb_Length(m.tb));
    return 1;
  }
  long chunks = m.tb->chunks->nchunks;
  size_t heap2 = heap_in_use();
  long hwm2 = status_kb("VmHWM:");

  // --- raw costs of the same bytes ---
  std::vector<char> raw(static_cast<size_t>(size)), copy(static_cast<size_t>(size));
  f = std::fopen(path.c_str(), "rb");
  t0 = Clock::now();
  size_t n = std::fread(raw.data(), 1, raw.size(), f);
  double t_fread = seconds_since(t0);
  std::fclose(f);
  if (tb_Read(m.tb, 0, copy.data(), size) != size || std::memcmp(copy.data(), raw.data(), n) != 0) {
    std::fprintf(stderr, "the text differs from the file after the edits\n");
    return 1;
  }
  std::memcpy(copy.data(), raw.data(), n); // touch the pages first
  t0 = Clock::now();
  std::memcpy(copy.data(), raw.data(), n);
  double t_memcpy = seconds_since(t0);
  volatile char sink = copy[n / 2];
  (void)sink;

  double text_mb = static_cast<double>(size) / 1e6;
  std::printf("text: %.1f MB, %d lines, %ld chunks\n", text_mb, last + 1, chunks);
  std::printf("raw fread of the file:      %8.4f s\n", t_fread);
  std::printf("raw memcpy of the text:     %8.4f s\n", t_memcpy);
  std::printf("load (1000-byte writes):    %8.4f s   %6.1fx fread   %6.1fx memcpy\n", t_load,
              t_load / t_fread, t_load / t_memcpy);
  std::printf("seek to the last line:      %8.1f us  %6.4fx fread   %6.4fx memcpy\n", t_last * 1e6,
              t_last / t_fread, t_last / t_memcpy);
  std::printf("  wrapped at 80, last line: %8.4f s   %6.1fx fread   %6.1fx memcpy  (%d lines)\n",
              t_last_wrap, t_last_wrap / t_fread, t_last_wrap / t_memcpy, wrapped_last + 1);
  std::printf("  wrapped, then the middle: %8.1f us\n", t_mid_wrap * 1e6);
  std::printf(
      "10,000 seek+insert+delete:  %8.4f s   %6.1fx fread   %6.1fx memcpy  (%.2f us each)\n", t_ops,
      t_ops / t_fread, t_ops / t_memcpy, t_ops / kOps * 1e6);
  std::printf("heap held by the buffer:    %8.1f MB   %5.2fx text (after load)\n",
              static_cast<double>(heap1 - heap0) / 1e6, static_cast<double>(heap1 - heap0) / size);
  std::printf("                            %8.1f MB   %5.2fx text (after the edits)\n",
              static_cast<double>(heap2 - heap0) / 1e6, static_cast<double>(heap2 - heap0) / size);
  std::printf(
      "peak RSS growth:            %8.1f MB   %5.2fx text (peak RSS %.1f MB, %.1f MB before)\n",
      static_cast<double>(hwm2 - rss0) / 1e3, (hwm2 - rss0) * 1e3 / size, hwm2 / 1e3, rss0 / 1e3);
  (void)hwm1;
  tb_Close(m.tb);
  return 0;
}
