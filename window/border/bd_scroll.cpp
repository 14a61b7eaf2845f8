// The scroll-bar borders: bd_sidebar (a vertical bar right of the content),
// bd_mouse (a titled box with a prompt whose right side is the bar, movable
// and sizable with the mouse) and bd_mouse2 (bd_mouse with a horizontal bar
// below the prompt row). The bars follow the window's scroll state and
// scroll it when pressed or dragged.
#include <algorithm>

#include "bd_internal.h"

namespace px::bd {

namespace {

int round_div(long a, long b) { return static_cast<int>((a + b / 2) / b); }

// The thumb over cells p..q for a view starting `off` cells into an extent
// of `extent_len` cells of which `visible` are shown.
void thumb(Bar &b, int p, int q, int extent_len, int off, int visible) {
  const int n = q - p + 1;
  if (!(b.more_lo || b.more_hi) || n <= 1 || extent_len <= 0) {
    // Nothing to scroll: no thumb (thumb_hi below thumb_lo).
    b.thumb_lo = static_cast<short>(p);
    b.thumb_hi = static_cast<short>(p - 1);
    return;
  }
  int start = p + round_div(static_cast<long>(off) * n, extent_len);
  const int len = std::max(1, round_div(static_cast<long>(n) * visible, extent_len));
  int end = start + len - 1;
  if (end > q && !b.more_hi) {
    start = q - len + 1;
    end = q;
  }
  start = std::clamp(start, p, q);
  end = std::clamp(end, p, q);
  b.thumb_lo = static_cast<short>(start);
  b.thumb_hi = static_cast<short>(end);
}

int cell_of(int v, int size) { return opbox_SnapDown(v, size) / size; }

// Sends the window a view scroll and lets this border catch up with it (the
// window's class tells the border too; a second notice changes nothing).
void scroll_view(void *cd, int dx, int dy) {
  win_type w = window(cd);
  opoint off{static_cast<short>(dx), static_cast<short>(dy)};
  wobj_Send(w, WMSG_SCROLLVIEW, &off, nullptr);
  bd_type self = object(cd);
  if (wobj_IsLive(self)) wobj_Send(self, BMSG_SCROLLED, nullptr, nullptr);
}

// Scrolls by one step, then again while the button stays down: after 0.3 s
// the first time and every 0.05 s after that, until the end is reached.
int repeat_scroll(void *cd, Bar &b, bool low, bool vertical, mouse_struct *rec) {
  win_type w = window(cd);
  const int step = vertical ? win_CellHeight(w) : win_CellWidth(w);
  const int d = low ? -step : step;
  mouse_struct m = *rec;
  int wait = 30;
  for (;;) {
    scroll_view(cd, vertical ? 0 : d, vertical ? d : 0);
    if (!(low ? b.more_lo : b.more_hi)) return MOU_BUTTONDOWN(m.event);
    const int r = mouse_WaitHeld(w, &m, wait);
    if (r != MOU_TIMEOUT) {
      if (r != MOU_HERE) keep_key(r);
      return r == MOU_HERE && MOU_BUTTONDOWN(m.event);
    }
    wait = 5;
  }
}

// Drags the thumb: the distance moved from the press converts into a view
// offset, clamped so that the view stays within the extent.
void drag_thumb(void *cd, Bar &b, int press, bool vertical, int p, int q) {
  win_type w = window(cd);
  const int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
  const Extent e0 = extent(w);
  const int len_ext = vertical ? e0.y1 - e0.y0 : e0.x1 - e0.x0;
  const int visible = vertical ? rows(w) : cols(w);
  const int start_off = vertical ? -e0.y0 : -e0.x0;
  const int travel = (q - p + 1) - (b.thumb_hi - b.thumb_lo + 1);
  const int range = std::max(0, len_ext - visible);
  for (;;) {
    mouse_struct m{};
    const int r = mouse_Read(w, &m);
    if (r != MOU_HERE) {
      keep_key(r);
      return;
    }
    if (!MOU_BUTTONDOWN(m.event)) return;
    const int pos = vertical ? cell_of(m.y, ch) : cell_of(m.x, cw);
    const int dist = pos - press;
    int target = travel > 0 ? start_off + dist * range / travel
                            : start_off + dist * std::max(1, len_ext) / std::max(1, q - p + 1);
    target = std::clamp(target, 0, range);
    const Extent now = extent(w);
    const int cur = vertical ? -now.y0 : -now.x0;
    const int delta = target - cur;
    if (delta != 0) scroll_view(cd, vertical ? 0 : delta * cw, vertical ? delta * ch : 0);
  }
}

bool bar_mouse(void *cd, Bar &b, bool vertical, int fixed, mouse_struct *rec) {
  win_type w = window(cd);
  const int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
  const int col = cell_of(rec->x, cw), row = cell_of(rec->y, ch);
  const int n = vertical ? rows(w) : cols(w);
  const int along = vertical ? row : col, across = vertical ? col : row;
  if (across != fixed || along < 0 || along >= n) return false;
  const short flags = rec->event;
  rec->event = MOU_NOEVENT;
  Common *c = common(cd);
  if (!MOU_BUTTONDOWN(flags)) {
    c->drag = 0;
    return true;
  }
  if (c->drag & 1) return true;
  bool down = false;
  if (along == n - 1 && b.more_hi) {
    down = repeat_scroll(cd, b, false, vertical, rec);
  } else if (along == 0 && b.more_lo) {
    down = repeat_scroll(cd, b, true, vertical, rec);
  } else if (along > 0 && along < n - 1) {
    drag_thumb(cd, b, along, vertical, 1, n - 2);
  }
  c->drag = down ? 1 : 0;
  return true;
}

} // namespace

void compute_vbar(win_type w, Bar &b, int p, int q) {
  const Extent e = extent(w);
  b.more_lo = e.above;
  b.more_hi = e.below;
  thumb(b, p, q, e.y1 - e.y0, -e.y0, rows(w));
}

void compute_hbar(win_type w, Bar &b, int p, int q) {
  const Extent e = extent(w);
  b.more_lo = e.left;
  b.more_hi = e.right;
  thumb(b, p, q, e.x1 - e.x0, -e.x0, cols(w));
}

void paint_vbar(ptd_struct *p, const Bar &b, int col, int R, int attr) {
  if (R <= 0) return;
  vline(p, "\xB0\xB0\xB0", col, 1, R - 2, attr);
  if (b.thumb_hi >= b.thumb_lo)
    vline(p, "\xB2\xB2\xB2", col, std::max<int>(1, b.thumb_lo), std::min<int>(R - 2, b.thumb_hi),
          attr);
  cell(p, 0, col, b.more_lo ? 30 : b.fill, attr);
  cell(p, R - 1, col, b.more_hi ? 31 : b.fill, attr);
}

void paint_hbar(ptd_struct *p, const Bar &b, int row, int C, int attr) {
  if (C <= 0) return;
  hline(p, "\xB0\xB0\xB0", row, 1, C - 2, attr);
  if (b.thumb_hi >= b.thumb_lo)
    hline(p, "\xB2\xB2\xB2", row, std::max<int>(1, b.thumb_lo), std::min<int>(C - 2, b.thumb_hi),
          attr);
  cell(p, row, 0, b.more_lo ? 17 : b.fill, attr);
  cell(p, row, C - 1, b.more_hi ? 16 : b.fill, attr);
}

bool vbar_mouse(void *cd, Bar &b, int col, mouse_struct *rec) {
  return bar_mouse(cd, b, true, col, rec);
}

bool hbar_mouse(void *cd, Bar &b, int row, mouse_struct *rec) {
  return bar_mouse(cd, b, false, row, rec);
}

} // namespace px::bd

