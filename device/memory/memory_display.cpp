// The headless memory display: the device record over a cell grid, with a
// queue of input events and a virtual clock (see px_memdisp.h).
#include "memory_display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "../cp437.h"
#include "../device_common.h"
#include "../grid_record.h"
#include "../keys/keyscript.h"
#include "px_keys.h"
#include "px_memdisp.h"

namespace {

constexpr long kIdleLimit = 6000;         // a virtual minute of timed waits
constexpr long kPollsPerHundredth = 1000; // empty zero-limit polls per virtual hundredth
constexpr int kPauseLength = 100;         // {PAUSE} in a key script: one second

struct Item {
  enum Kind { key, mouse, pause } kind = key;
  int code = 0;
  moupos_struct pos{};
  long length = 0; // pause: hundredths
  long due = -1;   // pause: when it ends, fixed when it reaches the head
};

// Settings that outlive one open.
struct Config {
  int start_mode = PX_MODE_CO80;
  bool mouse_attached = true;
  bool forced = false;
  std::string screen_file;
  std::function<void()> on_ended;
};

// The grid, the cursor and the painting are the shared grid display's; the
// memory display adds the input queue, the virtual clock and the counters.
struct State final : px::dev::GridDisplay {
  State() { grid.resize(80, 25); }
  bool open = false;
  dig_struct *d = nullptr;
  int mode = PX_MODE_CO80;
  bool break_flag = false;
  int shift = 0;
  std::deque<Item> queue;
  long now = 0, idle = 0, zero_polls = 0;
  std::string screen_file;
  px::memdisp::MouseCursorCounts counts{};
  std::vector<px::memdisp::Sound> sounds;

private:
  // Like the terminal display, this one draws no mouse cursor, so the hide
  // and show codes only count (checked at close by check_mouse_brackets).
  void mouse_cursor(int code) override {
    switch (code) {
    case DCTL_HIDE_MOUSE:
      ++counts.hide15;
      break;
    case DCTL_SHOW_MOUSE:
      ++counts.show16;
      break;
    case DCTL_MOUSE_OFF:
      ++counts.hide17;
      break;
    case DCTL_MOUSE_ON:
      ++counts.show18;
      break;
    default:
      break;
    }
  }
};

// Kept for the life of the program (never destroyed), so that a close that
// comes late during exit still finds the display.
State &S() {
  static State *s = new State();
  return *s;
}
px::dev::GridDisplay &grid_display() { return S(); }
Config &C() {
  static Config *c = new Config();
  return *c;
}
dig_struct owned_record;

void write_dump() {
  if (S().screen_file.empty()) return;
  std::FILE *f = std::fopen(S().screen_file.c_str(), "wb");
  const std::string dump = S().grid.dump();
  bool ok = f && std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
  int err = errno;
  if (f && std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok)
    std::fprintf(stderr, "panelix: cannot write the screen dump to %s: %s\n",
                 S().screen_file.c_str(), std::strerror(err ? err : EIO));
}

// The keys have run out: a handler decides, or the program ends with the dump.
void keys_ended() {
  if (C().on_ended) {
    C().on_ended();
    return;
  }
  write_dump();
  std::fputs("panelix: key script ended\n", stderr);
  std::fflush(nullptr);
  std::_Exit(px::memdisp::kKeysEndedStatus);
}

// The event at the head of the queue; pauses that are over and mouse events
// while the mouse is off are dropped on the way. nullptr when nothing is left.
Item *head() {
  while (!S().queue.empty()) {
    Item &it = S().queue.front();
    if (it.kind == Item::pause) {
      if (it.due < 0) it.due = S().now + it.length;
      if (S().now >= it.due) {
        S().queue.pop_front();
        continue;
      }
      return &it;
    }
    if (it.kind == Item::mouse && !S().core.mouse_on) {
      S().queue.pop_front();
      continue;
    }
    return &it;
  }
  return nullptr;
}

void consumed() {
  S().idle = 0;
  S().zero_polls = 0;
}

// A poll with limit 0 that found nothing: a program that only polls still
// sees time pass (slowly), so that it cannot spin forever after the keys end.
void empty_poll(bool keys_left) {
  if (++S().zero_polls % kPollsPerHundredth) return;
  ++S().now;
  if (!keys_left && ++S().idle >= kIdleLimit) keys_ended();
}

// ---- Slots -------------------------------------------------------------------

// Painting brackets every update with 15/16, and disp_Close ends with one
// unmatched 17: anything else means a bracket was lost.
void check_mouse_brackets() {
  const auto &c = S().counts;
  const long extra17 = c.hide17 - c.show18;
  if (c.hide15 != c.show16 || extra17 < 0 || extra17 > 1)
    std::fprintf(stderr,
                 "panelix: mouse cursor hides and shows do not pair up "
                 "(15/16: %ld/%ld, 17/18: %ld/%ld)\n",
                 static_cast<long>(c.hide15), static_cast<long>(c.show16),
                 static_cast<long>(c.hide17), static_cast<long>(c.show18));
}

// Marks the display closed and detaches the record, without the checks and
// the dump of a real close (also for an open that could not be finished).
void forget(dig_struct *d) {
  S().open = false;
  S().d = nullptr;
  S().queue.clear();
  if (d) {
    d->state = nullptr;
    d->statesize = 0;
  }
}

void m_close(dig_struct *d) {
  if (!S().open) return;
  check_mouse_brackets();
  write_dump();
  forget(d);
}

int m_wait_input(dig_struct *, int limit) {
  for (;;) {
    if (S().break_flag) return KEY_BREAK;
    Item *h = head();
    if (h && h->kind != Item::pause) return h->kind == Item::mouse ? KEY_MOUSE : h->code;
    if (h) { // a paused key: it comes when the pause is over
      if (limit < 0 || (limit > 0 && S().now + limit >= h->due)) {
        S().now = h->due;
        continue;
      }
      if (limit > 0) {
        S().now += limit;
        return KEY_NONE;
      }
      empty_poll(true);
      return KEY_NONE;
    }
    if (limit < 0) {
      keys_ended();
      return KEY_NONE;
    }
    if (limit > 0) {
      S().now += limit;
      S().idle += limit;
      if (S().idle >= kIdleLimit) keys_ended();
      return KEY_NONE;
    }
    empty_poll(false);
    return KEY_NONE;
  }
}

int m_read_input(dig_struct *, moupos_struct *event) {
  for (;;) {
    if (S().break_flag) {
      S().break_flag = false;
      return KEY_BREAK;
    }
    Item *h = head();
    if (!h) {
      keys_ended();
      return KEY_NONE;
    }
    if (h->kind == Item::pause) {
      S().now = h->due;
      continue;
    }
    const Item it = *h;
    S().queue.pop_front();
    consumed();
    if (it.kind == Item::mouse) {
      if (!event) continue;
      *event = it.pos;
      return KEY_MOUSE;
    }
    return px::dev::translate_key(it.code);
  }
}

int m_shift_state(dig_struct *) { return S().shift; }
int m_clock(dig_struct *) { return static_cast<int>(S().now % 60000); }
void m_delay(dig_struct *, int hundredths) {
  if (hundredths > 0) S().now += hundredths;
}
void m_sound(dig_struct *d, int tone, int hundredths) {
  if (!S().core.sound_on) return;
  S().sounds.push_back({tone, hundredths});
  m_delay(d, hundredths);
}

bool detect_mouse(dig_struct *) { return C().mouse_attached; }

// The memory display keeps its size: it answers HCTL_RESIZE_HOOK with 0.
int m_hard_control(dig_struct *d, int code, void *in, void *out) {
  return px::dev::hard_control(d, S().core, code, in, out, detect_mouse);
}

// Queues a script; one line per malformed token goes to errors. Events go
// straight into the queue as they are read, so a long script costs one queue
// item per key and nothing more.
int queue_script(std::string_view text, const std::string &where, std::string *errors) {
  px::keys::Reader reader = px::keys::Reader::from_text(text);
  const size_t before = S().queue.size();
  for (;;) {
    const px::keys::Event ev = reader.next();
    if (!ev.error.empty() && errors)
      *errors += where + " line " + std::to_string(ev.line) + ": " + ev.error + "; skipped\n";
    Item it;
    switch (ev.kind) {
    case px::keys::Kind::end:
      return static_cast<int>(S().queue.size() - before);
    case px::keys::Kind::key:
      it.code = ev.code;
      break;
    case px::keys::Kind::mouse:
      it.kind = Item::mouse;
      it.code = KEY_MOUSE;
      it.pos = ev.mouse;
      break;
    case px::keys::Kind::pause:
      it.kind = Item::pause;
      it.length = kPauseLength;
      break;
    default:
      continue; // prompts, bad tokens
    }
    S().queue.push_back(it);
  }
}

int open_display(dig_struct *d, int mode) {
  if (!d || S().open) return 0;
  int cols, rows;
  px::dev::mode_size(mode, &cols, &rows);
  S() = State{};
  S().mode = mode;
  S().reset_grid(mode, cols, rows);
  S().screen_file = C().screen_file;
  S().d = d;
  S().open = true;

  static constexpr px::dev::OwnSlots own{m_close, m_wait_input, m_read_input, m_shift_state,
                                         m_clock, m_delay,      m_sound,      m_hard_control};
  px::dev::fill_record<grid_display>(d, own, &S(), sizeof(State));
  if (m_hard_control(d, HCTL_START, nullptr, nullptr) == 0) {
    m_close(d);
    return 0;
  }
  return 1;
}

} // namespace

