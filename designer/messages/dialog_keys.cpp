// The special function of the designer's dialogs: choice lists and colour
// fields on "+" (file-name fields keep "+" for their own list of files),
// moves between fields (leaving an embedded dialog at its edges), Esc,
// Enter, and the in-place editor that text fields are typed in.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "messages/msg_internal.h"

extern "C" __attribute__((weak)) int tsy_PickColor(int attr) { return attr; }

using namespace tsymsg;

namespace {

constexpr int kEditMax = 1000; // longest text the editor's template repeat holds

enum EditStart { START_HOME, START_TYPED, START_END };

bool embedded(sed_type sed) { return sed->w.parent && wobj_IsA(sed->w.parent, WID_SED); }

void leave(sed_type sed, int baton) {
  sed_SetBaton(sed, baton);
  sed->goflags |= SED_LEAVE;
}

// The nearest field in a direction; with none there, an embedded dialog ends
// with the direction's exit code so that the screen around it moves on.
int move_dir(sed_type sed, int dir) {
  int r = sed_MoveDir(sed, dir);
  if (r == SED_STAYED && embedded(sed)) {
    static const int exits[] = {BOB_LEFT, BOB_RIGHT, BOB_DOWN, BOB_UP}; // -4 .. -1
    leave(sed, exits[dir - SED_LEFT]);
  }
  return 1;
}

bool is_char_key(int key) {
  int scan = (key >> 8) & 0xFF, ch = key & 0xFF;
  return scan != 0x3A && scan != 0x45 && scan != 0x46 && ch >= 32 && ch != 127;
}

// ---- Colour fields ---------------------------------------------------------

// Reads the field's text as a hexadecimal attribute (7 when it is not one),
// lets the colour picker choose and shows the choice through the field's
// own kind, leaving its variable as it was until the dialog stores it.
void color_field(sed_type dlg, int n) {
  field_type f = menu_GetField(sed_GetMenu(dlg), n);
  const char *p = f->record;
  while (*p == ' ')
    ++p;
  char *end = nullptr;
  long v = std::strtol(p, &end, 16);
  if (end == p || v < 0 || v > 255) v = 7;
  int a = tsy_PickColor(static_cast<int>(v)) & 0xFF;
  if (f->var && f->funcs && f->funcs->senter &&
      f->funcs->vsize == static_cast<short>(sizeof(int))) {
    int *var = static_cast<int *>(f->var);
    int old = *var;
    *var = a;
    sed_UpdateField(dlg, n);
    *var = old;
  } else {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", a);
    sed_SetRecord(dlg, n, buf);
  }
}

// ---- In-place editor ---------------------------------------------------------

// Esc cancels (0); Up and Down leave with the exit codes the dialog turns
// into its own moves.
int editor_special(sed_type e, int key) {
  switch (key) {
  case KEY_ESC:
    leave(e, 0);
    return 1;
  case KEY_UP:
    leave(e, BOB_UP);
    return 1;
  case KEY_DOWN:
    leave(e, BOB_DOWN);
    return 1;
  default:
    return 0;
  }
}

// Opened on a blank or a click: the cursor goes behind the text and typing
// adds to it.
int editor_aux(win_type win, int msg, void *, void *) {
  if (msg == SED_POSTENTER) {
    sed_type e = reinterpret_cast<sed_type>(win);
    auto *start = static_cast<int *>(sed_GetCallerData(e));
    if (start && *start == START_END) {
      sed_End(e);
      sed_SetBaton(e, SED_STAY);
    }
  }
  return 1;
}

field_funcs_ptr editor_kind(field_type f) {
  field_funcs_ptr k = f->funcs;
  if (k == alpha_funcs || k == digit_funcs || k == xstring_funcs) return k;
  return string_funcs;
}

// One run of the editor over field n holding text (the field's writable
// count + 1 bytes); its result (0 Esc, BOB_UP, BOB_DOWN, else accepted).
int run_editor(sed_type dlg, int n, char *text, int start, int key) {
  field_type f = menu_GetField(sed_GetMenu(dlg), n);
  int width = f->width > 0 ? f->width : 1;
  menu_type m = menu_Open();
  if (!m) return 0;
  if (!menu_Printf(m, "@fw%d[@[%d,#]]", text, editor_kind(f), width, f->wcount)) {
    menu_Close(m);
    return 0;
  }
  menu_Flush(m);
  sed_type e = sed_Open(m);
  if (!e) {
    menu_Close(m);
    return 0;
  }
  int attr, selattr;
  sed_GetFieldColors(dlg, n, &attr, &selattr);
  sed_SetColors(e, attr, attr, selattr);
  sed_SetBorder(e, bd_1);
  sed_SetMouse(e, sedmou_GreedyTrack);
  sed_SetSpecial(e, editor_special);
  sed_SetAux(e, editor_aux);
  sed_SetCallerData(e, &start);
  // The editor's content lies over the field, its frame around it.
  int row, col, l = 0, t = 0, rm = 0, bm = 0;
  field_display_pos(dlg, n, &row, &col);
  win_GetCharMargins(&e->w, &l, &t, &rm, &bm);
  sed_SetPosition(e, row - t, col - l);
  sed_SetHeight(e, 1);
  sed_SetWidth(e, width);
  if (start == START_TYPED) kb_SetPending(0, key);
  sed_Repaint(e);
  int r = sed_Go(e);
  sed_Close(e);
  return r;
}

// Edits field n in place until the field's check passes or the editor is
// left with Esc (the field then keeps its text).
void edit_in_place(sed_type dlg, int n, int start, int key) {
  field_type f = menu_GetField(sed_GetMenu(dlg), n);
  std::string text(f->record);
  std::string old = text;
  text.resize(static_cast<size_t>(f->wcount) + 1, '\0');
  for (;;) {
    int r = run_editor(dlg, n, text.data(), start, key);
    if (f->funcs && f->funcs->fenter) f->funcs->fenter(dlg);
    if (r == 0) return;
    sed_SetRecord(dlg, n, text.c_str());
    if (f->funcs && f->funcs->fexit && !f->funcs->fexit(dlg)) {
      sed_SetRecord(dlg, n, old.c_str());
      start = START_END; // again, holding what was typed
      continue;
    }
    sed_RepaintField(dlg, n);
    if (r == BOB_UP) move_dir(dlg, SED_UP);
    if (r == BOB_DOWN) move_dir(dlg, SED_DOWN);
    return;
  }
}

} // namespace

