// Shared by the benchmarks: wall-clock timing, the heap and process memory
// figures they report against a text's size, and the generated text of words
// that the text buffer and editor benchmarks load.
#pragma once

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace px::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Bytes the heap holds in use (small blocks and mapped ones).
inline size_t heap_in_use() {
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when missing.
inline long status_kb(const char *key) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) v = std::atol(line + n);
  std::fclose(f);
  return v;
}

// About `bytes` of lower-case words in lines of 10 to 110 characters, the
// same text for the same seed; with `tabs`, one line in eight starts with a
// tab.
inline std::string word_text(long bytes, unsigned seed, bool tabs) {
  static const char *words[] = {"field", "screen", "menu",  "attribute", "row",  "column",
                                "text",  "buffer", "chunk", "line",      "mark", "block"};
  std::mt19937 rng(seed);
  std::string text, line;
  text.reserve(static_cast<size_t>(bytes) + 200);
  while (static_cast<long>(text.size()) < bytes) {
    line.clear();
    size_t want = 10 + rng() % 100;
    if (tabs && rng() % 8 == 0) line += '\t';
    while (line.size() < want) {
      line += words[rng() % 12];
      line += ' ';
    }
    line.back() = '\n';
    text += line;
  }
  return text;
}

} // namespace px::bench
