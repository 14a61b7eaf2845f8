// Paging through a 100,000-row list of 20 visible rows (sled_paging_layout.h):
// for each page, the bytes the program writes to the terminal against the
// bytes of the cells that changed, and the instructions it runs (callgrind),
// for a sled on the terminal display and for an ncurses pad holding the same
// rows (pad_ncurses.c, wide libraries). Then the sled's memory per list row
// against the bytes of the row's values.
//
// Each program runs on a pseudo-terminal whose far side is this harness: it
// feeds everything the program writes into libvterm, waits for the first
// paint, then presses PgDn and waits until the first visible row shows the
// page's first row (and for a quiet moment) before the next, so that every
// byte is counted against the page that caused it. The reference for a page
// is what libvterm's screen shows changed: the changed cells' text plus the
// shortest colour change wherever the colours change along them (no cursor
// moves; a writer that rewrites changed cells pays at least that much).
//
// Instructions: both programs dump callgrind's counters each time they read a
// key (CALLGRIND_DUMP_STATS, a no-op outside valgrind), so one dump holds one
// page: acting on the key, the repaint, the write to the terminal and reading
// the next key. The harness runs each program under valgrind --tool=callgrind
// and reads the totals of the dumps.
//
//   build/bench/bench_sled_paging                       (also part of `make bench`)
//   PX_BENCH_NO_CALLGRIND=1 build/bench/bench_sled_paging   (bytes and memory only)
//   PX_BENCH_PAGES=N   pages to turn (default 25)
//   PX_BENCH_VERBOSE=1 also the bytes of every page and those of the last one
//
// With --child it is the library's side itself (run on the pseudo-terminal).
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "bench/sled_paging_layout.h"
#include "device/terminal/vterm_screen_testutil.h"
#include "panelix.h"
#include "px_memdisp.h"

