// Bytes written to the terminal for the same frames by the terminal display's
// writer, by ncurses 6 (through a pty, with leaveok and default colours), and
// the lower bound (the changed cells' text plus their attribute changes).
// Every output is also fed into libvterm and checked against the frame.
//
//   build/bench/bench_term_bytes            (or: make bench)
#include "bench/term_harness.h"

#include <locale.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace term_harness;

namespace {

// ---- Frames -------------------------------------------------------------------

void text(Grid &g, int x, int y, const char *s, uint8_t a) {
  for (; *s && x < W; ++s, ++x)
    g.at(x, y) = Cell{uint8_t(*s), a};
}
void fill(Grid &g, int x0, int y0, int w, int h, uint8_t ch, uint8_t a) {
  for (int y = y0; y < y0 + h && y < H; ++y)
    for (int x = x0; x < x0 + w && x < W; ++x)
      g.at(x, y) = Cell{ch, a};
}
void box(Grid &g, int x0, int y0, int w, int h, uint8_t a) {
  fill(g, x0, y0, w, h, ' ', a);
  for (int x = x0 + 1; x < x0 + w - 1; ++x)
    g.at(x, y0).ch = g.at(x, y0 + h - 1).ch = 0xCD;
  for (int y = y0 + 1; y < y0 + h - 1; ++y)
    g.at(x0, y).ch = g.at(x0 + w - 1, y).ch = 0xBA;
  g.at(x0, y0).ch = 0xC9;
  g.at(x0 + w - 1, y0).ch = 0xBB;
  g.at(x0, y0 + h - 1).ch = 0xC8;
  g.at(x0 + w - 1, y0 + h - 1).ch = 0xBC;
  for (int y = y0 + 1; y <= y0 + h && y < H; ++y) // shadow
    for (int x = x0 + w; x < x0 + w + 2 && x < W; ++x)
      g.at(x, y).attr = 0x08;
  for (int x = x0 + 2; x < x0 + w + 2 && x < W && y0 + h < H; ++x)
    g.at(x, y0 + h).attr = 0x08;
}
Grid desktop() {
  Grid g(W, H);
  fill(g, 0, 1, W, H - 2, 0xB0, 0x17);
  fill(g, 0, 0, W, 1, ' ', 0x70);
  text(g, 1, 0, " File  Edit  Screen  Field  Block  Options  Help", 0x70);
  text(g, 1, 0, " F", 0x74);
  fill(g, 0, H - 1, W, 1, ' ', 0x30);
  text(g, 1, H - 1, "EDIT  Row 7  Col 25   F1 Help  F9 Test  Ctrl-Q Quit", 0x30);
  return g;
}
void dialog(Grid &g, int x0, int y0) {
  box(g, x0, y0, 50, 14, 0x1F);
  text(g, x0 + 18, y0, " Address ", 0x1E);
  const char *labels[] = {"Name", "Street", "City", "Postcode", "Country", "Phone"};
  for (int i = 0; i < 6; ++i) {
    text(g, x0 + 3, y0 + 2 + i * 2 - (i > 2 ? 1 : 0), labels[i], 0x1E);
    fill(g, x0 + 15, y0 + 2 + i * 2 - (i > 2 ? 1 : 0), 30, 1, '.', 0x70);
  }
  text(g, x0 + 12, y0 + 12, "<  OK  >", 0x2F);
  text(g, x0 + 28, y0 + 12, "< Cancel >", 0x4F);
}
Grid typical() {
  Grid g = desktop();
  dialog(g, 12, 4);
  return g;
}
Grid text_window(int first) {
  Grid g = desktop();
  box(g, 12, 3, 56, 19, 0x1F);
  std::mt19937 rng(7);
  for (int i = 0; i < first; ++i)
    rng();
  for (int y = 0; y < 17; ++y) {
    std::mt19937 line(unsigned(first + y) * 2654435761u);
    int len = int(line() % 54);
    for (int x = 0; x < len; ++x) {
      char c = (line() % 6 == 0) ? ' ' : char('a' + line() % 26);
      g.at(13 + x, 4 + y) = Cell{uint8_t(c), 0x1F};
    }
  }
  return g;
}
Grid random_screen() {
  Grid g(W, H);
  std::mt19937 rng(12345);
  for (Cell &c : g.cells)
    c = Cell{uint8_t(1 + rng() % 255), uint8_t(rng() % 256)};
  return g;
}

struct Scenario {
  const char *name;
  Grid before;
  std::vector<Grid> frames;
  bool full_repaint = false;
};

std::vector<Scenario> scenarios() {
  std::vector<Scenario> out;
  {
    Scenario s{"typing into one field (20 keys)", typical(), {}};
    Grid g = s.before;
    const char *typed = "Hello World 12345678";
    for (int i = 0; typed[i]; ++i) {
      g.at(27 + i, 6) = Cell{uint8_t(typed[i]), 0x70};
      s.frames.push_back(g);
    }
    out.push_back(std::move(s));
  }
  {
    Scenario s{"window moving by one cell", typical(), {}};
    Grid g = desktop();
    dialog(g, 13, 4);
    s.frames.push_back(g);
    out.push_back(std::move(s));
  }
  out.push_back(Scenario{"text window scrolling by a line", text_window(0), {text_window(1)}});
  out.push_back(Scenario{"full repaint", typical(), {typical()}, true});
  {
    Grid plain = typical();
    for (Cell &c : plain.cells)
      if (c.ch == 0xB0) c.ch = ' ';
    out.push_back(Scenario{"full repaint, plain desktop", plain, {plain}, true});
  }
  out.push_back(Scenario{"full random screen", typical(), {random_screen()}});
  return out;
}

} // namespace

int main() {
  setlocale(LC_ALL, "C.UTF-8");
  setenv("TERM", "xterm-256color", 1);
  std::printf("%-34s %10s %10s %10s %8s %s\n", "frames (80x25, 16 colours)", "ours", "ncurses",
              "bound", "ours/nc", "checked");
  bool all_ok = true, all_within = true;
  for (Scenario &s : scenarios()) {
    Ours ours;
    Curses nc;
    ours.put(s.before);
    nc.put(s.before);
    size_t o = 0, c = 0, b = 0;
    int attr = -1;
    int bad_o = 0, bad_c = 0;
    Grid prev = s.before;
    for (const Grid &f : s.frames) {
      if (s.full_repaint) {
        ours.w.invalidate();
        prev = Grid(W, H, Cell{0, 0xFF});
      }
      o += ours.put(f);
      c += nc.put(f, s.full_repaint);
      b += bound(prev, f, attr);
      bad_o += ours.vt.mismatches(f);
      bad_c += nc.vt.mismatches(f);
      prev = f;
    }
    double ratio = c ? double(o) / double(c) : 0;
    std::printf("%-34s %10zu %10zu %10zu %8.2f %s\n", s.name, o, c, b, ratio,
                bad_o || bad_c ? ("MISMATCH ours " + std::to_string(bad_o) + " ncurses " +
                                  std::to_string(bad_c))
                                     .c_str()
                               : "0 cells differ");
    all_ok = all_ok && bad_o == 0;
    all_within = all_within && ratio <= 0.8;
  }
  std::printf("target ours/ncurses <= 0.80 on every frame: %s\n", all_within ? "met" : "NOT met");
  return all_ok ? 0 : 1;
}
