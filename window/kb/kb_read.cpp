// The key reader: pending keys first, then the stored-event refresh of the
// mouse, then input from the device with mouse events dispatched on the way;
// the key test with a time limit; throwing away type-ahead.
#include "kb_state.h"

namespace px::kb {

State &st() {
  static State s;
  return s;
}

Entry::Entry(unsigned char &counter, int error) : counter_(counter) {
  if (counter_ != 0) zor_Error(0, error, 0);
  ++counter_;
}

dig_struct *device() { return disp_IsOpen() ? disp_Device() : nullptr; }

namespace {

// Takes the first waiting pending key, or KEY_IGNORE.
int take_pending() {
  State &s = st();
  for (int &w : s.pending) {
    if (w != KEY_IGNORE) {
      const int k = w;
      w = KEY_IGNORE;
      return k;
    }
  }
  return KEY_IGNORE;
}

bool any_pending() { return st().pending[0] != KEY_IGNORE || st().pending[1] != KEY_IGNORE; }

// One event read from the device: a key as it is, a mouse event stored and
// dispatched. Returns the key for the caller, or KEY_IGNORE when the mouse
// event made nothing.
int read_one(dig_struct *d) {
  State &s = st();
  moupos_struct ev{0, 0, MOU_NOEVENT};
  const int k = d->read_input(d, &ev);
  if (k != KEY_MOUSE) {
    s.flags &= ~KBF_MOUSEIN;
    return k;
  }
  store_event(ev);
  const int r = s.running ? wmgr_MouseEvent(&ev, 0) : KEY_IGNORE;
  if (r != KEY_IGNORE) s.flags |= KBF_MOUSEIN;
  return r;
}

} // namespace

void store_event(const moupos_struct &ev) {
  State &s = st();
  s.stored = ev;
  s.stored.event = static_cast<short>(ev.event & ~(MOU_WHEELUP | MOU_WHEELDOWN));
}

int refresh_step() {
  State &s = st();
  if (!(s.flags & KBF_REFRESH)) return KEY_IGNORE;
  s.flags &= ~KBF_REFRESH;
  if (!s.running || s.stored.event == MOU_NOEVENT) return KEY_IGNORE;
  moupos_struct ev = s.stored;
  const int r = wmgr_MouseEvent(&ev, 1);
  if (r != KEY_IGNORE) s.flags |= KBF_MOUSEIN;
  return r;
}

} // namespace px::kb

using namespace px::kb;

extern "C" {

int kb_Read(void) {
  State &s = st();
  Entry guard(s.kb_entry, ERR_KB_REENTERED);
  int k = take_pending();
  if (k != KEY_IGNORE) return k;
  k = refresh_step();
  if (k != KEY_IGNORE) return k;
  dig_struct *d = device();
  if (!d || !d->read_input) return KEY_NONE;
  for (;;) {
    k = read_one(d);
    if (k != KEY_IGNORE) return k;
    // A handler or a border may have queued a key instead of answering one:
    // it comes before any input read later.
    k = take_pending();
    if (k != KEY_IGNORE) return k;
  }
}

int kb_Ready(int time) {
  State &s = st();
  dig_struct *d = device();
  if (!d) return 0;
  // Without type-ahead (recording, playback) every read finds input.
  if (!(d->flags & DIG_TYPEAHEAD)) return 1;
  Entry guard(s.kb_entry, ERR_KB_REENTERED);
  if (any_pending()) return 1;
  int k = refresh_step();
  if (k != KEY_IGNORE) {
    s.pending[0] = k;
    return 1;
  }
  if (!d->wait_input || !d->read_input) return 0;
  const bool limited = time > 0;
  const int start = limited && d->clock ? d->clock(d) : 0;
  int left = time;
  for (;;) {
    if (d->wait_input(d, left) == KEY_NONE) return 0;
    k = read_one(d);
    if (k != KEY_IGNORE) {
      s.pending[0] = k;
      return 1;
    }
    if (any_pending()) return 1;
    if (limited) {
      const int used = d->clock ? dig_Elapsed(start, d->clock(d)) : time;
      left = time - used;
      if (left <= 0) return 0;
    }
  }
}

void kb_Flush(void) {
  dig_struct *d = device();
  if (!d || !d->hard_control) return;
  if (d->hard_control(d, HCTL_FLUSH_KEYS, nullptr, nullptr)) {
    st().pending[0] = KEY_IGNORE;
    st().pending[1] = KEY_IGNORE;
  }
}

void kb_SetPending(int word, int key) {
  if (word == 0 || word == 1) st().pending[word] = key;
}

int kb_Pending(int word) { return (word == 0 || word == 1) ? st().pending[word] : KEY_IGNORE; }

unsigned kb_InputFlags(void) { return st().flags; }

} // extern "C"
