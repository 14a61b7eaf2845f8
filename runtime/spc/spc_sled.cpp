// The special function of sleds, spc_Sled: the cursor keys move between the
// fields of the visible rows and, at the edges, through the list; at the
// list's ends a sled used as a bob leaves with the exit code of the
// direction; grey plus and minus insert and delete list rows.
#include "px_keys.h"
#include "px_sled.h"
#include "px_spc.h"

namespace {

bool has_parent(sed_type s) { return s->w.parent != nullptr; }

int leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
  return 1;
}

// Leaves with the exit code when the sled is a bob; the key is taken either way.
int leave_bob(sed_type s, int code) {
  if (has_parent(s)) leave(s, code);
  return 1;
}

// Menu row of the template row: the first row holding fields.
int first_field_row(sed_type s) {
  field_type f = sed_GetField(s, 0);
  return f ? f->row : 0;
}

// The list row under the cursor: its visible row (the template copies lie
// one per menu row) plus the top row.
int cursor_row(sed_type s) {
  field_type f = sed_GetField(s, -1);
  return f ? sled_GetTopRow(s) + f->row - first_field_row(s) : 0;
}

// Goes to the leftmost unprotected field of the cursor's row.
void first_of_row(sed_type s) {
  field_type f = sed_GetField(s, -1);
  if (!f) return;
  const crect_struct row{0, static_cast<short>(f->col), f->row, f->row};
  const int n = sed_FindFieldInArea(s, &row, SED_DOWN, 0);
  if (n >= 0 && n != sed_GetFieldNo(s)) sed_GotoField(s, n);
}

// Down, and the end of Enter (pressed on field entered, else -1): the field
// below, else the next list row; at the end of the list a bob leaves with
// its exit code, and a top-level sled after Enter goes back to the field
// where Enter was pressed and leaves with its number + 1.
int down(sed_type s, int entered) {
  if (sed_GotoFieldDown(s) != SED_STAYED) return 1;
  if (sled_Move(s, 1) != SED_STAYED) return 1;
  if (has_parent(s)) return leave(s, entered >= 0 ? BOB_NEXT : BOB_DOWN);
  if (entered < 0) return 1;
  if (entered != sed_GetFieldNo(s)) sed_GotoField(s, entered);
  return leave(s, entered + 1);
}

int up(sed_type s) {
  if (sed_GotoFieldUp(s) != SED_STAYED) return 1;
  if (sled_Move(s, -1) != SED_STAYED) return 1;
  return leave_bob(s, BOB_UP);
}

int sideways(sed_type s, int (*move)(sed_type), int code) {
  if (move(s) == SED_STAYED) leave_bob(s, code);
  return 1;
}

// Rows a page key moves: the window's rows below the template row's place,
// less one.
int page_rows(sed_type s) {
  const int n = sed_GetHeight(s) - 1 - first_field_row(s);
  return n > 0 ? n : 1;
}

} // namespace

extern "C" {

int spc_Sled(sed_type s, int key) {
  if (!sled_IsSled(s)) return 0;
  switch (key) {
  case KEY_ESC:
  case BOB_LEAVE:
    return leave(s, has_parent(s) ? BOB_LEAVE : 0);
  case KEY_SHFT_TAB:
  case BOB_LEFT:
    return sideways(s, sed_GotoFieldLeft, BOB_LEFT);
  case KEY_TAB:
  case BOB_RIGHT:
    return sideways(s, sed_GotoFieldRight, BOB_RIGHT);
  case KEY_ENTER: {
    if (sed_GotoFieldRight(s) != SED_STAYED) return 1;
    const int entered = sed_GetFieldNo(s);
    first_of_row(s);
    return down(s, entered);
  }
  case KEY_DOWN:
    return down(s, -1);
  case BOB_DOWN:
    return leave_bob(s, BOB_DOWN);
  case KEY_UP:
    return up(s);
  case BOB_UP:
  case BOB_NEXT:
    return leave_bob(s, key);
  case KEY_PGUP:
    sled_Move(s, -page_rows(s));
    return 1;
  case KEY_PGDN:
    sled_Move(s, page_rows(s));
    return 1;
  case KEY_GREYMINUS:
    sled_DeleteRows(s, cursor_row(s), 1);
    sed_Repaint(s);
    return 1;
  case KEY_GREYPLUS:
    sled_InsertRows(s, cursor_row(s), 1);
    sed_Repaint(s);
    return 1;
  default:
    return 0;
  }
}

} // extern "C"
