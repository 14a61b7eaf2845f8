// The pieces every field kind shares: entering a field (prompt, fresh mark,
// cursor), the text exit with its format and validation, string loading and
// storing, the standard key chain (special function, key hook, invalid-entry
// notice, exit and page keys) and the invalid-entry notice itself.
#include <cstring>

#include "px_border.h"
#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"

namespace {

field_type current(sed_type s) { return sed_GetField(s, -1); }

const char *data_of(field_type f, int i) {
  return f && i < f->datacount ? static_cast<const char *>(f->data[i]) : nullptr;
}

bool insert_mode() {
  dig_struct *d = disp_Device();
  return d && d->shift_state && (d->shift_state(d) & 0x80);
}

void leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
}

} // namespace

extern "C" {

void std_fenter(sed_type s) {
  field_type f = current(s);
  sed_Prompt(s, data_of(f, 0));
  sed_SetBaton(s, SED_FRESH);
  if (f) sed_SetCursorPos(s, f->wcount > 0 ? 0 : -1);
}

void hidden_fenter(sed_type s) {
  std_fenter(s);
  win_SetCursorType(&s->w, 0);
}

void text_fenter(sed_type s) {
  std_fenter(s);
  win_SetCursorType(&s->w, insert_mode() ? 2 : 5);
}

int always_fexit(sed_type) { return 1; }

int fld_ApplyFormat(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  const char *spec = data_of(f, 2);
  if (!f || !spec || !*spec) return 0;
  char *work =
      static_cast<char *>(mem_Alloc(MENU_TAG_FIELD, static_cast<size_t>(f->wcount) * 2 + 40));
  if (!work) return 0;
  std::strcpy(work, f->record);
  int changed = fld_Format(work, f->wcount, spec);
  if (changed) {
    if (!*work) {
      // field_SetRecord leaves a record alone for an empty string when it is
      // empty already; clear it explicitly.
      for (int i = 0; i < f->wcount; ++i)
        field_DeleteChar(f, 0);
    } else {
      field_SetRecord(f, work);
    }
  }
  mem_Free(MENU_TAG_FIELD, work);
  return changed;
}

int text_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  int n = sed_GetFieldNo(s);
  field_type f = current(s);
  if (!f) return 1;
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  if (!fld_Valid(f->record, data_of(f, 1))) {
    kb_SetPending(1, KEY_INVALID);
    return 0;
  }
  return 1;
}

void string_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f) return;
  field_SetRecord(f, static_cast<const char *>(f->var));
  fld_ApplyFormat(s, n);
}

void string_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT) return;
  std::memcpy(f->var, f->record, std::strlen(f->record) + 1);
}

void fld_InvalidEntry(sed_type s) {
  dig_struct *d = disp_Device();
  if (d && d->sound) d->sound(d, 1500, 1);
  sed_Prompt(s, "Invalid Entry");
  kb_Read();
  sed_Prompt(s, data_of(current(s), 0));
}

int fld_ExitKeys(sed_type s, int key) {
  int n = sed_GetFieldNo(s);
  switch (key) {
  case KEY_ESC:
    leave(s, 0);
    return 1;
  case KEY_ENTER: {
    menu_type m = sed_GetMenu(s);
    bool more = false;
    for (int i = n + 1; i < m->nfields && !more; ++i)
      more = !(menu_GetField(m, i)->flags & FLD_PROTECTED);
    if (more)
      sed_GotoNextField(s);
    else
      leave(s, n + 1);
    return 1;
  }
  case KEY_UP:
    sed_GotoPrevField(s);
    return 1;
  case KEY_DOWN:
    sed_GotoNextField(s);
    return 1;
  case KEY_PGUP:
    sed_PageUp(s);
    return 1;
  case KEY_PGDN:
    sed_PageDown(s);
    return 1;
  case MOU_OTHERWIN:
    // A click chose another window (or a sed holding this one): this sed
    // ends, so that the clicked one runs.
    leave(s, MOU_OTHERWIN);
    return 1;
  default:
    return 0;
  }
}

int fld_KeyChain(sed_type s, int *keyp) {
  int key = kb_Read();
  *keyp = key;
  if (spc_fptr spc = sed_GetSpecial(s)) {
    int r = spc(s, key);
    if (r) return r;
  }
  int r = px_KeyHook(s, key);
  if (r) return r;
  if (key == KEY_INVALID) {
    fld_InvalidEntry(s);
    return 1; // the key itself does nothing more
  }
  return fld_ExitKeys(s, key);
}

} // extern "C"
