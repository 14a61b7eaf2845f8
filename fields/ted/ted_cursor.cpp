// Cursor operations of a ted built on the move method: steps by an offset
// (over the columns of a tab), the line end, pages up and down, the end of
// the text, and words forward and back.
#include <algorithm>
#include <climits>

#include "ted_core.h"

using namespace px::ted;

namespace {

// Whether the text cursor stands inside a tab's columns rather than on a
// character's first column.
bool inside_tab(sed_type s, textbuf t) {
  if (tb_FindPosition(t, s->textrow, s->textcol) != 1) return false;
  return t->curcol != s->textcol;
}

int width_of_line(textbuf t) { return static_cast<int>(std::min<long>(t->linewidth, INT_MAX)); }

bool blank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

extern "C" {

int ted_MoveBy(sed_type s, int rows, int cols, int step) {
  textbuf t = buffer(s);
  if (!t) return 0;
  int r = move_to(s, s->textrow + rows, s->textcol + cols);
  // A tab is stepped over as one character; the bound keeps a move method
  // that accepts without moving from looping.
  for (int guard = 0; step && r && guard < 64 && inside_tab(s, t); ++guard)
    if (!move_to(s, s->textrow + rows, s->textcol + cols)) break;
  return r;
}

int ted_LineEnd(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  int col = tb_FindLine(t, s->textrow) == 1 ? std::max(0, width_of_line(t) - 1) : 0;
  return move_to(s, s->textrow, col);
}

int ted_PageUp(sed_type s) {
  textbuf t = buffer(s);
  if (!t || s->textrow <= 0) return 0;
  if (s->srow > 0) {
    int b = std::min(view_rows(s), static_cast<int>(s->srow));
    sed_Scroll(s, -b, 0);
    return move_to(s, s->textrow - b, s->textcol);
  }
  return move_to(s, 0, s->textcol);
}

int ted_PageDown(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  int h = std::max(1, view_rows(s));
  int srow = s->srow;
  unsigned char rep = t->flags & TB_REPAINT;
  t->flags &= ~TB_REPAINT;
  int r = move_to(s, s->textrow + h, s->textcol);
  t->flags |= rep;
  if (!r) return ted_TextEnd(s);
  int rest = h - (s->srow - srow);
  if (rep) {
    if (rest) sed_Scroll(s, rest, 0);
    // The cursor moved with repainting held back: the block's end and the
    // view are shown again now.
    ted_SetCursor(s, s->textrow, s->textcol);
    if (t->blockmode != TB_NOBLOCK) repaint_all(s);
    sed_PlaceCursor(s);
  }
  return r;
}

int ted_TextEnd(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  int last = -tb_FindLine(t, INT_MAX);
  if (tb_FindLine(t, last) != 1) return 0;
  int col = std::max(0, width_of_line(t) - 1);
  if (s->textrow == last && s->textcol == col) return 0;
  return move_to(s, last, col);
}

int ted_Word(sed_type s, int direction) {
  textbuf t = buffer(s);
  if (!t) return 0;
  tb_FindPosition(t, s->textrow, s->textcol);
  long pos = t->cursor, end = tb_Length(t) - 1;
  if (direction >= 0) {
    while (pos < end && !blank(tb_CharAt(t, pos)))
      ++pos;
    while (pos < end && blank(tb_CharAt(t, pos)))
      ++pos;
  } else {
    while (pos > 0 && blank(tb_CharAt(t, pos - 1)))
      --pos;
    while (pos > 0 && !blank(tb_CharAt(t, pos - 1)))
      --pos;
  }
  int row = tb_FindOffset(t, pos);
  int col = t->curcol;
  int oldrow = s->textrow, oldcol = s->textcol;
  if (!move_to(s, row, col)) {
    tb_FindPosition(t, oldrow, oldcol);
    return 0;
  }
  return 1;
}

} // extern "C"
