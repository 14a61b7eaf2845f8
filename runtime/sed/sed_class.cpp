// The sed class (610) and the life of a sed: opening a window of the class on
// a menu, binding the menu, closing, the class messages, and the hooks through
// which the text buffer reaches a sed.
#include <algorithm>

#include "../rt_internal.h"
#include "px_border.h"
#include "px_kb.h"
#include "sed_bob.h"

using namespace px::rt;

namespace {

// Null until sed_SetDefaultClass is called; sed_Open then falls back to sed_Class.
class_fptr g_default_class = nullptr;
// While these are null, WMSG_LOAD and WMSG_SAVE answer 0.
sed_recordfptr g_load = nullptr, g_save = nullptr;

// The cast from window to sed holds only while the window `w` is the first member of the sed's
// structure.
sed_type sed_of(void *cd) {
  return reinterpret_cast<sed_type>(static_cast<wincd_struct *>(cd)->win);
}
sedcd_struct *cd_of(sed_type s) { return static_cast<sedcd_struct *>(s->w.cd); }

// The default move method: the menu's text-buffer cursor to the nearest
// existing position, remembered as the text row and column.
int default_move(sed_type s, int row, int col) {
  textbuf t = s->menu->tb;
  row = std::max(0, row);
  col = std::max(0, col);
  // When the row is not found, the line on which the search left the cursor is taken instead, so
  // the column is then looked for on a line that exists.
  if (tb_FindLine(t, row) != 1) {
    tb_FindLine(t, row);
    row = tb_LineNumber(t);
  }
  tb_FindPosition(t, row, col);
  // Both values are read back from the buffer rather than copied from the arguments, because the
  // position reached may differ from the one asked for. hook_cursor reports them later.
  s->textrow = tb_LineNumber(t);
  s->textcol = t->curcol;
  return 1;
}

// Answers null for a sed that is not valid. The other hooks make no such check of their own before
// using the pointer.
void *hook_menu(void *sed) {
  auto *s = static_cast<sed_type>(sed);
  return sed_ok(s) ? s->menu : nullptr;
}
void hook_cursor(void *sed, int *row, int *col) {
  auto *s = static_cast<sed_type>(sed);
  *row = s->textrow;
  *col = s->textcol;
}
int hook_move(void *sed, int row, int col) {
  auto *s = static_cast<sed_type>(sed);
  // WMSG_INIT sets movemethod to sed_DefaultMove, so the direct call serves only a sed whose
  // method was set to null.
  return s->movemethod ? s->movemethod(s, row, col) : default_move(s, row, col);
}
void hook_repaint(void *sed) { sed_RepaintFlags(static_cast<sed_type>(sed), SED_PAINTALL); }
void hook_repaint_cursor(void *sed) {
  auto *s = static_cast<sed_type>(sed);
  paint_cells(s, s->textrow, s->textrow, s->textcol, s->textcol);
}
void hook_scrolled(void *sed) {
  bd_Send(&static_cast<sed_type>(sed)->w, BMSG_SCROLLED, nullptr, nullptr);
}

void install_sed_hooks() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because the text buffer is handed the table's address, which must stay good after this
  // call returns.
  static const tb_sedhooks sh{hook_menu,    hook_cursor,         hook_move,
                              hook_repaint, hook_repaint_cursor, hook_scrolled};
  tb_SetSedHooks(&sh);
}

// The order matters. `closing` is set first, so that bob_closed leaves the bob list alone while
// close_bobs walks it by index. The bobs go before the menu because close_bobs reaches them
// through the menu's fields. The pointers are cleared before the base class runs, so a paint
// message arriving then skips the freed menu. The address leaves the live set last.
void close_sed(sed_type s, void *cd, int msg, void *in, void *out, class_fptr) {
  cd_of(s)->closing = 1;
  if (s->menu && menu_live(s->menu)) {
    close_bobs(s);
    menu_Close(s->menu);
  }
  s->menu = nullptr;
  s->fields = nullptr;
  s->field = nullptr;
  win_Class(cd, msg, in, out);
  s->fieldno = SED_CLOSED_MARK;
  unregister_sed(s);
}

