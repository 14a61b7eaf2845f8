// The settings of a ted: wrap width (also the menu's forced width), tab
// size, size limit and move method. The layout settings keep the cursor on
// the character it stood on.
#include <algorithm>

#include "ted_core.h"

using namespace px::ted;

namespace {

// Lays the text out again by set(t) and puts the cursor back on its
// character.
template <class F> void relayout(sed_type s, textbuf t, F set) {
  tb_FindPosition(t, s->textrow, s->textcol);
  long at = t->cursor;
  bool inl = t->flags & TB_INLINE;
  set(t);
  int row = tb_FindOffset(t, at);
  if (!repaints(t)) return;
  int col = inl ? t->curcol : s->textcol;
  t->goalcol = col;
  s->textrow = row;
  s->textcol = col;
  ted_SetCursor(s, row, col);
  repaint_all(s);
  sed_PlaceCursor(s);
}

} // namespace

extern "C" {

void ted_SetWrapWidth(sed_type s, int width) {
  textbuf t = buffer(s);
  if (!t) return;
  menu_type m = sed_GetMenu(s);
  int old = t->wrapwidth;
  relayout(s, t, [&](textbuf b) { tb_SetWrapWidth(b, width); });
  if (wrapping(t))
    m->fixwidth = t->wrapwidth;
  else if (m->fixwidth == old)
    m->fixwidth = -1; // the width forced by the old wrapping
  m->flags |= MENU_DIRTY;
  scrolled(s);
}

void ted_SetTabSize(sed_type s, int size) {
  textbuf t = buffer(s);
  if (!t) return;
  relayout(s, t, [&](textbuf b) { tb_SetTabSize(b, size); });
  sed_GetMenu(s)->flags |= MENU_DIRTY;
}

void ted_SetMaxSize(sed_type s, long size) {
  if (textbuf t = buffer(s)) tb_SetSizeLimit(t, size);
}

void ted_SetMoveMethod(sed_type s, move_fptr fn) {
  if (!buffer(s)) return;
  sed_SetMove(s, fn ? fn : sed_DefaultMove);
}

} // extern "C"
