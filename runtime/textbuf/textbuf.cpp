// Text buffer core: creation, the line rule (hard line ends and wrapping at
// the wrap width), seeking lines, positions and offsets, settings, reading,
// and offset-based inserts and deletes.
//
// Without wrapping, lines are found through the newline count each chunk
// keeps, so a seek walks chunks and never scans characters before the line.
// With wrapping, line numbers depend on the layout, so chunks remember line
// marks (line number and offset of a line starting in them) as seeks pass
// line starts, and a seek scans forward from the nearest mark not above it.
#include "textbuf_internal.h"

#include <algorithm>
#include <cstring>

namespace tb {

int tab_size(const textbuf_struct *t) {
  return (t->tabsize >= 1 && t->tabsize <= 32) ? t->tabsize : 4;
}

bool wrapping(const textbuf_struct *t) { return t->wrapwidth >= 1 && t->wrapwidth <= 31999; }

long columns_after(const textbuf_struct *t, const unsigned char *p, long n, long col) {
  if (!std::memchr(p, '\t', static_cast<size_t>(n))) return col + n;
  for (long i = 0; i < n; ++i)
    col += char_width(t, p[i], col);
  return col;
}

namespace {

// The line rule without wrapping: the line runs to its newline. Taken a chunk
// run at a time, so a long line costs a search per chunk, not a step per
// character.
Line scan_line_nowrap(textbuf t, long start) {
  Line ln;
  ln.start = start;
  Reader r(t->chunks, start);
  long col = 0;
  const unsigned char *p;
  for (long n; (n = r.segment(&p)) > 0;) {
    const auto *nl =
        static_cast<const unsigned char *>(std::memchr(p, '\n', static_cast<size_t>(n)));
    long upto = nl ? nl - p : n;
    col = columns_after(t, p, upto, col);
    r.skip(upto);
    if (nl) {
      ln.length = r.pos + 1 - start;
      ln.width = col + 1;
      ln.newline = true;
      return ln;
    }
  }
  ln.length = r.pos - start; // only when the final newline is missing
  ln.width = col;
  ln.newline = false;
  return ln;
}

} // namespace

Line scan_line(textbuf t, long start) {
  if (!wrapping(t)) return scan_line_nowrap(t, start);
  Line ln;
  ln.start = start;
  Reader r(t->chunks, start);
  const bool wrap = true;
  const long w = t->wrapwidth;
  long col = 0, cut = -1, cutcol = 0;
  while (!r.done()) {
    int ch = r.peek();
    if (ch == '\n') {
      ln.length = r.pos + 1 - start;
      ln.width = col + 1;
      ln.newline = true;
      return ln;
    }
    if (wrap) {
      bool blank = ch == ' ' || ch == '\t' || ch == t->blank;
      if (blank) {
        if (col >= w + 3) { // a blank this far out ends the line before it
          ln.length = r.pos - start;
          ln.width = col;
          ln.newline = false;
          return ln;
        }
        col += char_width(t, ch, col);
        r.next();
        cut = r.pos;
        cutcol = col;
        continue;
      }
      if (col >= w) { // cut after the last blank taken, else before this character
        if (cut > start) {
          ln.length = cut - start;
          ln.width = cutcol;
        } else {
          ln.length = r.pos - start;
          ln.width = col;
        }
        ln.newline = false;
        return ln;
      }
    }
    col += char_width(t, ch, col);
    r.next();
  }
  ln.length = r.pos - start; // only when the final newline is missing
  ln.width = col;
  ln.newline = false;
  return ln;
}

namespace {

void set_line(textbuf t, int n, const Line &ln) {
  t->line = n;
  t->linestart = ln.start;
  t->linelen = ln.length;
  t->linewidth = ln.width;
  if (ln.newline)
    t->flags |= TB_NEWLINE;
  else
    t->flags &= ~TB_NEWLINE;
  t->cursor = ln.start;
  t->curcol = 0;
  t->flags |= TB_INLINE;
}

long lines_nowrap(textbuf t) { return std::max(1L, t->chunks->newlines); }

long start_nowrap(textbuf t, long n) {
  if (n <= 0) return 0;
  return chunk_FindNewline(t->chunks, n) + 1;
}

void remember(textbuf t, long pos, long line) {
  long o;
  chunk c = chunk_Seek(t->chunks, pos, &o);
  if (c && c->linemark < 0) chunk_SetMark(t->chunks, c, o, line);
}

// The best known line start at or before `limit` (offset) or `n` (line).
void best_start(textbuf t, long n, long limit, long *line, long *pos) {
  *line = 0;
  *pos = 0;
  if (t->line >= 0 && t->line <= n && t->linestart <= limit) {
    *line = t->line;
    *pos = t->linestart;
  }
  chunklist l = t->chunks;
  if (l->nmarks <= 0) return;
  long o;
  chunk c = chunk_Seek(l, std::min(limit, l->length - 1), &o);
  long cstart = l->curpos;
  for (; c; c = c->prev) {
    if (c->linemark >= 0 && c->linemark <= n && cstart + c->markoff <= limit) {
      if (cstart + c->markoff > *pos) {
        *line = c->linemark;
        *pos = cstart + c->markoff;
      }
      return;
    }
    if (cstart + c->used <= *pos) return; // nothing nearer than what is known
    if (c->prev) cstart -= c->prev->used;
  }
}

// Finds line n with the line rule; false when the text ends first (the last
// line is current then).
bool find_line_wrap(textbuf t, long n) {
  long line, pos;
  best_start(t, n, t->textlen, &line, &pos);
  for (;;) {
    Line ln = scan_line(t, pos);
    if (line == n || pos + ln.length >= t->textlen) {
      set_line(t, static_cast<int>(line), ln);
      return line == n;
    }
    pos += ln.length;
    ++line;
    remember(t, pos, line);
  }
}

bool find_line(textbuf t, long n) {
  if (wrapping(t)) {
    if (n >= 0) return find_line_wrap(t, n);
    find_line_wrap(t, 0x7fffffffL); // no such line: the last one becomes current
    return false;
  }
  long last = lines_nowrap(t) - 1;
  bool ok = n >= 0 && n <= last;
  long k = ok ? n : last;
  set_line(t, static_cast<int>(k), scan_line(t, start_nowrap(t, k)));
  return ok;
}

// Places the cursor on the character covering display column col of the
// current line; false (cursor on the line's last character) beyond it.
bool place_in_line(textbuf t, long col) {
  Reader r(t->chunks, t->linestart);
  long c0 = 0;
  long end = t->linestart + t->linelen;
  long lastcol = 0;
  while (r.pos < end && !r.done()) {
    // A run without tabs before the column is passed in one step (its
    // characters are one column each).
    const unsigned char *p;
    long n = std::min(r.segment(&p), end - r.pos);
    long k = std::min(n, col - c0) - 1; // leaves the character at col to the step below
    if (k > 0) {
      const void *tab = std::memchr(p, '\t', static_cast<size_t>(k));
      long m = tab ? static_cast<const unsigned char *>(tab) - p : k;
      if (m > 0) {
        c0 += m;
        lastcol = c0 - 1;
        r.skip(m);
        continue;
      }
    }
    long w = char_width(t, r.peek(), c0);
    if (col < c0 + w) {
      t->cursor = r.pos;
      t->curcol = static_cast<int>(c0);
      t->flags |= TB_INLINE;
      return true;
    }
    lastcol = c0;
    c0 += w;
    r.next();
  }
  t->cursor = std::max(t->linestart, end - 1);
  t->curcol = static_cast<int>(lastcol);
  t->flags &= ~TB_INLINE;
  return false;
}

} // namespace

int seek_offset(textbuf t, long offset) {
  offset = std::clamp(offset, 0L, t->textlen - 1);
  if (wrapping(t)) {
    long line, pos;
    best_start(t, 0x7fffffffL, offset, &line, &pos);
    for (;;) {
      Line ln = scan_line(t, pos);
      if (offset < pos + ln.length || pos + ln.length >= t->textlen) {
        set_line(t, static_cast<int>(line), ln);
        break;
      }
      pos += ln.length;
      ++line;
      remember(t, pos, line);
    }
  } else {
    long n = chunk_NewlinesBefore(t->chunks, offset);
    set_line(t, static_cast<int>(n), scan_line(t, start_nowrap(t, n)));
  }
  long col = 0;
  Reader r(t->chunks, t->linestart);
  const unsigned char *p;
  for (long n; r.pos < offset && (n = r.segment(&p)) > 0;) {
    n = std::min(n, offset - r.pos);
    col = columns_after(t, p, n, col);
    r.skip(n);
  }
  t->cursor = offset;
  t->curcol = static_cast<int>(col);
  return t->line;
}

// Where a wrapped line ends depends on the characters up to the one that
// ends it, which lies at most w + 3 columns (plus one tab) past the line's
// start; so an edit can move line starts that lie that far before it.
void edited(textbuf t, long pos) {
  t->line = -1; // the current line is found again after the edit
  if (wrapping(t)) chunk_ClearMarksFrom(t->chunks, pos - (t->wrapwidth + 3L + 32L + 1L));
}

} // namespace tb

