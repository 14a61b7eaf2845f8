// The mouse dispatch: finds the window under the mouse (or the capture
// window), turns the event into that window's mouse record, and tells the
// windows concerned (their border objects over the margins, their mouse
// handlers) that the mouse came, moved or left. Also the hooks through which
// the window manager reaches the input state.
#include "kb_state.h"
#include "px_border.h"

namespace px::kb {

namespace {

bool contains(const opbox &b, int x, int y) {
  return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
}

// Nonzero when w lies inside outer through its parent links.
bool inside(win_type w, win_type outer) {
  for (win_type p = w ? w->parent : nullptr; p && wobj_IsLive(p); p = p->parent)
    if (p == outer) return true;
  return false;
}

bool usable(win_type w) { return w && win_IsValid(w); }

// Clears the running flags on every way out of the dispatch.
struct RunMark {
  unsigned saved;
  explicit RunMark(unsigned add) : saved(st().flags & (KBF_DISPATCH | KBF_STORED)) {
    st().flags |= add;
  }
  ~RunMark() { st().flags = (st().flags & ~(KBF_DISPATCH | KBF_STORED)) | saved; }
};

// Tells one window about the event: its border over the margins, then its
// mouse handler, then (for a window that is not current and left the event
// unused) the current window with code 4.
int tell(mouse_struct *rec, int bmsg, int code_current, int code_other) {
  win_type w = rec->win;
  if (!usable(w)) return KEY_IGNORE;
  if ((rec->state & MOU_OUTSIDE) && w->border && wobj_IsLive(w->border)) {
    const int r = wobj_Send(w->border, bmsg, rec, nullptr);
    if (r != 0 && r != 1 && r != KEY_IGNORE) return r;
  }
  if (rec->event == MOU_NOEVENT) return KEY_IGNORE;
  if (!w->mouse) {
    rec->event = MOU_NOEVENT;
    return KEY_IGNORE;
  }
  if (w == wmgr_Current()) return w->mouse(w, code_current, rec);
  w->fieldreq = -1;
  int r = w->mouse(w, code_other, rec);
  if (rec->event != MOU_NOEVENT) {
    win_type c = wmgr_Current();
    if (usable(c) && c != w && c->mouse) r = c->mouse(c, 4, rec);
  }
  return r;
}

} // namespace

void fill_record(win_type win, const moupos_struct &ev, mouse_struct *rec) {
  rec->win = win;
  rec->event = ev.event;
  rec->state = 0;
  rec->x = ev.x;
  rec->y = ev.y;
  if (!win) return;
  opbox c;
  win_ContentBox(win, &c);
  rec->x = static_cast<short>(ev.x - c.x0);
  rec->y = static_cast<short>(ev.y - c.y0);
  if (!contains(c, ev.x, ev.y)) rec->state |= MOU_OUTSIDE;
  if (win == wmgr_Current()) rec->state |= MOU_CURRENT;
  if (!contains(win->box, ev.x, ev.y)) rec->state |= MOU_OUTSIDEBOX;
}

} // namespace px::kb

using namespace px::kb;

extern "C" {

int wmgr_MouseEvent(moupos_struct *ev, int stored) {
  State &s = st();
  if ((s.flags & KBF_DISPATCH) || !ev || !disp_IsOpen()) return KEY_IGNORE;
  win_type w = wmgr_WindowAt(ev->x, ev->y);
  bool captured = false;
  if (usable(s.capture) && w != s.capture && !inside(w, s.capture)) {
    w = s.capture;
    captured = true;
  }
  fill_record(w, *ev, &s.cur);
  s.cur.state &= MOU_OUTSIDE | MOU_CURRENT;
  if (captured) s.cur.state |= MOU_OUTSIDEBOX;

  RunMark mark(KBF_DISPATCH | (stored ? KBF_STORED : 0u));
  if (!usable(s.last.win)) s.last.win = nullptr;
  const bool same_window = s.cur.win == s.last.win;
  if (!same_window || (s.cur.state & 3) != (s.last.state & 3)) {
    if (stored && same_window && (s.last.state & MOU_OUTSIDE) && (s.cur.state & MOU_OUTSIDE)) {
      bd_type b = bd_Of(w);
      if (!b || !(b->features & BD_PASSMOUSE)) return KEY_IGNORE;
    }
    // The window the mouse leaves sees the event in its own coordinates.
    mouse_struct out{};
    int left = KEY_IGNORE;
    bool left_current = false;
    if (s.last.win) {
      fill_record(s.last.win, *ev, &out);
      out.state =
          static_cast<unsigned char>((out.state & MOU_CURRENT) | (s.last.state & MOU_OUTSIDE));
      left_current = out.state & MOU_CURRENT;
      left = tell(&out, BMSG_MOUSEOUT, 7, 3);
    }
    const int came = tell(&s.cur, BMSG_MOUSEIN, 5, 1);
    s.last = s.cur;
    if (came == KEY_IGNORE && s.cur.event == MOU_NOEVENT && left_current &&
        !(s.cur.state & MOU_CURRENT))
      return left;
    return came;
  }
  if (stored) return KEY_IGNORE;
  const int r = tell(&s.cur, BMSG_MOUSE, 6, 2);
  s.last = s.cur;
  return r;
}

win_type mouse_SetCapture(win_type win) {
  win_type old = st().capture;
  st().capture = win;
  return old;
}

win_type mouse_Capture(void) { return st().capture; }

const mouse_struct *mouse_CurrentRecord(void) { return &st().cur; }
const mouse_struct *mouse_LastRecord(void) { return &st().last; }

void mouse_SetDoubleTime(int hundredths) { st().double_time = hundredths > 0 ? hundredths : 0; }
int mouse_DoubleTime(void) { return st().double_time; }
void mouse_SetThreshold(int units) { st().threshold = units > 0 ? units : 0; }
int mouse_Threshold(void) { return st().threshold; }

void kb_Start(void) {
  State &s = st();
  s = State{};
  ofont_struct *f = disp_DefaultFont();
  s.threshold = f && f->width > 0 ? f->width : 1;
}

void kb_Stop(void) {
  record_reset(disp_Device());
  st() = State{};
}

void kb_ForgetWindow(win_type win) {
  State &s = st();
  if (!win) return;
  if (s.capture == win) s.capture = nullptr;
  if (s.cur.win == win) s.cur.win = nullptr;
  if (s.last.win == win) s.last.win = nullptr;
}

int kb_MouseDispatchActive(void) { return (st().flags & KBF_DISPATCH) != 0; }

int kb_MouseRunning(void) { return st().running; }

void kb_MarkMouseRefresh(void) {
  if (st().running) st().flags |= KBF_REFRESH;
}

int kb_CallMouseHandler(win_type win, int code) {
  if (!usable(win) || !win->mouse) return KEY_IGNORE;
  mouse_struct rec{};
  fill_record(win, st().stored, &rec);
  RunMark mark(KBF_DISPATCH);
  return win->mouse(win, code, &rec);
}

} // extern "C"
