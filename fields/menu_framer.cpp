// The framer item kind (framer_funcs): the items of a menu bar, whose bobs are
// its pull-down menus, and the items of those pull-downs. The bar (the framer
// root: no sed holding it is a framer) opens the current item's pull-down on
// Enter or Down and moves across with Left and Right; a pull-down moves with
// Up and Down, chooses with Enter, and with Left or Right closes and has the
// bar open its neighbour. sedmou_Framer turns the mouse into the keys read
// here.
#include "menu_items.h"
#include "px_kb.h"
#include "px_spc.h"

using namespace px::menus;

namespace {

constexpr unsigned char kClipRoot = 0x04; // the mark sedmou_Framer gives the root

bool is_framer(win_type w) {
  sed_type p = sed_IsValid(reinterpret_cast<sed_type>(w)) ? reinterpret_cast<sed_type>(w) : nullptr;
  if (!p) return false;
  field_type f = sed_GetField(p, -1);
  return f && f->funcs == framer_funcs;
}

bool is_root(sed_type s) {
  for (win_type p = s->w.parent; p && win_IsValid(p); p = p->parent)
    if (is_framer(p)) return false;
  return true;
}

bool from_mouse(int key) { return (key & 0xFF00) == 0x4600; }

// The selection bar of a pull-down: shown while keys drive it.
void show_bar(sed_type s) {
  if (s->goflags & SED_ACTIVE) return;
  s->goflags |= SED_ACTIVE;
  sed_RepaintField(s, sed_GetFieldNo(s));
}

// Home, End and selection letters, alike in the bar and the pull-downs.
bool common_keys(sed_type s, int key) {
  if (key == KEY_HOME) return sed_GotoFirstField(s), true;
  if (key == KEY_END) return sed_GotoLastField(s), true;
  if (goto_letter(s, key)) {
    kb_SetPending(1, KEY_ENTER);
    return true;
  }
  return false;
}

// Opens the current item's pull-down; a choice made in it ends the bar.
void open_pulldown(sed_type s, int key = 0) {
  const int baton = run_item_bob(s, item_value(s, sed_GetFieldNo(s)), key);
  if (baton != 0 && baton != SED_ABORT)
    leave(s, baton);
  else
    sed_SetBaton(s, SED_STAY);
}

bool released_on(sed_type s) {
  const mouse_struct *r = mouse_CurrentRecord();
  return r && r->win == &s->w && !(r->state & (MOU_OUTSIDE | MOU_OUTSIDEBOX));
}

void root_key(sed_type s, int key) {
  switch (key) {
  case KEY_ENTER:
  case KEY_DOWN:
  case KEY_SELECT:
    open_pulldown(s, key);
    return;
  case MOU_RELEASE:
    // Released over the bar's items (a click that came from another window
    // brings its press along as a stored event, so only the release selects):
    // the item opens. Released elsewhere, the mouse has left the menu.
    if (released_on(s))
      open_pulldown(s);
    else
      leave(s, MOU_OTHERWIN);
    return;
  case KEY_LEFT:
  case KEY_RIGHT:
    move_wrap(s, key == KEY_LEFT ? SED_LEFT : SED_RIGHT);
    return;
  case KEY_ESC:
    leave(s, 0);
    return;
  case MOU_OTHERWIN:
    leave(s, 0);
    return;
  default:
    common_keys(s, key);
  }
}

void pulldown_key(sed_type s, int key) {
  if (!from_mouse(key)) show_bar(s);
  switch (key) {
  case KEY_ESC:
    leave(s, 0);
    return;
  case MOU_OTHERWIN:
    leave(s, MOU_OTHERWIN);
    return;
  case KEY_ENTER:
  case KEY_SELECT: {
    const int baton = run_item_bob(s, item_value(s, sed_GetFieldNo(s)));
    if (baton != 0) leave(s, baton);
    return;
  }
  case KEY_UP:
  case KEY_DOWN:
    move_wrap(s, key == KEY_UP ? SED_UP : SED_DOWN);
    return;
  case KEY_LEFT:
  case KEY_RIGHT: {
    // The bar moves to the neighbouring item and opens its pull-down.
    sed_type bar = reinterpret_cast<sed_type>(s->w.parent);
    if (!bar || !sed_IsValid(bar)) return;
    move_wrap(bar, key == KEY_LEFT ? SED_LEFT : SED_RIGHT);
    kb_SetPending(1, KEY_DOWN);
    leave(s, 0);
    return;
  }
  default:
    common_keys(s, key);
  }
}

void framer_fkey(sed_type s) {
  int key;
  const bool root = (s->w.clip & kClipRoot) || is_root(s);
  if (!read_key(s, &key)) return;
  sed_SetBaton(s, SED_STAY);
  if (!root) {
    pulldown_key(s, key);
    return;
  }
  root_key(s, key);
  if (s->goflags & SED_LEAVE) {
    // The bar starts from its first item when it runs again.
    const int baton = sed_GetBaton(s);
    sed_GotoFirstField(s);
    sed_SetBaton(s, baton == 0 && key == MOU_OTHERWIN ? MOU_OTHERWIN : baton);
  }
}

} // namespace

extern "C" {

field_funcs_struct framer_funcs[1] = {
    {hidden_fenter, always_fexit, framer_fkey, nullptr, nullptr, 0}};

} // extern "C"
