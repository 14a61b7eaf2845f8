// Moving through a sled's list: scrolling the top row, moving the cursor by
// list rows (skipping protected rows, scrolling at the edges of the view),
// and inserting and deleting rows under a running go loop.
#include <algorithm>
#include <cstring>

#include "sled_internal.h"

using namespace px::rt;
using namespace px::sled;

namespace px::sled {

bool scroll_list(sed_type s, int delta) {
  List *l = list_of(s);
  if (!l) return false;
  int maxtop = std::max(0, l->rows - visible_count(l));
  int top = std::clamp(l->top + delta, 0, maxtop);
  if (delta != 0 && top == l->top) return false;
  l->top = top;
  repoint(s);
  return true;
}

} // namespace px::sled

namespace {

bool active(sed_type s) { return (s->goflags & SED_ACTIVE) != 0; }

bool row_protected(List *l, int row) { return (row_flags(l, row) & SLED_PROTECT) != 0; }

// The field of column col in visible row v, or the nearest unprotected field
// of that row when that one is protected; -1 when the row has none.
int target_field(sed_type s, List *l, int v, int col) {
  int n = field_in(s, l, v, col);
  field_type f = field_at(s->menu, n);
  if (f && !(f->flags & FLD_PROTECTED)) return n;
  int best = -1, dist = 0;
  for (int c = 0;; ++c) {
    int k = field_in(s, l, v, c);
    if (k < 0) break;
    if (field_at(s->menu, k)->flags & FLD_PROTECTED) continue;
    if (best < 0 || std::abs(c - col) < dist) {
      best = k;
      dist = std::abs(c - col);
    }
  }
  return best >= 0 ? best : n;
}

// Makes field n current with its cursor at the first position; the enter
// entries run only when asked and the go loop is running.
void take_field(sed_type s, int n, bool enter) {
  if (n < 0) return;
  scroll_to_field(s, n);
  make_current(s, n);
  s->fieldpos = static_cast<short>(s->field->wcount > 0 ? 0 : -1);
  s->field->hoffset = 0;
  if (enter && active(s)) field_enter_seq(s);
  place_cursor(s);
}

} // namespace

extern "C" {

int sled_Scroll(sed_type s, int rows) {
  check_sed(s, RERR_SED);
  if (!list_of(s)) return 0;
  if (active(s)) store_fields(s);
  if (!scroll_list(s, rows)) return 0;
  refresh(s);
  place_cursor(s);
  return 1;
}

int sled_Move(sed_type s, int n) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  int v = 0, col = 0;
  if (!l || l->rows == 0 || n == 0 || !place_of(s, l, s->fieldno, &v, &col)) return SED_STAYED;
  int cur = l->top + v, last = l->rows - 1, target;
  if (n < 0) {
    if (cur <= 0) return SED_STAYED;
    target = std::max(cur + n, 0);
    while (target >= 0 && row_protected(l, target))
      --target;
    if (target < 0) return SED_STAYED;
  } else {
    if (cur >= last) return SED_STAYED;
    target = std::min(cur + n, last);
    while (target <= last && row_protected(l, target))
      ++target;
    if (target > last) return SED_STAYED;
  }
  if (!field_exit_seq(s)) return SED_REFUSED;
  store_fields(s);
  int maxtop = std::max(0, l->rows - visible_count(l));
  l->top = std::clamp(l->top + (target - cur), 0, maxtop);
  repoint(s);
  refresh(s);
  take_field(s, target_field(s, l, target - l->top, col), true);
  return SED_MOVED;
}

int sled_InsertRows(sed_type s, int at, int n) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  if (!l || l->rows == 0 || n <= 0 || at < 0 || at > l->rows) return 0;
  if (!field_exit_seq(s)) return 0;
  if (active(s)) store_fields(s);
  bool ok = insert_elements(l, at, n);
  if (ok && at < l->flagged) l->flagged += n;
  repoint(s);
  refresh(s);
  take_field(s, s->fieldno, true);
  return ok ? 1 : 0;
}

int sled_DeleteRows(sed_type s, int at, int n) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  if (!l || l->rows == 0 || n <= 0 || at < 0 || at >= l->rows) return 0;
  n = std::min(n, l->rows - at);
  if (active(s)) store_fields(s);
  int v = 0, col = 0;
  bool placed = place_of(s, l, s->fieldno, &v, &col);
  int cur = l->top + v;
  // Every list shrinks by the same count; when all rows go, row 0 stays as
  // a zero row.
  int from = at, count = n;
  if (at == 0 && n == l->rows) {
    from = 1;
    count = n - 1;
    for (size_t c = 0; c < l->cols.size(); ++c)
      if (void *e = element(l, static_cast<int>(c), 0))
        std::memset(e, 0, static_cast<size_t>(l->cols[c].esize));
    unsigned short zero = 0;
    chunk_Put(l->rowflags, 0, &zero, 1, CHUNK_OVERWRITE, 0);
  }
  if (count > 0) {
    chunk_Delete(l->rowflags, from, count);
    for (Column &c : l->cols)
      if (c.store) chunk_Delete(c.store, from, count);
  }
  l->rows -= count;
  if (from < l->flagged) l->flagged = std::max(from, l->flagged - count);
  l->top = std::min(l->top, std::max(0, l->rows - visible_count(l)));
  repoint(s);
  refresh(s);
  if (placed) {
    bool gone = cur >= at && cur < at + n;
    int nv = std::min(v, l->rows - 1 - l->top);
    int fn = field_in(s, l, nv, col);
    if (fn >= 0 && (fn != s->fieldno || gone)) {
      make_current(s, fn);
      if (gone) {
        s->fieldpos = static_cast<short>(s->field->wcount > 0 ? 0 : -1);
        s->field->hoffset = 0;
      }
      place_cursor(s);
    }
  }
  return 1;
}

} // extern "C"