using namespace px::bd;

namespace {

ptd_struct *req(void *in) { return static_cast<ptd_struct *>(in); }

// The bars' state changed: repaint the cells whose look depends on it.
bool bar_changed(const Bar &a, const Bar &b) {
  return a.more_lo != b.more_lo || a.more_hi != b.more_hi || a.thumb_lo != b.thumb_lo ||
         a.thumb_hi != b.thumb_hi;
}

void vstate(win_type w, Bar &b) { compute_vbar(w, b, 1, rows(w) - 2); }
void hstate(win_type w, Bar &b) { compute_hbar(w, b, 1, cols(w) - 2); }

// The prompt part of bd_mouse and bd_mouse2.
int prompt_part(MouseData *d, int msg, void *in) {
  if (msg == BMSG_PROMPT && store_prompt(d->p.prompt, in)) {
    const int R = rows(d->c.win);
    repaint(d->c.win, R, R, 0, cols(d->c.win) - 1);
  }
  return 1;
}

int mouse_class(void *cd, int msg, void *in, void *out, bool two) {
  const int id = two ? BID_MOUSE2 : BID_MOUSE;
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, two ? sizeof(Mouse2Data) : sizeof(MouseData), id);
  case WMSG_ISA:
    return isa(in, id);
  }
  if (!cd) return 1;
  auto *d = static_cast<MouseData *>(cd);
  auto *d2 = static_cast<Mouse2Data *>(cd);
  win_type w = d->c.win;
  switch (msg) {
  case WMSG_INIT:
    if (!bd_Class(cd, msg, in, out)) return 0;
    w = d->c.win;
    set_margins(w, 1, 1, two ? 2 : 1, 1);
    object(cd)->features |= BD_MOVE | BD_RESIZE;
    d->v.fill = 179;
    vstate(w, d->v);
    if (two) {
      d2->h.fill = 196;
      hstate(w, d2->h);
    }
    return 1;
  case BMSG_PROMPT:
    return prompt_part(d, msg, in);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    const int attr = paint_attr(cd, msg), R = rows(w), C = cols(w);
    paint_titled_box(cd, req(in), attr, &d->p, R);
    paint_vbar(req(in), d->v, C, R, attr);
    if (two) {
      // The prompt row lies between the sides here, so it is always filled.
      text(req(in), R, 0, d->p.prompt.text, attr, C);
      paint_hbar(req(in), d2->h, R + 1, C, attr);
      vline(req(in), "\xC3\xC0\xC0", -1, R, R + 1, attr);
      vline(req(in), "\xB4\xD9\xD9", C, R, R + 1, attr);
    }
    return 1;
  }
  case BMSG_RESIZED:
    vstate(w, d->v);
    if (two) hstate(w, d2->h);
    return 1;
  case BMSG_SCROLLED: {
    const Bar v = d->v;
    vstate(w, d->v);
    if (bar_changed(v, d->v)) repaint(w, 0, rows(w) - 1, cols(w), cols(w));
    if (two) {
      const Bar h = d2->h;
      hstate(w, d2->h);
      if (bar_changed(h, d2->h)) repaint(w, rows(w) + 1, rows(w) + 1, 0, cols(w) - 1);
    }
    return 1;
  }
  case BMSG_MOUSE: {
    auto *rec = static_cast<mouse_struct *>(in);
    if (!rec || rec->event == MOU_NOEVENT) return 1;
    if (vbar_mouse(cd, d->v, cols(w), rec)) return 1;
    if (two && hbar_mouse(cd, d2->h, rows(w) + 1, rec)) return 1;
    return bd_Class(cd, msg, in, out);
  }
  }
  return bd_Class(cd, msg, in, out);
}

} // namespace

