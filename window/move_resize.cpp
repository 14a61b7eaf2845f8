// Moving, resizing and margins of windows. A shown window prepares and
// repaints only the strips whose visibility changes, and itself.
#include <algorithm>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

// The part of a that b leaves uncovered, when b is a moved purely
// horizontally or purely vertically and they overlap in a strip; otherwise a.
opbox uncovered(const opbox &a, const opbox &b) {
  opbox r = a;
  bool same_rows = a.y0 == b.y0 && a.y1 == b.y1;
  bool same_cols = a.x0 == b.x0 && a.x1 == b.x1;
  if (!opbox_Meets(&a, &b)) return r;
  if (same_rows && !same_cols) {
    if (b.x0 > a.x0)
      r.x1 = b.x0; // moved right: the left strip is left behind
    else
      r.x0 = b.x1;
  } else if (same_cols && !same_rows) {
    if (b.y0 > a.y0)
      r.y1 = b.y0;
    else
      r.y0 = b.y1;
  } else if (same_rows && same_cols) {
    r.x1 = r.x0; // nothing uncovered
  }
  return r;
}

void region(win_type start, win_type stop, const opbox &b, bool prepare) {
  if (opbox_Empty(&b)) return;
  if (prepare)
    wmgr_PaintRegion(start, stop, &b, WMSG_PREPARE, nullptr, WMSG_SHADOWPREPARE, nullptr);
  else
    wmgr_PaintRegion(start, stop, &b, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

int snap_cell(int v, int cell) { return (v + cell - 1) / cell * cell; }

} // namespace

namespace px::wm {

int base_move(win_type w, int x, int y) {
  State &s = st();
  if (!(s.devflags & DIG_NOSNAP)) {
    x = opbox_SnapDown(x, cellw(nullptr));
    y = opbox_SnapDown(y, cellh(nullptr));
  }
  int dx = x - (w->box.x0 + w->cbox.x0), dy = y - (w->box.y0 + w->cbox.y0);
  if (dx == 0 && dy == 0) return 1;
  if (!shown(w) || !s.started) {
    opbox_Trans(&w->box, dx, dy);
    return 1;
  }
  hide_mouse();
  win_type top = wmgr_TopLevel(w);
  if (!top) top = w;
  opbox oldq = outer_shadow(w), oldc = content(w);
  opbox newq = oldq, newc = oldc;
  opbox_Trans(&newq, dx, dy);
  opbox_Trans(&newc, dx, dy);
  region(w, nullptr, oldc, true);
  region(w->next, nullptr, uncovered(newq, oldq), true);
  if (top != w) region(top, w, uncovered(oldc, newc), true);
  opbox_Trans(&w->box, dx, dy);
  region(w->next, nullptr, uncovered(oldq, newq), false);
  if (top != w) region(top, w, uncovered(newc, oldc), false);
  region(w, nullptr, newq, false);
  show_mouse();
  kb_refresh();
  return 1;
}

int base_resize(win_type w, int width, int height) {
  State &s = st();
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if ((w->flags & WF_SNAP) || !(s.devflags & DIG_NOSNAP)) {
    width = snap_cell(width, cellw(w));
    height = snap_cell(height, cellh(w));
  }
  int dw = width - content_w(w), dh = height - content_h(w);
  if (dw == 0 && dh == 0) return 1;
  auto change = [&] {
    w->box.x1 = static_cast<short>(w->box.x1 + dw);
    w->box.y1 = static_cast<short>(w->box.y1 + dh);
    w->cbox.x1 = static_cast<short>(w->cbox.x1 + dw);
    w->cbox.y1 = static_cast<short>(w->cbox.y1 + dh);
  };
  if (!shown(w) || !s.started) {
    change();
    if (w->border) wobj_Send(w->border, WBMSG_RESIZED, nullptr, nullptr);
    return 1;
  }
  hide_mouse();
  win_type top = wmgr_TopLevel(w);
  if (!top) top = w;
  int ox1 = w->box.x1, oy1 = w->box.y1, nx1 = ox1 + dw, ny1 = oy1 + dh;
  int g = w->shadow_w, f = w->shadow_h;
  opbox right{}, bottom{};
  if (dw != 0)
    opbox_Set(&right, std::min(ox1, nx1), std::max(ox1, nx1) + g, w->box.y0,
              std::max(oy1, ny1) + f);
  if (dh != 0)
    opbox_Set(&bottom, w->box.x0, std::max(ox1, nx1) + g, std::min(oy1, ny1),
              std::max(oy1, ny1) + f);
  region(top, nullptr, right, true);
  region(top, nullptr, bottom, true);
  change();
  if (dw < 0) region(w, nullptr, right, false);
  if (dh < 0) region(w, nullptr, bottom, false);
  if (w->border) wobj_Send(w->border, WBMSG_RESIZED, nullptr, nullptr);
  opbox q = outer_shadow(w);
  region(top, nullptr, q, false);
  show_mouse();
  kb_refresh();
  return 1;
}

} // namespace px::wm

extern "C" {

void win_SetMargins(win_type win, int top, int left, int bottom, int right) {
  if (!win) return;
  require_live(win);
  State &s = st();
  opbox oldc = content(win);
  opbox oldq = outer_shadow(win);
  bool vis = shown(win) && s.started;
  if (vis) {
    hide_mouse();
    region(win, nullptr, oldc, true);
  }
  int cw = cellw(win), ch = cellh(win);
  int l = -left * cw, t = -top * ch, r = right * cw, b = bottom * ch;
  // The content keeps its place and size; the outer box grows or shrinks.
  int cwid = oldc.x1 - oldc.x0, chgt = oldc.y1 - oldc.y0;
  opbox box;
  opbox_Set(&box, oldc.x0 - l, oldc.x1 + r, oldc.y0 - t, oldc.y1 + b);
  if (vis) {
    // The windows below that the grown box is about to cover take their
    // cursor away, as they do when a window moves over them.
    opbox q = box;
    q.x1 = static_cast<short>(q.x1 + win->shadow_w);
    q.y1 = static_cast<short>(q.y1 + win->shadow_h);
    region(win->next, nullptr, q, true);
  }
  win->box = box;
  opbox_Set(&win->cbox, l, l + cwid, t, t + chgt);
  if (vis) {
    opbox q = outer_shadow(win);
    opbox u{std::min(q.x0, oldq.x0), std::max(q.x1, oldq.x1), std::min(q.y0, oldq.y0),
            std::max(q.y1, oldq.y1)};
    region(win, nullptr, u, false);
    show_mouse();
    kb_refresh();
  }
}

} // extern "C"
