// The current field and the cursor of a sed: placing the hardware cursor,
// setting the cursor position inside the field (scrolling the field
// horizontally), making a field current, taking the current field again
// after the menu's fields changed under the sed, and scrolling the sed to
// show a field.
#include <algorithm>
#include <climits>

#include "../rt_internal.h"
#include "px_border.h"

using namespace px::rt;

namespace {

int cellw(sed_type s) { return std::max(1, win_CellWidth(&s->w)); }
int cellh(sed_type s) { return std::max(1, win_CellHeight(&s->w)); }

// Whether a field looks different as the active current field.
bool colours_differ(sed_type s, field_type f) {
  if (!(s->goflags & SED_ACTIVE)) return false;
  if (f->flags & FLD_MARKED) return f->markattr != f->markselattr;
  return s->regattr != s->selattr || (field_HiPos(f) >= 0 && s->hiregattr != s->hiselattr);
}

// The menu cells a field covers; a dependent bob's outer corner lies on its
// field's cell.
void field_rect(field_type f, int *top, int *bottom, int *left, int *right) {
  if (f->bob && bob_dependent(f->bob) && wobj_IsLive(f->bob)) {
    int rows, cols;
    field_cover(f, &rows, &cols);
    *top = f->row;
    *bottom = f->row + std::max(rows, 1) - 1;
    *left = f->col;
    *right = f->col + std::max(cols, 1) - 1;
    return;
  }
  *top = *bottom = f->row;
  *left = f->col;
  *right = f->col + std::max<int>(f->width, 1) - 1;
}

} // namespace

namespace px::rt {

void place_cursor(sed_type s) {
  field_type f = s->field;
  if ((s->goflags & SED_ACTIVE) && f && f->funcs && f->funcs->vsize == FIELD_VTED) {
    // A text editor's field has no positions: the cursor shows at the text
    // cursor while that lies in the view.
    int row = s->textrow - s->srow, col = s->textcol - s->scol;
    if (row >= 0 && row < sed_rows(s) && col >= 0 && col < sed_cols(s)) {
      win_SetCursor(&s->w, col * cellw(s), (row + 1) * cellh(s));
      win_ShowCursor(&s->w);
    } else {
      win_HideCursor(&s->w);
    }
  } else if ((s->goflags & SED_ACTIVE) && s->menu->nfields > 0 && f && s->fieldpos != -1) {
    int tpos = field_TemplatePos(f, s->fieldpos);
    int row, col;
    view_offset(s, f->row, f->col + tpos - f->hoffset, &row, &col);
    win_SetCursor(&s->w, col * cellw(s), (row + 1) * cellh(s));
    win_ShowCursor(&s->w);
  } else {
    win_HideCursor(&s->w);
  }
}

void set_cursor_pos(sed_type s, int pos) {
  if (pos < -1) fatal(RERR_CURSOR_POS);
  if (s->menu->nfields == 0 || !s->field) fatal(RERR_CURSOR_NOFIELD);
  field_type f = s->field;
  if (pos >= f->wcount) pos = f->wcount - 1;
  s->fieldpos = static_cast<short>(pos);
  if (pos != -1) {
    int col = field_TemplatePos(f, pos);
    int shift = -1;
    if (col < f->hoffset)
      shift = col;
    else if (col >= f->hoffset + f->width)
      shift = col - f->width + 1;
    if (shift >= 0 && shift != f->hoffset) {
      f->hoffset = static_cast<short>(shift);
      repaint_field(s, s->fieldno);
    }
  }
  place_cursor(s);
}

void make_current(sed_type s, int n) {
  menu_type m = s->menu;
  if (m->nfields == 0) fatal(RERR_MAKECURRENT_NOFIELDS);
  if (n < 0 || n >= m->nfields) fatal(RERR_MAKECURRENT_NEGATIVE);
  int old = s->fieldno;
  field_type nf = field_at(m, n);
  if (old != n) {
    s->fieldno = static_cast<short>(n);
    s->field = nf;
    s->fieldpos = static_cast<short>(nf->wcount > 0 ? 0 : -1);
    nf->hoffset = 0;
    field_type of = field_at(m, old);
    if (of && colours_differ(s, of)) repaint_field(s, old);
  }
  if (colours_differ(s, nf) || old != n) repaint_field(s, n);
  int sel = (nf->flags & FLD_MARKED) ? nf->markselattr : s->selattr;
  win_SetCursorAttr(&s->w, disp_CursorAttr(sel));
  place_cursor(s);
}

sed_type bound_sed(menu_type m) {
  sed_type s = m ? m->owner : nullptr;
  return sed_live(s) && s->menu == m ? s : nullptr;
}

void retake_current(sed_type s, int n, bool fresh) {
  menu_type m = s->menu;
  n = std::min(n, m->nfields - 1);
  field_type f = field_at(m, n);
  s->fieldno = static_cast<short>(f ? n : -1);
  s->field = f;
  if (!f) {
    s->fieldpos = -1;
  } else if (fresh) {
    s->fieldpos = static_cast<short>(f->wcount > 0 ? 0 : -1);
    f->hoffset = 0;
  }
  if (s->goflags & SED_ACTIVE) place_cursor(s);
}

void scroll_by(sed_type s, int drows, int dcols) {
  // The view stops at row and column 0, and far enough before the largest
  // int that a row or column of it plus the window's size is still one: the
  // content, the bobs and the text cursor move by the distance actually
  // scrolled, not the one asked for.
  constexpr int kLast = INT_MAX / 2;
  drows = std::clamp(drows, -s->srow, kLast - s->srow);
  dcols = std::clamp(dcols, -s->scol, kLast - s->scol);
  if (drows == 0 && dcols == 0) return;
  hide_mouse();
  s->srow += drows;
  s->scol += dcols;
  if (s->movemethod) s->movemethod(s, s->textrow, s->textcol);
  // A scroll by the view's size or more repaints the whole content: the
  // window layer gets at most that much (its offsets are 16-bit).
  const int h = sed_rows(s) + 1, w = sed_cols(s) + 1;
  win_Scroll(&s->w, std::clamp(dcols, -w, w) * cellw(s), std::clamp(drows, -h, h) * cellh(s));
  place_bobs(s);
  bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr);
  place_cursor(s);
  show_mouse();
}