namespace {

using namespace px::bench;

// ---- The library's side --------------------------------------------------------

// Heap in use before and after the list is filled (mallinfo2's bytes).
size_t g_heap_empty, g_heap_full;

// Builds the list screen: the text, a template row of three fields and a sled
// of VISIBLE rows over it, filled with LIST_ROWS rows. nullptr on failure.
sed_type open_list(spc_fptr spc) {
  static char item[ITEM_W + 1], qty[QTY_W + 1], price[PRICE_W + 1];
  menu_type menu = menu_Open();
  char line[200];
  std::snprintf(line, sizeof line, "@p[%d,%d]%s\n@p[%d,%d]%s@p[%d,%d]%s@p[%d,%d]%s\n", TITLE_ROW,
                ITEM_COL, TITLE_TEXT, HEAD_ROW, ITEM_COL, HEAD_ITEM, HEAD_ROW, QTY_COL, HEAD_QTY,
                HEAD_ROW, PRICE_COL, HEAD_PRICE);
  menu_Printf(menu, line);
  std::snprintf(line, sizeof line, "@p[%d,%d]%s\n", KEYS_ROW, KEYS_COL, KEYS_TEXT);
  menu_Printf(menu, line);
  std::snprintf(line, sizeof line, "@p[%d,%d]@f[@[%d,#]]", LIST_TOP, ITEM_COL, ITEM_W);
  menu_Printf(menu, line, item, string_funcs);
  std::snprintf(line, sizeof line, "@p[%d,%d]@f[@[%d,#]]", LIST_TOP, QTY_COL, QTY_W);
  menu_Printf(menu, line, qty, digit_funcs);
  std::snprintf(line, sizeof line, "@p[%d,%d]@f[@[%d,#]]", LIST_TOP, PRICE_COL, PRICE_W);
  menu_Printf(menu, line, price, string_funcs);
  menu_Flush(menu);

  sed_type sled = sled_Open(menu, VISIBLE, spc);
  if (!sled) return nullptr;
  sed_SetColors(sled, 0x3f, 0x17, 0x70);
  sed_SetPosition(sled, 0, 0);
  // As high as the list's rows: a sled keeps one field row per visible row,
  // so a taller window would show more rows.
  sed_SetHeight(sled, LIST_TOP + VISIBLE);
  sed_SetWidth(sled, W);
  g_heap_empty = mallinfo2().uordblks;
  for (int r = 0; r < LIST_ROWS; ++r) {
    paging_row_values(r, item, qty, price);
    if (!sled_PutElement(sled, 0, r, item) || !sled_PutElement(sled, 1, r, qty) ||
        !sled_PutElement(sled, 2, r, price)) {
      sed_Close(sled);
      return nullptr;
    }
  }
  g_heap_full = mallinfo2().uordblks;
  sled_Scroll(sled, 0);
  return sled;
}

// Called with every key the fields read, before they act on it: dumps the
// counters, and pages on PgDn and PgUp.
int page_keys(sed_type sled, int key) {
  CALLGRIND_DUMP_STATS;
  if (key == KEY_PGDN || key == KEY_PGUP) {
    sled_Move(sled, key == KEY_PGDN ? VISIBLE : -VISIBLE);
    return 1;
  }
  return 0;
}

int child_main() {
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "sled_paging: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();
  sed_type sled = open_list(page_keys);
  if (!sled) {
    disp_Close();
    std::fprintf(stderr, "sled_paging: the list cannot be built\n");
    return 1;
  }
  sed_Repaint(sled);
  sed_Go(sled);
  sed_Close(sled);
  disp_Close();
  return 0;
}

// ---- Memory per row ----------------------------------------------------------------

struct Memory {
  bool ok = false;
  double per_row = 0; // heap bytes per list row
  int values = 0;     // bytes of one row's values (the element sizes)
};

// Builds the list on the memory display and measures the heap that filling
// it took beyond the one row a new sled has.
Memory measure_memory() {
  Memory m;
  px::memdisp::force();
  if (!disp_Init(def_ModeText, FNULL)) return m;
  sedwin_ClassInit();
  sed_type sled = open_list(nullptr);
  if (sled) {
    m.ok = sled_GetRowCount(sled) == LIST_ROWS && g_heap_full > g_heap_empty;
    m.per_row = double(g_heap_full - g_heap_empty) / double(LIST_ROWS - 1);
    sed_Close(sled);
  }
  disp_Close();
  // Item and price are strings (their widths + 1 for the NUL), the quantity a
  // digit string too.
  m.values = (ITEM_W + 1) + (QTY_W + 1) + (PRICE_W + 1);
  return m;
}

// ---- The harness ------------------------------------------------------------------

bool same(const VtCell &a, const VtCell &b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink;
}

// Bytes of the shortest SGR from colours a to b (each part "3N", "9N" or
// "4N", joined by ';', inside ESC [ ... m; the default colour "39"/"49").
size_t sgr_bytes(const VtCell *a, const VtCell &b) {
  int parts = 0;
  if (!a || a->fg != b.fg) ++parts;
  if (!a || a->bg != b.bg) ++parts;
  return parts ? size_t(3 + 2 * parts + (parts - 1)) : 0;
}

struct PageRef {
  size_t bytes = 0; // changed text plus colour changes along it
  int cells = 0;    // cells changed
};

PageRef reference(const std::vector<VtCell> &from, const std::vector<VtCell> &to) {
  PageRef r;
  const VtCell *last = nullptr;
  for (size_t i = 0; i < to.size(); ++i) {
    if (same(from[i], to[i])) continue;
    ++r.cells;
    const char32_t u = to[i].ch;
    r.bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    r.bytes += sgr_bytes(last, to[i]);
    last = &to[i];
  }
  return r;
}

struct Run {
  bool ok = false;
  std::string why;
  size_t paint = 0;
  std::vector<size_t> bytes; // per page
  std::vector<PageRef> ref;  // per page
  std::vector<long> instr;   // per page (callgrind runs)
  std::string sample;        // the bytes of the last page
};

std::vector<long> dump_totals(const std::string &base) {
  std::vector<long> out;
  for (int i = 1;; ++i) {
    std::ifstream in(base + "." + std::to_string(i));
    if (!in) break;
    long total = -1;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("totals:", 0) == 0 || (total < 0 && l.rfind("summary:", 0) == 0))
        total = std::atol(l.c_str() + l.find(':') + 1);
    out.push_back(total);
  }
  return out;
}