using namespace tb;

extern "C" {

textbuf tb_Open(void) {
  auto *t = static_cast<textbuf>(mem_Calloc(TB_TAG_BUFFER, 1, sizeof(textbuf_struct)));
  if (!t) return nullptr;
  t->chunks = chunk_Open(1, CHUNK_LARGEST, CHUNK_SMALLEST);
  char nl = '\n';
  if (!t->chunks || chunk_Put(t->chunks, 0, &nl, 1, CHUNK_INSERT, 0) != 1) {
    chunk_Close(t->chunks);
    mem_Free(TB_TAG_BUFFER, t);
    return nullptr;
  }
  t->wrapwidth = TB_NOWRAP;
  t->tabsize = 4;
  t->textlen = 1;
  t->flags = TB_NEWLINE | TB_INLINE | TB_REPAINT | (TB_NOBLOCK << TB_KINDSHIFT);
  t->blockmode = TB_NOBLOCK;
  t->eolfill = t->tabfill = t->blank = ' ';
  t->linelen = 1;
  t->linewidth = 1;
  t->savedchanges = t->chunks->changes; // a new buffer counts as unmodified
  return t;
}

void tb_Close(textbuf t) {
  if (!t) zor_Error(kFatalClass, RERR_TB_NULL, 0);
  chunk_Close(t->chunks);
  mem_Free(TB_TAG_BUFFER, t);
}

void tb_Reset(textbuf t) {
  if (!t) zor_Error(kFatalClass, RERR_TB_NULL, 0);
  chunklist l = t->chunks;
  chunk_Delete(l, 0, l->length - 1); // frees memory only, so it cannot fail
  chunk_ClearMarks(l, l->first);
  if (l->first) l->first->attr = 0;
  ++l->changes; // even when the text was empty already
  t->textlen = l->length;
  t->flags = static_cast<unsigned char>((t->flags & (TB_LIMIT | TB_INSERT | TB_REPAINT)) |
                                        TB_NEWLINE | TB_INLINE | (TB_NOBLOCK << TB_KINDSHIFT));
  t->blockmode = TB_NOBLOCK;
  t->anchoroff = t->endoff = 0;
  t->anchorrow = t->anchorcol = t->endrow = t->endcol = 0;
  t->goalcol = 0;
  t->filemode = 0; // a new document: written as UTF-8, with a final newline
  seek_offset(t, 0);
  if (t->owner && menu_hooks().dirty) menu_hooks().dirty(t->owner);
}

int tb_FindLine(textbuf t, int n) {
  if (find_line(t, n)) return 1;
  return -t->line;
}

int tb_FindPosition(textbuf t, int row, int col) {
  if (!find_line(t, row)) {
    place_in_line(t, 0x7fffffffL);
    return 0;
  }
  return place_in_line(t, std::max(0, col)) ? 1 : 0;
}

int tb_FindOffset(textbuf t, long offset) { return seek_offset(t, offset); }

int tb_LineNumber(textbuf t) {
  if (t->line < 0) seek_offset(t, t->cursor);
  return t->line;
}

int tb_LineCount(textbuf t) {
  if (!wrapping(t)) return static_cast<int>(lines_nowrap(t));
  long cursor = t->cursor;
  int last = -tb_FindLine(t, 0x7fffffff);
  seek_offset(t, cursor);
  return last + 1;
}

long tb_LineOffset(textbuf t) {
  if (t->line < 0) seek_offset(t, t->cursor);
  return t->cursor - t->linestart;
}

long tb_Length(textbuf t) { return t->textlen; }

int tb_SetSizeLimit(textbuf t, long limit) {
  if (limit > 0 && limit < t->textlen) return 0;
  if (limit > 0) {
    t->sizelimit = limit;
    t->flags |= TB_LIMIT;
  } else {
    t->flags &= ~TB_LIMIT;
  }
  return 1;
}

int tb_SetWrapWidth(textbuf t, int width) {
  t->wrapwidth = (width >= 1 && width <= 31999) ? width : TB_NOWRAP;
  chunk_ClearMarks(t->chunks, t->chunks->first);
  t->line = -1;
  seek_offset(t, t->cursor);
  return 1;
}

int tb_SetTabSize(textbuf t, int size) {
  t->tabsize = (size >= 1 && size <= 32) ? size : 4;
  chunk_ClearMarks(t->chunks, t->chunks->first);
  t->line = -1;
  seek_offset(t, t->cursor);
  return 1;
}

long tb_Read(textbuf t, long offset, char *dst, long n) {
  if (offset < 0 || offset >= t->textlen || n <= 0) return 0;
  return chunk_Put(t->chunks, offset, dst, std::min(n, t->textlen - offset), CHUNK_READ, 0);
}

int tb_CharAt(textbuf t, long offset) {
  void *run;
  int a;
  if (chunk_Run(t->chunks, offset, &run, &a) <= 0) return -1;
  return *static_cast<unsigned char *>(run);
}

int tb_AttrAt(textbuf t, long offset) {
  int a;
  if (chunk_Run(t->chunks, offset, nullptr, &a) <= 0) return -1;
  return a;
}

int tb_InsertAt(textbuf t, long offset, const char *text, long n, int attr) {
  if (n <= 0) return 1;
  if (!text) return 0;
  if ((t->flags & TB_LIMIT) && t->textlen + n > t->sizelimit) return 0;
  offset = std::clamp(offset, 0L, t->textlen - 1); // the final newline stays last
  edited(t, offset);
  long r = chunk_Put(t->chunks, offset, const_cast<char *>(text), n, CHUNK_INSERT, attr);
  t->textlen = t->chunks->length;
  seek_offset(t, r > 0 ? offset + n : offset);
  return r > 0 ? 1 : 0;
}

long tb_DeleteAt(textbuf t, long offset, long n) {
  if (offset < 0 || offset >= t->textlen - 1 || n <= 0) return 0;
  n = std::min(n, t->textlen - 1 - offset); // never the final newline
  edited(t, offset);
  long k = chunk_Delete(t->chunks, offset, n);
  t->textlen = t->chunks->length;
  seek_offset(t, offset);
  return k;
}

} // extern "C"
