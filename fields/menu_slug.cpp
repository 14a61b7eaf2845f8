// The slug item kind (slug_funcs): a menu item that can carry a bob. Enter
// runs the item's bob and ends the menu with the baton the bob ends with (a
// bob that ends with 0 leaves the menu running); in a column of items Up and
// Down move with wrapping, in a row Left and Right move; a selection letter
// moves to its item and runs it at once.
#include "menu_items.h"
#include "px_kb.h"
#include "px_spc.h"

using namespace px::menus;

namespace {

void slug_fkey(sed_type s) {
  int key;
  if (!read_key(s, &key)) return;
  const bool column = is_column(s);
  sed_SetBaton(s, SED_STAY);
  switch (key) {
  case KEY_ESC:
    leave(s, 0);
    return;
  case MOU_OTHERWIN:
    leave(s, MOU_OTHERWIN);
    return;
  case KEY_ENTER:
  case KEY_SELECT: {
    field_type f = sed_GetField(s, -1);
    // A column of items (a pull-down) steps off the screen while the bob
    // it opens runs.
    if (column && f && f->bob) wobj_Send(s, WMSG_UNEMPLOY, nullptr, nullptr);
    const int baton = run_item_bob(s, item_value(s, sed_GetFieldNo(s)));
    if (baton != 0) {
      leave(s, baton);
      return;
    }
    sed_SetBaton(s, SED_STAY);
    sed_Repaint(s);
    return;
  }
  case KEY_UP:
  case KEY_DOWN:
    if (column) move_wrap(s, key == KEY_UP ? SED_UP : SED_DOWN);
    return;
  case KEY_LEFT:
  case KEY_RIGHT:
    if (!column) sed_MoveDir(s, key == KEY_LEFT ? SED_LEFT : SED_RIGHT);
    return;
  case KEY_HOME:
    sed_GotoFirstField(s);
    return;
  case KEY_END:
    sed_GotoLastField(s);
    return;
  case KEY_PGUP:
    sed_PageUp(s);
    return;
  case KEY_PGDN:
    sed_PageDown(s);
    return;
  default:
    if (goto_letter(s, key)) kb_SetPending(1, KEY_ENTER);
  }
}

} // namespace

extern "C" {

field_funcs_struct slug_funcs[1] = {{hidden_fenter, always_fexit, slug_fkey, nullptr, nullptr, 0}};

} // extern "C"
