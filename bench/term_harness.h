// The byte benchmarks' shared harness: the terminal display's writer (Ours),
// ncurses 6, wide or narrow, driven through a pty with leaveok and default
// colours (Curses, through the curses_frames helpers), a libvterm screen that
// checks every output against its frame (Vt), and a reference figure for a
// frame (the changed cells' text plus their attribute changes; not a lower
// bound: scrolling, erasing and repeating can all do with fewer bytes). Used
// by bench_term_bytes and bench_window_workloads.
#pragma once
#include "device/cp437.h"
#include "device/terminal/cell_grid.h"
#include "device/terminal/screen_writer.h"
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Which ncurses library draws the frames: the wide one (any character) or the
// narrow one (ASCII frames only; it writes other bytes in a visible form).
enum class Flavour { Wide, Narrow };

inline const char *flavour_name(Flavour f) { return f == Flavour::Wide ? "ncursesw" : "ncurses"; }

// The directory of the running program (the helpers are built beside it).
inline std::string self_dir() {
  char b[4096];
  ssize_t n = readlink("/proc/self/exe", b, sizeof b - 1);
  std::string s = n > 0 ? std::string(b, size_t(n)) : std::string("./x");
  return s.substr(0, s.rfind('/'));
}

// ncurses in a child process (curses_frames_w or curses_frames_n) on a pty:
// the frames go to it through a pipe, and what it writes to the terminal is
// read back up to the marker it writes after each refresh.
struct Curses {
  int master = -1, frames = -1;
  pid_t pid = -1;
  std::thread reader;
  std::atomic<bool> run{true};
  std::mutex mu;
  std::string raw;
  Vt vt;
  int marks = 0;

  explicit Curses(Flavour f = Flavour::Wide) {
    signal(SIGPIPE, SIG_IGN);
    const std::string exe =
        self_dir() + (f == Flavour::Wide ? "/curses_frames_w" : "/curses_frames_n");
    winsize ws{};
    ws.ws_col = W;
    ws.ws_row = H;
    int slave = -1, pipefd[2];
    // Close-on-exec, so that a second helper does not hold this one's pipe
    // open (it would never see the end of its frames).
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0 || pipe2(pipefd, O_CLOEXEC) != 0)
      die("no pseudo-terminal or pipe");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    pid = fork();
    if (pid == 0) {
      dup2(slave, 0);
      dup2(slave, 1);
      if (pipefd[0] == 3)
        fcntl(3, F_SETFD, 0); // dup2 onto itself would keep close-on-exec
      else
        dup2(pipefd[0], 3);
      for (int fd : {slave, master, pipefd[0], pipefd[1]})
        if (fd > 3) close(fd);
      setenv("TERM", "xterm-256color", 1);
      execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    close(slave);
    close(pipefd[0]);
    frames = pipefd[1];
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
    take();
  }
  ~Curses() {
    close(frames);
    int status = 0;
    waitpid(pid, &status, 0);
    run = false;
    reader.join();
    close(master);
  }
  [[noreturn]] static void die(const std::string &why) {
    std::fprintf(stderr, "ncurses yardstick: %s\n", why.c_str());
    std::exit(2);
  }
  // Everything written since the last call, up to the helper's next marker.
  std::string take() {
    const std::string mark = "\x1b]7777;" + std::to_string(++marks) + "\x1b\\";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
      if (std::chrono::steady_clock::now() > until)
        die("no answer from the ncurses helper (is it built?)");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  size_t put(const Grid &g, bool full = false) {
    std::string msg(1, full ? 'R' : 'F');
    msg.reserve(1 + size_t(W * H) * 5);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Cell &c = g.at(x, y);
        const char32_t u = px::dev::cp437_to_unicode(c.ch);
        for (int k = 0; k < 4; ++k)
          msg += char((u >> (8 * k)) & 0xFF);
        msg += char(c.attr);
      }
    for (size_t at = 0; at < msg.size();) {
      ssize_t n = write(frames, msg.data() + at, msg.size() - at);
      if (n <= 0) die("the ncurses helper stopped");
      at += size_t(n);
    }
    std::string s = take();
    vt.feed(s);
    return s.size();
  }
};

// True when every cell of the grid is shown as ASCII (what the narrow library
// can draw in a UTF-8 terminal).
inline bool ascii_only(const Grid &g) {
  for (const Cell &c : g.cells) {
    const char32_t u = px::dev::cp437_to_unicode(c.ch);
    if (u < 0x20 || u > 0x7E) return false;
  }
  return true;
}

// ---- Reference -----------------------------------------------------------------------

// Bytes of the shortest SGR that changes colours (and blink) from a to b.
inline size_t sgr_bytes(int a, int b) {
  if (a < 0) a = 0x100; // unknown: every part changes
  size_t n = 0, parts = 0;
  if (a > 0xFF || (a & 15) != (b & 15)) n += 2, ++parts;
  if (a > 0xFF || ((a >> 4) & 7) != ((b >> 4) & 7)) n += 2, ++parts;
  if (a > 0xFF || (a & 0x80) != (b & 0x80)) n += (b & 0x80) ? 1 : 2, ++parts;
  return parts ? n + parts - 1 + 3 : 0;
}

// The reference for a frame: the changed cells' text, in order, plus the
// shortest SGR wherever the attribute changes along them, with no cursor
// moves; attr carries the last one across frames. A writer that rewrites
// changed cells pays at least this much; one that scrolls rows or erases runs
// of blanks can pay less.
inline size_t reference(const Grid &from, const Grid &to, int &attr) {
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

// The UTF-8 text of the changed cells that are not blank, alone.
inline size_t changed_text(const Grid &from, const Grid &to) {
  size_t n = 0;
  for (size_t i = 0; i < to.cells.size(); ++i) {
    if (from.cells[i] == to.cells[i]) continue;
    char32_t u = px::dev::cp437_to_unicode(to.cells[i].ch);
    if (u == U' ' || u == 0xA0) continue;
    n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
  }
  return n;
}

// The same for one frame alone (its first change pays a full SGR).
inline size_t reference(const Grid &from, const Grid &to) {
  int attr = -1;
  return reference(from, to, attr);
}

} // namespace term_harness
