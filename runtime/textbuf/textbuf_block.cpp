// Block marking and block operations. A block is anchored where it was
// started and ends where it was last extended; operations take it as a
// stream (from the first position to the last, across line ends) or as a
// rectangle of display columns over a range of rows.
#include "textbuf_internal.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

using namespace tb;

// Offset of a block corner: the character covering (row, col), or the last
// character of the line when the column lies beyond it.
long corner_offset(textbuf t, int row, int col) {
  tb_FindPosition(t, row, col);
  return t->cursor;
}

void block_off(textbuf t) {
  t->blockmode = TB_NOBLOCK;
  t->flags &= ~TB_EXTENDING;
}

void set_kind(textbuf t, int kind) {
  t->flags = static_cast<unsigned char>((t->flags & ~TB_KINDMASK) | (kind << TB_KINDSHIFT));
}

// Copies count characters from offset `from` of src into the target menu at
// (row, 0), each run with its own attribute.
int copy_out(void *target, textbuf src, long from, long count, int row) {
  textbuf t = menu_buffer(target, RERR_TB_MENU);
  if (!t) return 0;
  if (count <= 0) return tb_Write(target, row, 0, "", ' ', 0, 0, 0, 3);
  bool first = true;
  for (long p = from, left = count; left > 0;) {
    void *e;
    int a;
    long k = std::min(chunk_Run(src->chunks, p, &e, &a), left);
    if (k <= 0) break;
    int ok = first ? tb_Write(target, row, 0, static_cast<char *>(e), ' ', k, a, 0, 3)
                   : write_at(target, t, t->cursor, static_cast<char *>(e), k, a, 3);
    if (!ok) return 0;
    first = false;
    p += k;
    left -= k;
  }
  return 1;
}

// Overwrites the characters of a span with blanks, keeping the attributes
// there. A tab among them becomes as many blanks as the columns it took, so
// the text behind the span keeps its columns.
bool blank_span(textbuf t, const Span &s) {
  if (s.count <= 0) return true; // the span lies inside a tab: nothing starts there
  std::string blanks;
  try {
    blanks.assign(static_cast<size_t>(s.cols), ' ');
  } catch (const std::exception &) { // out of memory: the span stays as it was
    return false;
  }
  edited(t, s.start);
  if (s.cols > s.count && chunk_Put(t->chunks, s.start + s.count, blanks.data(), s.cols - s.count,
                                    CHUNK_INSERT, -1) < 0)
    return false;
  chunk_Put(t->chunks, s.start, blanks.data(), s.count, CHUNK_OVERWRITE, 0);
  t->textlen = t->chunks->length;
  return true;
}

} // namespace

