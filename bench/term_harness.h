// The byte benchmarks' shared harness: the terminal display's writer (Ours),
// ncurses 6 driven through a pty with leaveok and default colours (Curses),
// a libvterm screen that checks every output against its frame (Vt), and the
// lower bound of a frame (the changed cells' text plus their attribute
// changes). Used by bench_term_bytes and bench_window_workloads.
#pragma once
#include "device/cp437.h"
#include "device/terminal/cell_grid.h"
#include "device/terminal/screen_writer.h"
// curses.h has key names of its own.
#undef KEY_MOUSE
#undef KEY_BREAK
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace term_harness {

using px::term::Cell;
using px::term::Grid;

// Every frame is 80x25 in 16 colours.
constexpr int W = 80, H = 25;
// PC colour n is ANSI colour kAnsi[n & 7], bright with n & 8.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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
inline size_t sgr_bytes(int a, int b) {
  if (a < 0) a = 0x100; // unknown: every part changes
  size_t n = 0, parts = 0;
  if (a > 0xFF || (a & 15) != (b & 15)) n += 2, ++parts;
  if (a > 0xFF || ((a >> 4) & 7) != ((b >> 4) & 7)) n += 2, ++parts;
  if (a > 0xFF || (a & 0x80) != (b & 0x80)) n += (b & 0x80) ? 1 : 2, ++parts;
  return parts ? n + parts - 1 + 3 : 0;
}

// The lower bound for a frame: the changed cells' text plus an SGR wherever
// the attribute changes along them; attr carries the last one across frames.
inline size_t bound(const Grid &from, const Grid &to, int &attr) {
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
inline size_t bound(const Grid &from, const Grid &to) {
  int attr = -1;
  return bound(from, to, attr);
}

} // namespace term_harness
