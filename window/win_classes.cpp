// The window classes of the window layer: the base window class that answers
// every window message, and the background, plain and text-line classes
// derived from it.
#include <cstring>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

// Relies on the class data starting with a wincd_struct, for derived classes too.
win_type win_of(void *cd) { return static_cast<wincd_struct *>(cd)->win; }

// Returns a reference to one static slot, which win_SetRecordHandler writes and win_Class reads.
class_fptr &record_handler() {
  static class_fptr h = nullptr;
  return h;
}

void set_out(void *out, int v) {
  if (out) *static_cast<int *>(out) = v;
}

int base_init(win_type w) {
  w->reserved = -1;
  w->fontflags |= 1;
  w->clip = WCLIP_PARENT;
  w->attr = 7;
  w->curstype = 5;
  w->curscolor = static_cast<short>(display_open() ? disp_CursorAttr(7) : 7);
  w->generation = st().generation;
  // Snapping is on by default. bgwin_Class and plainwin_Class clear the flag, and can do so only
  // after this has run.
  w->flags |= WF_SNAP | WF_INIT;
  w->fieldreq = -1;
  w->name = -1;
  for (short &s : w->subclass)
    s = -1;
  return 1;
}

int base_open(win_type w, wopen_struct *op) {
  if (!op || !op->box) return 0;
  opbox b = *op->box;
  if (!(st().devflags & DIG_NOSNAP)) {
    // A default font without a size counts as 1 by 1, which keeps the rounding below from dividing
    // by zero.
    int cw = st().deffont.width > 0 ? st().deffont.width : 1;
    int ch = st().deffont.height > 0 ? st().deffont.height : 1;
    // Measured before the corner snaps, since moving x0 or y0 first would change the size.
    int wd = b.x1 - b.x0, ht = b.y1 - b.y0;
    b.x0 = static_cast<short>(opbox_SnapDown(b.x0, cw));
    b.y0 = static_cast<short>(opbox_SnapDown(b.y0, ch));
    if (wd < 0) wd = 0;
    if (ht < 0) ht = 0;
    // The corner snaps down and the size rounds up: with cw = 8, a box from 13 to 30 is 17 wide
    // and becomes 8 to 32.
    b.x1 = static_cast<short>(b.x0 + (wd + cw - 1) / cw * cw);
    b.y1 = static_cast<short>(b.y0 + (ht + ch - 1) / ch * ch);
  }
  w->box = b;
  // The content fills the whole box at first; margins come later through win_SetMargins.
  opbox_Set(&w->cbox, 0, b.x1 - b.x0, 0, b.y1 - b.y0);
  // Sent as a message so that a derived class can take part. Linking comes last, so a window whose
  // font is refused never enters a list.
  if (!wobj_Send(w, WMSG_SETFONT, op->font, nullptr)) return 0;
  if (op->listhead) link_after(op->listhead, w);
  return 1;
}

int base_focus(win_type w, void *cd, void *out) {
  auto *c = static_cast<wincd_struct *>(cd);
  // Reports 1 only when the focus really changes; a repeated WMSG_FOCUS reports 0.
  set_out(out, c->focus ? 0 : 1);
  c->focus = 1;
  if (!(w->cursflags & WCF_HIDDEN) && shown(w)) {
    opbox cell = cursor_cell(w);
    // Painting through the region walk keeps the cursor from being drawn over windows in front.
    win_PaintBox(w, &cell, WMSG_CURSOR, nullptr, WMSG_CURSOR, nullptr);
  }
  return 1;
}

int base_unfocus(win_type w, void *cd, void *out) {
  auto *c = static_cast<wincd_struct *>(cd);
  set_out(out, c->focus ? 1 : 0);
  // The cursor is taken off directly on the device, without a region walk. This has to come before
  // WCF_DRAWN is cleared below.
  if ((w->cursflags & WCF_DRAWN) && st().dig_open) {
    opbox cell = cursor_cell(w);
    ptd_struct p{w, &cell, nullptr};
    st().dig.place_cursor(&st().dig, &p, 0);
  }
  w->cursflags &= static_cast<unsigned char>(~WCF_DRAWN);
  c->focus = 0;
  return 1;
}

