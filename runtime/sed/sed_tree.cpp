// Settings applied to a sed and, first, to every sed among its bobs,
// recursively: field funcs, mouse handler, special function, whether
// independent bobs follow their parent, shadow and highlight colours.
#include "../rt_internal.h"

using namespace px::rt;

namespace {

// Applies set to every sed of the tree (set is called, never stored, so
// nothing here allocates).
template <class Set> void for_tree(sed_type s, const Set &set) {
  check_sed(s, RERR_SED);
  menu_type m = s->menu;
  for (int i = 0; i < m->nbobs; ++i) {
    short b = -1;
    darray_Get(m->boblist, static_cast<unsigned>(i), &b);
    field_type f = field_at(m, b);
    if (f && f->bob && sed_live(f->bob)) for_tree(f->bob, set);
  }
  set(s);
}

} // namespace

extern "C" {

void sed_SetTreeFuncs(sed_type sed, field_funcs_ptr funcs) {
  for_tree(sed, [funcs](sed_type s) {
    for (int i = 0; i < s->menu->nfields; ++i)
      field_at(s->menu, i)->funcs = funcs;
  });
}

void sed_SetTreeMouse(sed_type sed, winmouse_fptr fn) {
  for_tree(sed, [fn](sed_type s) { s->w.mouse = fn; });
}

void sed_SetTreeSpecial(sed_type sed, spc_fptr fn) {
  for_tree(sed, [fn](sed_type s) { s->special = fn; });
}

void sed_SetTreeBobMove(sed_type sed, int follow) {
  for_tree(sed, [follow](sed_type s) {
    if (follow == 0)
      s->w.clip |= BOB_NOFOLLOW;
    else
      s->w.clip &= static_cast<unsigned char>(~BOB_NOFOLLOW);
  });
}

void sed_SetTreeShadow(sed_type sed, int n) {
  for_tree(sed, [n](sed_type s) { win_SetShadow(&s->w, n); });
}

void sed_SetTreeHiColors(sed_type sed, int hiregular, int hiselected) {
  for_tree(sed, [=](sed_type s) {
    s->hiregattr = static_cast<unsigned char>(hiregular);
    s->hiselattr = static_cast<unsigned char>(hiselected);
  });
}

} // extern "C"
