// A sled window keeps one row of fields per visible row: growing it copies
// the template row into the new rows, shrinking it moves the cursor into the
// rows that stay and deletes the fields of the others.
#include <algorithm>

#include "px_guard.hpp"
#include "sled_internal.h"

using namespace px::rt;

namespace px::sled {

namespace {

std::vector<int> fields_of_row(menu_type m, int row) {
  std::vector<int> v;
  for (int k = rowindex_get(m, row) - 1; k >= 0; k = field_at(m, k)->next)
    v.push_back(k);
  return v;
}

// Adds field rows below the last one until there are want; false when memory
// ran out (the rows made so far stay).
bool grow(sed_type s, List *l, int want) {
  menu_type m = s->menu;
  std::vector<int> tmpl = fields_of_row(m, l->vrows.front());
  for (int r = l->vrows.back() + 1; static_cast<int>(l->vrows.size()) < want; ++r) {
    if (rowindex_get(m, r) == 0)
      for (int k : tmpl)
        if (menu_CopyField(m, r, field_at(m, k)->col, m, k) < 0) return false;
    l->vrows.push_back(r);
  }
  return true;
}

void shrink(sed_type s, List *l, int want) {
  menu_type m = s->menu;
  int v = 0, col = 0;
  if (place_of(s, l, s->fieldno, &v, &col) && v >= want) {
    int n = field_in(s, l, want - 1, col);
    if (n >= 0 && !(s->goflags & SED_ACTIVE))
      make_current(s, n);
    else if (n >= 0 && goto_field(s, n) != SED_MOVED)
      make_current(s, n);
  }
  for (int i = static_cast<int>(l->vrows.size()) - 1; i >= want; --i) {
    std::vector<int> row = fields_of_row(m, l->vrows[static_cast<size_t>(i)]);
    for (auto it = row.rbegin(); it != row.rend(); ++it)
      menu_DeleteField(m, *it);
    l->vrows.pop_back();
  }
}

} // namespace

void fit_rows(sed_type s) {
  List *l = list_of(s);
  if (!l || l->vrows.empty()) return;
  int want = std::max(1, sed_rows(s) + s->srow - l->firstrow);
  int have = static_cast<int>(l->vrows.size());
  if (want == have) return;
  if (s->goflags & SED_ACTIVE) store_fields(s);
  if (want > have)
    px::guard(false, [&] { return grow(s, l, want); });
  else
    px::guard_void([&] { shrink(s, l, want); });
  l->top = std::min(l->top, std::max(0, l->rows - visible_count(l)));
  repoint(s);
  refresh(s);
}

} // namespace px::sled
