// Window-layer workloads on the memory display: 20 overlapping windows with
// shadows brought to the top in turn, one window dragged across the display,
// and a scrolling window. For every workload it prints the cells painted
// through the device against the cells that changed on the screen (the
// region walk paints each cell of a box once, so 1.0 is the goal wherever a
// repainted cell really changes), the time per frame, and then, for the same
// frames, the bytes the terminal display's writer sends next to wide and
// narrow ncurses (through a pty; the frames are all ASCII) and the reference
// figure (changed cells' text plus attribute changes), with the terminal
// benchmark's harness.
//
//   build/bench/bench_window_workloads      (or: make bench)
#include <locale.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "px_memdisp.h"
#include "px_window.h"

// The terminal benchmarks' writer, ncurses harness and reference figure.
#include "bench/term_harness.h"

using namespace term_harness;

namespace md = px::memdisp;

namespace {

// A window whose every cell differs from its neighbours and from the same
// cell of other windows, so that a cell painted without need is counted.
struct PatWin {
  win_struct w;
  int id;
  int top; // rows scrolled away
};

int pat_Class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_SIZES) {
    win_Class(cd, msg, in, out);
    static_cast<wsizes_struct *>(out)->objsize = sizeof(PatWin);
    static_cast<wsizes_struct *>(out)->id = 660;
    return 1;
  }
  if (cd && (msg == WMSG_PAINT || msg == WMSG_SHADOWPAINT)) {
    auto *pw = static_cast<PatWin *>(wobj_OfClassData(cd));
    auto *ptd = static_cast<ptd_struct *>(in);
    opbox b = *ptd->relboxp;
    win_type w = &pw->w;
    if (opbox_ClipSize(w->cbox.x1 - w->cbox.x0, w->cbox.y1 - w->cbox.y0, &b) & OPBOX_INSIDE) {
      ptd_struct p{w, &b, nullptr};
      dig_struct *d = disp_Device();
      char row[256];
      for (int y = b.y0; y < b.y1; ++y) {
        int n = b.x1 - b.x0;
        for (int x = 0; x < n; ++x)
          row[x] = static_cast<char>('A' + (pw->id * 7 + (b.x0 + x) * 3 + y + pw->top) % 26);
        int attr = msg == WMSG_PAINT ? w->attr : w->shadow_attr;
        d->write_cells(d, &p, b.x0, y + 1, row, ' ', attr, n);
      }
    }
  }
  return win_Class(cd, msg, in, out);
}