// The item text the first visible row shows when the list's top row is top.
std::string item_at(int top) {
  char item[ITEM_W + 1], qty[QTY_W + 1], price[PRICE_W + 1];
  paging_row_values(top, item, qty, price);
  std::string s(item);
  s.resize(ITEM_W, ' ');
  return s;
}

Run measure(std::vector<std::string> argv, bool callgrind, int pages, const std::string &tmp,
            const std::string &tag) {
  Run run;
  const std::string base = tmp + "/" + tag + ".cg";
  if (callgrind)
    argv.insert(argv.begin(), {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + base,
                               "--log-file=" + tmp + "/" + tag + ".vg.log"});
  const int quiet = callgrind ? 400 : 100, limit = callgrind ? 300000 : 30000;
  Session s(argv, tmp + "/" + tag + ".stderr");
  if (!s.ok()) {
    run.why = "no pseudo-terminal";
    return run;
  }
  auto shows = [&](int top) {
    return s.text(LIST_TOP, ITEM_COL, ITEM_W) == item_at(top) &&
           s.text(LIST_TOP + VISIBLE - 1, ITEM_COL, ITEM_W) == item_at(top + VISIBLE - 1) &&
           s.text(KEYS_ROW, KEYS_COL, 4) == "PgDn";
  };
  if (!s.settle([&] { return shows(0); }, callgrind ? 1000 : 300, limit)) {
    run.why = "the list was not painted:\n" + s.text(LIST_TOP, 0, W) + "\n" +
              s.text(LIST_TOP + VISIBLE - 1, 0, W);
    return run;
  }
  run.paint = s.got.size();
  std::vector<VtCell> prev = s.cells();
  for (int p = 1; p <= pages; ++p) {
    const size_t before = s.got.size();
    s.send("\x1b[6~");
    if (!s.settle([&] { return shows(p * VISIBLE); }, quiet, limit)) {
      run.why = "page " + std::to_string(p) + " did not show: [" +
                s.text(LIST_TOP, ITEM_COL, ITEM_W) + "]";
      return run;
    }
    std::vector<VtCell> now = s.cells();
    run.bytes.push_back(s.got.size() - before);
    if (p == pages) run.sample = s.got.substr(before);
    run.ref.push_back(reference(prev, now));
    prev = std::move(now);
  }
  // PgUp closes the last page's dump (so that it does not take in the wait a
  // lone Esc needs); then Esc ends the program.
  s.send("\x1b[5~");
  s.settle([&] { return shows((pages - 1) * VISIBLE); }, quiet, limit);
  s.send("\x1b");
  const int rc = s.finish(limit);
  if (rc != 0) {
    run.why = "the program ended with " + std::to_string(rc);
    return run;
  }
  if (callgrind) {
    // Dump 1 is the start and the first paint; dump p + 1 holds page p.
    const std::vector<long> d = dump_totals(base);
    if (d.size() < size_t(pages) + 2) {
      run.why = "callgrind wrote " + std::to_string(d.size()) + " dumps, not " +
                std::to_string(pages + 2) + " (see " + tmp + ")";
      return run;
    }
    run.instr.assign(d.begin() + 1, d.begin() + 1 + pages);
  }
  run.ok = true;
  return run;
}

template <class T> T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T() : v[v.size() / 2];
}