extern "C" {

int bd_sidebar(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(SidebarData), BID_SIDEBAR);
  case WMSG_ISA:
    return isa(in, BID_SIDEBAR);
  }
  if (!cd) return 1;
  auto *d = static_cast<SidebarData *>(cd);
  switch (msg) {
  case WMSG_INIT:
    if (!bd_Class(cd, msg, in, out)) return 0;
    set_margins(d->c.win, 0, 0, 0, 1);
    d->v.fill = ' ';
    vstate(d->c.win, d->v);
    return 1;
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT:
    paint_vbar(req(in), d->v, cols(d->c.win), rows(d->c.win), paint_attr(cd, msg));
    return 1;
  case BMSG_RESIZED:
    vstate(d->c.win, d->v);
    return 1;
  case BMSG_SCROLLED: {
    const Bar v = d->v;
    vstate(d->c.win, d->v);
    if (bar_changed(v, d->v))
      repaint(d->c.win, 0, rows(d->c.win) - 1, cols(d->c.win), cols(d->c.win));
    return 1;
  }
  case BMSG_MOUSE: {
    auto *rec = static_cast<mouse_struct *>(in);
    if (!rec || rec->event == MOU_NOEVENT) return 1;
    if (vbar_mouse(cd, d->v, cols(d->c.win), rec)) return 1;
    return bd_Class(cd, msg, in, out);
  }
  }
  return bd_Class(cd, msg, in, out);
}

int bd_mouse(void *cd, int msg, void *in, void *out) {
  return mouse_class(cd, msg, in, out, false);
}

int bd_mouse2(void *cd, int msg, void *in, void *out) {
  return mouse_class(cd, msg, in, out, true);
}

} // extern "C"
