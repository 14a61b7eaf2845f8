// Pieces the sed mouse handlers share: the field under the pointer, switching
// to a clicked window, and wheel turns.
#include "mouse_common.h"

#include <algorithm>
#include <climits>

#include "px_sled.h"

namespace px::mouse {

bool g_held = false;

sed_type sed_of(win_type w) {
  auto *s = reinterpret_cast<sed_type>(w);
  return w && sed_IsValid(s) ? s : nullptr;
}

int field_under(sed_type s, const mouse_struct *rec) {
  if (rec->state & (MOU_OUTSIDE | MOU_OUTSIDEBOX) || rec->x < 0 || rec->y < 0) return -1;
  const ofont_struct *f = s->w.font;
  const int cw = f ? std::max<int>(1, f->width) : 1;
  const int ch = f ? std::max<int>(1, f->height) : 1;
  const long col = rec->x / cw + static_cast<long>(s->scol);
  const long row = rec->y / ch + static_cast<long>(s->srow);
  if (col > SHRT_MAX || row > SHRT_MAX) return -1; // beyond every field
  const crect_struct cell{static_cast<short>(col), static_cast<short>(col), static_cast<short>(row),
                          static_cast<short>(row)};
  return sed_FindFieldInArea(s, &cell, SED_DOWN, 0);
}

namespace {

bool is_ancestor(win_type outer, win_type w) {
  for (win_type p = w ? w->parent : nullptr; p && win_IsValid(p); p = p->parent)
    if (p == outer) return true;
  return false;
}

} // namespace

int switch_to_clicked(win_type self, mouse_struct *rec) {
  win_type w = rec->win;
  if (!w || !win_IsValid(w)) return MOU_OTHERWIN;
  if (w->fieldreq >= 0) {
    int n = w->fieldreq;
    w->fieldreq = -1;
    wobj_Send(w, WMSG_GOFIELD, &n, nullptr);
  }
  win_type top = w;
  for (win_type p = w->parent; p && win_IsValid(p); p = p->parent) {
    int n = -1;
    wobj_Send(p, WMSG_CHILDQUERY, top, &n);
    if (n >= 0) wobj_Send(p, WMSG_GOFIELD, &n, nullptr);
    top = p;
  }
  // The nearest window holding both the running one and the clicked one.
  win_type common = nullptr;
  for (win_type x = self; x && win_IsValid(x) && !common; x = x->parent)
    if (x == w || is_ancestor(x, w)) common = x;
  if (!common) {
    // Another tree: its outermost window runs when this run ends.
    win_type root = self;
    while (root->parent && win_IsValid(root->parent))
      root = root->parent;
    root->gochain = top;
    return MOU_OTHERWIN;
  }
  // The same tree: the cursors have been moved there already. A click inside
  // the running sed (into one of its bobs) is a move of its cursor; otherwise
  // the bobs from the running one up to the window holding the click end
  // (the running one through the key, those between through their leave
  // bits), and their fields let the holder go on from the clicked field.
  if (common == self) return MOU_GOTFIELD;
  for (win_type x = self->parent; x && x != common && win_IsValid(x); x = x->parent)
    if (sed_type b = sed_of(x)) {
      sed_SetBaton(b, MOU_OTHERWIN);
      b->goflags |= SED_LEAVE;
    }
  return MOU_OTHERWIN;
}

bool wheel(sed_type s, mouse_struct *rec) {
  if (rec->event == MOU_NOEVENT || !(rec->event & (MOU_WHEELUP | MOU_WHEELDOWN))) return false;
  const bool up = (rec->event & MOU_WHEELUP) != 0;
  use(rec);
  if (sled_IsSled(s)) {
    // A running sled moves its cursor through the list, keeping its visible
    // row; any other sled only shows other rows.
    const int rows = up ? -MOU_WHEELROWS : MOU_WHEELROWS;
    if (sed_IsActive(s))
      sled_Move(s, rows);
    else
      sled_Scroll(s, rows);
  } else if (up)
    sed_ScrollUp(s, MOU_WHEELROWS);
  else
    sed_ScrollDown(s, MOU_WHEELROWS);
  return true;
}

bool inside_box(const mouse_struct *rec) { return !(rec->state & MOU_OUTSIDEBOX); }

} // namespace px::mouse
