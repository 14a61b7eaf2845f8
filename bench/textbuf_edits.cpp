// Text buffer edits at growing text sizes: for each size (10, 40 and 160 MB
// by default) a text of lines of 10 to 110 characters is loaded, then
//   - 10,000 edits, each a seek to a random line, an insert of 8 characters
//     there and a delete of them (so the text ends as it began, which is
//     checked), give the cost per edit;
//   - 100,000 seeks by offset (tb_FindOffset, and chunk_Seek alone) to random
//     places in the first quarter of the text and as many in the last
//     quarter, and the same by line number (tb_FindLine);
//   - with wrapping at 80 columns (smallest size only), a few edits the same
//     way, since there each edit makes the layout behind it unknown again.
// The per-edit cost is flat when it grows less than 2x from the smallest to
// the largest size; the last line says whether it did.
//
//   bench_textbuf_edits [megabytes ...]
#include "bench/bench_util.h"
#include "px_support.h"
#include "px_textbuf.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using px::bench::Clock;
using px::bench::heap_in_use;
using px::bench::seconds_since;

// About `bytes` of words in lines of 10 to 110 characters, some tabs.
std::string generate(long bytes) { return px::bench::word_text(bytes, 12345, true); }

// Seek to a random line, insert a word at its third character, delete it.
// Returns the seconds per edit, or a negative figure when an edit went wrong.
double edits(textbuf tb, int lines, int count, std::mt19937 &rng) {
  const char word[] = "inserted";
  auto t0 = Clock::now();
  for (int i = 0; i < count; ++i) {
    int row = static_cast<int>(rng() % static_cast<unsigned>(lines));
    if (tb_FindLine(tb, row) != 1) return -1;
    long at = tb->linestart + std::min(2L, tb->linelen - 1);
    if (tb_InsertAt(tb, at, word, 8, -1) != 1 || tb_DeleteAt(tb, at, 8) != 8) return -1;
  }
  return seconds_since(t0) / count;
}

struct Seeks {
  double offset, chunk, line; // seconds per seek
};

// Random seeks into [lo, hi) of the text (as a fraction of its length).
Seeks seeks(textbuf tb, int lines, double lo, double hi, int count) {
  std::mt19937 rng(99);
  long len = tb_Length(tb);
  auto pick = [&](long n) {
    return static_cast<long>(static_cast<double>(n) * lo) +
           static_cast<long>(rng() % static_cast<unsigned long>(std::max(1.0, (hi - lo) * n)));
  };
  Seeks s{};
  std::vector<long> at(static_cast<size_t>(count));
  for (auto &a : at)
    a = std::min(pick(len), len - 1);
  long sink = 0;
  auto t0 = Clock::now();
  for (long a : at)
    sink += tb_FindOffset(tb, a);
  s.offset = seconds_since(t0) / count;
  t0 = Clock::now();
  for (long a : at) {
    long o;
    chunk c = chunk_Seek(tb->chunks, a, &o);
    sink += o + (c ? c->used : 0);
  }
  s.chunk = seconds_since(t0) / count;
  for (auto &a : at)
    a = std::min(pick(lines), static_cast<long>(lines - 1));
  t0 = Clock::now();
  for (long a : at)
    sink += tb_FindLine(tb, static_cast<int>(a));
  s.line = seconds_since(t0) / count;
  if (sink == 42) std::puts(""); // keeps the loops
  return s;
}

} // namespace

int main(int argc, char **argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i)
    if (long mb = std::atol(argv[i]); mb > 0) sizes.push_back(mb);
  if (sizes.empty()) sizes = {10, 40, 160};
  const int kEdits = 10000, kSeeks = 100000, kWrapEdits = 20;
  std::printf("%8s %9s %8s %9s | %9s | %22s | %22s | %22s\n", "MB", "lines", "chunks", "heap/text",
              "edit us", "offset seek us 1st/4th", "chunk_Seek us 1st/4th", "line seek us 1st/4th");
  double first_edit = 0, last_edit = 0;
  for (size_t k = 0; k < sizes.size(); ++k) {
    long mb = sizes[k];
    std::string text = generate(mb * 1000L * 1000L);
    size_t heap0 = heap_in_use();
    textbuf tb = tb_Open();
    if (!tb) return 1;
    const long kBlock = 65536;
    for (size_t at = 0; at < text.size(); at += kBlock) {
      long n = std::min<long>(kBlock, static_cast<long>(text.size() - at));
      if (!tb_InsertAt(tb, tb_Length(tb), text.data() + at, n, 0)) {
        std::fprintf(stderr, "load failed at %zu\n", at);
        return 1;
      }
    }
    double heap = static_cast<double>(heap_in_use() - heap0) / static_cast<double>(text.size());
    int lines = tb_LineCount(tb);
    std::mt19937 rng(777);
    double edit = edits(tb, lines, kEdits, rng);
    if (edit < 0 || tb_Length(tb) != static_cast<long>(text.size()) + 1) {
      std::fprintf(stderr, "an edit went wrong at %ld MB\n", mb);
      return 1;
    }
    Seeks a = seeks(tb, lines, 0.0, 0.25, kSeeks), b = seeks(tb, lines, 0.75, 1.0, kSeeks);
    std::printf("%8ld %9d %8ld %9.2f | %9.2f | %10.2f %10.2f  | %10.2f %10.2f  | %10.2f %10.2f\n",
                mb, lines, tb->chunks->nchunks, heap, edit * 1e6, a.offset * 1e6, b.offset * 1e6,
                a.chunk * 1e6, b.chunk * 1e6, a.line * 1e6, b.line * 1e6);
    if (k == 0) {
      first_edit = edit;
      tb_SetWrapWidth(tb, 80);
      int wrapped = tb_LineCount(tb);
      double wedit = edits(tb, wrapped, kWrapEdits, rng);
      std::printf("%8ld MB wrapped at 80 columns (%d lines): %.0f us per edit (%d edits)\n", mb,
                  wrapped, wedit * 1e6, kWrapEdits);
      tb_SetWrapWidth(tb, TB_NOWRAP);
    }
    last_edit = edit;
    std::fflush(stdout);
    tb_Close(tb);
  }
  if (sizes.size() > 1)
    std::printf("per-edit cost from %ld to %ld MB: %.2fx (%s)\n", sizes.front(), sizes.back(),
                last_edit / first_edit, last_edit <= 2 * first_edit ? "flat" : "NOT flat");
  return 0;
}