// Gives the current field's box in character cells counted from the sed's outer corner, both ends
// inclusive. Without a current field it is the whole content. A field at column 10, 4 cells wide,
// with scol 2 and a left margin of 1 gives x0 = 10 - 2 + 1 = 9 and x1 = 12.
void field_area(sed_type s, opbox *out) {
  int l, t, r, b;
  win_GetCharMargins(&s->w, &l, &t, &r, &b);
  field_type f = s->field;
  int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
  if (!f) {
    opbox_Set(out, l, l + sed_cols(s) - 1, t, t + sed_rows(s) - 1);
    return;
  }
  // A dependent bob answers for itself, so nested bobs lead down to the innermost current field.
  // Its box counts from its own corner and is shifted by the distance between the two windows'
  // corners, turned into cells.
  if (f->bob && bob_dependent(f->bob) && wobj_IsLive(f->bob)) {
    opbox inner{};
    wobj_Send(f->bob, WMSG_FIELDAREA, nullptr, &inner);
    int dx = (f->bob->w.box.x0 - s->w.box.x0) / cw, dy = (f->bob->w.box.y0 - s->w.box.y0) / ch;
    opbox_Trans(&inner, dx, dy);
    *out = inner;
    return;
  }
  int rows, cols;
  field_cover(f, &rows, &cols);
  int x0 = f->col - s->scol + l, y0 = f->row - s->srow + t;
  opbox_Set(out, x0, x0 + std::max(cols, 1) - 1, y0, y0 + rows - 1);
}

} // namespace

namespace px::rt {

// Whole cells only: a height of 20 units with cells of 8 gives 2 rows. The lower bound of 1 on the
// cell height prevents a division by zero.
int sed_rows(sed_type s) {
  int ch = std::max(1, win_CellHeight(&s->w));
  return (s->w.cbox.y1 - s->w.cbox.y0) / ch;
}
int sed_cols(sed_type s) {
  int cw = std::max(1, win_CellWidth(&s->w));
  return (s->w.cbox.x1 - s->w.cbox.x0) / cw;
}

void hide_mouse() {
  dig_struct *d = disp_Device();
  if (d && d->control) d->control(d, DCTL_HIDE_MOUSE, nullptr, nullptr);
}
void show_mouse() {
  dig_struct *d = disp_Device();
  if (d && d->control) d->control(d, DCTL_SHOW_MOUSE, nullptr, nullptr);
}

int aux_event(sed_type s, int code) { return win_Aux(&s->w, code, nullptr, nullptr); }

} // namespace px::rt

void sed_paint_request(sed_type s, ptd_struct *ptd, int mode); // sed_paint.cpp
void sed_show(sed_type s, int flags);                          // sed_paint.cpp
int sed_run(sed_type s);                                       // sed_go.cpp

