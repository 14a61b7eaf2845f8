// The terminal display: the device record over an xterm-like terminal. The
// painting slots change a cell grid (the device layer's GridDisplay, shared
// with the memory display); before every wait for input or delay the writer
// sends the differences, looking only at the rows painted since the last
// flush. Input is read raw, decoded by grammar into PC key codes and mouse
// events, and kept as type-ahead.
#include "terminal_display.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "../device_common.h"
#include "../grid_record.h"
#include "key_decoder.h"
#include "px_term.h"
#include "screen_writer.h"
#include "term_caps.h"
#include "tty_session.h"

namespace px::term {

namespace {

constexpr int kEscMs = 25;    // a lone Esc is taken after this long
constexpr int kPasteMs = 500; // a paste with no end mark ends after this pause

struct Item {
  bool mouse = false;
  uint16_t key = 0;
  uint8_t mods = 0;
  moupos_struct pos{};
};

// Input outlives a reopen of the display (the resize hook reopens it), so
// type-ahead is kept across it.
struct Input {
  KeyDecoder dec;
  std::vector<uint8_t> buf;
  long buf_since_ms = 0; // when the undecoded bytes in buf arrived
  long last_byte_ms = 0; // when the last bytes arrived
  std::deque<Item> items;
  int buttons = 0; // 1 left, 2 middle, 4 right
  int mcol = 0, mrow = 0;
  int shift = 0;
};

// The grid, the cursor and the painting are the shared grid display's (the
// grid marks the rows each slot touches); the terminal adds the writer that
// sends the differences at each flush. It draws no mouse cursor of its own:
// the terminal shows its pointer, so codes 15-18 need no hook.
struct State final : px::dev::GridDisplay {
  bool open = false;
  dig_struct *d = nullptr;
  int mode = 0;
  ScreenWriter writer;
  WriterOptions wopt;
  std::string out;
};

State st;
px::dev::GridDisplay &grid_display() { return st; }
Input in;
pxterm_ResizeFn g_resize_hook = nullptr;
pxterm_HangupFn g_hangup_hook = nullptr;
bool g_in_resize_hook = false;
bool g_gone = false;
bool g_exact_blanks = false;

long now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool env_is(const char *name, const char *value) {
  const char *v = getenv(name);
  return v && strcmp(v, value) == 0;
}

// Whether the terminal shows colours: not with NO_COLOR set (to anything but
// the empty string) or when terminfo offers fewer than 8.
bool terminal_is_mono(const TermCaps &caps) {
  const char *nc = getenv("NO_COLOR");
  if (nc && *nc) return true;
  return caps.colors >= 0 && caps.colors < 8;
}

// What the terminal takes (term_caps.h), judged at each open; the mouse form
// decides whether starting the mouse finds one.
MouseForm g_mouse_form = MouseForm::all;
// /dev/tty when the display opened it (standard input or output was not the
// terminal); closed when the display closes for good.
int g_own_tty = -1;

void release_own_tty() {
  if (g_own_tty < 0 || tty::active()) return;
  ::close(g_own_tty);
  g_own_tty = -1;
}

[[noreturn]] void hang_up() {
  g_gone = true;
  static bool once = false;
  if (!once) {
    once = true;
    if (g_hangup_hook) g_hangup_hook();
  }
  tty::end();
  std::exit(PXTERM_EXIT_HANGUP);
}

// DECSCUSR shape for a cursor type: the block shapes blink as a block, the
// underlines as an underline, the bar across the middle as a bar.
int decscusr(int type) {
  switch (type) {
  case 1:
  case 2:
    return 1;
  case 4:
    return 5;
  default:
    return 3;
  }
}

void clip_notice() {
  char b[120];
  std::snprintf(b, sizeof b, "The terminal is %dx%d; the screen needs %dx%d and is cut off here.",
                st.writer.cols(), st.writer.rows(), st.grid.cols(), st.grid.rows());
  st.writer.set_clip_notice(b);
}

void do_flush() {
  if (!st.open || g_gone) return;
  CursorWant cur;
  cur.visible = st.core.cursor_type != 0;
  cur.col = st.cur_col;
  cur.row = st.cur_row;
  cur.shape = decscusr(st.core.cursor_type);
  st.out.clear();
  try {
    st.writer.frame(st.grid, cur, st.out); // only the rows painted since the last one
  } catch (const std::exception &) {
    // Out of memory while composing the output: nothing of it is sent, and
    // the next flush repaints the whole screen from the grid.
    st.out.clear();
    st.writer.invalidate();
    return;
  }
  if (!st.out.empty() && !tty::write_all(st.out)) hang_up();
}

void take_size() {
  int c = 80, r = 25;
  tty::size(&c, &r);
  st.writer.reset(c, r, st.wopt);
  clip_notice();
}

// Signals seen while waiting: a stop and continue repaints everything, a
// resize takes the new size (through the hook) and repaints, a hangup ends.
// A delay leaves the resize to the next wait for input, so that the hook
// never reopens the display in the middle of a painting effect.
void handle_signals(bool resize_too) {
  if (tty::take_hangup()) hang_up();
  if (tty::take_continued() && st.open) st.writer.invalidate();
  if (resize_too && tty::take_resized() && st.open) {
    take_size();
    if (g_resize_hook && !g_in_resize_hook) {
      g_in_resize_hook = true;
      g_resize_hook(st.writer.cols(), st.writer.rows());
      g_in_resize_hook = false;
    }
  }
}

// Turns a decoded mouse report into mouse events: none when it changes
// nothing the program can see (or is one of the extra buttons 8-11, which
// the PC's mouse did not have); a wheel turn is an event of its own with
// MOU_WHEELUP or MOU_WHEELDOWN and no button; a press somewhere else
// than the last report (a terminal that reports no motion without a button)
// first moves the mouse there, as the PC's driver would have seen it.
bool mouse_item(const MouseReport &m, Item &it);

void mouse_items(const MouseReport &m, uint8_t mods) {
  if (m.button == 64 || m.button == 65) {
    if (m.release) return;
    Item w;
    w.mouse = true;
    w.mods = mods;
    w.pos = moupos_struct{short(m.col), short(m.row),
                          short(m.button == 64 ? MOU_WHEELUP : MOU_WHEELDOWN)};
    in.items.push_back(w);
    in.mcol = m.col;
    in.mrow = m.row;
    return;
  }
  if (m.button >= 64) return;
  const bool press = !m.release && !m.motion && m.button < 3;
  if (press && in.buttons == 0 && (m.col != in.mcol || m.row != in.mrow)) {
    Item mv;
    mv.mouse = true;
    mv.mods = mods;
    mv.pos = moupos_struct{short(m.col), short(m.row), short(MOU_MOVED)};
    in.items.push_back(mv);
    in.mcol = m.col;
    in.mrow = m.row;
  }
  Item it;
  it.mods = mods;
  if (mouse_item(m, it)) in.items.push_back(it);
}

bool mouse_item(const MouseReport &m, Item &it) {
  if (m.button >= 64) return false;
  static constexpr int kBit[3] = {1, 2, 4};
  int b = in.buttons;
  if (m.release)
    b = m.button < 3 ? b & ~kBit[m.button] : 0;
  else if (m.motion)
    b = m.button < 3 ? b | kBit[m.button] : 0;
  else if (m.button < 3)
    b |= kBit[m.button];
  const bool moved = m.col != in.mcol || m.row != in.mrow;
  if (!moved && b == in.buttons) return false;
  in.buttons = b;
  in.mcol = m.col;
  in.mrow = m.row;
  int flags = 0;
  if (b & 1) flags |= moved ? MOU_LDRAG : MOU_LHOLD;
  if (b & 4) flags |= moved ? MOU_RDRAG : MOU_RHOLD;
  if (b & 2) flags |= moved ? MOU_MDRAG : MOU_MHOLD;
  if (!b && moved) flags = MOU_MOVED;
  it.mouse = true;
  it.pos = moupos_struct{short(m.col), short(m.row), short(flags)};
  return true;
}

// Decodes the bytes read so far; more = false once the lone-Esc time passed.
void decode(bool more) {
  size_t off = 0;
  while (off < in.buf.size()) {
    InputEvent e = in.dec.decode(in.buf.data() + off, in.buf.size() - off, more);
    if (e.kind == InputEvent::NeedMore) break;
    off += e.consumed;
    Item it;
    it.mods = e.mods;
    if (e.kind == InputEvent::Key) {
      it.key = e.key;
      in.items.push_back(it);
    } else if (e.kind == InputEvent::Mouse && st.core.mouse_on) {
      mouse_items(e.mouse, e.mods);
    }
  }
  in.buf.erase(in.buf.begin(), in.buf.begin() + long(off));
  if (!in.buf.empty() && off > 0) in.buf_since_ms = now_ms();
}

// Reads what the terminal sent, waiting at most wait_ms (-1: no limit).
void read_some(int wait_ms) {
  const int fd = tty::in_fd();
  if (!in.buf.empty()) {
    // The rest of a sequence may be waiting already: look before the
    // lone-Esc time counts as passed.
    long left = in.buf_since_ms + kEscMs - now_ms();
    if (left < 0) left = 0;
    if (wait_ms < 0 || wait_ms > left) wait_ms = int(left);
  }
  if (in.dec.in_paste()) {
    long left = in.last_byte_ms + kPasteMs - now_ms();
    if (left < 0) left = 0;
    if (wait_ms < 0 || wait_ms > left) wait_ms = int(left);
  }
  pollfd pf{fd, POLLIN, 0};
  int r = ::poll(&pf, 1, wait_ms);
  if (r < 0) return; // a signal: the caller looks at it
  if (r == 0) {
    if (!in.buf.empty() && now_ms() - in.buf_since_ms >= kEscMs) decode(false);
    if (in.dec.in_paste() && now_ms() - in.last_byte_ms >= kPasteMs) in.dec.end_paste();
    return;
  }
  if (pf.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    uint8_t b[4096];
    ssize_t n = ::read(fd, b, sizeof b);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) hang_up(); // end of file or EIO: the terminal is gone
    const long now = now_ms();
    if (in.dec.in_paste() && now - in.last_byte_ms >= kPasteMs) in.dec.end_paste();
    in.last_byte_ms = now;
    if (in.buf.empty()) in.buf_since_ms = in.last_byte_ms;
    in.buf.insert(in.buf.end(), b, b + n);
    decode(true);
  }
}

// Waits for input within limit hundredths (-1: no limit; 0: only what is
// there); true when an item is queued.
bool await(int limit) {
  const long deadline = limit < 0 ? -1 : now_ms() + long(limit) * 10;
  bool looked = false;
  for (;;) {
    handle_signals(true);
    if (!st.open) return false;
    if (!in.items.empty()) return true;
    do_flush();
    long wait = -1;
    if (deadline >= 0) {
      wait = deadline - now_ms();
      if (wait < 0) wait = 0;
    }
    if (looked && wait == 0) return false;
    read_some(int(wait));
    looked = true;
  }
}

// ---- Slots -----------------------------------------------------------------

void t_close(dig_struct *d) {
  if (!st.open) return;
  st.open = false;
  if (!g_in_resize_hook) {
    // A reopen from the resize hook keeps the terminal as it is.
    if (!g_gone) tty::end();
    release_own_tty();
    in = Input{};
  }
  if (d) {
    d->state = nullptr;
    d->statesize = 0;
  }
}

int t_wait_input(dig_struct *, int limit) {
  if (!st.open || !await(limit)) return KEY_NONE;
  const Item &it = in.items.front();
  return it.mouse ? KEY_MOUSE : it.key;
}

int t_read_input(dig_struct *, moupos_struct *event) {
  for (;;) {
    if (!st.open || !await(-1)) return KEY_NONE;
    Item it = in.items.front();
    in.items.pop_front();
    if (it.mouse && !event) continue;
    in.shift = (in.shift & 0x80) | (it.mods & kModShift ? 0x02 : 0) |
               (it.mods & kModCtrl ? 0x04 : 0) | (it.mods & kModAlt ? 0x08 : 0);
    if (it.mouse) {
      *event = it.pos;
      return KEY_MOUSE;
    }
    if (it.key == 0x5200) in.shift ^= 0x80; // Insert toggles the insert state
    return it.key;
  }
}

int t_shift_state(dig_struct *) { return in.shift; }

int t_clock(dig_struct *) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const long long h = (long long)ts.tv_sec * 100 + ts.tv_nsec / 10000000;
  return int(h % 60000);
}