win_type open_pat(int id, int x, int y, int w, int h, int shadow) {
  opbox b{static_cast<short>(x), static_cast<short>(x + w), static_cast<short>(y),
          static_cast<short>(y + h)};
  win_type win = win_Open(pat_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  reinterpret_cast<PatWin *>(win)->id = id;
  win->attr = static_cast<unsigned char>(0x10 * (id % 7 + 1) | 0x0f);
  win->shadow_attr = 0x08;
  win_SetShadow(win, shadow);
  win_Show(win);
  return win;
}

int mem_mode(dig_struct *d) { return md::open(d, PX_MODE_CO80); }

Grid screen_now() {
  Grid g(md::cols(), md::rows());
  for (int y = 0; y < md::rows(); ++y)
    for (int x = 0; x < md::cols(); ++x)
      g.at(x, y) = Cell{md::char_at(x, y), static_cast<unsigned char>(md::attr_at(x, y))};
  return g;
}

struct Figures {
  const char *name;
  long frames = 0, painted = 0, changed = 0;
  double seconds = 0;
  Grid before;
  std::vector<Grid> shots;
};

// Runs one frame, counting what it painted and what changed, and keeps the
// picture for the terminal comparison.
struct Meter {
  Figures f;
  explicit Meter(const char *name) {
    f.name = name;
    f.before = screen_now();
  }
  template <class F> void frame(F step) {
    md::reset_counters();
    auto t0 = std::chrono::steady_clock::now();
    step();
    f.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.painted += md::cells_written();
    Grid s = screen_now();
    const Grid &last = f.shots.empty() ? f.before : f.shots.back();
    for (size_t i = 0; i < s.cells.size(); ++i)
      if (!(s.cells[i] == last.cells[i])) ++f.changed;
    f.shots.push_back(std::move(s));
    ++f.frames;
  }
};

void print_cells(const Figures &f) {
  std::printf("%-36s %6ld %9ld %9ld %8.2f %9.2f\n", f.name, f.frames, f.painted, f.changed,
              f.changed ? double(f.painted) / double(f.changed) : 0.0,
              1e6 * f.seconds / double(f.frames));
}

// The same frames through our writer and both ncurses libraries, all checked
// by libvterm.
bool print_bytes(const Figures &f) {
  Ours ours;
  Curses ncw(Flavour::Wide), nc(Flavour::Narrow);
  bool narrow = ascii_only(f.before);
  for (const Grid &g : f.shots)
    narrow = narrow && ascii_only(g);
  ours.put(f.before);
  ncw.put(f.before);
  if (narrow) nc.put(f.before);
  size_t o = 0, cw = 0, c = 0, ref = 0;
  int bad_o = 0, bad_cw = 0, bad_c = 0;
  const Grid *prev = &f.before;
  for (const Grid &g : f.shots) {
    o += ours.put(g);
    cw += ncw.put(g);
    ref += reference(*prev, g);
    bad_o += ours.vt.mismatches(g);
    bad_cw += ncw.vt.mismatches(g);
    if (narrow) {
      c += nc.put(g);
      bad_c += nc.vt.mismatches(g);
    }
    prev = &g;
  }
  std::string checked = bad_o || bad_cw || bad_c
                            ? "MISMATCH ours " + std::to_string(bad_o) + " ncursesw " +
                                  std::to_string(bad_cw) + " ncurses " + std::to_string(bad_c)
                            : "0 cells differ";
  auto ratio = [](size_t a, size_t b) { return b ? double(a) / double(b) : 0.0; };
  if (narrow)
    std::printf("%-36s %9zu %9zu %9zu %9zu %8.2f %8.2f %8.2f %s\n", f.name, o, cw, c, ref,
                ratio(o, cw), ratio(o, c), ratio(o, ref), checked.c_str());
  else
    std::printf("%-36s %9zu %9zu %9s %9zu %8.2f %8s %8.2f %s\n", f.name, o, cw, "-", ref,
                ratio(o, cw), "-", ratio(o, ref), checked.c_str());
  return bad_o == 0;
}

Figures raise_in_turn(int rounds) {
  disp_Init(mem_mode, nullptr);
  std::vector<win_type> ws;
  for (int i = 0; i < 20; ++i)
    ws.push_back(open_pat(i, (i * 13) % 56, (i * 5) % 16, 24, 9, 1));
  Meter m("20 windows raised in turn");
  for (int r = 0; r < rounds; ++r)
    for (int i = 0; i < 20; ++i)
      m.frame([&] { win_Employ(ws[i], nullptr); });
  disp_Close();
  return m.f;
}

Figures drag(int rounds) {
  disp_Init(mem_mode, nullptr);
  for (int i = 0; i < 6; ++i)
    open_pat(i, (i * 13) % 56, (i * 4) % 16, 24, 9, 1);
  win_type w = open_pat(9, 0, 8, 20, 8, 1);
  Meter m("one window dragged across");
  for (int r = 0; r < rounds; ++r) {
    for (int x = 1; x <= 59; ++x)
      m.frame([&] { win_Move(w, x, 8); });
    for (int y = 7; y >= 0; --y)
      m.frame([&] { win_Move(w, 59, y); });
    for (int x = 58; x >= 0; --x)
      m.frame([&] { win_Move(w, x, 0); });
    for (int y = 1; y <= 8; ++y)
      m.frame([&] { win_Move(w, 0, y); });
  }
  disp_Close();
  return m.f;
}

Figures scrolling(int lines) {
  disp_Init(mem_mode, nullptr);
  open_pat(1, 0, 0, 80, 25, 0);
  win_type w = open_pat(2, 10, 3, 60, 18, 1);
  open_pat(3, 50, 1, 20, 6, 1); // covers a corner of the scrolling window
  Meter m("a scrolling window (partly covered)");
  for (int i = 0; i < lines; ++i)
    m.frame([&] {
      reinterpret_cast<PatWin *>(w)->top++;
      win_Scroll(w, 0, 1);
    });
  disp_Close();
  return m.f;
}

} // namespace

int main() {
  setlocale(LC_ALL, "C.UTF-8");
  setenv("TERM", "xterm-256color", 1);
  std::vector<Figures> all;
  all.push_back(raise_in_turn(10));
  all.push_back(drag(5));
  all.push_back(scrolling(500));
  std::printf("window workloads on the memory display (80x25)\n");
  std::printf("%-36s %6s %9s %9s %8s %9s\n", "workload", "frames", "painted", "changed", "p/c",
              "us/frame");
  for (const Figures &f : all)
    print_cells(f);
  std::printf("\nterminal bytes for the same frames\n");
  std::printf("%-36s %9s %9s %9s %9s %8s %8s %8s %s\n", "workload", "ours", "ncursesw", "ncurses",
              "reference", "ours/ncw", "ours/nc", "ours/ref", "checked");
  bool ok = true;
  for (const Figures &f : all)
    ok = print_bytes(f) && ok;
  return ok ? 0 : 1;
}
