// Painting a sed: the menu rows of a paint request from the text buffer (text
// runs with their attributes, tabs, line ends, the marked block) with the
// fields drawn over them, one field alone, shadow painting, and the repaint
// with flags (WMSG_SHOW) that refreshes fields from their variables first.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../rt_internal.h"
#include "px_guard.hpp"

using namespace px::rt;

namespace {

struct RowBuf {
  std::string ch;
  std::vector<unsigned char> attr;
  std::vector<bool> set;
  int c0 = 0; // menu column of the first cell
  void reset(int first, int n) {
    c0 = first;
    ch.assign(static_cast<size_t>(n), ' ');
    attr.assign(static_cast<size_t>(n), 0);
    set.assign(static_cast<size_t>(n), false);
  }
  int size() const { return static_cast<int>(ch.size()); }
  void put(int mcol, char c, int a) {
    int i = mcol - c0;
    if (i < 0 || i >= size()) return;
    ch[static_cast<size_t>(i)] = c;
    attr[static_cast<size_t>(i)] = static_cast<unsigned char>(a);
    set[static_cast<size_t>(i)] = true;
  }
};

bool in_block(textbuf t, int row, int col) {
  if (t->blockmode == TB_NOBLOCK) return false;
  int r0 = t->anchorrow, c0 = t->anchorcol, r1 = t->endrow, c1 = t->endcol;
  if (t->blockmode == TB_RECT) {
    return row >= std::min(r0, r1) && row <= std::max(r0, r1) && col >= std::min(c0, c1) &&
           col <= std::max(c0, c1);
  }
  if (r0 > r1 || (r0 == r1 && c0 > c1)) {
    std::swap(r0, r1);
    std::swap(c0, c1);
  }
  if (row < r0 || row > r1) return false;
  if (row == r0 && col < c0) return false;
  if (row == r1 && col > c1) return false;
  return true;
}

int bg(sed_type s, int a) { return a ? a : s->w.attr; }

// The text of menu row `row` into the cells of the buffer.
void paint_text(sed_type s, RowBuf &rb, int row) {
  textbuf t = s->menu->tb;
  int right = rb.c0 + rb.size();
  if (tb_FindLine(t, row) != 1) {
    for (int c = rb.c0; c < right; ++c)
      rb.put(c, ' ', s->w.attr);
    return;
  }
  long pos = t->linestart, end = t->linestart + t->linelen;
  int col = 0;
  int tab = std::max(1, t->tabsize);
  bool ended = false;
  while (pos < end && col < right) {
    void *e;
    int a;
    long n = chunk_Run(t->chunks, pos, &e, &a);
    if (n <= 0) break;
    n = std::min(n, end - pos);
    const char *p = static_cast<const char *>(e);
    // A run that ends left of the buffer's cells, with no tab or line end
    // in it, only moves the column.
    if (col + n <= rb.c0 && !std::memchr(p, '\t', static_cast<size_t>(n)) &&
        !std::memchr(p, '\n', static_cast<size_t>(n))) {
      col += static_cast<int>(n);
      pos += n;
      continue;
    }
    for (long i = 0; i < n && col < right; ++i) {
      char c = p[i];
      if (c == '\n') {
        int la = bg(s, a);
        rb.put(col, t->eolfill ? static_cast<char>(t->eolfill) : ' ', la);
        // Only the cells of the buffer: a view scrolled far right would
        // otherwise walk every column from the line end to it.
        for (int k = std::max(col + 1, rb.c0); k < right; ++k)
          rb.put(k, ' ', la);
        col = right;
        ended = true;
        break;
      }
      if (c == '\t') {
        int next = (col / tab + 1) * tab;
        rb.put(col, t->tabfill ? static_cast<char>(t->tabfill) : ' ', bg(s, a));
        for (int k = std::max(col + 1, rb.c0); k < next; ++k)
          rb.put(k, ' ', bg(s, a));
        col = next;
        continue;
      }
      if (t->blank && c == static_cast<char>(t->blank)) c = ' ';
      rb.put(col, c, bg(s, a));
      ++col;
    }
    pos += n;
  }
  if (!ended)
    for (int k = std::max(col, rb.c0); k < right; ++k)
      rb.put(k, ' ', s->w.attr);
  if (t->blockmode != TB_NOBLOCK)
    for (int k = rb.c0; k < right; ++k)
      if (in_block(t, row, k)) rb.attr[static_cast<size_t>(k - rb.c0)] = s->selattr;
}

void field_colors(sed_type s, int n, field_type f, int *attr, int *hiattr) {
  bool current = n == s->fieldno && (s->goflags & SED_ACTIVE);
  bool marked = f->flags & FLD_MARKED;
  if (current) {
    *attr = marked ? f->markselattr : s->selattr;
    *hiattr = marked ? *attr : s->hiselattr;
  } else {
    *attr = marked ? f->markattr : s->regattr;
    *hiattr = marked ? *attr : s->hiregattr;
  }
}

// Field n into the cells it covers; the display text is read only as far as
// it goes, the rest of the width shows blanks.
void paint_field(sed_type s, RowBuf &rb, int n, field_type f, int rowlimit) {
  int right = rb.c0 + rb.size();
  if (f->col >= right || f->col + f->width <= rb.c0 || f->width <= 0) return;
  if (rowlimit != -1 && f->row >= rowlimit) {
    for (int i = 0; i < f->width; ++i)
      rb.put(f->col + i, ' ', s->w.attr);
    return;
  }
  int attr, hiattr;
  field_colors(s, n, f, &attr, &hiattr);
  if (s->paintmode == -4) attr = hiattr = s->w.shadow_attr;
  textbuf t = s->menu->tb;
  if (t->blockmode != TB_NOBLOCK && in_block(t, f->row, f->col)) attr = hiattr = s->selattr;
  const char *text = field_DisplayText(f);
  int hi = field_HiPos(f);
  for (int i = 0; i < f->width; ++i) {
    int tp = f->hoffset + i;
    char c = tp < f->tlen ? text[tp] : ' ';
    if (!c) c = ' ';
    rb.put(f->col + i, c, tp == hi ? hiattr : attr);
  }
}

void draw(sed_type s, ptd_struct *ptd, const RowBuf &rb, int cellrow) {
  int n = rb.size();
  for (int i = 0; i < n;) {
    if (!rb.set[static_cast<size_t>(i)]) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < n && rb.set[static_cast<size_t>(j)] &&
           rb.attr[static_cast<size_t>(j)] == rb.attr[static_cast<size_t>(i)])
      ++j;
    std::string piece = rb.ch.substr(static_cast<size_t>(i), static_cast<size_t>(j - i));
    for (char &c : piece)
      if (!c) c = ' ';
    win_DrawText(ptd, cellrow, rb.c0 - s->scol + i, piece.c_str(), rb.attr[static_cast<size_t>(i)],
                 j - i);
    i = j;
  }
}

