// The window calls: opening, borders and aux functions, moving, resizing,
// shadows, painting boxes of a window, scrolling, the cursor, z-order and
// the window queries.
#include <algorithm>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

// Null windows are ignored; a closed or stale window ends the program.
bool usable(win_type w) {
  if (!w) return false;
  require_live(w);
  return true;
}

// Takes b in display coordinates and starts the region walk at the window itself. Windows in front
// still split the box but receive nothing, and pieces beyond the window go to the windows below it
// or to the bare background.
void paint_display_box(win_type w, const opbox &b, int msg, void *data, int smsg, void *sdata) {
  if (!shown(w) || opbox_Empty(&b)) return;
  wmgr_PaintRegion(w, nullptr, &b, msg, data, smsg, sdata);
}

// cbox is relative to box, so the content origin is the sum of both: box.x0 = 10 and cbox.x0 = 1
// put content x 0 at display x 11.
opbox to_display(win_type w, const opbox &rel) {
  opbox b = rel;
  opbox_Trans(&b, w->box.x0 + w->cbox.x0, w->box.y0 + w->cbox.y0);
  return b;
}

bool is_window(win_type w) { return w && wobj_IsLive(w) && wobj_IsA(w, WID_BASE); }

} // namespace

extern "C" {

win_type win_Open(class_fptr cls, const opbox *box, ofont_struct *font, win_type listhead) {
  if (!display_open() || !st().started) zor_Error(0, WERR_NODISPLAY_OPEN, 0);
  auto *w = static_cast<win_type>(wobj_Open(cls, nullptr));
  if (!w) return nullptr;
  wopen_struct op{box, font, listhead};
  // op lives on this stack frame, so a class must take what it needs from it during the message.
  // An answer of 0 closes the object again, so the caller gets an opened window or null.
  if (!wobj_Send(w, WMSG_OPEN, &op, nullptr)) {
    wobj_Close(w);
    return nullptr;
  }
  return w;
}

win_type win_OpenChar(class_fptr cls, const ocbox *cbox) {
  if (!display_open() || !st().started) zor_Error(0, WERR_NODISPLAY_OPEN, 0);
  if (!cbox) return nullptr;
  opbox b;
  ocbox_ToBox(cbox, &b, &st().deffont);
  return win_Open(cls, &b, &st().deffont, st().unemployed);
}

int win_SetBorder(win_type win, class_fptr bdclass) {
  if (!usable(win)) return 0;
  if (win->border) {
    void *old = win->border;
    // Cleared before the close, so that whatever the closing border sets off finds no border on
    // the window.
    win->border = nullptr;
    if (wobj_IsLive(old)) wobj_Close(old);
  }
  // A null class only removes the border and counts as success.
  if (!bdclass) return 1;
  void *b = wobj_Open(bdclass, win);
  if (!b) return 0;
  win->border = b;
  // Attaching set the margins and repainted them while the window had no
  // border object yet: a shown window paints its new border now.
  if (shown(win)) win_PaintOuter(win);
  return 1;
}

void win_SetAux(win_type win, aux_fptr fn) {
  if (!usable(win)) return;
  // The old function is still installed when it hears AUX_DETACH, and the new one is already
  // installed when it hears AUX_ATTACH.
  if (win->aux) win->aux(win, AUX_DETACH, nullptr, nullptr);
  win->aux = fn;
  if (fn) fn(win, AUX_ATTACH, nullptr, nullptr);
}

int win_Aux(win_type win, int msg, void *a, void *b) {
  if (!usable(win)) return 1;
  return aux(win, msg, a, b);
}

void win_Move(win_type win, int x, int y) {
  if (!usable(win)) return;
  opoint p{static_cast<short>(x), static_cast<short>(y)};
  // The aux function is asked first, and 0 cancels the move. The point is the wanted display
  // position of the content origin, not of the outer box.
  if (!aux(win, AUX_MOVE, &p, nullptr)) return;
  wobj_Send(win, WMSG_MOVE, &p, nullptr);
}

void win_MoveChar(win_type win, int row, int col) {
  if (!usable(win)) return;
  // win_Move places the content origin, so adding the margin puts the outer corner on the cell:
  // column 5 with 8-unit cells and a left margin of 8 gives x = 48, hence box.x0 = 40.
  win_Move(win, col * cellw(win) + win->cbox.x0, row * cellh(win) + win->cbox.y0);
}

// Width and height measure the content without its margins; base_resize rounds them up to whole
// cells while snapping applies.
void win_Resize(win_type win, int width, int height) {
  if (!usable(win)) return;
  opoint p{static_cast<short>(width), static_cast<short>(height)};
  if (!aux(win, AUX_RESIZE, &p, nullptr)) return;
  wobj_Send(win, WMSG_RESIZE, &p, nullptr);
}

void win_SetShadow(win_type win, int n) {
  if (!usable(win)) return;
  // Must be taken before the shadow fields change, or there would be no old extent to compare
  // with.
  opbox oldq = outer_shadow(win);
  win->shadow_w = static_cast<short>(n * cellw(win));
  win->shadow_h = static_cast<short>(n * cellh(win));
  opbox q = outer_shadow(win);
  if (shown(win) && !opbox_Equal(&q, &oldq)) {
    opbox u{std::max(q.x0, oldq.x0), std::max(q.x1, oldq.x1), std::max(q.y0, oldq.y0),
            std::max(q.y1, oldq.y1)};
    // The shadow falls to the right and below, so the area starts at the box's own corner. Its far
    // edges are the larger of old and new, which also repaints the strip a shrinking shadow gives
    // up.
    u.x0 = win->box.x0;
    u.y0 = win->box.y0;
    paint_display_box(win, u, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  }
}

void win_SetAttr(win_type win, int attr) {
  if (!usable(win)) return;
  // Nothing is repainted here; the new attribute shows with the next paint.
  win->attr = static_cast<unsigned char>(attr);
}

void win_Paint(win_type win, int msg, void *data, int smsg, void *sdata) {
  if (!usable(win)) return;
  paint_display_box(win, content(win), msg, data, smsg, sdata);
}

void win_PaintBox(win_type win, const opbox *box, int msg, void *data, int smsg, void *sdata) {
  if (!usable(win) || !box) return;
  // The box is not clipped to the content, so one that reaches past the window also sends the
  // message to windows below.
  paint_display_box(win, to_display(win, *box), msg, data, smsg, sdata);
}

void win_PaintCharBox(win_type win, const ocbox *cbox) {
  if (!usable(win) || !cbox) return;
  // Carries just the window's own cell size, whereas win_OpenChar converts with the default font.
  ofont_struct f{0, static_cast<short>(cellw(win)), static_cast<short>(cellh(win))};
  opbox b;
  ocbox_ToBox(cbox, &b, &f);
  paint_display_box(win, to_display(win, b), WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

void win_PaintOuter(win_type win) {
  if (!usable(win)) return;
  paint_display_box(win, outer_shadow(win), WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

void win_ScrollBox(win_type win, const opbox *box, int cols, int rows) {
  if (!usable(win) || !box || (cols == 0 && rows == 0)) return;
  // The cursor travels with the content, in content units rather than cells: rows = 16 takes cursy
  // from 48 to 32.
  win->cursx = static_cast<short>(win->cursx - cols);
  win->cursy = static_cast<short>(win->cursy - rows);
  // Set only if this call did the hiding, so a cursor the program had hidden itself stays hidden
  // afterwards.
  bool hid = (win->cursflags & WCF_DRAWN) && win_HideCursor(win);
  opoint off{static_cast<short>(cols), static_cast<short>(rows)};
  opbox b = *box;
  opbox_ClipSize(content_w(win), content_h(win), &b);
  // Pieces under another window's shadow are painted afresh instead of scrolled. The clip above
  // keeps the scroll message away from windows below.
  paint_display_box(win, to_display(win, b), WMSG_SCROLL, &off, WMSG_SHADOWPAINT, nullptr);
  if (hid) win_ShowCursor(win);
}

void win_Scroll(win_type win, int cols, int rows) {
  if (!usable(win)) return;
  opbox all{0, static_cast<short>(content_w(win)), 0, static_cast<short>(content_h(win))};
  win_ScrollBox(win, &all, cols, rows);
}

static void repaint_cursor(win_type win) {
  opbox cell = cursor_cell(win);
  // cursy is the bottom edge of the cursor cell: with 16-unit rows, cursy = 16 means the top row,
  // from 0 to 16.
  opbox c{static_cast<short>(win->cursx), static_cast<short>(win->cursx + cellw(win)),
          static_cast<short>(win->cursy - cellh(win)), static_cast<short>(win->cursy)};
  if (opbox_Empty(&cell)) {
    // The cell lies outside the content: just make sure no cursor shows.
    if ((win->cursflags & WCF_DRAWN) && st().dig_open) {
      ptd_struct p{win, &c, nullptr};
      st().dig.place_cursor(&st().dig, &p, 0);
    }
    win->cursflags &= static_cast<unsigned char>(~WCF_DRAWN);
    return;
  }
  // Passing the same message twice makes the region walk ignore drop shadows, so a shadowed cursor
  // cell is not split off.
  paint_display_box(win, to_display(win, cell), WMSG_CURSOR, nullptr, WMSG_CURSOR, nullptr);
}

// Hiding does not nest. The result is 1 only when this call changed the state, which tells a
// caller whether it owes a win_ShowCursor.
int win_HideCursor(win_type win) {
  if (!usable(win) || (win->cursflags & WCF_HIDDEN)) return 0;
  win->cursflags |= WCF_HIDDEN;
  repaint_cursor(win);
  return 1;
}

int win_ShowCursor(win_type win) {
  if (!usable(win) || !(win->cursflags & WCF_HIDDEN)) return 0;
  win->cursflags &= static_cast<unsigned char>(~WCF_HIDDEN);
  repaint_cursor(win);
  return 1;
}

void win_SetCursor(win_type win, int x, int y) {
  if (!usable(win)) return;
  if (win->cursx == x && win->cursy == y) return;
  // The old cell must be repainted while cursx and cursy still name it, so the cursor is hidden
  // before the move and shown after it.
  bool hid = win_HideCursor(win);
  win->cursx = static_cast<short>(x);
  win->cursy = static_cast<short>(y);
  if (hid) win_ShowCursor(win);
}

void win_SetCursorType(win_type win, int type) {
  if (!usable(win) || win->curstype == type) return;
  win->curstype = static_cast<short>(type);
  // A cursor that is not drawn needs no repaint; the new type is simply kept.
  if (win->cursflags & WCF_DRAWN) {
    win->cursflags &= static_cast<unsigned char>(~WCF_DRAWN);
    repaint_cursor(win);
  }
}

void win_SetCursorAttr(win_type win, int attr) {
  if (!usable(win)) return;
  if (st().info && st().info->hardcursor) return;
  win->curscolor = static_cast<short>(attr);
}

win_type win_Root(win_type win) {
  if (!win) return nullptr;
  while (win_type p = parent_of(win))
    win = p;
  return win;
}

int win_Go(win_type win) {
  if (!usable(win)) return -1;
  // Stays -1 when the class writes no result.
  int r = -1;
  wobj_Send(win, WMSG_GO, nullptr, &r);
  return r;
}

void win_Employ(win_type win, win_type behind) {
  if (!usable(win)) return;
  wobj_Send(win, WMSG_EMPLOY, behind, nullptr);
}

void win_Unemploy(win_type win) {
  if (!usable(win)) return;
  wobj_Send(win, WMSG_UNEMPLOY, nullptr, nullptr);
}

void win_Show(win_type win) {
  if (!usable(win)) return;
  wobj_Send(win, WMSG_SHOW, nullptr, nullptr);
}

int win_CellWidth(win_type win) { return cellw(win); }
int win_CellHeight(win_type win) { return cellh(win); }
int win_GetAttr(win_type win) { return win ? win->attr : 0; }

void win_GetPosition(win_type win, int *row, int *col) {
  int r = 0, c = 0;
  if (is_window(win)) {
    // This is the content origin, while win_MoveChar places the outer box: with a left margin of
    // one cell, moving to column 5 reads back as 6.
    r = (win->box.y0 + win->cbox.y0) / cellh(win);
    c = (win->box.x0 + win->cbox.x0) / cellw(win);
  }
  if (row) *row = r;
  if (col) *col = c;
}

void win_GetSize(win_type win, int *rows, int *cols) {
  int r = 0, c = 0;
  if (is_window(win)) {
    // Partial cells are dropped: 85 units of 8-unit cells count as 10.
    r = content_h(win) / cellh(win);
    c = content_w(win) / cellw(win);
  }
  if (rows) *rows = r;
  if (cols) *cols = c;
}

int win_GetMargins(win_type win, int *left, int *top, int *right, int *bottom) {
  int l = 0, t = 0, r = 0, b = 0;
  if (is_window(win)) {
    l = win->cbox.x0;
    t = win->cbox.y0;
    // cbox.x1 is measured from the outer left edge: a box from 10 to 30 with cbox.x1 = 19 has a
    // right margin of 20 - 19 = 1.
    r = (win->box.x1 - win->box.x0) - win->cbox.x1;
    b = (win->box.y1 - win->box.y0) - win->cbox.y1;
  }
  if (left) *left = l;
  if (top) *top = t;
  if (right) *right = r;
  if (bottom) *bottom = b;
  return win && win->border ? 1 : 0;
}

int win_GetCharMargins(win_type win, int *left, int *top, int *right, int *bottom) {
  int l, t, r, b;
  // Fills all four values on every path, so they need no initial ones.
  int res = win_GetMargins(win, &l, &t, &r, &b);
  int cw = cellw(win), ch = cellh(win);
  if (left) *left = l / cw;
  if (top) *top = t / ch;
  if (right) *right = r / cw;
  if (bottom) *bottom = b / ch;
  return res;
}

} // extern "C"
