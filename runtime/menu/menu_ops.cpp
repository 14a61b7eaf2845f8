// Operations on the fields of a menu: neighbours by row and place, names,
// moving, swapping, deleting fields and rows, marking and copying a field.
// Every operation that renumbers fields keeps the row links, the row index,
// the bob list, the field names and the designer annotations in step, and
// the current field of the sed the menu is bound to.
#include <algorithm>
#include <cstring>
#include <vector>

#include "../rt_internal.h"

using namespace px::rt;

namespace {

field_type need_field(menu_type m, int n, int err) {
  field_type f = field_at(m, n);
  if (!f) fatal(err);
  return f;
}

int at_place(menu_type m, int row, int place) {
  int k = rowindex_get(m, row) - 1;
  while (k >= 0 && field_at(m, k)->place != place && field_at(m, k)->next >= 0)
    k = field_at(m, k)->next;
  return k;
}

// Applies a renumbering to every stored field number (map is called, never
// stored, so nothing here allocates and a renumbering cannot stop halfway).
template <class Map> void renumber(menu_type m, Map map) {
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = field_at(m, i);
    if (f->prev >= 0) f->prev = static_cast<short>(map(f->prev));
    if (f->next >= 0) f->next = static_cast<short>(map(f->next));
  }
  int rows = static_cast<int>(m->rowindex->slots);
  for (int r = 0; r < rows; ++r) {
    int v = rowindex_get(m, r);
    if (v > 0) rowindex_set(m, r, map(v - 1) + 1);
  }
  for (int i = 0; i < m->nbobs; ++i) {
    short b = 0;
    darray_Get(m->boblist, static_cast<unsigned>(i), &b);
    b = static_cast<short>(map(b));
    darray_Put(m->boblist, static_cast<unsigned>(i), &b);
  }
  if (m->names) {
    int count = nindex_Count(m->names);
    for (int p = 0; p < count; ++p) {
      int h = nindex_HandleAt(m->names, p);
      auto *d = static_cast<short *>(nindex_Data(m->names, h));
      if (d && *d >= 0) *d = static_cast<short>(map(*d));
    }
  }
}

void swap_annotation(darray a, int n, int k) {
  if (!a) return;
  short x = 0, y = 0;
  darray_Get(a, static_cast<unsigned>(n), &x);
  darray_Get(a, static_cast<unsigned>(k), &y);
  darray_Put(a, static_cast<unsigned>(n), &y);
  darray_Put(a, static_cast<unsigned>(k), &x);
}

bool name_used_elsewhere(menu_type m, int handle, int n) {
  for (int i = 0; i < m->nfields; ++i)
    if (i != n && field_at(m, i)->name == handle) return true;
  return false;
}

void drop_name(menu_type m, int n) {
  field_type f = field_at(m, n);
  if (f->name < 0 || !m->names) return;
  int h = f->name;
  f->name = -1;
  if (!name_used_elsewhere(m, h, -1)) {
    nindex_Delete(m->names, h);
    return;
  }
  auto *d = static_cast<short *>(nindex_Data(m->names, h));
  if (d && *d == n) *d = -1;
}

// Deletes field n. The field leaves every table, and the bound sed takes its
// current field again, before the record is freed: closing the field's bob
// may repaint the sed, which must then find a menu and a current field that
// no longer name the freed record.
void delete_field(menu_type m, int n, bool reenter_current = true) {
  field_type f = field_at(m, n);
  sed_type s = bound_sed(m);
  int cur = s ? s->fieldno : -1;
  // A current field deleted while the go loop runs is left first, and the
  // field that takes its place is entered after.
  bool reenter = reenter_current && s && cur == n && (s->goflags & SED_ACTIVE);
  if (reenter) field_exit_seq(s);
  field_unlink(m, n);
  drop_name(m, n);
  // Out of the bob list.
  for (int i = 0; i < m->nbobs; ++i) {
    short b = 0;
    darray_Get(m->boblist, static_cast<unsigned>(i), &b);
    if (b == n) {
      darray_Remove(m->boblist, static_cast<unsigned>(i), 1);
      --m->nbobs;
      break;
    }
  }
  darray_Remove(m->fields, static_cast<unsigned>(n), 1);
  --m->nfields;
  renumber(m, [n](int v) { return v > n ? v - 1 : v; });
  if (m->ann_funcs) darray_Remove(m->ann_funcs, static_cast<unsigned>(MENU_ANN_FIELDBASE + n), 1);
  for (darray a : {m->ann_var, m->ann_type})
    if (a) darray_Remove(a, static_cast<unsigned>(n), 1);
  m->flags |= MENU_DIRTY;
  // The field after a deleted current one takes its place (the new last
  // field when it was the last); a current field after n moves down by one.
  if (s) retake_current(s, cur > n ? cur - 1 : cur, cur == n);
  field_free(f);
  if (reenter && sed_live(s) && s->field && (s->goflags & SED_ACTIVE)) field_enter_seq(s);
}

} // namespace

