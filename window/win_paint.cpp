// The base window class's painting: the cursor inside a painted box, handing
// the margins to the border object, prepare, scroll, fill and set-font.
#include <cstdlib>

#include "wmgr_internal.h"

using namespace px::wm;

namespace px::wm {

// The cursor's y is a baseline, so its cell is the one above it: with 1x1 cells, a cursor at 2,2
// gives columns 2-3 and rows 1-2. Clipping to the content leaves an empty box for a cursor at
// baseline 0.
opbox cursor_cell(win_type w) {
  opbox c;
  opbox_Set(&c, w->cursx, w->cursx + cellw(w), w->cursy - cellh(w), w->cursy);
  opbox_ClipSize(content_w(w), content_h(w), &c);
  return c;
}

namespace {
bool has_focus(win_type w) { return static_cast<wincd_struct *>(w->cd)->focus != 0; }

// Hands the device a copy of the cell, so the caller's box stays const. The callers pass type 0 to
// take the cursor off.
void place(win_type w, const opbox &cell, int type) {
  opbox c = cell;
  ptd_struct p{w, &c, nullptr};
  st().dig.place_cursor(&st().dig, &p, type);
}
} // namespace

// Splits the request in two: the part inside the content is dealt with here, and the border gets
// the rest. The answer is 1 on every path, also for a request without a box.
int base_paint(win_type w, int msg, ptd_struct *ptd) {
  if (!ptd || !ptd->relboxp) return 1;
  opbox b = *ptd->relboxp;
  bool inside = opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE;
  if (inside) {
    ptd_struct clipped{w, &b, ptd->data};
    // The aux function sees the clipped box, and is skipped for a cursor message because no
    // content is painted then.
    if ((w->flags & WF_AUXPAINT) && msg != WMSG_CURSOR)
      aux(w, msg == WMSG_PAINT ? AUX_PAINT : AUX_SHADOWPAINT, &clipped, nullptr);
    opbox cell = cursor_cell(w);
    if (has_focus(w) && opbox_Meets(&cell, &b)) {
      if (w->cursflags & WCF_HIDDEN) {
        place(w, cell, 0);
        w->cursflags &= static_cast<unsigned char>(~WCF_DRAWN);
      } else {
        // A paint has just overwritten the cell, so the cursor is placed again even if marked as
        // drawn; a bare cursor message places it only if it is not there yet.
        if (!(w->cursflags & WCF_DRAWN) || msg != WMSG_CURSOR) place(w, cell, w->curstype);
        w->cursflags |= WCF_DRAWN;
      }
    }
    // Clipping changed nothing, so the request lies wholly in the content and no margin needs
    // painting.
    if (opbox_Equal(&b, ptd->relboxp)) return 1;
  }
  if (msg == WMSG_CURSOR || !w->border) return 1;
  // The border gets the caller's unclipped request, not the clipped copy.
  wobj_Send(w->border, msg == WMSG_SHADOWPAINT ? WBMSG_SHADOWPAINT : WBMSG_PAINT, ptd, nullptr);
  return 1;
}

// Takes the cursor off if its cell meets the box. Clearing WCF_DRAWN is what makes base_paint
// place it again later.
int base_prepare(win_type w, ptd_struct *ptd) {
  if (!ptd || !ptd->relboxp || !has_focus(w) || (w->cursflags & WCF_HIDDEN)) return 1;
  opbox b = *ptd->relboxp;
  if (!(opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE)) return 1;
  opbox cell = cursor_cell(w);
  if (!opbox_Meets(&cell, &b)) return 1;
  if (w->cursflags & WCF_DRAWN) place(w, cell, 0);
  w->cursflags &= static_cast<unsigned char>(~WCF_DRAWN);
  return 1;
}

// Lets the device shift what is already on the screen, then paints only the strip that came into
// view. The offset comes through ptd->data; without one the whole clipped box is painted.
int base_scroll(win_type w, ptd_struct *ptd) {
  if (!ptd || !ptd->relboxp) return 1;
  opbox b = *ptd->relboxp;
  if (!(opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE)) return 1;
  opoint off{0, 0};
  if (ptd->data) off = *static_cast<opoint *>(ptd->data);
  State &s = st();
  ptd_struct p{w, &b, nullptr};
  // The device can help only along one axis and only if something of the box remains: a box 4 high
  // scrolled by 1 leaves the strip 3-4, but scrolled by 4 it is painted whole.
  if (off.x == 0 && off.y != 0 && (s.devflags & DIG_SCROLLROWS) &&
      std::abs(off.y) < opbox_Height(&b)) {
    s.dig.scroll_rows(&s.dig, &p, off.y / cellh(w));
    opbox_ScrollRows(&b, off.y);
  } else if (off.y == 0 && off.x != 0 && (s.devflags & DIG_SCROLLCOLS) &&
             std::abs(off.x) < opbox_Width(&b)) {
    s.dig.scroll_cols(&s.dig, &p, off.x / cellw(w));
    opbox_ScrollCols(&b, off.x);
  }
  // Counted after the box has shrunk, so the figures hold the cells repainted and not those the
  // device moved.
  ++s.stats.paint_calls;
  s.stats.cells += static_cast<long>(opbox_Width(&b)) * opbox_Height(&b);
  ptd_struct rest{w, &b, nullptr};
  wobj_Send(w, WMSG_PAINT, &rest, nullptr);
  return 1;
}

// Fills only the content part of the box, with the attribute ptd->data points at or, failing that,
// the window's own.
int base_fill(win_type w, ptd_struct *ptd) {
  if (!ptd || !ptd->relboxp) return 1;
  opbox b = *ptd->relboxp;
  if (!(opbox_ClipSize(content_w(w), content_h(w), &b) & OPBOX_INSIDE)) return 1;
  int attr = ptd->data ? *static_cast<int *>(ptd->data) : w->attr;
  ptd_struct p{w, &b, nullptr};
  st().dig.clear(&st().dig, &p, disp_PaintAttr(attr));
  return 1;
}

int base_setfont(win_type w, ofont_struct *font) {
  auto *cd = static_cast<wincd_struct *>(w->cd);
  State &s = st();
  w->font = font;
  if (font)
    w->fontflags &= static_cast<unsigned char>(~1);
  else
    w->fontflags |= 1;
  // The old image goes before a new one is made, and the pointer is cleared at once, so the
  // failing return below leaves null and not a released image.
  if (cd->cursimage) {
    if (s.dig_open && s.dig.graphics[0]) s.dig.graphics[0](&s.dig, 1, cd->cursimage, nullptr);
    cd->cursimage = nullptr;
  }
  // An image is needed only where the device has no hardware cursor; failing to make one is the
  // single case that answers 0.
  if (font && s.info && !s.info->hardcursor) {
    void *img = nullptr;
    if (!s.dig.graphics[0] || !s.dig.graphics[0](&s.dig, 0, font, &img)) return 0;
    cd->cursimage = img;
  }
  return 1;
}

} // namespace px::wm