void t_delay(dig_struct *, int hundredths) {
  do_flush();
  if (hundredths <= 0) return;
  timespec left{hundredths / 100, long(hundredths % 100) * 10000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    handle_signals(false);
    do_flush(); // after a stop and continue the screen is painted again at once
  }
}

void t_sound(dig_struct *d, int, int hundredths) {
  if (!st.core.sound_on) return;
  if (!tty::write_all("\a", 1)) hang_up();
  t_delay(d, hundredths);
}

bool detect_mouse(dig_struct *) { return g_mouse_form != MouseForm::none; }

// The resize hook through the device record: in points to the new hook (a
// null hook removes it), out (when given) receives the one it replaces.
int set_resize_hook(void *inp, void *out) {
  if (!inp) return 0;
  const pxterm_ResizeFn old = pxterm_SetResizeHook(*static_cast<pxterm_ResizeFn *>(inp));
  if (out) *static_cast<pxterm_ResizeFn *>(out) = old;
  return 1;
}

int t_hard_control(dig_struct *d, int code, void *inp, void *out) {
  if (code == HCTL_RESIZE_HOOK) return set_resize_hook(inp, out);
  const int r = px::dev::hard_control(d, st.core, code, inp, out, detect_mouse);
  if (code == HCTL_FLUSH_KEYS) { // also the start of a sequence still waiting for its end
    in.buf.clear();
    in.items.clear();
  }
  if (code == HCTL_MOUSE_START || code == HCTL_MOUSE_STOP) { // last position and buttons start at 0
    tty::set_mouse(st.core.mouse_on);
    in.buttons = 0;
    in.mcol = in.mrow = 0;
  }
  return r;
}