extern "C" {

int menu_FieldRowOf(menu_type m, int row) {
  return rowindex_get(check_menu(m, RERR_MENU), row) - 1;
}

int menu_FieldAbove(menu_type m, int n) {
  field_type f = need_field(check_menu(m, RERR_MENU_FIELDABOVE), n, RERR_MENU_FIELDABOVE);
  for (int r = f->row - 1; r >= 0; --r)
    if (rowindex_get(m, r) > 0) return at_place(m, r, f->place);
  return -1;
}

int menu_FieldBelow(menu_type m, int n) {
  field_type f = need_field(check_menu(m, RERR_MENU_FIELDBELOW), n, RERR_MENU_FIELDBELOW);
  for (int r = f->row + 1; r < m->fieldrows; ++r)
    if (rowindex_get(m, r) > 0) return at_place(m, r, f->place);
  return -1;
}

int menu_FieldLeft(menu_type m, int n) {
  return need_field(check_menu(m, RERR_MENU_FIELDLEFT), n, RERR_MENU_FIELDLEFT)->prev;
}

int menu_FieldRight(menu_type m, int n) {
  return need_field(check_menu(m, RERR_MENU_FIELDRIGHT), n, RERR_MENU_FIELDRIGHT)->next;
}

int menu_FindFieldName(menu_type m, const char *name) {
  check_menu(m, RERR_MENU);
  if (!m->names || !name) return -1;
  int h = nindex_Find(m->names, name);
  if (h < 0) return -1;
  auto *d = static_cast<short *>(nindex_Data(m->names, h));
  return d ? *d : -1;
}

const char *menu_GetFieldName(menu_type m, int n) {
  field_type f = field_at(check_menu(m, RERR_MENU), n);
  if (!f || f->name < 0 || !m->names) return nullptr;
  return nindex_Name(m->names, f->name);
}

int menu_NameField(menu_type m, int n, const char *name) {
  need_field(check_menu(m, RERR_MENU), n, RERR_MENU);
  drop_name(m, n);
  if (!name || !*name) return 1;
  if (!m->names) m->names = nindex_Create(8, sizeof(short));
  if (!m->names) return 0;
  short num = static_cast<short>(n);
  int h = nindex_Add(m->names, name, &num);
  if (h < 0) return 0;
  field_at(m, n)->name = static_cast<short>(h);
  return 1;
}

int menu_MoveField(menu_type m, int n, int row, int col) {
  need_field(check_menu(m, RERR_MENU_MOVEFIELD), n, RERR_MOVEFIELD_PLACE);
  if (row < 0 || col < 0 || row > 32767 || col > 32767) fatal(RERR_MOVEFIELD_PLACE);
  // The row index grows for the new row first, so that a memory failure
  // leaves the field where it was instead of unlinked.
  if (!rowindex_set(m, row, rowindex_get(m, row))) return 0;
  field_unlink(m, n);
  if (!field_link(m, n, row, col)) return 0;
  m->flags |= MENU_DIRTY;
  if (sed_type s = bound_sed(m); s && s->fieldno == n) retake_current(s, n, false);
  return 1;
}

int menu_SwapFields(menu_type m, int n, int k) {
  check_menu(m, RERR_MENU);
  need_field(m, n, RERR_MENU);
  need_field(m, k, RERR_MENU);
  if (n == k) return 1;
  auto *slots = static_cast<field_type *>(m->fields->storage);
  std::swap(slots[n], slots[k]);
  renumber(m, [n, k](int v) { return v == n ? k : v == k ? n : v; });
  swap_annotation(m->ann_funcs, MENU_ANN_FIELDBASE + n, MENU_ANN_FIELDBASE + k);
  swap_annotation(m->ann_var, n, k);
  swap_annotation(m->ann_type, n, k);
  // The current field number stays; the record now at that number is another.
  if (sed_type s = bound_sed(m); s && (s->fieldno == n || s->fieldno == k))
    retake_current(s, s->fieldno, true);
  return 1;
}

int menu_DeleteField(menu_type m, int n) {
  need_field(check_menu(m, RERR_DELETEFIELD), n, RERR_DELETEFIELD);
  delete_field(m, n);
  return 1;
}

int menu_DeleteRows(menu_type m, int start, int count) {
  check_menu(m, RERR_MENU_DELETEROWS);
  int rows = menu_rows(m);
  if (start < 0 || start >= rows) fatal(RERR_DELETEROWS_START);
  if (count < 1) return 1;
  count = std::min(count, rows - start);
  // A current field among the rows is left once, before any is deleted, and
  // the field that ends up current is entered once, after.
  sed_type bs = bound_sed(m);
  field_type cf = bs ? field_at(m, bs->fieldno) : nullptr;
  bool reenter = cf && (bs->goflags & SED_ACTIVE) && cf->row >= start && cf->row < start + count;
  if (reenter) field_exit_seq(bs);
  for (int i = m->nfields - 1; i >= 0; --i) {
    field_type f = field_at(m, i);
    if (f->row >= start && f->row < start + count) delete_field(m, i, false);
  }
  textbuf t = m->tb;
  if (tb_FindLine(t, start) == 1) {
    long from = t->linestart;
    if (tb_FindLine(t, start + count) == 1) {
      tb_DeleteAt(t, from, t->linestart - from);
    } else if (start > 0) {
      // The rows run to the end of the text: the line end of the row above
      // goes too (the final line end takes over, in that row's attribute),
      // so that no empty row is left behind.
      int endattr = tb_AttrAt(t, from - 1);
      tb_DeleteAt(t, from - 1, t->textlen - from);
      if (endattr >= 0 && tb_FindLine(t, start - 1) == 1) {
        long endcol = t->linewidth - ((t->flags & TB_NEWLINE) ? 1 : 0);
        tb_SetAttr(t, start - 1, static_cast<int>(endcol), 1, endattr);
      }
    } else if (t->textlen > 1) {
      tb_DeleteAt(t, 0, t->textlen - 1);
    }
  }
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = field_at(m, i);
    if (f->row >= start + count) f->row = static_cast<short>(f->row - count);
  }
  darray_Remove(m->rowindex, static_cast<unsigned>(start), static_cast<unsigned>(count));
  m->flags |= MENU_DIRTY;
  if (m->currow >= start + count)
    m->currow -= count;
  else if (m->currow >= start)
    m->currow = start;
  // The current field may have moved up with its row.
  if (sed_type s = bound_sed(m)) {
    retake_current(s, s->fieldno, false);
    rows_removed(s);
    if (reenter && s == bs && s->field && (s->goflags & SED_ACTIVE)) field_enter_seq(s);
  }
  return 1;
}

