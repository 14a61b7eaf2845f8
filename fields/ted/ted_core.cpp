// The small pieces the text editor's files share: the ted's buffer and move
// method, the view's size, repainting parts of the view, the border's prompt
// and notice, and the beep.
#include <algorithm>

#include "px_border.h"
#include "ted_core.h"

namespace px::ted {

// Null for a sed that is null, no longer valid or without a menu, so callers can test this one
// result before they touch the sed.
textbuf buffer(sed_type s) {
  if (!s || !sed_IsValid(s)) return nullptr;
  menu_type m = sed_GetMenu(s);
  return m ? m->tb : nullptr;
}

void prompt(sed_type s, const char *text) {
  if (!s || !sed_IsValid(s)) return;
  // Empty text goes on as null, the same as a caller passing null after its notice.
  sed_Prompt(s, text && *text ? text : nullptr);
}

// Reads the sed unchecked, so it must be valid here.
move_fptr move_method(sed_type s) { return s->movemethod ? s->movemethod : sed_DefaultMove; }

int move_to(sed_type s, int row, int col) { return move_method(s)(s, row, col); }

bool repaints(textbuf t) { return t && (t->flags & TB_REPAINT); }

int view_rows(sed_type s) { return sed_GetHeight(s); }
int view_cols(sed_type s) { return sed_GetWidth(s); }

void repaint_rows(sed_type s, int first, int last, int col0, int col1) {
  if (!win_IsShown(&s->w)) return;
  int h = view_rows(s), w = view_cols(s);
  // Menu rows become view rows: with srow 10 and a height of 5, rows 8 to 12 give 0 to 2, and row
  // 3 alone gives 0 to -7, which the test below drops.
  int top = std::max(first - s->srow, 0), bottom = std::min(last - s->srow, h - 1);
  int left = std::max(col0 - s->scol, 0);
  int right = col1 < 0 ? w - 1 : std::min(col1 - s->scol, w - 1);
  if (top > bottom || left > right) return;
  ocbox c{static_cast<short>(left), static_cast<short>(right), static_cast<short>(top),
          static_cast<short>(bottom)};
  win_PaintCharBox(&s->w, &c);
}

// The last row passed is one past the view; repaint_rows clips it.
void repaint_below(sed_type s, int first) { repaint_rows(s, first, s->srow + view_rows(s)); }

void repaint_all(sed_type s) { repaint_rows(s, s->srow, s->srow + view_rows(s)); }

void scrolled(sed_type s) { bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr); }

void beep() {
  dig_struct *d = disp_Device();
  if (d && d->sound) d->sound(d, 1500, 1);
}

bool wrapping(textbuf t) { return t->wrapwidth >= 1 && t->wrapwidth < TB_NOWRAP; }

} // namespace px::ted