extern "C" {

int tb_BlockMode(void *sed) {
  const tb_sedhooks &h = sed_hooks();
  if (!h.menu) return TB_NOBLOCK;
  void *menu = h.menu(sed);
  textbuf t = menu ? menu_buffer(menu, RERR_TB_MENU) : nullptr;
  if (!t) return TB_NOBLOCK;
  return (t->flags & TB_EXTENDING) ? TB_EXTEND : t->blockmode;
}

int tb_MarkBlock(void *sed, int kind) {
  const tb_sedhooks &h = sed_hooks();
  if (!h.menu || !h.cursor) return 0;
  void *menu = h.menu(sed);
  textbuf t = menu ? menu_buffer(menu, RERR_TB_MENU) : nullptr;
  if (!t) return 0;
  int row = 0, col = 0;
  h.cursor(sed, &row, &col);
  row = std::max(row, 0);
  col = std::max(col, 0);
  bool had = t->blockmode != TB_NOBLOCK;
  switch (kind) {
  case TB_STREAM:
  case TB_RECT:
    t->blockmode = kind;
    t->flags &= ~TB_EXTENDING;
    t->anchorrow = t->endrow = row;
    t->anchorcol = t->endcol = col;
    t->anchoroff = t->endoff = corner_offset(t, row, col);
    break;
  case TB_NOBLOCK:
    block_off(t);
    break;
  case TB_EXTEND:
    if (!had) return 0;
    t->flags |= TB_EXTENDING;
    t->endrow = row;
    t->endcol = col;
    t->endoff = corner_offset(t, row, col);
    break;
  default:
    return 0;
  }
  if (t->flags & TB_REPAINT) {
    if ((had || kind == TB_NOBLOCK) && h.repaint)
      h.repaint(sed);
    else if (h.repaint_cursor)
      h.repaint_cursor(sed);
  }
  return 1;
}

int tb_BlockOp(void *sed, void *target, int attr, int bits) {
  const tb_sedhooks &h = sed_hooks();
  if (!h.menu) return 0;
  void *menu = h.menu(sed);
  textbuf t = menu ? menu_buffer(menu, RERR_TB_MENU) : nullptr;
  if (!t) return 0;
  if (t->blockmode == TB_NOBLOCK) return 1; // nothing to do
  if (bits & TB_BCOPY) {
    if (!target) return 0;
    textbuf dst = menu_buffer(target, RERR_TB_MENU);
    if (!dst || dst == t) return 0; // resetting the target would wipe the block itself
    tb_Reset(dst);
  }
  int result = 1;
  int r0 = std::min(t->anchorrow, t->endrow), r1 = std::max(t->anchorrow, t->endrow);
  int crow = 0, ccol = 0;
  if (h.cursor) h.cursor(sed, &crow, &ccol);
  bool changed = false;
  if (t->blockmode == TB_RECT) {
    int c0 = std::min(t->anchorcol, t->endcol), c1 = std::max(t->anchorcol, t->endcol);
    int width = c1 - c0 + 1;
    for (int row = r1; row >= r0; --row) {
      Span s = span(t, row, c0, width);
      if (!s.exists) continue;
      if ((bits & TB_BATTR) && s.count > 0) {
        if (!chunk_SetAttr(t->chunks, s.start, s.count, attr)) result = 0;
        changed = true;
      }
      if (bits & TB_BCOPY) {
        if (!copy_out(target, t, s.start, s.count, row - r0)) result = 0;
        set_kind(menu_buffer(target, RERR_TB_MENU), TB_RECT);
      }
      if ((bits & TB_BDELETE) && s.count > 0) {
        edited(t, s.start);
        chunk_Delete(t->chunks, s.start, s.count);
        t->textlen = t->chunks->length;
        changed = true;
      } else if (bits & TB_BBLANK) {
        if (s.past) {
          if (!blank_span(t, s)) result = 0;
        } else if (s.count > 0) {
          edited(t, s.start);
          chunk_Delete(t->chunks, s.start, s.count);
          t->textlen = t->chunks->length;
        }
        changed = true;
      }
    }
    if (bits & TB_BDELETE) {
      crow = r0;
      ccol = c0;
    }
  } else {
    bool anchor_first =
        t->anchorrow < t->endrow || (t->anchorrow == t->endrow && t->anchorcol <= t->endcol);
    int fr = anchor_first ? t->anchorrow : t->endrow, fc = anchor_first ? t->anchorcol : t->endcol;
    int lr = anchor_first ? t->endrow : t->anchorrow, lc = anchor_first ? t->endcol : t->anchorcol;
    // The corners are found again from rows and columns: the text may have
    // changed since the block was marked.
    t->anchoroff = corner_offset(t, t->anchorrow, t->anchorcol);
    t->endoff = corner_offset(t, t->endrow, t->endcol);
    long first = corner_offset(t, fr, fc);
    long last = corner_offset(t, lr, lc);
    long len = std::min(last - first + 1, t->textlen - 1 - first);
    if ((bits & TB_BATTR) && len > 0) {
      if (!chunk_SetAttr(t->chunks, first, len, attr)) result = 0;
      changed = true;
    }
    if (bits & TB_BCOPY) {
      if (!copy_out(target, t, first, len, 0)) result = 0;
      set_kind(menu_buffer(target, RERR_TB_MENU), TB_STREAM);
    }
    if ((bits & TB_BDELETE) && len > 0) {
      edited(t, first);
      chunk_Delete(t->chunks, first, len);
      t->textlen = t->chunks->length;
      changed = true;
    }
    if (bits & TB_BDELETE) {
      seek_offset(t, first);
      crow = t->line;
      ccol = t->curcol;
    }
  }
  t->line = -1;
  seek_offset(t, t->cursor);
  if (bits & TB_BDELETE) {
    block_off(t);
    const tb_menuhooks &mh = menu_hooks();
    if (mh.dirty) mh.dirty(menu);
  }
  // A delete removes the block even when it held nothing to delete (the
  // final line end alone): its highlighting goes then too.
  if ((changed || (bits & TB_BDELETE)) && (t->flags & TB_REPAINT)) {
    if (h.repaint) h.repaint(sed);
    if ((bits & TB_BDELETE) && h.scrolled) h.scrolled(sed);
  }
  if (h.move) h.move(sed, crow, ccol);
  return result;
}

} // extern "C"
