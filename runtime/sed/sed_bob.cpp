// Bobs of a sed: marking a sed as a dependent or independent bob, keeping
// the dependent bobs at their fields when the parent moves or scrolls, and
// the sed class's handling of its bobs (employing, closing, notices).
#include "sed_bob.h"

#include <algorithm>

using namespace px::rt;

namespace px::rt {

sed_type live_bob(menu_type m, int i, int *fieldno) {
  short b = -1;
  darray_Get(m->boblist, static_cast<unsigned>(i), &b);
  if (fieldno) *fieldno = b;
  field_type f = field_at(m, b);
  return f && f->bob && wobj_IsLive(f->bob) ? f->bob : nullptr;
}

void place_bobs(sed_type s) {
  menu_type m = s->menu;
  if (!m || !menu_live(m)) return;
  opbox cb;
  win_ContentBox(&s->w, &cb);
  int cw = std::max(1, win_CellWidth(&s->w)), ch = std::max(1, win_CellHeight(&s->w));
  for (int i = 0; i < m->nbobs; ++i) {
    int n = -1;
    sed_type b = live_bob(m, i, &n);
    if (!b || !bob_dependent(b)) continue;
    field_type f = field_at(m, n);
    // The bob's outer corner lies on its field's cell; win_Move takes the
    // content origin, which lies the bob's margins further in. A field
    // scrolled far out of the view puts its bob just far enough away.
    int vr, vc;
    view_offset(s, f->row, f->col, &vr, &vc);
    int x = cb.x0 + vc * cw, y = cb.y0 + vr * ch;
    if (b->w.box.x0 != x || b->w.box.y0 != y) win_Move(&b->w, x + b->w.cbox.x0, y + b->w.cbox.y0);
  }
}

void adopt_bobs(sed_type s) {
  menu_type m = s->menu;
  for (int i = 0; i < m->nbobs; ++i)
    if (sed_type b = live_bob(m, i, nullptr)) b->w.parent = &s->w;
  place_bobs(s);
}

void follow_move(sed_type s, int dx, int dy) {
  menu_type m = s->menu;
  if (!m || (!dx && !dy)) return;
  place_bobs(s);
  for (int i = 0; i < m->nbobs; ++i)
    if (sed_type b = live_bob(m, i, nullptr);
        b && sed_live(b) && !bob_dependent(b) && !(b->w.clip & BOB_NOFOLLOW))
      win_Move(&b->w, b->w.box.x0 + b->w.cbox.x0 + dx, b->w.box.y0 + b->w.cbox.y0 + dy);
}

win_type employ_bobs(sed_type s, win_type behind) {
  menu_type m = s->menu;
  if (!m) return behind;
  for (int i = m->nbobs - 1; i >= 0; --i)
    if (sed_type b = live_bob(m, i, nullptr); b && bob_dependent(b)) {
      wobj_Send(b, WMSG_EMPLOY, behind, nullptr);
      behind = &b->w;
    }
  return behind;
}

void unemploy_bobs(sed_type s) {
  menu_type m = s->menu;
  if (!m) return;
  for (int i = 0; i < m->nbobs; ++i)
    if (sed_type b = live_bob(m, i, nullptr)) wobj_Send(b, WMSG_UNEMPLOY, nullptr, nullptr);
}

void repaint_bobs(sed_type s) {
  menu_type m = s->menu;
  if (!m) return;
  for (int i = 0; i < m->nbobs; ++i)
    if (sed_type b = live_bob(m, i, nullptr); b && bob_dependent(b)) win_PaintOuter(&b->w);
}

void close_bobs(sed_type s) {
  menu_type m = s->menu;
  for (int i = 0; i < m->nbobs; ++i) {
    int n = -1;
    sed_type b = live_bob(m, i, &n);
    if (!b) continue;
    field_at(m, n)->bob = nullptr;
    if (sed_live(b))
      sed_Close(b);
    else
      wobj_Close(b);
  }
}

void bob_closed(sed_type s, void *child, bool closing) {
  if (child && s->w.gochain == child) s->w.gochain = nullptr;
  menu_type m = s->menu;
  if (closing || !m) return;
  for (int i = 0; i < m->nbobs; ++i) {
    short n = -1;
    darray_Get(m->boblist, static_cast<unsigned>(i), &n);
    field_type f = field_at(m, n);
    if (f && static_cast<void *>(f->bob) == child) {
      f->bob = nullptr;
      darray_Remove(m->boblist, static_cast<unsigned>(i), 1);
      --m->nbobs;
      return;
    }
  }
}

int field_of_bob(sed_type s, const void *child) {
  menu_type m = s->menu;
  int r = -1;
  for (int i = 0; m && i < m->nbobs; ++i) {
    short n = -1;
    darray_Get(m->boblist, static_cast<unsigned>(i), &n);
    field_type f = field_at(m, n);
    if (f && static_cast<const void *>(f->bob) == child) r = n;
  }
  return r;
}

} // namespace px::rt

extern "C" {

sed_type sed_CreateBob(sed_type s, int mode) {
  check_sed(s, RERR_SED);
  if (mode == BOB_DEPENDENT)
    s->w.clip |= WCLIP_PARENT;
  else
    s->w.clip &= static_cast<unsigned char>(~WCLIP_PARENT);
  return s;
}

} // extern "C"
