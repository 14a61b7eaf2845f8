// sedmou_Design: the mouse handler of a screen under design. A press moves
// the text cursor to the pressed cell and queues the selection key for the
// designer; a click on another window switches the screens that hold it to
// test mode on the way up and names the window to run next (for a fresh
// press only).
#include <climits>

#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"
#include "sedwin_internal.h"

using namespace px::sedwin;

namespace {

void use(mouse_struct *rec) { rec->event = MOU_NOEVENT; }

sed_type as_sed(win_type w) {
  auto *s = reinterpret_cast<sed_type>(w);
  return w && sed_IsValid(s) ? s : nullptr;
}

// The menu cell under the pointer; false over the border or outside.
bool cell_of(sed_type s, const mouse_struct *rec, long *row, long *col) {
  if (rec->state & (MOU_OUTSIDE | MOU_OUTSIDEBOX) || rec->x < 0 || rec->y < 0) return false;
  int cw = win_CellWidth(&s->w), ch = win_CellHeight(&s->w);
  *col = rec->x / (cw > 0 ? cw : 1) + static_cast<long>(s->scol);
  *row = rec->y / (ch > 0 ? ch : 1) + static_cast<long>(s->srow);
  return *row <= SHRT_MAX && *col <= SHRT_MAX;
}

// The pressed cell becomes the text cursor (through the move method).
void cursor_to(sed_type s, long row, long col) {
  move_fptr mv = s->movemethod ? s->movemethod : sed_DefaultMove;
  mv(s, static_cast<int>(row), static_cast<int>(col));
}

int field_at_cell(sed_type s, long row, long col) {
  const crect_struct cell{static_cast<short>(col), static_cast<short>(col), static_cast<short>(row),
                          static_cast<short>(row)};
  return sed_FindFieldInArea(s, &cell, SED_DOWN, 0);
}

int other_window(sed_type s, mouse_struct *rec) {
  win_type w = &s->w;
  if (!mouse_ButtonDown(rec)) {
    mouse_SetDown(w, 0);
    use(rec);
  } else if (mouse_WasDown(w)) {
    use(rec);
  } else {
    mouse_SetDown(w, 1);
    long row, col;
    if (cell_of(s, rec, &row, &col)) {
      int n = field_at_cell(s, row, col);
      if (n >= 0 && n != s->fieldno) w->fieldreq = static_cast<short>(n);
      cursor_to(s, row, col);
    }
    kb_SetPending(1, KEY_SELECT);
    // Left unused: the current window gets it with code 4.
  }
  return KEY_IGNORE;
}

int current_window(sed_type s, mouse_struct *rec) {
  win_type w = &s->w;
  if (!mouse_ButtonDown(rec)) {
    mouse_SetDown(w, 0);
    return KEY_IGNORE;
  }
  if (mouse_WasDown(w)) return KEY_IGNORE;
  mouse_SetDown(w, 1);
  use(rec);
  long row, col;
  if (cell_of(s, rec, &row, &col)) cursor_to(s, row, col);
  kb_SetPending(1, KEY_SELECT);
  return MOU_GOTFIELD;
}

// Code 4: the clicked window takes its field request; a screen under design
// (or one that had a request) gets its parents switched to test mode, each
// shown and moved to the field that carries the child.
// Only a fresh press moves the run elsewhere: the stored event the key reader
// sends again when a screen runs anew, or one with no button down (a release
// or a move), must not name a window to run next, since no key that ends the
// run follows it and the screen's next command would go to that window.
int switch_to(sed_type self, mouse_struct *rec) {
  if ((kb_InputFlags() & KBF_STORED) || !mouse_ButtonDown(rec)) return KEY_IGNORE;
  win_type w = rec->win;
  if (!w || !win_IsValid(w)) return MOU_OTHERWIN;
  bool had = w->fieldreq >= 0;
  if (had) {
    int n = w->fieldreq;
    w->fieldreq = -1;
    wobj_Send(w, WMSG_GOFIELD, &n, nullptr);
  }
  win_type reached = w;
  sedwin_data *dz = data_of(as_sed(w));
  if (had || (dz && dz->role == SEDWIN_DESIGN)) {
    if (dz) dz->curfield = -1;
    for (win_type p = w->parent; p && win_IsValid(p); p = p->parent) {
      if (sedwin_data *pd = data_of(as_sed(p)))
        switch_role(reinterpret_cast<sed_type>(p), *pd, SWITCH_TEST, false);
      int all = SED_REPAINTALL;
      wobj_Send(p, WMSG_SHOW, &all, nullptr);
      int n = -1;
      wobj_Send(p, WMSG_CHILDQUERY, reached, &n);
      if (n >= 0) wobj_Send(p, WMSG_GOFIELD, &n, nullptr);
      reached = p;
    }
  }
  win_type owner = &self->w;
  if (designer().menubar != self)
    while (owner->parent && win_IsValid(owner->parent))
      owner = owner->parent;
  owner->gochain = reached;
  return MOU_OTHERWIN;
}

} // namespace

extern "C" int sedmou_Design(win_type win, int code, mouse_struct *rec) {
  sed_type s = as_sed(win);
  if (!s || !rec) return KEY_IGNORE;
  switch (code) {
  case 1:
  case 5:
    mouse_SetDown(win, mouse_ButtonDown(rec));
    return code == 1 ? other_window(s, rec) : current_window(s, rec);
  case 2:
    return other_window(s, rec);
  case 6:
    return current_window(s, rec);
  case 4:
    return switch_to(s, rec);
  default:
    return KEY_IGNORE;
  }
}
