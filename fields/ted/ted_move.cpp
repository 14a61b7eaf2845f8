// Where the text cursor of a ted may go and how it gets there: the two move
// methods (ted_Follow keeps the cursor on text, ted_Past lets it stand
// anywhere) and ted_SetCursor, which stores the cursor, drags the block's
// end along, scrolls the view to the cursor and repaints the cells whose
// block highlighting changed.
#include <algorithm>
#include <climits>

#include "px_border.h"
#include "ted_core.h"

using namespace px::ted;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Repaints what changed when the block's end moved from (r0, c0) to (r1, c1)
// with the anchor at (ar, ac).
void repaint_block_change(sed_type s, textbuf t, int r0, int c0, int r1, int c1) {
  int ar = t->anchorrow, ac = t->anchorcol;
  if (t->blockmode == TB_STREAM) {
    if (r0 == r1)
      repaint_rows(s, r0, r0, std::min(c0, c1), std::max(c0, c1));
    else
      repaint_rows(s, std::min(r0, r1), std::max(r0, r1));
    return;
  }
  // A rectangle: when it turns over the anchor everything may change.
  if ((sign(r0 - ar) * sign(r1 - ar) < 0) || (sign(c0 - ac) * sign(c1 - ac) < 0)) {
    repaint_all(s);
    return;
  }
  int left = std::min({ac, c0, c1}), right = std::max({ac, c0, c1});
  int top = std::min({ar, r0, r1}), bottom = std::max({ar, r0, r1});
  if (r0 != r1) repaint_rows(s, std::min(r0, r1), std::max(r0, r1), left, right);
  if (c0 != c1) repaint_rows(s, top, bottom, std::min(c0, c1), std::max(c0, c1));
}

} // namespace

namespace px::ted {

void scroll_to_cursor(sed_type s) {
  int h = view_rows(s), w = view_cols(s);
  int row = s->textrow, col = s->textcol;
  int dy = 0, dx = 0;
  if (h > 0) {
    if (row > s->srow + h - 1)
      dy = row - (s->srow + h - 1);
    else if (row < s->srow)
      dy = row - s->srow;
  }
  if (w > 0) {
    // Sideways the view moves in steps of five columns.
    if (col < s->scol)
      dx = std::max(-static_cast<int>(s->scol), ((col - s->scol) / 5) * 5 - 5);
    else if (col > s->scol + w - 1)
      dx = ((col - s->scol - w + 1) / 5) * 5 + 5;
  }
  if (dy || dx) sed_Scroll(s, dy, dx);
}

} // namespace px::ted

extern "C" {

int ted_SetCursor(sed_type s, int row, int col) {
  textbuf t = buffer(s);
  if (!t) return 0;
  row = std::max(0, row);
  col = std::max(0, col);
  int oldrow = s->textrow, oldcol = s->textcol;
  bool block = t->blockmode != TB_NOBLOCK && !(t->flags & TB_EXTENDING);
  int endrow = t->endrow, endcol = t->endcol;
  s->textrow = row;
  s->textcol = col;
  if (block) {
    t->endrow = row;
    t->endcol = col;
    t->endoff = t->cursor;
  }
  if (repaints(t)) {
    scroll_to_cursor(s);
    sed_PlaceCursor(s);
    if (block && (endrow != row || endcol != col))
      repaint_block_change(s, t, endrow, endcol, row, col);
  }
  return oldrow != row || oldcol != col;
}

int ted_Follow(sed_type s, int row, int col) {
  textbuf t = buffer(s);
  if (!t) return 0;
  unsigned char inl = t->flags & TB_INLINE;
  auto stay = [&] {
    t->flags = static_cast<unsigned char>((t->flags & ~TB_INLINE) | inl);
    return 0;
  };
  if (row <= 0) {
    row = 0;
    col = std::max(col, 0);
  }
  if (tb_FindLine(t, row) != 1) return stay();
  int width = static_cast<int>(std::min<long>(t->linewidth, INT_MAX));
  if (col == s->textcol) {
    if (row == s->textrow) return stay();
    col = std::max(0, std::min(t->goalcol, width - 1)); // a vertical move aims for the goal
  } else if (col < 0) { // left past the line start: the previous line's end
    --row;
    if (tb_FindLine(t, row) != 1) return stay();
    col = std::max(0, static_cast<int>(std::min<long>(t->linewidth, INT_MAX)) - 1);
    t->goalcol = col;
  } else if (col < width) {
    t->goalcol = col;
  } else { // right past the line end: the next line's start
    if (tb_FindLine(t, row + 1) != 1) {
      tb_FindLine(t, s->textrow);
      return stay();
    }
    ++row;
    col = 0;
    t->goalcol = 0;
  }
  tb_FindPosition(t, row, col);
  if (!ted_SetCursor(s, row, col)) return stay();
  return 1;
}

int ted_Past(sed_type s, int row, int col) {
  textbuf t = buffer(s);
  if (!t) return 0;
  row = std::max(0, row);
  col = std::max(0, col);
  if (row == s->textrow && col == s->textcol) return 0;
  tb_FindPosition(t, row, col);
  ted_SetCursor(s, row, col);
  return 1;
}

} // extern "C"
