// Bytes written to the terminal for the same frames by the terminal display's
// writer, by ncurses 6 (through a pty, with leaveok and default colours), and
// the lower bound (the changed cells' text plus their attribute changes).
// Every output is also fed into libvterm and checked against the frame.
//
//   build/bench/bench_term_bytes            (or: make bench)
#include "device/cp437.h"
#include "device/terminal/cell_grid.h"
#include "device/terminal/screen_writer.h"
// curses.h has key names of its own.
#undef KEY_MOUSE
#undef KEY_BREAK
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using px::term::Cell;
using px::term::Grid;

namespace {

constexpr int W = 80, H = 25;
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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

// ---- libvterm check -------------------------------------------------------------

struct Vt {
  VTerm *vt = vterm_new(H, W);
  VTermScreen *scr = vterm_obtain_screen(vt);
  Vt() {
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(scr, 1);
  }
  ~Vt() { vterm_free(vt); }
  void feed(const std::string &s) {
    // Chunks of at most 4 KB, never cut inside a UTF-8 character (libvterm
    // does not join one split across writes).
    for (size_t i = 0; i < s.size();) {
      size_t n = std::min<size_t>(4096, s.size() - i);
      while (n > 1 && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        --n;
      vterm_input_write(vt, s.data() + i, n);
      i += n;
    }
  }
  // Cells that differ from the frame as the eye sees them (a blank's
  // foreground does not show).
  int mismatches(const Grid &g) {
    int bad = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        VTermScreenCell c;
        vterm_screen_get_cell(scr, VTermPos{y, x}, &c);
        const Cell &m = g.at(x, y);
        char32_t want = px::dev::cp437_to_unicode(m.ch);
        char32_t got = c.chars[0] ? char32_t(c.chars[0]) : U' ';
        auto idx = [](const VTermColor &k) {
          return VTERM_COLOR_IS_INDEXED(&k) ? k.indexed.idx : -1;
        };
        int fg = kAnsi[m.attr & 7] | (m.attr & 8), bg = kAnsi[(m.attr >> 4) & 7];
        bool blank = want == U' ' || want == 0xA0;
        if (got != want || idx(c.bg) != bg ||
            (!blank && (idx(c.fg) != fg || bool(c.attrs.blink) != bool(m.attr & 0x80))))
          ++bad;
      }
    return bad;
  }
};

// ---- Our writer -------------------------------------------------------------------

struct Ours {
  px::term::ScreenWriter w;
  Vt vt;
  Ours() { w.reset(W, H, px::term::WriterOptions{}); }
  size_t put(const Grid &g) {
    std::string out;
    w.frame(g, px::term::CursorWant{}, out);
    vt.feed(out);
    return out.size();
  }
};

// ---- ncurses through a pty ---------------------------------------------------------

struct Curses {
  int master = -1, slave = -1;
  FILE *out = nullptr, *in = nullptr;
  SCREEN *scr = nullptr;
  std::thread reader;
  std::atomic<bool> run{true};
  std::mutex mu;
  std::string raw;
  Vt vt;
  int marks = 0;

  Curses() {
    winsize ws{};
    ws.ws_col = W;
    ws.ws_row = H;
    openpty(&master, &slave, nullptr, nullptr, &ws);
    reader = std::thread([this] {
      char b[8192];
      while (run) {
        pollfd pf{master, POLLIN, 0};
        if (poll(&pf, 1, 20) <= 0) continue;
        ssize_t n = read(master, b, sizeof b);
        if (n <= 0) break;
        std::lock_guard<std::mutex> g(mu);
        raw.append(b, size_t(n));
      }
    });
    out = fdopen(dup(slave), "w");
    in = fdopen(dup(slave), "r");
    scr = newterm("xterm-256color", out, in);
    set_term(scr);
    start_color();
    use_default_colors();
    leaveok(stdscr, TRUE);
    curs_set(0);
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg)
        init_pair(short(1 + fg * 8 + bg), short(kAnsi[fg & 7] | (fg & 8)), short(kAnsi[bg]));
    take();
  }
  ~Curses() {
    endwin();
    delscreen(scr);
    run = false;
    reader.join();
    fclose(out);
    fclose(in);
    close(master);
    close(slave);
  }
  // Everything written since the last call, up to a marker written now.
  std::string take() {
    const std::string mark = "\x1b]7777;" + std::to_string(++marks) + "\x1b\\";
    (void)!write(slave, mark.data(), mark.size());
    for (;;) {
      {
        std::lock_guard<std::mutex> g(mu);
        size_t at = raw.find(mark);
        if (at != std::string::npos) {
          std::string s = raw.substr(0, at);
          raw.erase(0, at + mark.size());
          return s;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  size_t put(const Grid &g, bool full = false) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Cell &c = g.at(x, y);
        wchar_t wc[2] = {wchar_t(px::dev::cp437_to_unicode(c.ch)), 0};
        cchar_t cc;
        attr_t a = (c.attr & 0x80) ? A_BLINK : A_NORMAL;
        setcchar(&cc, wc, a, short(1 + (c.attr & 15) * 8 + ((c.attr >> 4) & 7)), nullptr);
        mvadd_wch(y, x, &cc);
      }
    if (full) clearok(curscr, TRUE);
    refresh();
    std::string s = take();
    vt.feed(s);
    return s.size();
  }
};

// ---- Lower bound ---------------------------------------------------------------------

// Bytes of the shortest SGR that changes colours (and blink) from a to b.
size_t sgr_bytes(int a, int b) {
  if (a < 0) a = 0x100; // unknown: every part changes
  size_t n = 0, parts = 0;
  if (a > 0xFF || (a & 15) != (b & 15)) n += 2, ++parts;
  if (a > 0xFF || ((a >> 4) & 7) != ((b >> 4) & 7)) n += 2, ++parts;
  if (a > 0xFF || (a & 0x80) != (b & 0x80)) n += (b & 0x80) ? 1 : 2, ++parts;
  return parts ? n + parts - 1 + 3 : 0;
}

// The lower bound for a frame: the changed cells' text plus an SGR wherever
// the attribute changes along them; attr carries the last one across frames.
size_t bound(const Grid &from, const Grid &to, int &attr) {
  size_t n = 0;
  for (size_t i = 0; i < to.cells.size(); ++i) {
    if (from.cells[i] == to.cells[i]) continue;
    char32_t u = px::dev::cp437_to_unicode(to.cells[i].ch);
    n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    if (to.cells[i].attr != attr) n += sgr_bytes(attr, to.cells[i].attr);
    attr = to.cells[i].attr;
  }
  return n;
}

// The same for one frame alone (its first change pays a full SGR).
[[maybe_unused]] size_t bound(const Grid &from, const Grid &to) {
  int attr = -1;
  return bound(from, to, attr);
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