void paint_rows(sed_type s, ptd_struct *p, int mode, int r0, int r1, int c0, int c1) {
  menu_type m = s->menu;
  int rowlimit = static_cast<sedcd_struct *>(s->w.cd)->rowlimit;
  RowBuf rb;
  for (int r = r0; r < r1; ++r) {
    int mrow = r + s->srow;
    rb.reset(c0 + s->scol, c1 - c0);
    if (mode == -1 || mode == -4) paint_text(s, rb, mrow);
    if (mode >= 0) {
      field_type f = field_at(m, mode);
      if (f && f->row == mrow) paint_field(s, rb, mode, f, rowlimit);
    } else {
      for (int k = rowindex_get(m, mrow) - 1; k >= 0; k = field_at(m, k)->next)
        paint_field(s, rb, k, field_at(m, k), rowlimit);
    }
    if (mode == -4)
      for (size_t i = 0; i < rb.attr.size(); ++i)
        rb.attr[i] = s->w.shadow_attr;
    draw(s, p, rb, r);
  }
}

} // namespace

void sed_paint_request(sed_type s, ptd_struct *ptd, int mode) {
  if (!ptd || !ptd->relboxp || mode == -2) return;
  opbox b = *ptd->relboxp;
  int cwid = s->w.cbox.x1 - s->w.cbox.x0, chei = s->w.cbox.y1 - s->w.cbox.y0;
  if (!(opbox_ClipSize(cwid, chei, &b) & OPBOX_INSIDE)) return;
  int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
  int r0 = b.y0 / ch, r1 = (b.y1 + ch - 1) / ch, c0 = b.x0 / cw, c1 = (b.x1 + cw - 1) / cw;
  ptd_struct p{&s->w, &b, ptd->data};
  // The row buffer needs memory; when there is none the rows not yet drawn
  // stay as they were on the display.
  px::guard_void([&] { paint_rows(s, &p, mode, r0, r1, c0, c1); });
}

