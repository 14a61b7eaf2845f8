// Starting and stopping the mouse, and the mouse reads and waits that mouse
// handlers and border drags use while a button is down. Every wait ends on a
// key as well as on the mouse, and a read that gets no mouse event (a key, a
// break, or the end of the input when the terminal hangs up) is answered as
// that key, so a release that never arrives cannot keep a loop running.
#include <cstdlib>

#include "kb_state.h"

using namespace px::kb;

namespace {

bool moved_beyond(const mouse_struct &a, const mouse_struct &b) {
  const int t = st().threshold;
  return std::abs(a.x - b.x) > t || std::abs(a.y - b.y) > t;
}

// Hundredths left of a limit after the time since start; -1 stays -1.
int left_of(dig_struct *d, int limit, int start) {
  if (limit < 0) return -1;
  if (!d->clock) return 0;
  const int left = limit - dig_Elapsed(start, d->clock(d));
  return left > 0 ? left : 0;
}

} // namespace

extern "C" {

int hard_InitMouse(void) {
  State &s = st();
  dig_struct *d = device();
  if (!d || !d->hard_control) return 0;
  if (s.running) return 1;
  if (!d->hard_control(d, HCTL_MOUSE_START, nullptr, nullptr)) return 0;
  s.running = true;
  dispinfo_struct *info = disp_Info();
  opbox range{0, 0, 0, 0};
  if (info && info->size) {
    range.x1 = info->size->cols;
    range.y1 = info->size->rows;
  }
  d->hard_control(d, HCTL_MOUSE_RANGE, &range, nullptr);
  if (d->control) d->control(d, DCTL_MOUSE_ON, nullptr, nullptr);
  s.stored = moupos_struct{0, 0, MOU_NOEVENT};
  return 1;
}

void mouse_Stop(void) {
  State &s = st();
  if (!s.running) return;
  dig_struct *d = device();
  if (d && d->control) d->control(d, DCTL_MOUSE_OFF, nullptr, nullptr);
  if (d && d->hard_control) d->hard_control(d, HCTL_MOUSE_STOP, nullptr, nullptr);
  s.running = false;
  s.flags &= ~KBF_REFRESH;
  s.cur.win = nullptr;
  s.last.win = nullptr;
}

int mouse_ButtonDown(const mouse_struct *rec) {
  return rec && rec->event != MOU_NOEVENT && MOU_BUTTONDOWN(rec->event);
}
int mouse_WasDown(win_type win) { return win && (win->flags & WF_MOUSEDOWN) ? 1 : 0; }
void mouse_SetDown(win_type win, int down) {
  if (!win) return;
  win->flags =
      static_cast<unsigned char>(down ? (win->flags | WF_MOUSEDOWN) : (win->flags & ~WF_MOUSEDOWN));
}

int mouse_Read(win_type win, mouse_struct *rec) {
  State &s = st();
  Entry guard(s.read_entry, ERR_MOUSE_REENTERED);
  dig_struct *d = device();
  if (!win || !d || !d->read_input) return KEY_NONE;
  moupos_struct ev{0, 0, MOU_NOEVENT};
  const int k = d->read_input(d, &ev);
  if (k != KEY_MOUSE) return k;
  // The stored event follows the mouse, so that the refresh after a drag
  // tells the windows where the pointer is now and that the button is up.
  store_event(ev);
  mouse_struct tmp{};
  fill_record(win, ev, rec ? rec : &tmp);
  return MOU_HERE;
}

int mouse_WaitHeld(win_type win, mouse_struct *rec, int time) {
  State &s = st();
  Entry guard(s.wait_entry, ERR_MOUSE_REENTERED);
  dig_struct *d = device();
  if (!win || !d || !d->wait_input) return KEY_NONE;
  mouse_struct tmp{};
  if (!rec) rec = &tmp;
  const int start = (time > 0 && d->clock) ? d->clock(d) : 0;
  bool first = true;
  mouse_struct from{};
  int left = time;
  while (d->wait_input(d, left) != KEY_NONE) {
    const int r = mouse_Read(win, rec);
    if (r != MOU_HERE) return r;
    if (first) {
      from = *rec;
      first = false;
    } else if (moved_beyond(*rec, from)) {
      return MOU_HERE;
    }
    if (!MOU_BUTTONDOWN(rec->event)) return MOU_HERE;
    left = left_of(d, time, start);
    if (left == 0) break;
  }
  return MOU_TIMEOUT;
}

int mouse_WaitDouble(win_type win, mouse_struct *rec) {
  State &s = st();
  Entry guard(s.wait_entry, ERR_MOUSE_REENTERED);
  dig_struct *d = device();
  if (!win || !d || !d->wait_input) return KEY_NONE;
  mouse_struct tmp{};
  if (!rec) rec = &tmp;
  const mouse_struct from = *rec;
  bool was_down = MOU_BUTTONDOWN(from.event);
  bool all_up_last = false;
  const int limit = s.double_time;
  const int start = d->clock ? d->clock(d) : 0;
  int left = limit;
  while (left > 0 && d->wait_input(d, left) != KEY_NONE) {
    const int r = mouse_Read(win, rec);
    if (r != MOU_HERE) return r;
    if (moved_beyond(*rec, from)) return MOU_HERE;
    const bool down = MOU_BUTTONDOWN(rec->event);
    if (down && !was_down) return MOU_DOUBLE;
    was_down = down;
    all_up_last = !down;
    left = left_of(d, limit, start);
  }
  return all_up_last ? MOU_HERE : MOU_TIMEOUT;
}

} // extern "C"
