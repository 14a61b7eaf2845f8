// Fuzz target for date, time and rating fields: a form of date fields with
// two- and four-digit years, time fields with and without seconds and a
// rating, in the date order, time style and century window the first byte
// chooses, typed into with the keys the other bytes choose. The form must
// end without a crash or a sanitizer report, no variable may be written past
// its end, and a stored date or time must be a valid one (or the empty date).
//
// Input: the first byte picks the date order (bits 0-1), the time style
// (bit 2) and the window year (bits 3-7); every following byte is a key from
// the table below. When the keys are used up, a blank (for the invalid-entry
// notice), Home, eight zeros (a value every field takes) and Esc end the
// form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "px_fields.h"
#include "px_memdisp.h"
#include "px_spc.h"

namespace {

constexpr int kKeys[] = {'0',      '1',      '2',           '3',         '4',      '5',
                         '6',      '7',      '8',           '9',         'a',      'p',
                         'x',      ' ',      KEY_LEFT,      KEY_RIGHT,   KEY_HOME, KEY_END,
                         KEY_UP,   KEY_DOWN, KEY_BACKSPACE, KEY_DEL,     KEY_INS,  KEY_ENTER,
                         KEY_PGUP, KEY_PGDN, KEY_SELECT,    MOU_GOTFIELD};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];

// A struct tm followed by bytes that must stay as they were.
struct Guarded {
  struct tm value;
  unsigned char guard[16];
};

int g_ended;

void on_keys_ended() {
  if (++g_ended > 64) std::abort(); // a form that never ends on these keys hangs
  px::memdisp::feed_key(' ');
  px::memdisp::feed_key(KEY_HOME);
  for (int i = 0; i < 8; ++i)
    px::memdisp::feed_key('0');
  px::memdisp::feed_key(KEY_ESC);
}

bool date_ok(const struct tm &d) {
  if (d.tm_mday == 0 && d.tm_mon == 0 && d.tm_year == 0) return true;
  if (d.tm_mon < 0 || d.tm_mon > 11 || d.tm_year < -1900) return false;
  return d.tm_mday >= 1 && d.tm_mday <= date_DaysInMonth(d.tm_mon, d.tm_year + 1900);
}

bool time_ok(const struct tm &t) {
  return t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_min >= 0 && t.tm_min <= 59 && t.tm_sec >= 0 &&
         t.tm_sec <= 59;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool init = [] {
    px::memdisp::force();
    px::memdisp::set_on_keys_ended(on_keys_ended);
    return true;
  }();
  (void)init;
  if (size > 4096) return 0;
  const int pick = size ? data[0] : 0;
  fld_SetDateOrder(pick & 3 ? (pick & 3) - 1 : 0);
  fld_SetTimeStyle(pick >> 2 & 1);
  fld_SetDateWindow(1950 + (pick >> 3) * 5);

  Guarded d2{}, d4{}, t4{}, t8{};
  d2.value.tm_year = 126, d2.value.tm_mon = 1, d2.value.tm_mday = 28;
  d4.value.tm_year = -5, d4.value.tm_mon = 11, d4.value.tm_mday = 31;
  t4.value.tm_hour = 12;
  t8.value.tm_hour = 23, t8.value.tm_min = 59, t8.value.tm_sec = 59;
  for (Guarded *g : {&d2, &d4, &t4, &t8})
    std::memset(g->guard, 0xA5, sizeof g->guard);
  struct {
    int value;
    unsigned char guard[16];
  } rating{12, {}};
  std::memset(rating.guard, 0xA5, sizeof rating.guard);

  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  sedwin_ClassInit();
  for (size_t i = 1; i < size; ++i)
    px::memdisp::feed_key(kKeys[data[i] % kNKeys]);
  g_ended = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[##/##/##] @f[##/##/####]\n@f[##:##/##] @f[##:##:##/##] @f[##########]",
              &d2.value, date_funcs, &d4.value, date_funcs, &t4.value, time_funcs, &t8.value,
              time_funcs, &rating.value, range_funcs);
  menu_Flush(m);
  sed_type s = sed_Open(m);
  sed_Repaint(s);
  sed_Go(s);
  sed_Close(s);
  disp_Close();

  for (Guarded *g : {&d2, &d4, &t4, &t8})
    for (unsigned char c : g->guard)
      if (c != 0xA5) std::abort();
  for (unsigned char c : rating.guard)
    if (c != 0xA5) std::abort();
  if (!date_ok(d2.value) || !date_ok(d4.value) || !time_ok(t4.value) || !time_ok(t8.value))
    std::abort();
  return 0;
}