extern "C" {

int sed_Class(void *cd, int msg, void *in, void *out) {
  // Answered before the check of cd, so it works without an object. The base class fills the
  // structure first and the sed's larger sizes and its id then replace those values.
  if (msg == WMSG_SIZES) {
    win_Class(cd, msg, in, out);
    auto *sz = static_cast<wsizes_struct *>(out);
    sz->objsize = sizeof(sed_struct);
    sz->cdsize = sizeof(sedcd_struct);
    sz->id = WID_SED;
    return 1;
  }
  if (!cd) return 0;
  sed_type s = sed_of(cd);
  switch (msg) {
  case WMSG_INIT: {
    s->fieldno = -1;
    s->fieldpos = -1;
    s->paintmode = -1;
    s->baton = 1;
    s->outer = s;
    s->regattr = 0x07;
    s->selattr = 0x70;
    s->hiregattr = 0x0F;
    s->hiselattr = 0x70;
    s->savedcurs = 5;
    s->movemethod = sed_DefaultMove;
    cd_of(s)->closing = 0;
    cd_of(s)->rowlimit = -1;
    if (!register_sed(s)) return 0; // out of memory: the window is not made
    int r = win_Class(cd, msg, in, out);
    // Takes back the registration made above; otherwise the address of a window that was not made
    // would still count as live.
    if (!r) unregister_sed(s);
    return r;
  }
  case WMSG_CLOSE:
    close_sed(s, cd, msg, in, out, nullptr);
    return 1;
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == WID_SED) || win_Class(cd, msg, in, out);
  case WMSG_LOAD: {
    int r = g_load ? g_load(s, in, out) : 0;
    if (r && sed_ok(s)) place_bobs(s); // the loaded sed's bobs at their fields
    return r;
  }
  case WMSG_SAVE:
    return g_save ? g_save(s, in, out) : 0;
  case WMSG_PAINT:
  case WMSG_SHADOWPAINT:
    if (s->menu && menu_live(s->menu)) {
      // The shadow mode applies to this one request; the previous mode is put back before the base
      // class paints.
      int old = s->paintmode;
      if (msg == WMSG_SHADOWPAINT) s->paintmode = -4;
      sed_paint_request(s, static_cast<ptd_struct *>(in), s->paintmode);
      s->paintmode = static_cast<short>(old);
    }
    return win_Class(cd, msg, in, out);
  case WMSG_GETSIZE: {
    auto *g = static_cast<wgetsize_struct *>(out);
    if (!g || !s->menu) return win_Class(cd, msg, in, out);
    int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
    menu_type m = s->menu;
    // -1 in fixwidth or fixheight means that the menu's own size is used. The box is relative to
    // the view: width 20, scol 3 and cells 8 wide give -24 to 136, before fit_extent limits it.
    long w = m->fixwidth != -1 ? m->fixwidth : menu_GetWidth(m);
    long h = m->fixheight != -1 ? m->fixheight : menu_rows(m);
    g->win = &s->w;
    // The extent of a long or wide text is more than 16-bit box values hold.
    fit_extent(-static_cast<long>(s->scol) * cw, (w - s->scol) * cw, sed_cols(s) * cw, &g->x0,
               &g->x1);
    fit_extent(-static_cast<long>(s->srow) * ch, (h - s->srow) * ch, sed_rows(s) * ch, &g->y0,
               &g->y1);
    return 1;
  }
  case WMSG_SCROLLVIEW: {
    auto *p = static_cast<opoint *>(in);
    if (!p || !sed_ok(s)) return 1;
    int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
    // Division drops a part cell towards zero: with cells 8 high, an offset of 20 scrolls 2 rows
    // down and one of -7 does not scroll.
    int dx = p->x / cw, dy = p->y / ch;
    if (dy > 0) sed_ScrollDown(s, dy);
    if (dy < 0) sed_ScrollUp(s, -dy);
    if (dx > 0) sed_ScrollRight(s, dx);
    if (dx < 0) sed_ScrollLeft(s, -dx);
    return 1;
  }
  case WMSG_RESIZE: {
    int r = win_Class(cd, msg, in, out);
    repaint_bobs(s);
    return r;
  }
  case WMSG_MOVE: {
    // The old corner must be read before the base class moves the window, since the difference is
    // what independent bobs follow. A move from 0,0 to 2,2 takes one at row 20, column 40 to
    // 22,42.
    int x0 = s->w.box.x0, y0 = s->w.box.y0;
    int r = win_Class(cd, msg, in, out);
    follow_move(s, s->w.box.x0 - x0, s->w.box.y0 - y0);
    return r;
  }
  case WMSG_EMPLOY:
    // The bobs are employed first, and the sed then goes behind the window they answer. With bobs
    // A and B, B goes behind `in`, A behind B and the sed behind A.
    return win_Class(cd, msg, employ_bobs(s, static_cast<win_type>(in)), out);
  case WMSG_UNEMPLOY:
    // Independent bobs are taken down here too, although WMSG_EMPLOY brings up only the dependent
    // ones.
    unemploy_bobs(s);
    return win_Class(cd, msg, in, out);
  case WMSG_CHILDCLOSED:
    bob_closed(s, in, cd_of(s)->closing != 0);
    return 1;
  case WMSG_RUN: {
    int r = sed_run(s);
    if (out) *static_cast<int *>(out) = r;
    return 1;
  }
  case WMSG_SHOW:
    sed_show(s, in ? *static_cast<const int *>(in) : SED_REPAINTALL);
    return 1;
  case WMSG_FIELDAREA:
    if (out) field_area(s, static_cast<opbox *>(out));
    return 1;
  case WMSG_ENTER: {
    auto *area = static_cast<crect_struct *>(in);
    // Here `out` is read, not written: it carries the direction of entry, with SED_DOWN when it is
    // null.
    int dir = out ? *static_cast<int *>(out) : SED_DOWN;
    if (area) sed_EnterArea(s, area, dir);
    return 1;
  }
  case WMSG_GOFIELD:
    if (in) sed_GotoField(s, *static_cast<int *>(in));
    return 1;
  case WMSG_CHILDQUERY:
    if (out) *static_cast<int *>(out) = field_of_bob(s, in);
    return 1;
  default:
    return win_Class(cd, msg, in, out);
  }
}