void sed_show(sed_type s, int flags) {
  if (!sed_ok(s)) return;
  hide_mouse();
  menu_type m = s->menu;
  if (flags != 0 && flags != 2) {
    int bobflags = win_IsShown(&s->w) ? flags : (flags & SED_REFRESH);
    for (int i = 0; i < m->nbobs; ++i) {
      short b = -1;
      darray_Get(m->boblist, static_cast<unsigned>(i), &b);
      field_type f = field_at(m, b);
      if (f && f->bob && bob_dependent(f->bob) && wobj_IsLive(f->bob))
        wobj_Send(f->bob, WMSG_SHOW, &bobflags, nullptr);
    }
  }
  if (flags & SED_REFRESH) {
    aux_event(s, SED_PREREFRESH);
    for (int i = 0; i < m->nfields; ++i) {
      field_type f = field_at(m, i);
      if (f->funcs && f->funcs->senter) f->funcs->senter(s, i);
    }
    aux_event(s, SED_POSTREFRESH);
  }
  if (flags != 0 && flags != 1) {
    s->paintmode = (flags & SED_PAINTALL) ? -1 : (flags & SED_PAINTFIELDS) ? -3 : -2;
    int two = 2;
    win_Class(s->w.cd, WMSG_SHOW, &two, nullptr);
    s->paintmode = -1;
  }
  place_cursor(s);
  show_mouse();
}

namespace px::rt {

void repaint_field(sed_type s, int n) {
  field_type f = field_at(s->menu, n);
  if (!f || !win_IsShown(&s->w)) return;
  ocbox c;
  if (f->width <= 0 || !view_box(s, f->row, f->row, f->col, f->col + f->width - 1, &c)) return;
  hide_mouse();
  short old = s->paintmode;
  s->paintmode = static_cast<short>(n);
  win_PaintCharBox(&s->w, &c);
  s->paintmode = old;
  show_mouse();
}

} // namespace px::rt

extern "C" {

void sed_RepaintFlags(sed_type s, int flags) {
  check_sed(s, RERR_SED_REPAINT);
  sed_show(s, flags);
}

void sed_Repaint(sed_type s) {
  check_sed(s, RERR_SED_REPAINT);
  // All flags, said outright: a class may read a missing argument otherwise.
  int all = SED_REPAINTALL;
  wobj_Send(&s->w, WMSG_SHOW, &all, nullptr);
}

void sed_RepaintField(sed_type s, int n) {
  check_sed(s, RERR_SED_FIELDPAINT);
  repaint_field(s, n);
}

void sed_UpdateField(sed_type s, int n) {
  check_sed(s, RERR_SED_FIELDPAINT);
  field_type f = field_at(s->menu, n);
  if (!f) return;
  if (f->funcs && f->funcs->senter) f->funcs->senter(s, n);
  repaint_field(s, n);
}

void sed_SetRecord(sed_type s, int n, const char *text) {
  check_sed(s, RERR_SED_FIELDPAINT);
  field_type f = field_at(s->menu, n);
  if (!f) return;
  field_SetRecord(f, text);
  repaint_field(s, n);
}

} // extern "C"