void report(const char *name, const Run &r) {
  if (!r.ok) {
    std::printf("%-18s FAILED: %s\n", name, r.why.c_str());
    return;
  }
  std::vector<size_t> refb;
  std::vector<int> cells;
  for (const PageRef &p : r.ref) {
    refb.push_back(p.bytes);
    cells.push_back(p.cells);
  }
  const size_t b = median(r.bytes), rb = median(refb);
  std::printf("%-18s %8zu %8zu %5zu-%-5zu %6d %8zu %6.2f", name, r.paint, b,
              *std::min_element(r.bytes.begin(), r.bytes.end()),
              *std::max_element(r.bytes.begin(), r.bytes.end()), median(cells), rb,
              double(b) / double(rb));
  if (!r.instr.empty())
    std::printf(" %10ld %9ld-%-9ld", median(r.instr),
                *std::min_element(r.instr.begin(), r.instr.end()),
                *std::max_element(r.instr.begin(), r.instr.end()));
  std::printf("\n");
  if (std::getenv("PX_BENCH_VERBOSE")) {
    std::printf("  bytes per page:");
    for (size_t n : r.bytes)
      std::printf(" %zu", n);
    std::printf("\n  bytes of the last page: ");
    for (unsigned char c : r.sample)
      if (c == 0x1b)
        std::printf("\\e");
      else if (c >= 0x20 && c < 0x7f)
        std::printf("%c", c);
      else
        std::printf("\\x%02x", c);
    std::printf("\n");
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child_main();

  const std::string dir = self_dir();
  char tmpl[] = "/tmp/px-sled-bench-XXXXXX";
  const char *t = mkdtemp(tmpl);
  if (!t) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string tmp = t;
  const bool cg = !std::getenv("PX_BENCH_NO_CALLGRIND") && have_valgrind();
  const char *pe = std::getenv("PX_BENCH_PAGES");
  const int pages = std::clamp(pe ? std::atoi(pe) : 25, 2, LIST_ROWS / VISIBLE - 2);

  std::printf("Paging down a %d-row list of %d visible rows (three columns), %d pages, 80x25,\n"
              "TERM=xterm-256color; bytes written to the terminal per page%s.\n"
              "cells = cells changed per page, ref = their text plus the colour changes along "
              "them; medians.\n\n",
              LIST_ROWS, VISIBLE, pages, cg ? " and instructions (callgrind)" : "");
  std::printf("%-18s %8s %8s %11s %6s %8s %6s", "program", "paint B", "page B", "min-max", "cells",
              "ref B", "B/ref");
  if (cg) std::printf(" %10s %19s", "page Ir", "min-max");
  std::printf("\n");

  Run a = measure({dir + "/bench_sled_paging", "--child"}, cg, pages, tmp, "panelix");
  report("panelix sled", a);
  Run b = measure({dir + "/pad_ncurses"}, cg, pages, tmp, "ncursesw");
  report("ncursesw pad", b);
  if (a.ok && b.ok) {
    std::printf("\nratio sled/pad per page: bytes %.2f",
                double(median(a.bytes)) / double(median(b.bytes)));
    if (cg) std::printf(", instructions %.2f", double(median(a.instr)) / double(median(b.instr)));
    std::printf("\n");
  }

  const Memory m = measure_memory();
  if (m.ok)
    std::printf("\nmemory per list row: %.1f bytes for %d bytes of values (%.2f times)\n",
                m.per_row, m.values, m.per_row / m.values);
  else
    std::printf("\nmemory per list row: FAILED (the list could not be built on the memory "
                "display)\n");

  const bool all_ok = a.ok && b.ok && m.ok;
  if (all_ok && !std::getenv("PX_BENCH_KEEP"))
    (void)!std::system(("rm -rf '" + tmp + "'").c_str());
  else
    std::printf("logs and dumps kept in %s\n", tmp.c_str());
  return all_ok ? 0 : 1;
}
