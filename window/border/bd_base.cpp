// The base border class (identity 500): attaching and detaching, the title
// store, and moving and sizing the window with the mouse over its border.
// Also the drawing helpers in border cells and the small C helpers the
// screen runtime uses to reach a window's border.
#include <algorithm>

#include "bd_internal.h"

namespace px::bd {

// Counts whole content cells only: a cbox from 16 to 176 with 16-unit cells gives 10, and a
// leftover part of a cell is dropped. A cell height of zero gives 0 rows instead of a division by
// zero.
int rows(win_type w) {
  const int ch = win_CellHeight(w);
  return ch > 0 ? (w->cbox.y1 - w->cbox.y0) / ch : 0;
}

int cols(win_type w) {
  const int cw = win_CellWidth(w);
  return cw > 0 ? (w->cbox.x1 - w->cbox.x0) / cw : 0;
}

// Answers WMSG_SIZES for every border class. The object part is the same for all of them, so a
// class passes just the size of its own data and its identity. Without a place for the answer it
// returns 0.
int sizes(void *out, int cdsize, int id) {
  auto *s = static_cast<wsizes_struct *>(out);
  if (!s) return 0;
  s->objsize = sizeof(bdobj_struct);
  s->cdsize = cdsize;
  s->id = id;
  return 1;
}

// A border answers to its own identity and to BID_BASE. A null request counts as identity 0.
int isa(void *in, int id) {
  const int want = in ? *static_cast<int *>(in) : 0;
  return want == id || want == BID_BASE;
}

// Callers give all four margins as cell counts outward from the content. Top and left are negated
// because they lie before the content origin, so 2, 0, 2, 0 is passed on as -2, 0, 2, 0.
void set_margins(win_type w, int top, int left, int bottom, int right) {
  if (!win_IsValid(w)) return;
  w->flags |= WF_SNAP;
  win_SetMargins(w, -top, -left, bottom, right);
}

// Returns true only when the stored text changed, which is what callers use to decide on a
// repaint. Null clears the prompt. The text is cut to BD_PROMPTMAX before comparing, so two
// prompts that differ only beyond that length count as equal.
bool store_prompt(Prompt &p, const void *in) {
  const char *t = in ? static_cast<const char *>(in) : "";
  char next[BD_PROMPTMAX + 1];
  std::strncpy(next, t, BD_PROMPTMAX);
  // strncpy leaves no terminator when the source fills the whole length.
  next[BD_PROMPTMAX] = '\0';
  if (std::strcmp(next, p.text) == 0) return false;
  std::memcpy(p.text, next, sizeof next);
  return true;
}

int paint_attr(void *cd, int msg) {
  return msg == BMSG_SHADOWPAINT ? window(cd)->shadow_attr : object(cd)->attr;
}

// Measures the window's full extent relative to the content origin. The flags tell on which sides
// it reaches past the visible box. The request starts at zero, so a window that fills nothing in
// raises no flag.
Extent extent(win_type w) {
  Extent e;
  wgetsize_struct g{w, 0, 0, 0, 0};
  wobj_Send(w, WMSG_GETSIZE, nullptr, &g);
  const int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
  const int width = w->cbox.x1 - w->cbox.x0, height = w->cbox.y1 - w->cbox.y0;
  e.above = g.y0 < 0;
  e.below = g.y1 > height;
  e.left = g.x0 < 0;
  e.right = g.x1 > width;
  // The start may be negative, and plain division rounds toward zero: -8 / 16 would give 0, hiding
  // a partly scrolled cell. It is therefore snapped to a cell boundary before dividing.
  e.x0 = opbox_SnapDown(g.x0, cw) / cw;
  e.x1 = g.x1 / cw;
  e.y0 = opbox_SnapDown(g.y0, ch) / ch;
  e.y1 = g.y1 / ch;
  return e;
}

// Rows and columns are inclusive content cells, while the box ends are exclusive, hence the + 1:
// row 2 alone with 16-unit cells becomes 32 to 48. Border cells use negative numbers or numbers
// past the content. A hidden window is left alone.
void repaint(win_type w, int r0, int r1, int c0, int c1) {
  if (!win_IsValid(w) || !win_IsShown(w)) return;
  const int cw = win_CellWidth(w), ch = win_CellHeight(w);
  opbox b{static_cast<short>(c0 * cw), static_cast<short>((c1 + 1) * cw),
          static_cast<short>(r0 * ch), static_cast<short>((r1 + 1) * ch)};
  win_PaintBox(w, &b, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

// The outermost border cells, inclusive, counted from content cell (0, 0). Content of 10 rows by
// 40 columns with a one-cell frame gives top -1, left -1, bottom 10, right 40.
Outer outer(win_type w) {
  int l = 0, t = 0, r = 0, b = 0;
  win_GetCharMargins(w, &l, &t, &r, &b);
  return Outer{-t, -l, rows(w) + b - 1, cols(w) + r - 1};
}

// Puts a key back for the program. It goes to slot 1 when slot 0 already holds something other
// than KEY_IGNORE, so that earlier key is not overwritten.
void keep_key(int key) {
  if (key == KEY_NONE) return;
  kb_SetPending(kb_Pending(0) == KEY_IGNORE ? 0 : 1, key);
}

void box(ptd_struct *p, const char *set, int top, int left, int bottom, int right, int attr) {
  ocbox c{static_cast<short>(left), static_cast<short>(right), static_cast<short>(top),
          static_cast<short>(bottom)};
  win_DrawBox(p, set, &c, attr);
}

// An empty range draws nothing, which covers a window without columns, where callers pass 0 to -1.
void hline(ptd_struct *p, const char *three, int row, int c0, int c1, int attr) {
  if (c1 < c0) return;
  ocbox c{static_cast<short>(c0), static_cast<short>(c1), static_cast<short>(row),
          static_cast<short>(row)};
  win_DrawLine(p, three, &c, attr);
}

void vline(ptd_struct *p, const char *three, int col, int r0, int r1, int attr) {
  if (r1 < r0) return;
  ocbox c{static_cast<short>(col), static_cast<short>(col), static_cast<short>(r0),
          static_cast<short>(r1)};
  win_DrawLine(p, three, &c, attr);
}

void text(ptd_struct *p, int row, int col, const char *s, int attr, int width) {
  if (width <= 0) return;
  win_DrawText(p, row, col, s ? s : "", attr, width);
}

// Takes the code as unsigned so that values above 127 can be given directly. Code 0 would end the
// string and leave no character to draw.
void cell(ptd_struct *p, int row, int col, unsigned char ch, int attr) {
  const char s[2] = {static_cast<char>(ch), '\0'};
  win_DrawText(p, row, col, s, attr, 1);
}

} // namespace px::bd

using namespace px::bd;

namespace {

// The window's new outer box for a drag from the press point (px, py) to the
// pointer (x, y), display units; kind 0 moves, 1-4 size by the top-left,
// top-right, bottom-right or bottom-left corner.
opbox dragged_box(win_type w, const opbox &start, int kind, int px, int py, int x, int y) {
  // The box is worked out from the box at the press, not from the last one, so holding at the
  // minimum size loses nothing: the corner follows the pointer again once it comes back.
  const int dx = x - px, dy = y - py;
  opbox b = start;
  const int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
  // The smallest outer box keeps one cell of content inside the margins.
  const int minw = (w->cbox.x0 + (w->box.x1 - w->box.x0 - w->cbox.x1)) + cw;
  // cbox is relative to box, so this adds the top margin, the bottom margin and one cell. With a
  // box 192 high, cbox from 16 to 176 and 16-unit cells, that is 16 + 16 + 16 = 48.
  const int minh = (w->cbox.y0 + (w->box.y1 - w->box.y0 - w->cbox.y1)) + ch;
  switch (kind) {
  case 0:
    opbox_Trans(&b, dx, dy);
    break;
  case 1:
    // Only the two edges at the dragged corner move, and each stops at the minimum distance from
    // its fixed opposite edge. With x0 100, x1 200, minw 24 and dx 150, x0 becomes min(250, 176) =
    // 176.
    b.x0 = static_cast<short>(std::min<int>(start.x0 + dx, start.x1 - minw));
    b.y0 = static_cast<short>(std::min<int>(start.y0 + dy, start.y1 - minh));
    break;
  case 2:
    b.x1 = static_cast<short>(std::max<int>(start.x1 + dx, start.x0 + minw));
    b.y0 = static_cast<short>(std::min<int>(start.y0 + dy, start.y1 - minh));
    break;
  case 3:
    b.x1 = static_cast<short>(std::max<int>(start.x1 + dx, start.x0 + minw));
    b.y1 = static_cast<short>(std::max<int>(start.y1 + dy, start.y0 + minh));
    break;
  case 4:
    b.x0 = static_cast<short>(std::min<int>(start.x0 + dx, start.x1 - minw));
    b.y1 = static_cast<short>(std::max<int>(start.y1 + dy, start.y0 + minh));
    break;
  }
  return b;
}

// Gives the window the outer box b: moves the content origin, then resizes.
void apply_box(win_type w, const opbox &b) {
  // Turns the outer box into what win_Move and win_Resize take, the content origin and the content
  // size, by taking off the margins.
  const int cx = b.x0 + w->cbox.x0, cy = b.y0 + w->cbox.y0;
  const int mw = w->cbox.x0 + (w->box.x1 - w->box.x0 - w->cbox.x1);
  const int mh = w->cbox.y0 + (w->box.y1 - w->box.y0 - w->cbox.y1);
  const int width = (b.x1 - b.x0) - mw, height = (b.y1 - b.y0) - mh;
  opbox c;
  win_ContentBox(w, &c);
  // Each call is made only for a real difference, so a pointer that stays within the same box
  // causes no move or resize during a live drag.
  if (c.x0 != cx || c.y0 != cy) win_Move(w, cx, cy);
  if (width != c.x1 - c.x0 || height != c.y1 - c.y0) win_Resize(w, width, height);
}

// Moving and sizing with the mouse (a further event over the border).
int drag(void *cd, mouse_struct *rec) {
  // Bit 0 of drag is set when the pointer crosses the border with a button already held. Such a
  // press began elsewhere, so it must not start a drag; the events are ignored until the button
  // comes up.
  Common *c = common(cd);
  bd_type o = object(cd);
  win_type w = c->win;
  if (!MOU_BUTTONDOWN(rec->event)) {
    c->drag = 0;
    return 1;
  }
  if (c->drag & 1) return 1;
  int key = 0;
  // The window's AUX_MOUSEFRAME hook goes first. A result of 0 ends the handling here, and a key
  // it sets, other than KEY_IGNORE, is returned instead of starting a drag.
  if (win_Aux(w, AUX_MOUSEFRAME, rec, &key) == 0) return 1;
  const bool pass = o->features & BD_PASSMOUSE;
  if (key != 0 && key != KEY_IGNORE) {
    if (!pass) rec->event = MOU_NOEVENT;
    return key;
  }
  if (o->features & BD_TOP) wobj_Send(w, WMSG_EMPLOY, nullptr, nullptr);

  const int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
  // The position is relative to the content, so the top and left border have negative coordinates
  // and need snapping before the division.
  const int col = opbox_SnapDown(rec->x, cw) / cw, row = opbox_SnapDown(rec->y, ch) / ch;
  const Outer ob = outer(w);
  int kind = -1;
  if (o->features & BD_RESIZE) {
    if (row == ob.top && col == ob.left)
      kind = 1;
    else if (row == ob.top && col == ob.right)
      kind = 2;
    else if (row == ob.bottom && col == ob.right)
      kind = 3;
    else if (row == ob.bottom && col == ob.left)
      kind = 4;
  }
  // Corners are tested first, so with both features on a corner sizes and the rest of the border
  // moves. With BD_RESIZE off the corners move the window too.
  if (kind < 0 && (o->features & BD_MOVE)) kind = 0;
  // With neither feature applying, the event is left in the record and 0 is returned.
  if (kind < 0) return 0;
  if (!pass) rec->event = MOU_NOEVENT;

  opbox content;
  win_ContentBox(w, &content);
  // The press point is kept in display units because the content origin itself shifts while the
  // window is being moved.
  const int px = rec->x + content.x0, py = rec->y + content.y0;
  const opbox start = w->box;
  const bool outline = o->features & BD_OUTLINE;
  opbox shown{};
  bool drawn = false;
  opbox target = start;
  // The drag ends when the buttons come up, and also on any key or on input
  // that is not a mouse event (a hangup), so that a release the terminal
  // never reported cannot hold the program in this loop. A key that ends the
  // drag is kept for the program.
  for (;;) {
    mouse_struct m{};
    const int r = mouse_Read(w, &m);
    if (r != MOU_HERE) {
      keep_key(r);
      break;
    }
    opbox now;
    // Read afresh for each event: a live drag may have moved the window since the last one, and
    // the pointer position is relative to its present origin.
    win_ContentBox(w, &now);
    const int x = m.x + now.x0, y = m.y + now.y0;
    target = dragged_box(w, start, kind, px, py, x, y);
    if (outline) {
      // The outline is redrawn only when the box changes, and the old one is erased first.
      if (!drawn || !opbox_Equal(&shown, &target)) {
        if (drawn) disp_EraseOutline(w, &shown);
        disp_DrawOutline(w, &target);
        shown = target;
        drawn = true;
      }
    } else {
      apply_box(w, target);
    }
    // Tested after the target is updated, so the position at the release counts.
    if (!MOU_BUTTONDOWN(m.event)) break;
  }
  if (outline) {
    // The outline comes off before the window changes. A drag ended by a key also passes here and
    // keeps the last target; the starting box is not restored.
    if (drawn) disp_EraseOutline(w, &shown);
    apply_box(w, target);
  }
  c->drag = 0;
  return 1;
}

} // namespace

extern "C" {

// The derived classes pass on what they don't handle, so this keeps the state common to all
// borders. Sizes and identity are answered before cd is looked at, so they need no object.
int bd_Class(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(Common), BID_BASE);
  case WMSG_ISA:
    return isa(in, BID_BASE);
  }
  if (!cd) return 1;
  Common *c = common(cd);
  switch (msg) {
  // Sets no margins; a derived class does that after this succeeds, since it needs the window
  // stored here.
  case WMSG_INIT: {
    auto *w = static_cast<win_type>(in);
    if (!w) return 0;
    c->win = w;
    c->title = nullptr;
    c->drag = 0;
    object(cd)->attr = w->attr;
    object(cd)->features = 0;
    return 1;
  }
  case WMSG_CLOSE:
    if (c->title) mem_Free(c->title_tag, c->title);
    c->title = nullptr;
    if (win_IsValid(c->win)) {
      // A border closed on its own (wobj_Close) leaves its window without
      // one, not with a pointer to a freed object.
      if (c->win->border == c->self) c->win->border = nullptr;
      win_SetMargins(c->win, 0, 0, 0, 0);
    }
    return 1;
  // The border owns a copy of the title, and null removes it. If the allocation fails the old
  // title is already gone and the result is 0.
  case BMSG_TITLE: {
    if (c->title) mem_Free(c->title_tag, c->title);
    c->title = nullptr;
    const char *t = static_cast<const char *>(in);
    if (!t) return 1;
    const size_t n = std::strlen(t);
    c->title = static_cast<char *>(mem_Alloc(TAG_TITLE, n + 1));
    if (!c->title) return 0;
    c->title_tag = TAG_TITLE;
    std::memcpy(c->title, t, n + 1);
    return 1;
  }
  case BMSG_GETTITLE:
    // Lends the border's own string, which is valid until the next BMSG_TITLE or the close.
    if (out) *static_cast<const char **>(out) = c->title;
    return 1;
  case BMSG_MOUSEIN:
  case BMSG_MOUSEOUT: {
    auto *rec = static_cast<mouse_struct *>(in);
    if (!rec) return 1;
    c->drag = MOU_BUTTONDOWN(rec->event) ? 1 : 0;
    if (!(object(cd)->features & BD_PASSMOUSE)) rec->event = MOU_NOEVENT;
    return 1;
  }
  case BMSG_MOUSE: {
    auto *rec = static_cast<mouse_struct *>(in);
    if (!rec || rec->event == MOU_NOEVENT) return 1;
    return drag(cd, rec);
  }
  default:
    return 1;
  }
}

// Gives null for a window that is invalid, has no border, or whose border object is no longer
// live, so callers need just one test.
bd_type bd_Of(win_type win) {
  if (!win || !win_IsValid(win) || !win->border || !wobj_IsLive(win->border)) return nullptr;
  return static_cast<bd_type>(win->border);
}

// A window without a border returns 1, the same as a message that was accepted.
int bd_Send(win_type win, int msg, void *in, void *out) {
  bd_type b = bd_Of(win);
  return b ? wobj_Send(b, msg, in, out) : 1;
}

// The title's length may change its position and the line around it, so the whole border is
// repainted.
int bd_SetTitle(win_type win, const char *title) {
  bd_type b = bd_Of(win);
  if (!b) return 1;
  const int r = wobj_Send(b, BMSG_TITLE, const_cast<char *>(title), nullptr);
  if (win_IsShown(win)) win_PaintOuter(win);
  return r;
}

const char *bd_GetTitle(win_type win) {
  const char *t = nullptr;
  if (bd_Of(win)) wobj_Send(bd_Of(win), BMSG_GETTITLE, nullptr, &t);
  return t;
}

int bd_SetPrompt(win_type win, const char *prompt) {
  return bd_Send(win, BMSG_PROMPT, const_cast<char *>(prompt), nullptr);
}

// Kept in an unsigned char, so bits above the low eight are dropped. Nothing is repainted.
void bd_SetFeatures(win_type win, int features) {
  if (bd_type b = bd_Of(win)) b->features = static_cast<unsigned char>(features);
}

int bd_GetFeatures(win_type win) {
  bd_type b = bd_Of(win);
  return b ? b->features : 0;
}

void bd_SetAttr(win_type win, int attr) {
  bd_type b = bd_Of(win);
  if (!b) return;
  b->attr = static_cast<unsigned char>(attr);
  // bd_null shows its prompt in a text line of its own, not in margins.
  if (b->tag == BID_NULL) null_attr_changed(b->cd);
  if (win_IsShown(win)) win_PaintOuter(win);
}

int bd_GetAttr(win_type win) {
  bd_type b = bd_Of(win);
  return b ? b->attr : 0;
}

} // extern "C"