bool reported_once = false;

} // namespace

int open_on(dig_struct *d, int mode, int in_fd, int out_fd) {
  if (!d || st.open) return 0;
  const TermCaps caps = detect_caps(out_fd);
  const bool mono_term = terminal_is_mono(caps);
  const int in_force = mono_term ? PX_MODE_MONO : PX_MODE_CO80;
  if (mode == PX_MODE_CO80 && mono_term) return 0;
  // A mode the terminal has too few rows for fails before the terminal is
  // touched, so that trying it changes nothing on the screen.
  {
    int c = 0, r = 0;
    if ((tty::size_of(out_fd, &c, &r) || tty::size_of(in_fd, &c, &r)) &&
        ((mode == PX_MODE_EGA43 && r < 43) || (mode == PX_MODE_VGA50 && r < 50)))
      return 0;
  }
  const bool had_tty = tty::active();
  std::string err;
  if (!had_tty && !tty::begin(in_fd, out_fd, mode_strings(caps), &err)) {
    if (!reported_once) std::fprintf(stderr, "%s\n", err.c_str());
    reported_once = true;
    return 0;
  }
  try {
    int tc = 80, tr = 25;
    tty::size(&tc, &tr);
    int cols, rows;
    px::dev::mode_size(mode, &cols, &rows);
    if ((mode == PX_MODE_EGA43 && tr < 43) || (mode == PX_MODE_VGA50 && tr < 50)) {
      if (!had_tty) tty::end();
      return 0;
    }
    if (mode == in_force) { // the terminal's own size, but never less than 80x25
      cols = tc > 80 ? tc : 80;
      rows = tr > 25 ? tr : 25;
    }
    g_gone = false;
    st = State{};
    st.mode = mode;
    st.reset_grid(mode, cols, rows);
    st.wopt.mono = mono_term || mode == PX_MODE_MONO;
    st.wopt.blink_bright = env_is("PANELIX_BLINK", "bright");
    st.wopt.exact_blanks = g_exact_blanks;
    st.wopt.colors8 = caps.colors >= 8 && caps.colors < 16;
    st.wopt.cursor_shape = caps.cursor_shape;
    st.wopt.glyphs = caps.glyphs;
    st.wopt.acsc = caps.acsc;
    st.wopt.smacs = caps.smacs;
    st.wopt.rmacs = caps.rmacs;
    g_mouse_form = caps.mouse;
    st.writer.reset(tc, tr, st.wopt);
    clip_notice();
    st.d = d;
  } catch (const std::exception &) {
    // Out of memory while setting up the grid or the writer: the terminal
    // goes back to the state it was found in, and the open fails.
    st = State{};
    if (!had_tty) tty::end();
    return 0;
  }
  st.open = true;

  static constexpr px::dev::OwnSlots own{t_close, t_wait_input, t_read_input, t_shift_state,
                                         t_clock, t_delay,      t_sound,      t_hard_control};
  px::dev::fill_record<grid_display>(d, own, &st, sizeof st);
  if (t_hard_control(d, HCTL_START, nullptr, nullptr) == 0) {
    t_close(d);
    return 0;
  }
  do_flush();
  return 1;
}

