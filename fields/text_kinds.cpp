// The text field kinds: string, alpha, digit and extended string fields (the
// text key loop with a character test each), one-character fields, secret
// fields that keep the typed text in the variable and show asterisks, and
// fields that cannot be written, chosen with Enter or their letter.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"
#include "text_keys.h"

namespace {

using px::fields::CharTest;
using px::fields::text_keys;

// The alpha and digit tests call this before std::isalpha and std::isdigit, which are undefined
// for negative values other than EOF.
bool printable(int c) { return c >= 32 && c <= 126; }
bool alpha(int c) { return printable(c) && (std::isalpha(c) || c == ' '); }
bool digit(int c) { return printable(c) && std::isdigit(c); }
bool extended(int c) { return printable(c) || (c >= 128 && c <= 255); }

// The character of a key code: its low byte, none for the library's and the
// help key's scan codes.
int key_char(int key) {
  // The scan code is the second byte of the key. A key with a zero low byte and another scan code
  // gives 0 rather than -1, so callers still need their own range test.
  int scan = (key >> 8) & 0xFF;
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return -1;
  return key & 0xFF;
}

// A missing device, or one without a shift_state function, counts as overwrite mode.
bool insert_mode() {
  dig_struct *d = disp_Device();
  return d && d->shift_state && (d->shift_state(d) & 0x80);
}

void set_cursor_style(sed_type s) { win_SetCursorType(&s->w, insert_mode() ? 2 : 5); }

void string_fkey(sed_type s) { text_keys(s, printable); }
void alpha_fkey(sed_type s) { text_keys(s, alpha); }
void digit_fkey(sed_type s) { text_keys(s, digit); }
void xstring_fkey(sed_type s) { text_keys(s, extended); }

// ---- One character ----------------------------------------------------------
void char_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  field_type f = sed_GetField(s, -1);
  if (!f) return;
  int pos = sed_GetFieldPos(s);
  int c = key_char(key);
  // Both keys blank the position instead of removing it, so the record does not shift and the
  // cursor stays.
  if (key == KEY_BACKSPACE || key == KEY_DEL)
    field_SetChar(f, pos, ' ');
  else if (c >= 32 && c <= 126)
    field_SetChar(f, pos, c);
  sed_RepaintField(s, sed_GetFieldNo(s));
  sed_SetBaton(s, SED_STAY);
}

void char_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  // The variable is a single char with no terminator, so it is copied into a string of its own
  // before it can become a record. A zero char empties the record.
  char one[2] = {*static_cast<const char *>(f->var), '\0'};
  if (one[0])
    field_SetRecord(f, one);
  else
    while (*f->record)
      field_DeleteChar(f, 0);
  fld_ApplyFormat(s, n);
}

void char_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT) return;
  // An empty record leaves the variable as it was.
  if (f->record[0]) *static_cast<char *>(f->var) = f->record[0];
}

// ---- Secret text ---------------------------------------------------------------
void masked(field_type f, const char *text) {
  // Blanks stay visible in the mask: "ab c" becomes "** *". A null text is treated as an empty
  // one.
  size_t len = text ? std::strlen(text) : 0;
  char *mask = static_cast<char *>(mem_Alloc(MENU_TAG_FIELD, len + 1));
  if (!mask) return;
  for (size_t i = 0; i < len; ++i)
    mask[i] = text[i] == ' ' ? ' ' : '*';
  mask[len] = '\0';
  if (len)
    field_SetRecord(f, mask);
  else
    while (*f->record)
      field_DeleteChar(f, 0);
  mem_Free(MENU_TAG_FIELD, mask);
}

void secure_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (f) masked(f, static_cast<const char *>(f->var));
}