int sed_DefaultMove(sed_type s, int row, int col) {
  return sed_ok(s) ? default_move(s, row, col) : 0;
}

void sed_SetDefaultClass(class_fptr cls) { g_default_class = cls; }
void sed_SetRecordHooks(sed_recordfptr load, sed_recordfptr save) {
  g_load = load;
  g_save = save;
}

// Opens the sed without employing it. On success the sed owns the menu, and close_sed closes it;
// when null is returned the menu is left open and still belongs to the caller.
sed_type sed_OpenClass(menu_type m, class_fptr cls) {
  check_menu(m, RERR_MENU);
  install_hooks();
  install_sed_hooks();
  if (!cls) cls = sed_Class;
  menu_RecalcExtent(m);
  // The window is no larger than the display: a menu of 40 rows on a display of 25 opens 25 rows
  // high, and the rest is reached by scrolling.
  int rows = std::min<int>(std::max(m->textrows, m->fieldrows), disp_Rows());
  int cols = std::min<int>(m->width, disp_Cols());
  ofont_struct *font = disp_DefaultFont();
  int cw = font ? std::max<int>(1, font->width) : 1, ch = font ? std::max<int>(1, font->height) : 1;
  opbox box{0, static_cast<short>(cols * cw), 0, static_cast<short>(rows * ch)};
  win_type w = win_Open(cls, &box, font, wmgr_Unemployed());
  if (!w) return nullptr;
  auto *s = reinterpret_cast<sed_type>(w);
  // Registration happens in sed_Class on WMSG_INIT, so a window of another class is not in the
  // live set. This must be tested before sed members are written, as such an object may be too
  // small for them.
  if (!sed_live(s)) { // not of a sed class
    wobj_Close(w);
    return nullptr;
  }
  s->menu = m;
  s->fields = m->fields;
  if (m->nfields == 0) {
    s->fieldno = -1;
    s->fieldpos = -1;
    s->field = nullptr;
  } else {
    s->fieldno = 0;
    s->field = field_at(m, 0);
    // Position 0 needs at least one writable place; a field whose wcount is 0 gets -1.
    s->fieldpos = static_cast<short>(s->field->wcount > 0 ? 0 : -1);
    s->field->hoffset = 0;
  }
  // adopt_bobs and place_cursor work from the menu and current field, so they come after the
  // binding.
  m->owner = s;
  adopt_bobs(s);
  place_cursor(s);
  return s;
}

sed_type sed_Open(menu_type m) {
  return sed_OpenClass(m, g_default_class ? g_default_class : sed_Class);
}

// An invalid sed ends the program here: with the closed error if its address is remembered as
// closed, otherwise with RERR_SED_CLOSE.
void sed_Close(sed_type s) {
  check_sed(s, RERR_SED_CLOSE);
  wobj_Close(&s->w);
}

int sed_IsValid(sed_type s) { return sed_ok(s) ? 1 : 0; }

} // extern "C"