namespace px::mem {

int open_from_env(dig_struct *d, int mode) {
  if (!d || S().open) return 0;
  std::string script;
  const char *keys = std::getenv("PANELIX_KEYS");
  if (keys && *keys) {
    std::string error;
    if (!px::keys::read_file(keys, script, error)) {
      std::fprintf(stderr, "panelix: %s\n", error.c_str());
      return 0;
    }
  }
  const char *screen = std::getenv("PANELIX_SCREEN");
  const std::string saved = C().screen_file;
  C().screen_file = screen ? screen : "";
  const int ok = open_display(d, mode);
  C().screen_file = saved;
  if (!ok) return 0;
  try {
    if (!script.empty()) {
      std::string errors;
      queue_script(script, "panelix: key script " + px::keys::quote(keys), &errors);
      if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    }
  } catch (const std::exception &) {
    // Out of memory while queueing the keys: the open fails as a whole and
    // leaves the display closed, so that a later open can succeed.
    forget(d);
    return 0;
  }
  return 1;
}

int start_mode() { return C().start_mode; }
bool forced() { return C().forced; }
bool is_open() { return S().open; }

} // namespace px::mem

namespace px::memdisp {

int open(dig_struct *d, int mode) { return open_display(d, mode); }
dig_struct *open_own(int mode) {
  return open_display(&owned_record, mode) ? &owned_record : nullptr;
}
bool is_open() { return S().open; }
dig_struct *device() { return S().open ? S().d : nullptr; }
void close() {
  if (S().open && S().d && S().d->close) S().d->close(S().d);
}
void force(bool on) { C().forced = on; }
void set_start_mode(int mode) { C().start_mode = mode; }
void set_mouse_attached(bool on) { C().mouse_attached = on; }
void set_screen_file(const std::string &path) {
  C().screen_file = path;
  if (S().open) S().screen_file = path;
}
void set_on_keys_ended(std::function<void()> handler) { C().on_ended = std::move(handler); }

void feed_key(int code) {
  Item it;
  it.code = code & 0xFFFF;
  S().queue.push_back(it);
}
void feed_keys(std::string_view chars) {
  for (unsigned char c : chars)
    feed_key(c);
}
void feed_mouse(int x, int y, int flags) {
  Item it;
  it.kind = Item::mouse;
  it.code = KEY_MOUSE;
  it.pos = moupos_struct{static_cast<short>(x), static_cast<short>(y), static_cast<short>(flags)};
  S().queue.push_back(it);
}
void feed_pause(int hundredths) {
  Item it;
  it.kind = Item::pause;
  it.length = hundredths;
  S().queue.push_back(it);
}
int feed_script(std::string_view script, std::string *errors) {
  return queue_script(script, "key script", errors);
}
void press_break() { S().break_flag = true; }
void set_shift_state(int state) { S().shift = state; }
int pending() { return static_cast<int>(S().queue.size()); }
void clear_input() { S().queue.clear(); }

long now() { return S().now; }
void set_clock(long hundredths) { S().now = hundredths < 0 ? 0 : hundredths; }
int clock() { return static_cast<int>(S().now % 60000); }

int cols() { return S().grid.cols(); }
int rows() { return S().grid.rows(); }
int mode() { return S().mode; }
unsigned char char_at(int col, int row) { return S().grid.at(col, row).ch; }
int attr_at(int col, int row) { return S().grid.at(col, row).attr; }
std::string row_text(int row) { return S().grid.row_text(row); }
std::string text() { return S().grid.text(); }
std::string attrs() { return S().grid.attrs(); }
std::string dump() { return S().grid.dump(); }

std::string text(int col, int row, int width, int height) {
  std::string out;
  for (int y = row; y < row + height; ++y) {
    for (int x = col; x < col + width; ++x)
      px::dev::append_cp437(out, S().grid.at(x, y).ch);
    out += '\n';
  }
  return out;
}
std::string attrs(int col, int row, int width, int height) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int y = row; y < row + height; ++y) {
    for (int x = col; x < col + width; ++x) {
      const unsigned a = S().grid.at(x, y).attr;
      out += hex[a >> 4];
      out += hex[a & 15];
    }
    out += '\n';
  }
  return out;
}

Cursor cursor() { return Cursor{S().cur_col, S().cur_row, S().core.cursor_type}; }
MouseCursorCounts mouse_cursor_counts() { return S().counts; }
long cells_written() { return S().grid.cells_written; }
void reset_counters() {
  S().grid.cells_written = 0;
  S().counts = MouseCursorCounts{};
}
const std::vector<Sound> &sounds() { return S().sounds; }
bool mouse_started() { return S().core.mouse_on; }

} // namespace px::memdisp