// The format has to work on the real text, not on asterisks. So the mask is saved, the variable's
// text takes its place in the record, the format is applied, and the mask is put back. The result
// is 1 on every path, so this kind never refuses to let the cursor leave.
int secure_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  if (!f || !f->var) return 1;
  size_t size = static_cast<size_t>(f->wcount) + 1;
  char *keep = static_cast<char *>(mem_Alloc(MENU_TAG_FIELD, size));
  if (!keep) return 1;
  std::memcpy(keep, f->record, size);
  auto *var = static_cast<char *>(f->var);
  while (*f->record)
    field_DeleteChar(f, 0);
  field_SetRecord(f, var);
  // The variable is rewritten only when fld_ApplyFormat returns nonzero; otherwise it keeps the
  // text as typed.
  if (fld_ApplyFormat(s, sed_GetFieldNo(s)))
    std::memcpy(var, f->record, std::strlen(f->record) + 1);
  while (*f->record)
    field_DeleteChar(f, 0);
  field_SetRecord(f, keep);
  mem_Free(MENU_TAG_FIELD, keep);
  return 1;
}

void secure_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  field_type f = sed_GetField(s, -1);
  if (!f || f->wcount == 0) return;
  auto *var = static_cast<char *>(f->var);
  int pos = sed_GetFieldPos(s);
  int c = key_char(key);
  if (key == KEY_BACKSPACE || key == KEY_DEL) {
    // With the cursor on a filled last position, the character under it is deleted without moving
    // first. In a field of 4 with an asterisk at position 3, the first Backspace deletes position
    // 3; if that leaves it without an asterisk, the next steps back to 2 and deletes there.
    bool last_star = pos == f->wcount - 1 && f->record[pos] == '*';
    if (last_star || sed_DecChar(s) == SED_MOVED) {
      pos = sed_GetFieldPos(s);
      field_DeleteChar(f, pos);
      if (var) var[pos] = '\0';
    }
  } else if (c >= 32 && c <= 126) {
    if (sed_GetBaton(s) == SED_FRESH) {
      // The first character typed replaces the whole secret, as in the
      // other text fields: the variable is ended at the cursor anyway, so
      // the old asterisks would show more characters than it holds.
      while (*f->record)
        field_DeleteChar(f, 0);
      if (var) var[0] = '\0';
      sed_SetCursorPos(s, 0);
      pos = 0;
    }
    // With "ab" in the variable and the cursor at 4, typing x pads positions 2 and 3 and gives "ab
    // x". At the last position the terminator lands at index wcount, so the variable needs wcount
    // + 1 bytes.
    if (var) {
      // Positions before the cursor that were never typed read as blanks.
      for (int i = static_cast<int>(std::strlen(var)); i < pos; ++i)
        var[i] = ' ';
      var[pos] = static_cast<char>(c);
      var[pos + 1] = '\0';
    }
    field_SetChar(f, pos, '*');
    sed_IncChar(s);
  }
  sed_RepaintField(s, sed_GetFieldNo(s));
  sed_SetBaton(s, SED_STAY);
}

// ---- Not writable: chosen -------------------------------------------------------

void nowrite_fkey(sed_type s) {
  // The field's special function sees the key first, then the key hook; a nonzero result from
  // either ends the handling here.
  int key = kb_Read();
  if (spc_fptr spc = sed_GetSpecial(s); spc && spc(s, key)) return;
  if (px_KeyHook(s, key)) return;
  if (key == KEY_INVALID) {
    fld_InvalidEntry(s);
    return;
  }
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, -1);
  if (key == KEY_ENTER || key == KEY_SELECT) {
    // The second data string, when there is one, is the number the form returns. Without it the
    // result is the field number plus one, so field 0 gives 1.
    const char *v = f && f->datacount > 1 ? static_cast<const char *>(f->data[1]) : nullptr;
    sed_SetBaton(s, v ? std::atoi(v) : n + 1);
    s->goflags |= SED_LEAVE;
    return;
  }
  if (fld_ExitKeys(s, key)) return;
  menu_type m = sed_GetMenu(s);
  if (key == KEY_HOME) {
    sed_GotoFirstField(s);
  } else if (key == KEY_END) {
    sed_GotoLastField(s);
  } else if (int c = key_char(key); c > 0 && m->nfields > 0) {
    // The search starts after the current field and wraps, so repeating a letter steps through the
    // fields that share it. With 5 fields and the cursor on 3, the order is 4, 0, 1, 2.
    for (int i = 1; i < m->nfields; ++i) {
      int k = (n + i) % m->nfields;
      field_type g = menu_GetField(m, k);
      if (g->flags & FLD_PROTECTED) continue;
      int l = field_HotChar(g);
      if (l >= 0 && std::toupper(l) == std::toupper(c)) {
        sed_GotoField(s, k);
        break;
      }
    }
  }
  sed_SetBaton(s, SED_STAY);
}

} // namespace

