// The mouse in a ted: a press places the text cursor at the cell under the
// pointer, a drag with the button held marks a stream block from the press
// to the pointer, and the wheel scrolls the view with the cursor kept in it.
// Everything else (the pointer over another window, the border, a click
// that switches windows) is handled as sedmou_Click does.
#include <algorithm>

#include "px_spc.h"
#include "ted_core.h"

using namespace px::ted;

namespace {

// The text cell under the pointer.
void cell_of(sed_type s, const mouse_struct *rec, int *row, int *col) {
  int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
  *row = std::max(0, rec->y / ch + s->srow);
  *col = std::max(0, rec->x / cw + s->scol);
}

// Moves the text cursor to a cell. A cursor that keeps to the text is put
// on the line end (of the last line) when the cell lies beyond it, rather
// than stepping on to the next line as a key would.
void place(sed_type s, textbuf t, int row, int col) {
  if (move_method(s) == ted_Follow) {
    if (int found = tb_FindLine(t, row); found != 1) row = -found; // the last line
    if (tb_FindLine(t, row) == 1) col = std::min<long>(col, std::max(0L, t->linewidth - 1));
  }
  t->goalcol = col;
  move_to(s, row, col);
}

} // namespace

extern "C" {

int sedmou_Ted(win_type win, int code, mouse_struct *rec) {
  auto *s = reinterpret_cast<sed_type>(win);
  if (!win || !rec || !sed_IsValid(s)) return KEY_IGNORE;
  textbuf t = buffer(s);
  field_type f = sed_GetField(s, -1);
  bool own = (code == 5 || code == 6) && t && f && f->funcs == ted_funcs && sed_IsActive(s) &&
             rec->event != MOU_NOEVENT && !(rec->state & (MOU_OUTSIDE | MOU_OUTSIDEBOX)) &&
             rec->x >= 0 && rec->y >= 0;
  if (!own || (rec->event & (MOU_WHEELUP | MOU_WHEELDOWN))) return sedmou_Click(win, code, rec);
  bool was = mouse_WasDown(win) != 0;
  if (!mouse_ButtonDown(rec)) {
    mouse_SetDown(win, 0);
    rec->event = MOU_NOEVENT;
    return KEY_IGNORE;
  }
  int row, col;
  cell_of(s, rec, &row, &col);
  rec->event = MOU_NOEVENT;
  if (!was) { // a press: the cursor to the cell, any block removed
    mouse_SetDown(win, 1);
    if (tb_BlockMode(s) != TB_NOBLOCK) tb_MarkBlock(s, TB_NOBLOCK);
    place(s, t, row, col);
    return KEY_IGNORE;
  }
  if (row == s->textrow && col == s->textcol) return KEY_IGNORE;
  // A drag: the block runs from where the button went down to the pointer.
  if (tb_BlockMode(s) == TB_NOBLOCK) tb_MarkBlock(s, TB_STREAM);
  place(s, t, row, col);
  return KEY_IGNORE;
}

} // extern "C"
