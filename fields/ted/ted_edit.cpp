// Editing a ted's text at its cursor: typing (with the attribute at the
// cursor, blanks for the columns of a tab before the cursor, and the rows
// that need repainting), deleting characters (joining lines when the line
// end goes), and trimming the trailing blanks of every line.
#include <algorithm>
#include <cstring>
#include <vector>

#include "px_guard.hpp"
#include "ted_core.h"

using namespace px::ted;

namespace {

// The display column where line `row`'s characters end (its line end's column).
long content_width(textbuf t) { return (t->flags & TB_NEWLINE) ? t->linewidth - 1 : t->linewidth; }

bool trim_blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Finds the trailing blanks of every line: a run of blanks at the end of a
// line, each in the attribute of the character before it and the line end
// in theirs too (a blank of another colour is visible, and so is a line
// end of another colour after the blanks).
struct TrimScan {
  long pos = 0;
  int prev = -1;  // attribute of the previous character of the line, -1 at its start
  long from = -1; // first trailing blank so far, -1 none
  std::vector<std::pair<long, long>> spans; // offset and length to delete
};

int trim_step(void *ctx, const void *elements, long n, int attr) {
  auto *sc = static_cast<TrimScan *>(ctx);
  const auto *p = static_cast<const unsigned char *>(elements);
  for (long i = 0; i < n; ++i, ++sc->pos) {
    int c = p[i];
    if (c == '\n') {
      if (sc->from >= 0 && attr == sc->prev) sc->spans.emplace_back(sc->from, sc->pos - sc->from);
      sc->from = -1;
      sc->prev = -1;
      continue;
    }
    if (!trim_blank(c) || (sc->prev >= 0 && attr != sc->prev))
      sc->from = -1; // content: a character, or a blank that shows its colour
    else if (sc->from < 0)
      sc->from = sc->pos;
    sc->prev = attr;
  }
  return 1;
}

bool is_ted(sed_type s) {
  if (!s || !sed_IsValid(s)) return false;
  field_type f = sed_GetField(s, 0);
  return f && f->funcs == ted_funcs;
}

} // namespace

extern "C" {

int ted_Type(sed_type s, const char *text, long length) {
  textbuf t = buffer(s);
  if (!t || !text) return 0;
  if (length <= 0) return 1;
  menu_type m = sed_GetMenu(s);
  int row = s->textrow, col = s->textcol;
  // Written at the start of a run, the text takes that run's attribute;
  // elsewhere it keeps the attributes around it.
  bool inl = tb_FindPosition(t, row, col) == 1;
  int mode = 1, attr = 0;
  if (inl) {
    long off = 0;
    chunk c = chunk_Seek(t->chunks, t->cursor, &off);
    if (c && off == 0) {
      mode = 3;
      attr = c->attr;
    }
  }
  // With wrapping, a text holding a blank or a line end may split the word
  // the line starts with, and the part before the split may then fit on the
  // line above.
  int first = row;
  if (wrapping(t) && first > 0)
    for (long i = 0; i < length; ++i)
      if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
          static_cast<unsigned char>(text[i]) == t->blank) {
        --first;
        break;
      }
  int paintcol = inl ? t->curcol : 0; // beyond the line end the padding shows too
  // Inside a tab's columns: blanks before the tab up to the cursor, so that
  // the text lands at the cursor's column.
  long blanks = 0, blanks_at = -1;
  if (inl && tb_CharAt(t, t->cursor) == '\t' && t->curcol < col) {
    blanks = col - t->curcol;
    blanks_at = t->cursor;
    unsigned char ins = t->flags & TB_INSERT;
    t->flags |= TB_INSERT;
    int ok = tb_Write(m, row, t->curcol, nullptr, ' ', blanks, 0, 0, 1);
    t->flags = static_cast<unsigned char>((t->flags & ~TB_INSERT) | ins);
    if (!ok) return 0;
  }
  // The rest of the line shows differently in overwrite mode, and with
  // wrapping, where the lines below may be laid out anew (the width a text
  // adds is not its length: the tabs behind it may move to further stops).
  bool rest = !(t->flags & TB_INSERT) || wrapping(t);
  long newlines = t->chunks->newlines;
  if (!tb_Write(m, row, col, text, ' ', length, attr, 0, mode)) {
    if (blanks) tb_DeleteAt(t, blanks_at, blanks);
    tb_FindPosition(t, row, col);
    return 0;
  }
  int nrow = tb_LineNumber(t), ncol = t->curcol;
  t->goalcol = ncol;
  move_to(s, nrow, ncol);
  if (repaints(t)) {
    bool nl = std::memchr(text, '\n', static_cast<size_t>(length)) != nullptr;
    // Typing below the text added the lines up to the row: they show from
    // the old last line down.
    bool grew = t->chunks->newlines != newlines;
    if (grew) first = static_cast<int>(std::min<long>(first, std::max(0L, newlines - 1)));
    if (rest || nl || grew)
      repaint_below(s, first);
    else if (first < row)
      repaint_rows(s, first, row);
    else
      repaint_rows(s, row, row, paintcol);
    if (t->chunks->newlines != newlines || (wrapping(t) && nrow != row)) scrolled(s);
  }
  t->goalcol = s->textcol;
  return 1;
}

