// Special functions for seds: spc_Abort (Esc aborts), spc_Embed (a sed used
// as a bob: the edge keys leave it with the exit code of their direction, so
// the cursor flows out into the parent), spc_EmbedTed (the same for a text
// editor used as a bob, which keeps the keys it edits with) and
// inter_field_grid (moving between fields as in a grid).
#include "px_keys.h"
#include "px_spc.h"

namespace {

int leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
  return 1;
}

// Runs a move; when it moved nothing, leaves with the exit code.
int move_or_leave(sed_type s, int (*move)(sed_type), int code) {
  if (move(s) == SED_STAYED) leave(s, code);
  return 1;
}

// Whether an unprotected field follows the current one.
bool has_next(sed_type s) {
  menu_type m = sed_GetMenu(s);
  for (int i = sed_GetFieldNo(s) + 1; i < m->nfields; ++i)
    if (!(menu_GetField(m, i)->flags & FLD_PROTECTED)) return true;
  return false;
}

} // namespace

extern "C" {

int spc_Abort(sed_type s, int key) {
  if (!sed_IsValid(s) || key != KEY_ESC) return 0;
  return leave(s, SED_ABORT);
}

int spc_Embed(sed_type s, int key) {
  if (!sed_IsValid(s)) return 0;
  switch (key) {
  case KEY_ESC:
  case BOB_LEAVE:
    return leave(s, BOB_LEAVE);
  case KEY_SHFT_TAB:
  case BOB_LEFT:
    return move_or_leave(s, sed_GotoFieldLeft, BOB_LEFT);
  case KEY_TAB:
  case BOB_RIGHT:
    return move_or_leave(s, sed_GotoFieldRight, BOB_RIGHT);
  case KEY_UP:
  case BOB_UP:
    return move_or_leave(s, sed_GotoFieldUp, BOB_UP);
  case KEY_DOWN:
  case BOB_DOWN:
    return move_or_leave(s, sed_GotoFieldDown, BOB_DOWN);
  case BOB_NEXT:
    if (!has_next(s)) return leave(s, BOB_NEXT);
    sed_GotoNextField(s);
    return 1;
  default:
    return 0;
  }
}

int spc_EmbedTed(sed_type s, int key) {
  if (!sed_IsValid(s)) return 0;
  switch (key) {
  // The editor moves and types with these itself.
  case KEY_SHFT_TAB:
  case KEY_TAB:
  case KEY_ENTER:
  case KEY_UP:
  case KEY_DOWN:
    return 0;
  // Leaving a text downwards or upwards takes a deliberate key.
  case KEY_CTRL_PGDN:
    return leave(s, BOB_DOWN);
  case KEY_CTRL_PGUP:
    return leave(s, BOB_UP);
  default:
    return spc_Embed(s, key);
  }
}

int inter_field_grid(sed_type s, int key) {
  if (!sed_IsValid(s)) return 0;
  switch (key) {
  case KEY_ESC:
    return leave(s, 0);
  case KEY_SHFT_TAB:
  case KEY_LEFT:
    sed_GotoFieldLeft(s);
    return 1;
  case KEY_TAB:
  case KEY_RIGHT:
    sed_GotoFieldRight(s);
    return 1;
  case KEY_ENTER:
    if (!has_next(s)) return leave(s, sed_GetFieldNo(s) + 1);
    sed_GotoNextField(s);
    return 1;
  case KEY_UP:
    sed_GotoFieldUp(s);
    return 1;
  case KEY_DOWN:
    sed_GotoFieldDown(s);
    return 1;
  default:
    return 0;
  }
}

} // extern "C"
