// Rating fields: an int from 1 to 10 shown as that many asterisks (at most
// the field's length). Left lowers it, Right raises it, a digit sets it ("0"
// is 10); every change is written to the variable at once, so the kind has
// no record-to-variable function.
#include "px_fields.h"
#include "px_keys.h"
#include "px_spc.h"

namespace {

constexpr int LOWEST = 1, HIGHEST = 10;

// The rating as shown: no asterisks below 1, ten above 10.
int shown(int v) { return v < 0 ? 0 : v > HIGHEST ? HIGHEST : v; }

void show(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  int v = *static_cast<const int *>(f->var);
  int stars = shown(v);
  if (stars > f->wcount) stars = f->wcount;
  char text[HIGHEST + 1];
  for (int i = 0; i < stars; ++i)
    text[i] = '*';
  text[stars] = '\0';
  for (int i = f->wcount; i > 0 && *f->record; --i)
    field_DeleteChar(f, 0);
  if (stars) field_SetRecord(f, text);
  fld_ApplyFormat(s, n);
}

void rating_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, -1);
  if (!f || !f->var) return;
  int &v = *static_cast<int *>(f->var);
  int scan = (key >> 8) & 0xFF;
  int c = (scan == 0x3A || scan == 0x45 || scan == 0x46) ? -1 : key & 0xFF;
  int to = v;
  if (key == KEY_LEFT)
    to = shown(v) > LOWEST ? shown(v) - 1 : LOWEST;
  else if (key == KEY_RIGHT)
    to = shown(v) < HIGHEST ? shown(v) + 1 : HIGHEST;
  else if (c >= '0' && c <= '9')
    to = c == '0' ? HIGHEST : c - '0';
  if (to != v) {
    v = to;
    show(s, n);
    sed_RepaintField(s, n);
  }
  if (key != KEY_SELECT && key != MOU_GOTFIELD && key != MOU_MISS) sed_SetBaton(s, SED_STAY);
}

} // namespace

extern "C" {

field_funcs_struct range_funcs[1] = {
    {hidden_fenter, always_fexit, rating_fkey, show, nullptr, short(sizeof(int))}};

} // extern "C"
