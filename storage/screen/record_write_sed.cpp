// The class part of a sed or sled record: the menu part (the numbers of the
// text buffer, every field with its names, storage markup, data and nested
// bob record, then the text chunks) and the sed line with the move method's
// and special function's names. Also the two lines of a user-function object.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "px_guard.hpp"
#include "record_write.h"
#include "record_write_text.h"

namespace px::sfile {

namespace {

// A dependent bob lies far outside its parent's view only when its field
// does; the runtime then keeps it this many cells away (see the sed view).
constexpr long kFarCells = 1000;

std::string str(const char *s) { return s ? s : ""; }

bool is_window(const void *obj) {
  return obj && wobj_IsLive(obj) && wobj_IsA(const_cast<void *>(obj), WID_BASE);
}

// The live bob of a field (a sed or a user-function object), or NULL.
void *bob_of(field_type f) {
  void *b = f->bob;
  return b && wobj_IsLive(b) ? b : nullptr;
}

bool dependent(const void *bob) {
  return is_window(bob) && (static_cast<const win_struct *>(bob)->clip & WCLIP_PARENT);
}

int write_field(sfile_type sf, RecordText &rec, sed_type sed, int n) {
  menu_type m = sed->menu;
  field_type f = menu_GetField(m, n);
  if (!f) return fail(sf, rec, "field " + std::to_string(n) + " is missing");
  void *bob = bob_of(f);
  const bool marked = f->flags & FLD_MARKED;
  char head[96];
  std::snprintf(head, sizeof head, "%d %d 0 %d %d", marked ? f->markattr : -1,
                marked ? f->markselattr : -1, f->datacount, bob ? 1 : 0);
  const char *funcs = nullptr, *var = nullptr, *type = nullptr;
  sfile_GetFieldNames(sf->tables, m, n, &funcs, &var, &type);
  int row = -1, col = -1;
  if (dependent(bob)) sfile_BobPlace(sed, f, static_cast<win_type>(bob), &row, &col);
  std::vector<char> markup(static_cast<size_t>(menu_FieldMarkupSize(m, n)) + 1);
  // NULL when memory ran out on the way, an empty text when the field
  // cannot be written.
  const char *made = menu_GetFieldMarkup(m, n, markup.data(), row, col, MARKUP_STORAGE);
  if (!made || !*made) return fail(sf, rec, "out of memory");
  if (!put_line(sf, rec, head, "the field line") ||
      !put_line(sf, rec, str(funcs), "the field funcs name") ||
      !put_line(sf, rec, str(type), "the variable type") ||
      !put_line(sf, rec, str(var), "the variable name") ||
      !put_line(sf, rec, markup.data(), "the field markup"))
    return 0;
  // Data items are texts; a null item and an empty one both write an empty
  // line.
  for (int i = 0; i < f->datacount; ++i)
    if (!put_line(sf, rec, str(static_cast<const char *>(f->data[i])), "a data item")) return 0;
  if (!bob) return 1;
  if (rec.depth >= kMaxDepth)
    return fail(sf, rec, "bobs are nested deeper than " + std::to_string(kMaxDepth));
  ++rec.depth;
  int ok = write_object(sf, rec, bob);
  --rec.depth;
  return ok;
}

int write_menu(sfile_type sf, RecordText &rec, sed_type sed) {
  menu_type m = sed->menu;
  if (!m || !menu_IsValid(m) || !m->tb) return fail(sf, rec, "the sed has no menu");
  textbuf tb = m->tb;
  char head[200];
  std::snprintf(head, sizeof head, "%d %ld %d %d %d %d %ld %d %d", m->nfields,
                chunk_Length(tb->chunks), tb->wrapwidth, tb->tabsize, tb->flags & TB_INSERT ? 1 : 0,
                tb->flags & TB_LIMIT ? 1 : 0, tb->sizelimit, tb->eolfill, tb->tabfill);
  if (!put_line(sf, rec, head, "the menu line")) return 0;
  for (int n = 0; n < m->nfields; ++n)
    if (!write_field(sf, rec, sed, n)) return 0;
  return write_text_chunks(sf, rec, tb);
}

// The move method's name: empty for the default move method, unless the
// screen was read with a name of its own for it (an unknown name, kept).
std::string move_name(sfile_type sf, sed_type sed) {
  const char *n = sfile_FuncNameOf(sf->tables, &sed->w, FSYMC_MOVEMETHOD);
  if (sed->movemethod == sed_DefaultMove) {
    const int h = ann_get(sed->menu->ann_funcs, 1);
    const char *kept = h >= 0 ? fsym_NameOf(sf->tables, FSYMC_MOVEMETHOD, h) : nullptr;
    if (!kept || !n || std::string_view(kept) != n) return "";
  }
  return str(n);
}

int write_sed_line(sfile_type sf, RecordText &rec, sed_type sed) {
  char line[96];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d", sed->label, sed->w.attr, sed->regattr,
                sed->selattr, sed->hiregattr, sed->hiselattr);
  return put_line(sf, rec, line, "the sed line") &&
         put_line(sf, rec, move_name(sf, sed), "the move method name") &&
         put_line(sf, rec, str(sfile_FuncNameOf(sf->tables, &sed->w, FSYMC_SPECIAL)),
                  "the special function name") &&
         put_line(sf, rec, "", "the last sed line");
}

// The user function's name, by the rule of every kept name.
std::string ufunc_name(sfile_type sf, ufunc_type uf) {
  return str(sfile_FuncNameOf(sf->tables, reinterpret_cast<win_type>(uf), FSYMC_USER));
}

template <class F> int run_part(sfile_type sf, F &&body) {
  RecordScope scope(sf);
  int ok = guard(0, [&] { return body(scope.text()); });
  if (!ok && !*sf->error) set_error(sf, "out of memory");
  return scope.finish(ok);
}

} // namespace

