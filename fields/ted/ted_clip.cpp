// The ted's clipboard: cut, copy and paste of the marked block through a
// clipboard menu kept in the ted field's data slot 1, and ted_Paste, which
// inserts another menu's text (a stream or a rectangle) at the text cursor.
#include <algorithm>
#include <vector>

#include "px_border.h"
#include "ted_internal.h"

namespace {

// A ted field made without a second data slot ("@f[]") keeps its clipboard
// menu here instead, by sed and field. An entry whose sed was closed without
// storing is dropped (its menu closed) the next time the table is looked at.
struct Kept {
  sed_type sed;
  menu_type menu; // the sed's menu when the entry was made
  field_type field;
  menu_type clip;
};

std::vector<Kept> &kept() {
  static std::vector<Kept> table;
  return table;
}

void drop_stale() {
  auto &v = kept();
  for (auto it = v.begin(); it != v.end();) {
    if (sed_IsValid(it->sed) && it->sed->menu == it->menu) {
      ++it;
      continue;
    }
    if (menu_IsValid(it->clip)) menu_Close(it->clip);
    it = v.erase(it);
  }
}

// The ted's field: the first of kind ted_funcs, else the current one.
field_type ted_field(sed_type s) {
  menu_type m = s->menu;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    if (f && f->funcs == ted_funcs) return f;
  }
  return sed_GetField(s, -1);
}

// Where the clipboard menu of the ted is kept (nullptr when the ted has no
// field to keep it by).
menu_type *clip_slot(sed_type s, bool make) {
  field_type f = ted_field(s);
  if (!f) return nullptr;
  if (f->datacount >= 2) return reinterpret_cast<menu_type *>(&f->data[1]);
  drop_stale();
  for (Kept &k : kept())
    if (k.sed == s && k.field == f) return &k.clip;
  if (!make) return nullptr;
  try {
    kept().push_back({s, s->menu, f, nullptr});
  } catch (...) { // out of memory: no clipboard
    return nullptr;
  }
  return &kept().back().clip;
}

void forget_slot(sed_type s) {
  auto &v = kept();
  v.erase(std::remove_if(v.begin(), v.end(), [s](const Kept &k) { return k.sed == s; }), v.end());
}

int move(sed_type s, int row, int col) {
  if (s->movemethod) return s->movemethod(s, row, col);
  return ted_SetCursor(s, row, col);
}

int kind_of(textbuf t) { return (t->flags & TB_KINDMASK) >> TB_KINDSHIFT; }

// The characters of line row of t without its line end.
long line_chars(textbuf t, int row) {
  if (tb_FindLine(t, row) != 1) return -1;
  return t->linelen - ((t->flags & TB_NEWLINE) ? 1 : 0);
}

} // namespace

namespace px::ted {

int clip_cut_copy(sed_type s, bool cut) {
  textbuf t = buffer(s);
  if (!t || t->blockmode == TB_NOBLOCK) return 0;
  menu_type *slot = clip_slot(s, true);
  if (!slot) return 0;
  if (!*slot || !menu_IsValid(*slot)) {
    *slot = menu_Open();
    if (!*slot) return 0;
  }
  // Copy first and delete only when the copy succeeded, so that a cut that
  // ran out of memory loses nothing.
  int ok = tb_BlockOp(s, *slot, 0, TB_BCOPY);
  if (ok && cut) return tb_BlockOp(s, nullptr, 0, TB_BDELETE);
  tb_MarkBlock(s, TB_NOBLOCK);
  return ok;
}

int clip_paste(sed_type s) {
  if (!buffer(s)) return 0;
  menu_type *slot = clip_slot(s, false);
  if (!slot || !*slot || !menu_IsValid(*slot)) return 0;
  return ted_Paste(s, *slot);
}

void clip_close(sed_type s) {
  if (!buffer(s)) return;
  menu_type *slot = clip_slot(s, false);
  if (slot && *slot) {
    if (menu_IsValid(*slot)) menu_Close(*slot);
    *slot = nullptr;
  }
  forget_slot(s);
}

} // namespace px::ted

extern "C" int ted_Paste(sed_type s, menu_type menu) {
  textbuf t = px::ted::buffer(s);
  if (!t || !menu || !menu_IsValid(menu)) return 0;
  textbuf src = menu->tb;
  int kind = kind_of(src);
  if (kind != TB_STREAM && kind != TB_RECT) return 0;
  if (src == t) return 0; // a ted's own text is no clipboard for it
  long chars = src->textlen - 1;
  if (chars <= 0) return 0;
  if ((t->flags & TB_LIMIT) && t->sizelimit > 0 && t->textlen + chars > t->sizelimit) return 0;
  const int row = s->textrow, col = s->textcol;
  // Pasting inserts whatever the typing mode.
  const unsigned char insert = t->flags & TB_INSERT;
  t->flags |= TB_INSERT;
  int ok = 1;
  if (kind == TB_RECT) {
    for (int i = 0;; ++i) {
      long n = line_chars(src, i);
      if (n < 0) break;
      if (n > 0 && !tb_Copy(s->menu, row + i, col, src, i, 0, n)) {
        ok = 0;
        break;
      }
    }
  } else {
    ok = tb_Copy(s->menu, row, col, src, 0, 0, TB_TO_END);
  }
  t->flags = static_cast<unsigned char>((t->flags & ~TB_INSERT) | insert);
  int line = tb_LineNumber(t);
  if (line >= row) move(s, line, std::max(t->curcol, col));
  if (t->flags & TB_REPAINT) {
    sed_RepaintFlags(s, SED_PAINTALL);
    bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr);
  }
  return ok;
}
