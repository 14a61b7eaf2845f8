// Writing into a menu's text buffer (padding rows and columns, overwrite and
// insert, the attribute modes, the size limit), deleting characters line by
// line, copying text run by run between buffers, attributes and spans. The
// menu's text rows and width are kept up to date through the menu hooks.
#include "textbuf_internal.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tb {

namespace {

bool over_limit(textbuf t, long add) {
  return (t->flags & TB_LIMIT) && add > 0 && t->textlen + add > t->sizelimit;
}

long count_nl(const char *p, long n) { return static_cast<long>(std::count(p, p + n, '\n')); }

// Offset just behind the last character of the current line before its end.
long content_end(textbuf t) {
  return t->linestart + t->linelen - ((t->flags & TB_NEWLINE) ? 1 : 0);
}

void grow_rows(void *menu, long rows) {
  const tb_menuhooks &h = menu_hooks();
  if (!menu || !h.rows || !h.set_rows) return;
  if (rows > h.rows(menu)) h.set_rows(menu, static_cast<int>(std::min(rows, 0x7fffffffL)));
}

void grow_width(void *menu, long width) {
  const tb_menuhooks &h = menu_hooks();
  if (!menu || !h.width || !h.set_width) return;
  if (width > h.width(menu)) h.set_width(menu, static_cast<int>(std::min(width, 0x7fffffffL)));
}

void mark_dirty(void *menu) {
  if (menu && menu_hooks().dirty) menu_hooks().dirty(menu);
}

// Display width of a line without its line end.
long shown_width(const Line &ln) { return ln.newline ? ln.width - 1 : ln.width; }

} // namespace

int write_at(void *menu, textbuf t, long at, const char *text, long n, int attr, int mode) {
  seek_offset(t, at);
  long rest = std::max(0L, content_end(t) - at);
  bool insert = t->flags & TB_INSERT;
  long ow = insert ? 0 : std::min(n, rest);
  long ins = n - ow;
  if (over_limit(t, ins)) return 0;
  long firststart = t->linestart;
  int join = mode == 1 ? -1 : attr;
  edited(t, at);
  bool ok = true;
  if (ins > 0) // the part past the line's characters goes before its end
    ok = chunk_Put(t->chunks, at + ow, const_cast<char *>(text + ow), ins, CHUNK_INSERT, join) > 0;
  if (ok && ow > 0 && mode != 1 && !chunk_SetAttr(t->chunks, at, ow, attr)) {
    if (ins > 0) chunk_Delete(t->chunks, at + ow, ins);
    ok = false;
  }
  if (ok && ow > 0) chunk_Put(t->chunks, at, const_cast<char *>(text), ow, CHUNK_OVERWRITE, 0);
  t->textlen = t->chunks->length;
  if (!ok) {
    seek_offset(t, at);
    return 0;
  }
  seek_offset(t, at + n);
  int last = t->line;
  if (menu) {
    if (insert)
      grow_rows(menu, (menu_hooks().rows ? menu_hooks().rows(menu) : 0) + count_nl(text, n));
    grow_rows(menu, last + 1L);
    if (wrapping(t)) {
      mark_dirty(menu);
    } else {
      for (long p = firststart; p <= at + n && p < t->textlen;) {
        Line ln = scan_line(t, p);
        grow_width(menu, shown_width(ln));
        p += ln.length;
      }
      seek_offset(t, at + n);
    }
  }
  return 1;
}

Span span(textbuf t, int row, int col, int width) {
  Span s;
  if (tb_FindLine(t, row) != 1) return s;
  s.exists = true;
  long right = static_cast<long>(col) + std::max(0, width); // first column past the span
  Reader r(t->chunks, t->linestart);
  long end = t->linestart + t->linelen, c0 = 0;
  s.start = -1;
  while (r.pos < end && !r.done()) {
    int ch = r.peek();
    if (ch == '\n') {
      s.eol = c0 >= col && c0 < right;
      s.past = c0 >= right;
      break;
    }
    long w = char_width(t, ch, c0);
    if (c0 >= col && c0 < right) {
      if (s.start < 0) s.start = r.pos;
      ++s.count;
      s.cols += w;
    }
    c0 += w;
    r.next();
    if (c0 >= right && r.pos < end) s.past = true;
  }
  if (s.start < 0) s.start = std::min(r.pos, content_end(t));
  return s;
}

} // namespace tb