extern "C" {

int _spc_ListPopup(sed_type sed, int key) {
  if (!sed) return 0;
  menu_type m = sed_GetMenu(sed);
  int n = sed_GetFieldNo(sed);
  field_type f = n >= 0 ? menu_GetField(m, n) : nullptr;
  const char *name = f ? menu_GetFieldName(m, n) : nullptr;
  bool plus = key == KEY_GREYPLUS || key == KEY_SELECT || (is_char_key(key) && (key & 0xFF) == '+');
  // A file-name field lists the matching files itself.
  if (f && plus && f->funcs == _tsyfile_funcs) return 0;
  if (f && plus) {
    if (nindex list = choice_list(sed, n)) {
      list_popup(sed, n, list);
      return 1;
    }
    if (name && name[0] == '!') {
      color_field(sed, n);
      return 1;
    }
  }
  switch (key) {
  case KEY_ESC:
    return spc_Abort(sed, key);
  case KEY_HOME:
    sed_GotoFirstField(sed);
    return 1;
  case KEY_END:
    sed_GotoLastField(sed);
    return 1;
  case KEY_UP:
    return move_dir(sed, SED_UP);
  case KEY_DOWN:
    return move_dir(sed, SED_DOWN);
  case KEY_RIGHT:
    return move_dir(sed, SED_RIGHT);
  case KEY_LEFT:
    return move_dir(sed, SED_LEFT);
  default:
    break;
  }
  if (!f || f->wcount <= 0) return 0;
  if (key == KEY_ENTER) {
    leave(sed, n + 1);
    return 1;
  }
  if (name && name[0] == '*') return 0; // a toggle: its own kind takes the keys
  int start = -1;
  if (key == KEY_BACKSPACE || key == KEY_DEL)
    start = START_HOME;
  else if (key == KEY_SELECT || (is_char_key(key) && (key & 0xFF) == ' '))
    start = START_END;
  else if (is_char_key(key))
    start = START_TYPED;
  if (start < 0 || f->wcount > kEditMax) return 0;
  edit_in_place(sed, n, start, key);
  return 1;
}

} // extern "C"