// Fills the part of a paint request that lies in the content with attr.
void fill_content(win_type w, ptd_struct *ptd, int attr) {
  // Clips a copy, because bgwin_Class passes the same request on to win_Class afterwards.
  opbox b = *ptd->relboxp;
  if (!(opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE)) return;
  ptd_struct p{w, &b, nullptr};
  st().dig.clear(&st().dig, &p, disp_PaintAttr(attr));
}

} // namespace

extern "C" {

int win_Class(void *cd, int msg, void *in, void *out) {
  // Asks about the class rather than an object, so it is answered before cd is checked. Derived
  // classes call this first and then overwrite the fields that differ.
  if (msg == WMSG_SIZES) {
    auto *sz = static_cast<wsizes_struct *>(out);
    sz->objsize = sizeof(win_struct);
    sz->cdsize = sizeof(wincd_struct);
    sz->id = WID_BASE;
    return 1;
  }
  if (!cd) return 0;
  win_type w = win_of(cd);
  switch (msg) {
  case WMSG_INIT:
    return base_init(w);
  case WMSG_CLOSE:
    return base_close(w);
  case WMSG_OPEN:
    return base_open(w, static_cast<wopen_struct *>(in));
  case WMSG_ISA: {
    int id = in ? *static_cast<int *>(in) : 0;
    return id == WID_BASE || id == WID_BASE2;
  }
  case WMSG_LOAD:
  case WMSG_SAVE:
    // Load and save answer 0 while no record handler is set.
    return record_handler() ? record_handler()(cd, msg, in, out) : 0;
  case WMSG_PAINT:
  case WMSG_SHADOWPAINT:
  case WMSG_CURSOR:
    return base_paint(w, msg, static_cast<ptd_struct *>(in));
  case WMSG_PREPARE:
  case WMSG_SHADOWPREPARE:
    return base_prepare(w, static_cast<ptd_struct *>(in));
  case WMSG_FOCUS:
    return base_focus(w, cd, out);
  case WMSG_UNFOCUS:
    return base_unfocus(w, cd, out);
  case WMSG_SCROLL:
    return base_scroll(w, static_cast<ptd_struct *>(in));
  case WMSG_FILL:
    return base_fill(w, static_cast<ptd_struct *>(in));
  case WMSG_SETFONT:
    return base_setfont(w, static_cast<ofont_struct *>(in));
  case WMSG_EXTRA:
    return w->extra ? w->extra(cd, msg, in, out) : 1;
  case WMSG_GETSIZE: {
    auto *g = static_cast<wgetsize_struct *>(out);
    if (g) {
      g->win = w;
      // The size is given in content coordinates, so it starts at 0 and leaves out the margins.
      g->x0 = 0;
      g->x1 = static_cast<short>(content_w(w));
      g->y0 = 0;
      g->y1 = static_cast<short>(content_h(w));
    }
    return 1;
  }
  case WMSG_RESIZE: {
    auto *p = static_cast<opoint *>(in);
    // A null point changes nothing and still counts as handled.
    return p ? base_resize(w, p->x, p->y) : 1;
  }
  case WMSG_MOVE: {
    auto *p = static_cast<opoint *>(in);
    return p ? base_move(w, p->x, p->y) : 1;
  }
  case WMSG_EMPLOY:
    return base_employ(w, static_cast<win_type>(in));
  case WMSG_UNEMPLOY:
    return base_unemploy(w);
  case WMSG_RUN: {
    int r = aux(w, AUX_RUN, nullptr, nullptr);
    // The aux function's result travels through out; the return value only says that the message
    // was handled.
    set_out(out, r);
    return 1;
  }
  case WMSG_GO:
    set_out(out, wmgr_Go(w));
    return 1;
  case WMSG_SHOW:
    return base_show(w, static_cast<const int *>(in));
  case WMSG_CHILDQUERY:
    set_out(out, -1);
    return 1;
  default:
    // Messages without a case count as handled.
    return 1;
  }
}

int bgwin_Class(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    win_Class(cd, msg, in, out);
    static_cast<wsizes_struct *>(out)->id = WID_BACKGROUND;
    return 1;
  case WMSG_ISA:
    // Falling through to win_Class makes the window answer to the base ids as well as its own.
    return (in && *static_cast<int *>(in) == WID_BACKGROUND) || win_Class(cd, msg, in, out);
  case WMSG_INIT: {
    int r = win_Class(cd, msg, in, out);
    win_of(cd)->flags &= static_cast<unsigned char>(~WF_SNAP);
    return r;
  }
  case WMSG_PAINT:
  case WMSG_SHADOWPAINT: {
    auto *ptd = static_cast<ptd_struct *>(in);
    fill_content(win_of(cd), ptd, win_of(cd)->attr);
    // Comes after the fill, which would otherwise wipe out whatever the base paint draws.
    return win_Class(cd, msg, in, out);
  }
  case WMSG_SCROLL:
    // One even fill looks the same at any offset, so there is nothing to move.
    return 1;
  default:
    return win_Class(cd, msg, in, out);
  }
}