namespace px::fields {

void text_keys(sed_type s, CharTest test, RecordTest clear_also) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  text_key(s, key, test, clear_also);
}

void text_key(sed_type s, int key, CharTest test, RecordTest clear_also) {
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f) return;
  switch (key) {
  case KEY_RIGHT:
    sed_IncChar(s);
    break;
  case KEY_LEFT:
    sed_DecChar(s);
    break;
  case KEY_HOME:
    sed_Home(s);
    break;
  case KEY_END:
    sed_End(s);
    break;
  case KEY_INS:
    // Nothing is toggled here: the insert state is read from the device, and only the cursor shape
    // follows it.
    set_cursor_style(s);
    break;
  case KEY_BACKSPACE:
    // The cursor moves first and the character at its new position is deleted; if it cannot move,
    // nothing is deleted.
    if (sed_DecChar(s) == SED_MOVED) {
      field_DeleteChar(f, sed_GetFieldPos(s));
      sed_RepaintField(s, n);
    }
    break;
  case KEY_DEL:
    field_DeleteChar(f, sed_GetFieldPos(s));
    sed_RepaintField(s, n);
    break;
  default: {
    int c = key_char(key);
    // A refused character still reaches the baton change at the end, so the field is no longer
    // fresh and the next accepted character does not clear it on that account.
    if (c < 0 || !test(c) || f->wcount == 0) break;
    if (sed_GetBaton(s) == SED_FRESH || (clear_also && clear_also(f->record))) {
      for (int i = f->wcount; i > 0; --i)
        field_DeleteChar(f, 0);
      sed_SetCursorPos(s, 0);
      sed_RepaintField(s, n);
    }
    // The position is read only now because clearing may have moved the cursor to 0.
    int pos = sed_GetFieldPos(s);
    if (insert_mode())
      field_InsertChar(f, pos, c);
    else
      field_SetChar(f, pos, c);
    sed_RepaintField(s, n);
    sed_IncChar(s);
  }
  }
  // The mouse's keys that brought the cursor here leave the field fresh, so
  // that typing after a click replaces the value as after Tab or Enter.
  if (key != KEY_SELECT && key != MOU_GOTFIELD && key != MOU_MISS) sed_SetBaton(s, SED_STAY);
}

} // namespace px::fields

extern "C" {

// The caller has read the key already, so fld_KeyChain is not run for it again.
void fld_TextKey(sed_type sed, int key) {
  if (sed) px::fields::text_key(sed, key, printable, nullptr);
}

field_funcs_struct string_funcs[1] = {
    {text_fenter, text_fexit, string_fkey, string_senter, string_sexit, FIELD_VSTRING}};
field_funcs_struct alpha_funcs[1] = {
    {text_fenter, text_fexit, alpha_fkey, string_senter, string_sexit, FIELD_VSTRING}};
field_funcs_struct digit_funcs[1] = {
    {text_fenter, text_fexit, digit_fkey, string_senter, string_sexit, FIELD_VSTRING}};
field_funcs_struct xstring_funcs[1] = {
    {text_fenter, text_fexit, xstring_fkey, string_senter, string_sexit, FIELD_VSTRING}};
field_funcs_struct char_funcs[1] = {
    {std_fenter, text_fexit, char_fkey, char_senter, char_sexit, 1}};
// There is no sexit function because secure_fkey writes each typed character to the variable at
// once; copying the record back would store asterisks.
field_funcs_struct secure_funcs[1] = {
    {std_fenter, secure_fexit, secure_fkey, secure_senter, nullptr, FIELD_VSTRING}};
field_funcs_struct nowrite_funcs[1] = {
    {hidden_fenter, always_fexit, nowrite_fkey, string_senter, nullptr, FIELD_VSTRING}};

} // extern "C"