void menu_MarkField(menu_type m, int n, int attr, int selattr) {
  field_type f = need_field(check_menu(m, RERR_MENU_MARKFIELD), n, RERR_MENU_MARKFIELD);
  f->flags |= FLD_MARKED;
  f->markattr = static_cast<unsigned char>(attr);
  f->markselattr = static_cast<unsigned char>(selattr);
}

int menu_CopyField(menu_type to, int row, int col, menu_type from, int n) {
  check_menu(to, RERR_MENU);
  field_type f = need_field(check_menu(from, RERR_MENU), n, RERR_MENU);
  // Twice the template plus 80: every template character may take two
  // characters of markup.
  size_t size = static_cast<size_t>(menu_FieldMarkupSize(from, n));
  auto *buf = static_cast<char *>(mem_Alloc(MENU_TAG_COPY, size));
  if (!buf) return -1;
  int made = -1;
  int err = menu_GetFieldMarkup(from, n, buf, row, col, MARKUP_STORAGE)
                ? menu_ReadMarkup(to, buf, to->scratch, f->funcs, &made)
                : -1;
  mem_Free(MENU_TAG_COPY, buf);
  if (err != 0 || made < 0) return -1;
  field_type g = field_at(to, made);
  // The placeholder variable is the target's scratch buffer as it stands
  // after the read, which may have grown (and moved) it for a long template.
  g->var = to->scratch;
  for (int i = 0; i < g->datacount && i < f->datacount; ++i)
    g->data[i] = f->data[i];
  g->flags = static_cast<unsigned short>(g->flags | (f->flags & FLD_MARKED));
  g->markattr = f->markattr;
  g->markselattr = f->markselattr;
  // The funcs and type names are handles of the shared symbol lookup and
  // are copied as they are; the variable name is a text of the source
  // menu's own pool and is entered in the target's.
  struct Ann {
    darray src, *dst;
    unsigned from_at, to_at;
    bool pooled;
  };
  const Ann anns[3] = {
      {from->ann_funcs, &to->ann_funcs, static_cast<unsigned>(MENU_ANN_FIELDBASE + n),
       static_cast<unsigned>(MENU_ANN_FIELDBASE + made), false},
      {from->ann_var, &to->ann_var, static_cast<unsigned>(n), static_cast<unsigned>(made), true},
      {from->ann_type, &to->ann_type, static_cast<unsigned>(n), static_cast<unsigned>(made), false},
  };
  for (const Ann &a : anns) {
    if (!a.src) continue;
    if (!*a.dst && (*a.dst = darray_Create(8, sizeof(short)))) {
      // The target's other fields have no names (-1), not handle 0.
      const short none = -1;
      const unsigned base = a.to_at - static_cast<unsigned>(made);
      for (unsigned i = 0; i < static_cast<unsigned>(to->nfields) + base; ++i)
        darray_Put(*a.dst, i, &none);
    }
    short h = -1;
    darray_Get(a.src, a.from_at, &h);
    if (a.pooled && from != to && h >= 0) {
      const char *text = from->strings ? nindex_Name(from->strings, h) : nullptr;
      if (text && !to->strings) to->strings = nindex_Create(8, 0);
      h = static_cast<short>(text && to->strings ? nindex_Add(to->strings, text, nullptr) : -1);
    }
    if (*a.dst) darray_Put(*a.dst, a.to_at, &h);
  }
  return made;
}

} // extern "C"
