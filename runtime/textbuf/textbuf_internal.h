// Shared between the chunk list and the text buffer: line-mark upkeep, the
// line rule, and the registered menu and sed interfaces.
#pragma once

#include "px_support.h"
#include "px_textbuf.h"

// Line marks: cleared from a chunk (or the chunk holding pos) to the end of
// the list, and set in one chunk.
void chunk_ClearMarks(chunklist l, chunk from);
void chunk_ClearMarksFrom(chunklist l, long pos);
void chunk_SetMark(chunklist l, chunk c, long offset, long line);
// Position of the k-th newline (from 1), or -1 when there are fewer.
long chunk_FindNewline(chunklist l, long k);
// Newlines in the elements before pos.
long chunk_NewlinesBefore(chunklist l, long pos);

namespace tb {

constexpr int kFatalClass = 1;

// Reads characters forward from a position without seeking per character.
struct Reader {
  chunklist list;
  chunk c = nullptr;
  long o = 0;
  long pos = 0;

  Reader(chunklist l, long at) : list(l), pos(at) { c = chunk_Seek(l, at, &o); }
  bool done() const { return pos >= list->length; }
  int peek() {
    while (c && o >= c->used) {
      c = c->next;
      o = 0;
    }
    return c ? c->storage[o] : -1;
  }
  void next() {
    ++o;
    ++pos;
  }
  // The characters stored contiguously from the position on (to the end of
  // its chunk); 0 at the end of the text. Lets a scan take a run at a time.
  long segment(const unsigned char **p) {
    while (c && o >= c->used) {
      c = c->next;
      o = 0;
    }
    if (!c) return 0;
    *p = c->storage + o;
    return c->used - o;
  }
  void skip(long n) {
    o += n;
    pos += n;
  }
};

// One line found by the line rule.
struct Line {
  long start = 0;
  long length = 0; // characters, with the line end when there is one
  long width = 0;  // display columns, the line end counting one
  bool newline = true;
};

int tab_size(const textbuf_struct *tb);
bool wrapping(const textbuf_struct *tb);
// Measures the line starting at `start`; when `marks` is set, line starts
// passed are remembered in their chunks.
Line scan_line(textbuf tb, long start);
// Display width of the character ch standing at column col.
inline long char_width(const textbuf_struct *tb, int ch, long col) {
  if (ch == '\t') {
    long t = tab_size(tb);
    return t - col % t;
  }
  return 1;
}

// The column reached after the n characters at p, starting at column col
// (a run without tabs is one step).
long columns_after(const textbuf_struct *tb, const unsigned char *p, long n, long col);

// Re-establishes the current line as the one holding offset and puts the
// cursor there.
int seek_offset(textbuf tb, long offset);
// Clears line marks that an edit at pos may have made wrong.
void edited(textbuf tb, long pos);

// The characters of line row that start within `width` columns from col.
struct Span {
  bool exists = false; // the row exists
  long start = 0;      // offset of the first of them (or where they would go)
  long count = 0;      // how many, not counting the line end
  long cols = 0;       // display columns those characters take
  bool eol = false;    // the line end lies in the span
  bool past = false;   // the line reaches past the span's right edge
};
Span span(textbuf tb, int row, int col, int width);

// Writes text at offset `at` (steps after padding): overwrite or insert by the
// buffer's mode, attributes by `mode`, then the menu's extent. 1, or 0 when
// memory or the size limit stopped it.
int write_at(void *menu, textbuf tb, long at, const char *text, long n, int attr, int mode);

const tb_menuhooks &menu_hooks();
const tb_sedhooks &sed_hooks();
// The menu's buffer; fatal error `err` when the menu is not valid.
textbuf menu_buffer(void *menu, int err);

} // namespace tb