int open(dig_struct *d, int mode) {
  // A reopen from the resize hook keeps the terminal it has.
  if (tty::active()) return open_on(d, mode, tty::in_fd(), tty::out_fd());
  if (isatty(0) && isatty(1)) return open_on(d, mode, 0, 1);
  // Output sent elsewhere (a file, a pipe, $(...)) or input from elsewhere:
  // the screen and the keys use the controlling terminal, and standard
  // output stays the program's own.
  if (g_own_tty < 0) g_own_tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (g_own_tty < 0) {
    if (!reported_once)
      std::fputs("panelix: standard input and output are not a terminal; "
                 "set PANELIX_DISPLAY=memory to run without one\n",
                 stderr);
    reported_once = true;
    return 0;
  }
  const int r = open_on(d, mode, g_own_tty, g_own_tty);
  release_own_tty(); // a mode that failed gives it back at once
  return r;
}

int available_rows() {
  if (tty::active()) {
    int c, r;
    return tty::size(&c, &r) ? r : 0;
  }
  int c, r;
  if (isatty(1)) return tty::size(&c, &r) ? r : 0;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  const bool known = tty::size_of(fd, &c, &r);
  ::close(fd);
  return known ? r : 0;
}

void flush() { do_flush(); }
void set_exact_blanks(bool on) { g_exact_blanks = on; }

} // namespace px::term

extern "C" {
pxterm_ResizeFn pxterm_SetResizeHook(pxterm_ResizeFn fn) {
  pxterm_ResizeFn old = px::term::g_resize_hook;
  px::term::g_resize_hook = fn;
  return old;
}
pxterm_HangupFn pxterm_SetHangupHook(pxterm_HangupFn fn) {
  pxterm_HangupFn old = px::term::g_hangup_hook;
  px::term::g_hangup_hook = fn;
  return old;
}
}
