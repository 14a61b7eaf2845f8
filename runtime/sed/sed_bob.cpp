// Bobs of a sed: marking a sed as a dependent or independent bob, and keeping
// the dependent bobs at their fields when the parent moves or scrolls.
#include <algorithm>

#include "../rt_internal.h"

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
    // content origin, which lies the bob's margins further in.
    int x = cb.x0 + (f->col - s->scol) * cw, y = cb.y0 + (f->row - s->srow) * ch;
    if (b->w.box.x0 != x || b->w.box.y0 != y) win_Move(&b->w, x + b->w.cbox.x0, y + b->w.cbox.y0);
  }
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
