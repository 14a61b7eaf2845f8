// The menu item kinds: menu_funcs (Enter chooses the item, the exit keys move
// between items), gmenu_funcs (the same with grid moves by screen position),
// click_funcs (a selection letter chooses at once), and the pieces that the
// slug and framer items share with them.
#include "menu_items.h"

#include <cctype>
#include <cstdlib>

#include "px_kb.h"
#include "px_spc.h"

namespace px::menus {

namespace {

// The character of a key code: its low byte, none for the library's and the
// help key's scan codes.
int key_char(int key) {
  int scan = (key >> 8) & 0xFF;
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return -1;
  return key & 0xFF;
}

} // namespace

int item_value(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  const char *v = f && f->datacount > 1 ? static_cast<const char *>(f->data[1]) : nullptr;
  return v ? std::atoi(v) : n + 1;
}

void leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
}

bool goto_letter(sed_type s, int key) {
  const int c = key_char(key);
  menu_type m = sed_GetMenu(s);
  if (c <= ' ' || !m || m->nfields <= 0) return false;
  const int n = sed_GetFieldNo(s);
  for (int i = 1; i <= m->nfields; ++i) {
    const int k = (n + i) % m->nfields;
    field_type g = menu_GetField(m, k);
    if (g->flags & FLD_PROTECTED) continue;
    const int l = field_HotChar(g);
    if (l >= 0 && std::toupper(l) == std::toupper(c)) {
      if (k != n) sed_GotoField(s, k);
      return true;
    }
  }
  return false;
}

bool read_key(sed_type s, int *keyp) {
  const int key = kb_Read();
  *keyp = key;
  if (spc_fptr spc = sed_GetSpecial(s); spc && spc(s, key)) return false;
  if (px_KeyHook(s, key)) return false;
  if (key == KEY_INVALID) {
    fld_InvalidEntry(s);
    return false;
  }
  return true;
}

int run_item_bob(sed_type s, int none, int key) {
  field_type f = sed_GetField(s, -1);
  sed_type b = f ? f->bob : nullptr;
  if (!b || !wobj_IsLive(b)) return none;
  if (!sed_IsValid(b)) {
    // A user-function object: called with the sed's caller data (Down, which
    // opens a pull-down, does not call it).
    if (key == KEY_DOWN) return 0;
    int r = 0;
    wobj_Send(b, WMSG_GO, sed_GetCallerData(s), &r);
    return r;
  }
  if (b->w.clip & WCLIP_PARENT) return win_Go(&b->w);
  int all = SED_REPAINTALL;
  wobj_Send(b, WMSG_SHOW, &all, nullptr);
  const int baton = win_Go(&b->w);
  if (wobj_IsLive(b)) wobj_Send(b, WMSG_UNEMPLOY, nullptr, nullptr);
  return baton;
}

bool is_column(sed_type s) {
  menu_type m = sed_GetMenu(s);
  if (!m || m->nfields < 2) return false;
  const int first = menu_FieldRowOf(m, menu_GetField(m, 0)->row);
  return first >= 0 && menu_GetField(m, first)->next < 0;
}

void move_wrap(sed_type s, int dir) {
  if (sed_MoveDir(s, dir) == SED_MOVED) return;
  if (dir == SED_UP || dir == SED_LEFT)
    sed_GotoLastField(s);
  else
    sed_GotoFirstField(s);
}

} // namespace px::menus

using namespace px::menus;

namespace {

// Home, End and selection letters, as every menu kind has them. True when
// the key was one of them; *chosen tells whether a letter found its item.
bool item_keys(sed_type s, int key, bool *chosen) {
  *chosen = false;
  if (key == KEY_HOME) return sed_GotoFirstField(s), true;
  if (key == KEY_END) return sed_GotoLastField(s), true;
  *chosen = goto_letter(s, key);
  return *chosen;
}

void page_key(sed_type s, int key) {
  if (key == KEY_PGUP) sed_PageUp(s);
  if (key == KEY_PGDN) sed_PageDown(s);
}

enum class Moves { exit_keys, grid };

// The menu keys; `letter_chooses` makes a selection letter end the sed
// with its item's value.
void menu_keys(sed_type s, Moves moves, bool letter_chooses) {
  int key;
  if (!read_key(s, &key)) return;
  if (key == KEY_ENTER || key == KEY_SELECT) {
    leave(s, item_value(s, sed_GetFieldNo(s)));
    return;
  }
  if (moves == Moves::exit_keys) {
    if (fld_ExitKeys(s, key)) return;
  } else {
    if (key == MOU_OTHERWIN) {
      leave(s, MOU_OTHERWIN);
      return;
    }
    if (inter_field_grid(s, key)) return;
    if (key == KEY_PGUP || key == KEY_PGDN) {
      page_key(s, key);
      sed_SetBaton(s, SED_STAY);
      return;
    }
  }
  bool chosen = false;
  item_keys(s, key, &chosen);
  if (chosen && letter_chooses) {
    leave(s, item_value(s, sed_GetFieldNo(s)));
    return;
  }
  sed_SetBaton(s, SED_STAY);
}

void menu_fkey(sed_type s) { menu_keys(s, Moves::exit_keys, false); }
void gmenu_fkey(sed_type s) { menu_keys(s, Moves::grid, false); }
void click_fkey(sed_type s) { menu_keys(s, Moves::exit_keys, true); }

} // namespace

extern "C" {

field_funcs_struct menu_funcs[1] = {{hidden_fenter, always_fexit, menu_fkey, nullptr, nullptr, 0}};
field_funcs_struct gmenu_funcs[1] = {
    {hidden_fenter, always_fexit, gmenu_fkey, nullptr, nullptr, 0}};
field_funcs_struct click_funcs[1] = {{std_fenter, always_fexit, click_fkey, nullptr, nullptr, 0}};

} // extern "C"
