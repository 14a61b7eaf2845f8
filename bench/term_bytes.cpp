// Bytes written to the terminal for the same frames by the terminal display's
// writer and by ncurses 6 (through a pty, with leaveok and default colours),
// next to a reference figure (the changed cells' text plus their attribute
// changes) and the changed non-blank cells' text alone. The frames run twice: as drawn, with line
// and shade characters (our writer and wide ncurses), and with every such character replaced by an
// ASCII one (our writer, wide and narrow ncurses: the narrow library cannot write UTF-8). Every
// output is fed into libvterm and checked against the frame.
//
//   build/bench/bench_term_bytes            (or: make bench)
#include "bench/term_harness.h"

#include <locale.h>

#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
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

// The ASCII stand-in of a character: line drawing as = | +, the shade as #,
// anything else outside printable ASCII as some printable character.
uint8_t ascii_of(uint8_t ch) {
  const char32_t u = px::dev::cp437_to_unicode(ch);
  if (u >= 0x20 && u <= 0x7E) return ch;
  switch (ch) {
  case 0xB0:
    return '#';
  case 0xCD:
    return '=';
  case 0xBA:
    return '|';
  case 0xC9:
  case 0xBB:
  case 0xC8:
  case 0xBC:
    return '+';
  default:
    return uint8_t('!' + ch % 94);
  }
}
Grid ascii(Grid g) {
  for (Cell &c : g.cells)
    c.ch = ascii_of(c.ch);
  return g;
}
Scenario ascii(const Scenario &s) {
  Scenario a{s.name, ascii(s.before), {}, s.full_repaint};
  for (const Grid &f : s.frames)
    a.frames.push_back(ascii(f));
  return a;
}

struct Row {
  size_t bytes = 0;
  int bad = 0;
};

// One writer's bytes for a scenario, each frame checked in libvterm.
template <class Writer> Row run(Writer &w, const Scenario &s) {
  Row r;
  w.put(s.before);
  for (const Grid &f : s.frames) {
    if constexpr (std::is_same_v<Writer, Ours>) {
      if (s.full_repaint) w.w.invalidate();
      r.bytes += w.put(f);
    } else {
      r.bytes += w.put(f, s.full_repaint);
    }
    r.bad += w.vt.mismatches(f);
  }
  return r;
}

// The reference figure of a scenario, and the changed non-blank cells' text
// alone (a full repaint changes every cell).
std::pair<size_t, size_t> reference_of(const Scenario &s) {
  size_t b = 0, t = 0;
  int attr = -1;
  Grid prev = s.before;
  for (const Grid &f : s.frames) {
    if (s.full_repaint) prev = Grid(W, H, Cell{0, 0xFF});
    b += reference(prev, f, attr);
    t += changed_text(prev, f);
    prev = f;
  }
  return {b, t};
}

std::string ratio(size_t a, size_t b) {
  char t[16];
  std::snprintf(t, sizeof t, "%.2f", b ? double(a) / double(b) : 0.0);
  return t;
}

} // namespace

int main() {
  setlocale(LC_ALL, "C.UTF-8");
  setenv("TERM", "xterm-256color", 1);
  bool all_ok = true, within_w = true, within_n = true;
  for (int pass = 0; pass < 2; ++pass) {
    const bool as_ascii = pass == 1;
    std::printf("%s\n", as_ascii ? "\nthe same frames in ASCII (line drawing as = | +, shade as #)"
                                 : "frames as drawn (UTF-8 line drawing and shades)");
    std::printf("%-34s %8s %9s %8s %9s %6s %8s %8s %s\n", "frames (80x25, 16 colours)", "ours",
                "ncursesw", "ncurses", "reference", "text", "ours/ncw", "ours/nc", "checked");
    for (const Scenario &drawn : scenarios()) {
      const Scenario s = as_ascii ? ascii(drawn) : drawn;
      Ours ours;
      Curses wide(Flavour::Wide);
      const Row o = run(ours, s), c = run(wide, s);
      Row n;
      bool narrow = as_ascii && ascii_only(s.before);
      for (const Grid &f : s.frames)
        narrow = narrow && ascii_only(f);
      if (narrow) {
        Curses nc(Flavour::Narrow);
        n = run(nc, s);
      }
      std::string checked = "0 cells differ";
      if (o.bad || c.bad || n.bad)
        checked = "MISMATCH ours " + std::to_string(o.bad) + " ncursesw " + std::to_string(c.bad) +
                  " ncurses " + std::to_string(n.bad);
      const auto [ref, text] = reference_of(s);
      std::printf("%-34s %8zu %9zu %8s %9zu %6zu %8s %8s %s\n", s.name, o.bytes, c.bytes,
                  narrow ? std::to_string(n.bytes).c_str() : "-", ref, text,
                  ratio(o.bytes, c.bytes).c_str(), narrow ? ratio(o.bytes, n.bytes).c_str() : "-",
                  checked.c_str());
      all_ok = all_ok && o.bad == 0;
      within_w = within_w && double(o.bytes) <= 0.8 * double(c.bytes);
      if (narrow) within_n = within_n && double(o.bytes) <= 0.8 * double(n.bytes);
    }
  }
  std::printf("\ntarget ours <= 0.80 x ncurses on every frame: against ncursesw %s, against "
              "ncurses %s\n",
              within_w ? "met" : "NOT met", within_n ? "met" : "NOT met");
  return all_ok ? 0 : 1;
}
