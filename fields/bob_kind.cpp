// The bob field kind (bob_funcs): a field that carries a bob. A dependent
// bob is run as soon as its field's key function runs; an independent one is
// popped up by Enter or the selection key. The baton the bob ends with is
// then turned into a move of the parent's cursor or an end of the parent.
#include "menu_items.h"
#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"

namespace {

void leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
}

bool has_next(sed_type s) {
  menu_type m = sed_GetMenu(s);
  for (int i = sed_GetFieldNo(s) + 1; i < m->nfields; ++i)
    if (!(menu_GetField(m, i)->flags & FLD_PROTECTED)) return true;
  return false;
}

// What the parent does with the baton a bob ended with.
void take_exit(sed_type s, int code, bool dependent) {
  // The bob was left for a click on this sed (or one holding it): the click
  // has put the cursor where it goes already.
  if (code == MOU_OTHERWIN) return;
  if (spc_fptr spc = sed_GetSpecial(s); spc && spc(s, code)) return;
  sed_SetBaton(s, SED_STAY);
  // Escape out of a bob ends a top-level sed like Escape in it; a sed that is
  // itself a bob passes the code on to its own parent.
  if (code == BOB_LEAVE && !s->w.parent) code = 0;
  switch (code) {
  case BOB_UP:
    sed_MoveDir(s, SED_UP);
    return;
  case BOB_DOWN:
    sed_MoveDir(s, SED_DOWN);
    return;
  case BOB_RIGHT:
    sed_MoveDir(s, SED_RIGHT);
    return;
  case BOB_LEFT:
    sed_MoveDir(s, SED_LEFT);
    return;
  case BOB_NEXT:
    if (has_next(s))
      sed_GotoNextField(s);
    else if (dependent)
      leave(s, sed_GetFieldNo(s) + 1);
    return;
  case 0:
    if (dependent) leave(s, 0); // an independent bob's field carries on
    return;
  default:
    leave(s, code);
  }
}

int run_bob(sed_type b) { return win_Go(&b->w); }

// The page keys, for an independent bob's field waiting for Enter.
void page_key(sed_type s, int key) {
  if (key == KEY_PGUP) sed_PageUp(s);
  if (key == KEY_PGDN) sed_PageDown(s);
}

void bob_fkey(sed_type s) {
  field_type f = sed_GetField(s, -1);
  sed_type b = f ? f->bob : nullptr;
  if (!b || !wobj_IsLive(b)) {
    leave(s, BOB_LEAVE);
    return;
  }
  bool dependent = (b->w.clip & WCLIP_PARENT) != 0 && sed_IsValid(b);
  if (dependent) {
    // A bob with no field to enter ends its run at once with the baton it
    // holds; BOB_NEXT passes over it instead of ending the parent with a
    // stale baton, or running it again and again without reading a key.
    if (sed_IsValid(b)) sed_SetBaton(b, BOB_NEXT);
    take_exit(s, run_bob(b), true);
    return;
  }
  int key = kb_Read();
  if (spc_fptr spc = sed_GetSpecial(s); spc && spc(s, key)) return;
  if (px_KeyHook(s, key)) return;
  if (key == KEY_ENTER || key == KEY_SELECT) {
    // Shown for its run and taken off the screen after it, as a menu item's
    // bob; a user-function object is called instead.
    take_exit(s, px::menus::run_item_bob(s, BOB_LEAVE), false);
    return;
  }
  sed_SetBaton(s, SED_STAY);
  if (!inter_field_grid(s, key)) page_key(s, key);
}

} // namespace

extern "C" {

field_funcs_struct bob_funcs[1] = {{hidden_fenter, always_fexit, bob_fkey, nullptr, nullptr, 0}};

} // extern "C"