int plainwin_Class(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    win_Class(cd, msg, in, out);
    static_cast<wsizes_struct *>(out)->id = WID_PLAIN;
    return 1;
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == WID_PLAIN) || win_Class(cd, msg, in, out);
  case WMSG_INIT: {
    int r = win_Class(cd, msg, in, out);
    win_of(cd)->flags &= static_cast<unsigned char>(~WF_SNAP);
    return r;
  }
  default:
    // Messages outside this test are answered 1 without effect and leave out untouched, so a
    // sender must preset its result, as win_Go does with -1.
    if (msg < WMSG_ATTACHED || msg == WMSG_SETFONT || msg == WMSG_RESIZE)
      return win_Class(cd, msg, in, out);
    return 1;
  }
}

int linewin_Class(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    win_Class(cd, msg, in, out);
    // The object needs room for a linewin_struct, because painting and linewin_SetText cast the
    // window to it.
    static_cast<wsizes_struct *>(out)->objsize = sizeof(linewin_struct);
    static_cast<wsizes_struct *>(out)->id = WID_TEXTLINE;
    return 1;
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == WID_TEXTLINE) || win_Class(cd, msg, in, out);
  case WMSG_PAINT:
  case WMSG_SHADOWPAINT: {
    win_type w = win_of(cd);
    auto *ptd = static_cast<ptd_struct *>(in);
    opbox b = *ptd->relboxp;
    if (opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE) {
      ptd_struct p{w, &b, nullptr};
      const char *text = reinterpret_cast<linewin_struct *>(w)->text;
      // The text occupies the top row only, and its width is given in whole cells of the content.
      win_DrawText(&p, 0, 0, text ? text : "", w->attr, content_w(w) / cellw(w));
      opbox rest = b;
      // Leaves what lies below the text row: with 16-unit cells, a request from 4 to 40 clears 16
      // to 40, while one from 0 to 10 becomes empty and clears nothing.
      if (rest.y0 < cellh(w)) rest.y0 = static_cast<short>(cellh(w));
      if (!opbox_Empty(&rest)) {
        ptd_struct r{w, &rest, nullptr};
        st().dig.clear(&st().dig, &r, disp_PaintAttr(w->attr));
      }
    }
    return win_Class(cd, msg, in, out);
  }
  default:
    return win_Class(cd, msg, in, out);
  }
}

class_fptr win_SetRecordHandler(class_fptr fn) {
  // Returned so that a caller can put the earlier handler back.
  class_fptr old = record_handler();
  record_handler() = fn;
  return old;
}

void linewin_SetText(win_type win, const char *text) {
  if (!win || !wobj_IsA(win, WID_TEXTLINE)) return;
  // Only the pointer is kept, so the text must outlive its use by the window. Nothing is repainted
  // here, and null is drawn as an empty line.
  reinterpret_cast<linewin_struct *>(win)->text = text;
}

} // extern "C"