using namespace tb;

extern "C" {

int tb_Write(void *menu, int row, int col, const char *text, int fill, long length, int attr,
             int padattr, int mode) {
  if (row < 0 || col < 0) zor_Error(kFatalClass, RERR_POSITION, 0);
  textbuf t = menu_buffer(menu, RERR_TB_MENU);
  if (!t) return 0;
  if (length < 0) length = 0;
  // Missing rows: line ends inserted before the final one, which then ends
  // the new last row. A later step that fails takes these back, so a failed
  // write leaves the buffer as it was.
  long lines_at = -1, lines_added = 0, blanks_at = -1, blanks_added = 0;
  int final_attr = -1;
  auto undo = [&] {
    if (blanks_added) chunk_Delete(t->chunks, blanks_at, blanks_added);
    if (lines_added) chunk_Delete(t->chunks, lines_at, lines_added);
    if (final_attr >= 0) chunk_SetAttr(t->chunks, t->chunks->length - 1, 1, final_attr);
    t->textlen = t->chunks->length;
    edited(t, lines_at >= 0 ? lines_at : blanks_at);
    seek_offset(t, t->cursor);
    return 0;
  };
  // The padding and fill texts are built in memory; when that fails (or the
  // length is beyond any string) the write fails like any other memory failure.
  try {
    int r = tb_FindLine(t, row);
    if (r != 1) {
      long missing = row - t->line;
      if (over_limit(t, missing)) return 0;
      std::string ends(static_cast<size_t>(missing), '\n');
      lines_at = t->textlen - 1;
      edited(t, lines_at);
      if (chunk_Put(t->chunks, lines_at, ends.data(), missing, CHUNK_INSERT, padattr) <= 0) {
        seek_offset(t, lines_at);
        return 0;
      }
      lines_added = missing;
      t->textlen = t->chunks->length;
      if (mode == 0 && attr != padattr) { // the new row shows in the attribute
        int old = tb_AttrAt(t, t->textlen - 1);
        if (!chunk_SetAttr(t->chunks, t->textlen - 1, 1, attr)) return undo();
        final_attr = old;
      }
      tb_FindLine(t, row);
    }
    // A column beyond the line's end: blanks up to it.
    long endcol = (t->flags & TB_NEWLINE) ? t->linewidth - 1 : t->linewidth;
    if (col > endcol) {
      long blanks = col - endcol;
      if (over_limit(t, blanks)) return undo();
      std::string pad(static_cast<size_t>(blanks), ' ');
      blanks_at = content_end(t);
      edited(t, blanks_at);
      if (chunk_Put(t->chunks, blanks_at, pad.data(), blanks, CHUNK_INSERT, padattr) <= 0)
        return undo();
      blanks_added = blanks;
      t->textlen = t->chunks->length;
      tb_FindLine(t, row);
    }
    tb_FindPosition(t, row, col);
    std::string filled;
    if (!text) {
      filled.assign(static_cast<size_t>(length), static_cast<char>(fill));
      text = filled.data();
    }
    if (!write_at(menu, t, t->cursor, text, length, attr, mode)) return undo();
  } catch (const std::exception &) {
    return undo();
  }
  if (lines_added) grow_rows(menu, row + 1L);
  return 1;
}

int tb_WriteAtCursor(void *menu, const char *text, long length) {
  textbuf t = menu_buffer(menu, RERR_TB_MENU);
  if (!t || !text) return 0;
  return write_at(menu, t, t->cursor, text, std::max(0L, length), 0, 1);
}

long tb_Delete(void *menu, int row, int col, long n) {
  if (row < 0 || col < 0) zor_Error(kFatalClass, RERR_POSITION, 0);
  textbuf t = menu_buffer(menu, RERR_TB_MENU);
  if (!t || n <= 0) return 0;
  if (tb_FindLine(t, row) != 1) return 0;
  tb_FindPosition(t, row, col);
  const tb_menuhooks &h = menu_hooks();
  long at = t->cursor, done = 0;
  long oldwidth =
      shown_width(Line{t->linestart, t->linelen, t->linewidth, (t->flags & TB_NEWLINE) != 0});
  while (done < n) {
    long lineend = t->linestart + t->linelen;
    long k = std::min(n - done, lineend - at);
    k = std::min(k, t->textlen - 1 - at); // the final newline stays
    if (k <= 0) break;
    bool newline = t->flags & TB_NEWLINE;
    bool through = at + k == lineend;
    edited(t, at);
    chunk_Delete(t->chunks, at, k);
    t->textlen = t->chunks->length;
    done += k;
    if (h.rows && h.set_rows) {
      if (newline && through)
        h.set_rows(menu, std::max(1, h.rows(menu) - 1));
      else if (!newline && t->textlen >= 200)
        h.set_rows(menu, static_cast<int>(std::max(1L, t->textlen / std::max(1, t->wrapwidth))));
      else if (!newline)
        mark_dirty(menu);
    }
    seek_offset(t, at);
  }
  if (done > 0) {
    // The widest line may have been the one that shrank.
    if (h.width && oldwidth >= h.width(menu))
      mark_dirty(menu);
    else
      grow_width(menu, shown_width(Line{t->linestart, t->linelen, t->linewidth,
                                        (t->flags & TB_NEWLINE) != 0}));
  }
  seek_offset(t, at);
  return done;
}

int tb_DeleteToEnd(void *menu, int row, int col) {
  if (row < 0 || col < 0) zor_Error(kFatalClass, RERR_POSITION, 0);
  textbuf t = menu_buffer(menu, RERR_TB_MENU);
  if (!t || tb_FindLine(t, row) != 1) return 0;
  tb_FindPosition(t, row, col);
  long n = t->linestart + t->linelen - t->cursor;
  return tb_Delete(menu, row, col, n) > 0 ? 1 : 0;
}

int tb_Copy(void *menu, int row, int col, textbuf src, int srow, int scol, long n) {
  if (row < 0 || col < 0) zor_Error(kFatalClass, RERR_POSITION, 0);
  textbuf t = menu_buffer(menu, RERR_TB_MENU);
  if (!t || !src) return 0;
  if (tb_FindPosition(src, srow, scol) != 1) return 0;
  long from = src->cursor;
  long avail = src->textlen - 1 - from; // the final newline is not copied
  long count = (n < 0) ? avail : std::min(n, avail);
  // Runs are taken first, so a buffer may be copied into itself.
  struct Run {
    std::string text;
    int attr;
  };
  std::vector<Run> runs;
  try {
    for (long p = from, left = count; left > 0;) {
      void *e;
      int a;
      long k = std::min(chunk_Run(src->chunks, p, &e, &a), left);
      if (k <= 0) break;
      if (!runs.empty() && runs.back().attr == a)
        runs.back().text.append(static_cast<char *>(e), static_cast<size_t>(k));
      else
        runs.push_back({std::string(static_cast<char *>(e), static_cast<size_t>(k)), a});
      p += k;
      left -= k;
    }
  } catch (const std::bad_alloc &) {
    return 0;
  }
  if (runs.empty()) return tb_Write(menu, row, col, "", ' ', 0, 0, 0, 3);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run &r = runs[i];
    long len = static_cast<long>(r.text.size());
    int ok = i == 0 ? tb_Write(menu, row, col, r.text.data(), ' ', len, r.attr, 0, 3)
                    : write_at(menu, t, t->cursor, r.text.data(), len, r.attr, 3);
    if (!ok) return 0;
  }
  return 1;
}

long tb_CountSpan(textbuf t, int row, int col, int width, int *eol) {
  Span s = span(t, row, col, width);
  if (eol) *eol = s.eol ? 1 : 0;
  return s.count;
}

int tb_SetAttr(textbuf t, int row, int col, long n, int attr) {
  if (tb_FindPosition(t, row, col) != 1) return 0;
  long at = t->cursor;
  n = std::min(n, t->textlen - at);
  if (n <= 0) return 1;
  int ok = chunk_SetAttr(t->chunks, at, n, attr);
  seek_offset(t, at);
  return ok;
}

} // extern "C"