int write_sed_part(sfile_type sf, sed_type sed) {
  if (!sf || !sed) return 0;
  return run_part(sf, [&](RecordText &rec) {
    return write_menu(sf, rec, sed) && write_sed_line(sf, rec, sed);
  });
}

int write_ufunc_part(sfile_type sf, ufunc_type uf) {
  if (!sf || !uf) return 0;
  return run_part(sf, [&](RecordText &rec) {
    return put_line(sf, rec, std::to_string(ufunc_GetValue(uf)), "the user value") &&
           put_line(sf, rec, ufunc_name(sf, uf), "the user function name");
  });
}

} // namespace px::sfile

extern "C" {

// Where a dependent bob's field is: the bob's place in the menu's rows and
// columns, from its outer corner (where the runtime puts a dependent bob)
// relative to the sed's content origin plus the scroll position, at least 0.
// A field so far out of the view that the runtime keeps its bob at a fixed
// distance keeps its own row or column.
void sfile_BobPlace(sed_type sed, field_type f, win_type bob, int *row, int *col) {
  opbox cb;
  win_ContentBox(&sed->w, &cb);
  const int cw = std::max(1, win_CellWidth(&sed->w)), ch = std::max(1, win_CellHeight(&sed->w));
  int rows = 0, cols = 0;
  win_GetSize(&sed->w, &rows, &cols);
  const long r = static_cast<long>(bob->box.y0 - cb.y0) / ch + sed->srow;
  const long c = static_cast<long>(bob->box.x0 - cb.x0) / cw + sed->scol;
  const long vr = static_cast<long>(f->row) - sed->srow, vc = static_cast<long>(f->col) - sed->scol;
  const bool far_rows = vr < -px::sfile::kFarCells || vr > rows + px::sfile::kFarCells;
  const bool far_cols = vc < -px::sfile::kFarCells || vc > cols + px::sfile::kFarCells;
  *row = far_rows ? f->row : static_cast<int>(std::clamp(r, 0L, static_cast<long>(INT32_MAX)));
  *col = far_cols ? f->col : static_cast<int>(std::clamp(c, 0L, static_cast<long>(INT32_MAX)));
}

} // extern "C"
