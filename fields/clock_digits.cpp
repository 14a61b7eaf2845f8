// The digit keys of date and time fields: the record is a fixed run of
// digits (and, for 12-hour times, the "am"/"pm" mark after them) that the
// keys overwrite in place.
#include "clock_digits.h"

#include <cstring>

#include "px_fields.h"
#include "px_keys.h"
#include "px_spc.h"

namespace px::fields {

void clock_digit_keys(sed_type s, int digits, void (*other)(sed_type, int, int)) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f) return;
  if (digits > f->wcount) digits = f->wcount;
  int pos = sed_GetFieldPos(s);
  switch (key) {
  case KEY_RIGHT:
    if (pos + 1 < digits) sed_IncChar(s);
    break;
  case KEY_LEFT:
    sed_DecChar(s);
    break;
  case KEY_HOME:
    sed_Home(s);
    break;
  case KEY_END:
    if (digits > 0) sed_SetFieldPos(s, digits - 1);
    break;
  case KEY_INS:
    break;
  case KEY_BACKSPACE:
  case KEY_DEL:
    if (pos >= 0 && pos < digits) {
      field_SetChar(f, pos, '0');
      sed_RepaintField(s, n);
    }
    if (key == KEY_BACKSPACE) sed_DecChar(s);
    break;
  default: {
    // Keys of the library's own scan codes carry no character.
    int scan = (key >> 8) & 0xFF;
    int c = (scan == 0x3A || scan == 0x45 || scan == 0x46) ? -1 : key & 0xFF;
    if (c >= '0' && c <= '9') {
      if (sed_GetBaton(s) == SED_FRESH) {
        for (int i = 0; i < digits; ++i)
          field_SetChar(f, i, '0');
        sed_RepaintField(s, n);
      }
      if (pos >= 0 && pos < digits) {
        field_SetChar(f, pos, c);
        sed_RepaintField(s, n);
        if (pos + 1 < digits) sed_IncChar(s);
      }
    } else if (c > 0 && other) {
      other(s, n, c);
    }
  }
  }
  // The mouse's keys that brought the cursor here leave the field fresh, as
  // in the text fields: typing after a click starts from zeros.
  if (key != KEY_SELECT && key != MOU_GOTFIELD && key != MOU_MISS) sed_SetBaton(s, SED_STAY);
}

void clock_set_record(sed_type s, int n, const char *text) {
  field_type f = sed_GetField(s, n);
  if (!f) return;
  for (int i = f->wcount; i > 0 && *f->record; --i)
    field_DeleteChar(f, 0);
  if (*text) field_SetRecord(f, text);
  fld_ApplyFormat(s, n);
}

} // namespace px::fields
