// Searching a ted's text: a text of lines of words (20 MB by default, and
// four times that) is loaded into a ted on the memory display, and
// ted_Search scans all of it for a word that stands only at its end
// (forward from the start, with and without case) and at its start
// (backward from the end), and for a pattern whose first characters match
// almost everywhere. Each scan is timed against memmem over the same text
// held in one contiguous string, the floor for a scan of the bytes. A scan
// that sought its position for every character would cost a chunk-tree walk
// per character and grow faster than the text; the last line says whether
// the time per character stayed flat from the smaller text to the larger.
//
//   bench_ted_search [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "bench/bench_util.h"
#include "px_memdisp.h"
#include "px_ted.h"
#include "px_textbuf.h"
#include "px_window.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Lines of 10 to 110 characters of lower-case words.
std::string make_text(size_t size) {
  return px::bench::word_text(static_cast<long>(size), 99, false);
}

// The floor: memmem through all of the text for a word it does not hold.
double floor_scan(const std::string &text) {
  auto t0 = Clock::now();
  const void *hit = memmem(text.data(), text.size(), "qqqqqq", 6);
  double s = since(t0);
  return hit ? -1 : s;
}

// One size: the scans, each against the floor. Returns the nanoseconds per
// character of the plain forward scan.
double one_size(size_t bytes) {
  std::string text = "text buffer chunk lineX Needle z\n" + make_text(bytes) +
                     "text buffer chunk lineX needle end\n";
  menu_type menu = menu_Open();
  menu_Printf(menu, "@f[]", nullptr, ted_funcs);
  menu_Flush(menu);
  sed_type sed = sed_Open(menu);
  FILE *f = fmemopen(text.data(), text.size(), "r");
  if (!sed || !f || ted_Read(sed, f) < 0) {
    std::fprintf(stderr, "bench_ted_search: the text did not load\n");
    std::exit(1);
  }
  std::fclose(f);
  ted_SetMoveMethod(sed, ted_Past);
  textbuf t = menu->tb;
  const double chars = static_cast<double>(t->textlen);
  std::printf("\n%.0f MB, %ld chunks\n", chars / 1e6, t->chunks->nchunks);
  const double fl = floor_scan(text);
  std::printf("%-34s %10s %10s %8s %7s\n", "scan", "ted s", "memmem s", "ratio", "ns/ch");
  double plain = 0;
  struct Scan {
    const char *name, *pattern;
    int flags;
    bool from_end;
  } scans[] = {
      {"forward to the end", "needle e", TED_FORWARD, false},
      {"forward to the end, no case", "nEEDLE E", TED_FORWARD | TED_NOCASE, false},
      {"backward to the start", "Needle z", 0, true},
      {"backward to the start, no case", "nEEDLE Z", TED_NOCASE, true},
      {"forward, first words everywhere", "text buffer chunk lineX", TED_FORWARD, false},
      {"backward, first words everywhere", "text buffer chunk lineX N", 0, true},
  };
  for (const Scan &sc : scans) {
    if (sc.from_end)
      ted_TextEnd(sed);
    else
      ted_Past(sed, 1, 0);
    auto t0 = Clock::now();
    int found = ted_Search(sed, sc.pattern, sc.flags);
    double s = since(t0);
    if (!found) std::printf("  (%s: not found!)\n", sc.name);
    double ns = s / chars * 1e9;
    std::printf("%-34s %10.4f %10.4f %8.1f %7.2f\n", sc.name, s, fl, fl > 0 ? s / fl : 0.0, ns);
    if (sc.flags == TED_FORWARD && plain == 0) plain = ns;
  }
  sed_Close(sed);
  return plain;
}

} // namespace

int main(int argc, char **argv) {
  long mb = argc > 1 ? std::atol(argv[1]) : 20;
  if (mb < 1) mb = 20;
  px::memdisp::force();
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "bench_ted_search: no display\n");
    return 1;
  }
  double small = one_size(static_cast<size_t>(mb) * 1000000);
  double large = one_size(static_cast<size_t>(mb) * 4000000);
  std::printf("\nper character: %.2f ns at %ld MB, %.2f ns at %ld MB: %s\n", small, mb, large,
              mb * 4, large < 2 * small ? "flat" : "GROWS");
  disp_Close();
  return 0;
}
