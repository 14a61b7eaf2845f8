// Fuzz target for the number kinds: a form with a field of every integer,
// money, floating-point, rating and choice-number kind, some of them
// narrower than their starting value, typed into with the keys the input's
// bytes choose. The form must end without a crash or a sanitizer report, and
// no variable may be written past its own bytes.
//
// Input: every byte is a key from the table below. When the keys are used
// up, a blank (for a pending invalid-entry notice), a blank (clears a
// calculator field), Home, Delete enough to empty a text field, "0" (a
// value every field takes) and Esc end the form.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "px_fields.h"
#include "px_memdisp.h"
#include "px_spc.h"

namespace {

constexpr int kKeys[] = {'0',      '1',         '5',       '9',      '-',           '.',
                         ',',      'e',         'E',       'x',      'r',           ' ',
                         KEY_LEFT, KEY_RIGHT,   KEY_HOME,  KEY_END,  KEY_UP,        KEY_DOWN,
                         KEY_INS,  KEY_DEL,     KEY_ENTER, KEY_PGUP, KEY_BACKSPACE, KEY_SELECT,
                         KEY_PGDN, MOU_GOTFIELD};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];
constexpr int kGuard = 0xA5;

// A variable of up to eight bytes followed by bytes that must stay as they were.
struct Guarded {
  union {
    int i;
    long l;
    float f;
    double d;
  } v;
  unsigned char guard[16];
};

int g_ended;

void on_keys_ended() {
  if (++g_ended > 64) std::abort(); // a form that never ends on these keys hangs
  px::memdisp::feed_key(' ');
  px::memdisp::feed_key(' ');
  px::memdisp::feed_key(KEY_HOME);
  for (int i = 0; i < 30; ++i)
    px::memdisp::feed_key(KEY_DEL);
  px::memdisp::feed_key('0');
  px::memdisp::feed_key(KEY_ESC);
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
  constexpr int kFields = 15;
  Guarded g[kFields];
  std::memset(g, kGuard, sizeof g);
  g[0].v.i = 12345, g[1].v.i = 2147483647, g[2].v.l = 1234567890123L, g[3].v.l = -1;
  g[4].v.l = 1234567, g[5].v.i = -1, g[6].v.i = -7, g[7].v.l = 9223372036854775807L;
  g[8].v.l = -5, g[9].v.l = 123456789, g[10].v.d = 1.0 / 3, g[11].v.f = 3.4e38f;
  g[12].v.d = 1500, g[13].v.i = 12, g[14].v.i = 1;

  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  sedwin_ClassInit();
  for (size_t i = 0; i < size; ++i)
    px::memdisp::feed_key(kKeys[data[i] % kNKeys]);
  g_ended = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[####] @f[###########] @f[##########] @f[####]\n", &g[0].v, int_funcs, &g[1].v,
              pint_funcs, &g[2].v, long_funcs, &g[3].v, plong_funcs);
  menu_Printf(m, "@f[#########] @f[####] @f[###] @f[####################]\n", &g[4].v, clong_funcs,
              &g[5].v, hex_funcs, &g[6].v, sint_funcs, &g[7].v, slong_funcs);
  menu_Printf(m, "@f[#######] @f[##########] @f[########] @f[######]\n", &g[8].v, money_funcs,
              &g[9].v, cmoney_funcs, &g[10].v, sdouble_funcs, &g[11].v, sfloat_funcs);
  menu_Printf(m, "@f[##########] @f[#####] @fd3[#####]", &g[12].v, double_funcs, &g[13].v,
              range_funcs, &g[14].v, togint_funcs, "", "Red,Green,Blue", "");
  menu_Flush(m);
  sed_type s = sed_Open(m);
  sed_Repaint(s);
  sed_Go(s);
  sed_Close(s);
  disp_Close();

  // The variables' C types: an int kind leaves the rest of its eight bytes.
  constexpr size_t kSize[kFields] = {4, 4, 8, 8, 8, 4, 4, 8, 8, 8, 8, 4, 8, 4, 4};
  for (int i = 0; i < kFields; ++i) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(&g[i].v);
    for (size_t b = kSize[i]; b < sizeof g[i].v; ++b)
      if (bytes[b] != kGuard) std::abort();
    for (unsigned char c : g[i].guard)
      if (c != kGuard) std::abort();
  }
  return 0;
}