int ted_Delete(sed_type s, int row, int col, long n) {
  textbuf t = buffer(s);
  if (!t || n <= 0 || row < 0 || col < 0) return 0;
  menu_type m = sed_GetMenu(s);
  if (tb_FindLine(t, row) != 1) return 0;
  bool inl = tb_FindPosition(t, row, col) == 1;
  int ch = tb_CharAt(t, t->cursor);
  int delcol = t->curcol;
  if (!inl) {
    // Beyond the line end: blanks up to the column first, so that deleting
    // the line end joins the next line there.
    tb_FindLine(t, row);
    if (col > content_width(t) && !tb_Write(m, row, col, nullptr, ' ', 0, 0, 0, 1)) return 0;
    delcol = col;
  }
  tb_FindLine(t, row);
  long start = t->linestart, len = t->linelen, newlines = t->chunks->newlines;
  long done = tb_Delete(m, row, col, n);
  if (done <= 0) {
    tb_FindPosition(t, s->textrow, s->textcol);
    return 0;
  }
  // The cursor goes where the text was deleted, keeping the column while it
  // is still inside the line.
  int nrow = tb_LineNumber(t), ncol = t->curcol;
  if (nrow == row && col < t->linewidth) ncol = col;
  t->goalcol = ncol;
  move_to(s, nrow, ncol);
  if (repaints(t)) {
    bool shorter = !wrapping(t) && t->chunks->newlines == newlines && tb_FindLine(t, row) == 1 &&
                   t->linestart == start && len - t->linelen == done;
    if (shorter)
      repaint_rows(s, row, row, std::min(delcol, col));
    else
      repaint_below(s, std::max(0, row - 1));
    if (t->chunks->newlines != newlines || wrapping(t)) scrolled(s);
  }
  tb_FindPosition(t, s->textrow, s->textcol);
  return ch > 0 ? ch : 0;
}

int ted_Trim(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  menu_type m = sed_GetMenu(s);
  // Teds shown inside this one are trimmed first.
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    if (f && f->bob && is_ted(f->bob)) ted_Trim(f->bob);
  }
  TrimScan scan;
  if (!px::guard(false, [&] {
        chunk_Walk(t->chunks, 0, trim_step, &scan);
        return true;
      }))
    return 0;
  if (scan.spans.empty()) return 0;
  unsigned char rep = t->flags & TB_REPAINT;
  t->flags &= ~TB_REPAINT;
  for (auto it = scan.spans.rbegin(); it != scan.spans.rend(); ++it)
    tb_DeleteAt(t, it->first, it->second);
  t->flags |= rep;
  m->flags |= MENU_DIRTY;
  // The cursor stays on its row; unless it may stand anywhere, it goes back
  // onto the text when its blanks went.
  if (tb_FindPosition(t, s->textrow, s->textcol) != 1 && move_method(s) != ted_Past &&
      tb_FindLine(t, s->textrow) == 1) {
    int end = static_cast<int>(std::max(0L, t->linewidth - 1));
    if (s->textcol > end) {
      t->goalcol = end;
      move_to(s, s->textrow, end);
    }
  }
  if (repaints(t)) {
    repaint_all(s);
    scrolled(s);
    sed_PlaceCursor(s);
  }
  return 1;
}

} // extern "C"