void rows_removed(sed_type s) {
  int top = std::max(0, menu_rows(s->menu) - sed_rows(s));
  if (s->srow > top) scroll_by(s, top - s->srow, 0);
  place_bobs(s);
}

void scroll_to_field(sed_type s, int n) {
  field_type f = field_at(s->menu, n);
  // A text editor's field is the whole text: its view stays where it was, and
  // the editor scrolls it to the text cursor itself.
  if (!f || (f->funcs && f->funcs->vsize == FIELD_VTED)) return;
  int top, bottom, left, right;
  field_rect(f, &top, &bottom, &left, &right);
  int h = sed_rows(s), w = sed_cols(s);
  int dy = 0, dx = 0;
  if (top < s->srow)
    dy = top - s->srow;
  else if (bottom > s->srow + h - 1)
    dy = std::min(bottom - (s->srow + h - 1), top - s->srow);
  if (left < s->scol)
    dx = left - s->scol;
  else if (right > s->scol + w - 1)
    dx = std::min(right - (s->scol + w - 1), left - s->scol);
  scroll_by(s, dy, dx);
}

} // namespace px::rt

extern "C" {

void sed_PlaceCursor(sed_type s) { place_cursor(check_sed(s, RERR_SED_PLACECURSOR)); }

void sed_SetCursorPos(sed_type s, int pos) {
  set_cursor_pos(check_sed(s, RERR_CURSOR_NOFIELD), pos);
}

void sed_MakeCurrent(sed_type s, int n) { make_current(check_sed(s, RERR_SED_MAKECURRENT), n); }

void sed_ScrollToField(sed_type s, int n) { scroll_to_field(check_sed(s, RERR_SED_SCROLL), n); }

void sed_Scroll(sed_type s, int rows, int cols) {
  scroll_by(check_sed(s, RERR_SED_SCROLL), rows, cols);
}

} // extern "C"
