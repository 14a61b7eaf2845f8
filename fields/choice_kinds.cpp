// The choice kinds that work in place: check, radio (grouped by field name),
// mark, yes/no and toggle fields. The user picks with a blank or a click
// instead of typing; Enter in a check, radio or mark field ends the sed.
#include <cctype>
#include <cstring>

#include "choice_common.h"
#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"

extern "C" {
const char *fld_YesText = "Yes";
const char *fld_NoText = "No";
int fld_MarkAttr = 0x0F;
}

namespace {

using namespace px::choice;

void clear_record(field_type f) {
  while (*f->record)
    field_DeleteChar(f, 0);
}

void set_checked(field_type f, bool on) {
  if (!on) return clear_record(f);
  const char mark[2] = {static_cast<char>(FLD_CHECKMARK), '\0'};
  field_SetRecord(f, mark);
}

bool checked(field_type f) { return f->record[0] != '\0'; }

boolean *bool_var(field_type f) { return static_cast<boolean *>(f->var); }

// Check, radio and mark keys share everything up to the blank: Enter ends
// the sed, then the exit and page keys, Home and End, selection letters.
// Answers true when the key is a blank (or a click) for the kind to act on.
bool pick_keys(sed_type s) {
  int key;
  if (prelude(s, &key)) return false;
  int n = sed_GetFieldNo(s);
  if (key == KEY_ENTER) {
    leave(s, n + 1);
    return false;
  }
  if (fld_ExitKeys(s, key)) return false;
  sed_SetBaton(s, SED_STAY);
  if (key == KEY_SELECT || key == ' ') return true;
  if (key == KEY_HOME) {
    sed_GotoFirstField(s);
  } else if (key == KEY_END) {
    sed_GotoLastField(s);
  } else {
    int k = sed_HotKeySearch(s, key);
    if (k >= 0 && k != n) sed_GotoField(s, k);
  }
  return false;
}

// ---- Check ----------------------------------------------------------------------
void check_fkey(sed_type s) {
  if (!pick_keys(s)) return;
  field_type f = sed_GetField(s, -1);
  set_checked(f, !checked(f));
  sed_RepaintField(s, sed_GetFieldNo(s));
}

void check_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var) set_checked(f, *bool_var(f) != 0);
}

void check_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var && sed_GetBaton(s) != SED_ABORT) *bool_var(f) = checked(f) ? 1 : 0;
}

// ---- Radio ------------------------------------------------------------------------
void radio_fkey(sed_type s) {
  if (!pick_keys(s)) return;
  menu_type m = sed_GetMenu(s);
  int n = sed_GetFieldNo(s);
  const char *name = menu_GetFieldName(m, n);
  if (!name) return; // a field outside every group has nothing to choose
  for (int i = 0; i < m->nfields; ++i) {
    const char *other = menu_GetFieldName(m, i);
    if (!other || std::strcmp(other, name) != 0) continue;
    set_checked(menu_GetField(m, i), i == n);
    sed_RepaintField(s, i);
  }
}

// ---- Mark ---------------------------------------------------------------------------
void set_marked(sed_type s, int n, bool on) {
  field_type f = sed_GetField(s, n);
  if (on) {
    int regular = 0, background = 0, selected = 0;
    sed_GetColors(s, &regular, &background, &selected);
    sed_MarkField(s, n, fld_MarkAttr, selected);
  } else {
    f->flags &= static_cast<unsigned short>(~FLD_MARKED);
  }
}

void mark_fkey(sed_type s) {
  if (!pick_keys(s)) return;
  int n = sed_GetFieldNo(s);
  set_marked(s, n, !(sed_GetField(s, n)->flags & FLD_MARKED));
  sed_RepaintField(s, n);
}

void mark_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var) set_marked(s, n, *bool_var(f) != 0);
}

void mark_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var && sed_GetBaton(s) != SED_ABORT) *bool_var(f) = (f->flags & FLD_MARKED) ? 1 : 0;
}

// ---- Yes / no -------------------------------------------------------------------------
bool says_yes(field_type f) {
  size_t len = std::strlen(fld_YesText);
  return len > 0 && std::strncmp(f->record, fld_YesText, len) == 0;
}

void set_text(field_type f, const char *text) {
  if (text && *text)
    field_SetRecord(f, text);
  else
    clear_record(f);
}

void yesno_fkey(sed_type s) {
  int key;
  if (prelude(s, &key) || fld_ExitKeys(s, key)) return;
  field_type f = sed_GetField(s, -1);
  int c = key_char(key);
  if (key == KEY_SELECT || c == ' ') {
    set_text(f, std::strcmp(f->record, fld_YesText) == 0 ? fld_NoText : fld_YesText);
  } else if (c > 0 && fld_YesText[0] && std::toupper(c) == std::toupper(fld_YesText[0])) {
    set_text(f, fld_YesText);
  } else if (c > 0 && fld_NoText[0] && std::toupper(c) == std::toupper(fld_NoText[0])) {
    set_text(f, fld_NoText);
  } else {
    sed_SetBaton(s, SED_STAY);
    return;
  }
  sed_RepaintField(s, sed_GetFieldNo(s));
  sed_SetBaton(s, SED_STAY);
}

void yesno_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var) set_text(f, *bool_var(f) ? fld_YesText : fld_NoText);
}

void yesno_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f && f->var && sed_GetBaton(s) != SED_ABORT) *bool_var(f) = says_yes(f) ? 1 : 0;
}

// Reads the record as yes or no and shows that text again, so that whatever
// the record held it leaves showing exactly one of the two texts. The reading
// goes through a scratch variable: the application's variable is written
// only when the sed ends, so that an abort still leaves it as it was.
int yesno_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, n);
  if (!f) return 1;
  set_text(f, says_yes(f) ? fld_YesText : fld_NoText);
  sed_RepaintField(s, n);
  return 1;
}

// ---- Toggle ---------------------------------------------------------------------------
void toggle_fkey(sed_type s) {
  int key;
  if (prelude(s, &key) || fld_ExitKeys(s, key)) return;
  sed_SetBaton(s, SED_STAY);
  if (key != KEY_SELECT && key != ' ') return;
  field_type f = sed_GetField(s, -1);
  const auto choices = split_choices(data_of(f, 1));
  if (choices.empty()) return;
  size_t next = 0;
  for (size_t i = 0; i < choices.size(); ++i)
    if (same_choice(choices[i], f)) {
      next = (i + 1) % choices.size();
      break;
    }
  set_text(f, choices[next].c_str());
  sed_RepaintField(s, sed_GetFieldNo(s));
}

} // namespace

extern "C" {

field_funcs_struct check_funcs[1] = {{hidden_fenter, always_fexit, check_fkey, check_senter,
                                      check_sexit, static_cast<short>(sizeof(boolean))}};
field_funcs_struct radio_funcs[1] = {{hidden_fenter, always_fexit, radio_fkey, check_senter,
                                      check_sexit, static_cast<short>(sizeof(boolean))}};
field_funcs_struct mark_funcs[1] = {{hidden_fenter, always_fexit, mark_fkey, mark_senter,
                                     mark_sexit, static_cast<short>(sizeof(boolean))}};
field_funcs_struct yesno_funcs[1] = {{hidden_fenter, yesno_fexit, yesno_fkey, yesno_senter,
                                      yesno_sexit, static_cast<short>(sizeof(boolean))}};
field_funcs_struct toggle_funcs[1] = {
    {hidden_fenter, always_fexit, toggle_fkey, string_senter, string_sexit, FIELD_VSTRING}};

} // extern "C"
