// Fuzz target for the choice kinds: a form of check fields, two radio groups,
// a mark, a yes/no, a toggle and a list field (whose popup opens inside the
// form), typed into with the keys the input's bytes choose. The form must
// end without a crash or a sanitizer report, no variable may be written past
// its end, every boolean must end as 0 or 1, and the toggle and list strings
// must end as one of their choices (or their start value).
//
// Input: every byte is a key from the table below. When the keys are used
// up, two Escapes end the popup (when one is open) and the form.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "px_fields.h"
#include "px_memdisp.h"
#include "px_spc.h"

namespace {

constexpr int kKeys[] = {' ',     'a',      'b',        'y',          'n',      'Y',
                         'x',     '@',      KEY_LEFT,   KEY_RIGHT,    KEY_HOME, KEY_END,
                         KEY_UP,  KEY_DOWN, KEY_TAB,    KEY_ENTER,    KEY_PGUP, KEY_PGDN,
                         KEY_ESC, KEY_DEL,  KEY_SELECT, MOU_GOTFIELD, MOU_MISS, KEY_BACKSPACE};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];

int g_ended;

void on_keys_ended() {
  if (++g_ended > 64) std::abort(); // a form that never ends on these keys hangs
  px::memdisp::feed_key(KEY_ESC);
  px::memdisp::feed_key(KEY_ESC);
}

struct Flag {
  boolean value;
  unsigned char guard[8];
};

struct Text {
  char value[8];
  unsigned char guard[8];
};

bool one_of(const char *s, const char *const *allowed, int n) {
  for (int i = 0; i < n; ++i)
    if (std::strcmp(s, allowed[i]) == 0) return true;
  return false;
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

  Flag flags[8] = {};
  for (int i = 0; i < 8; ++i) {
    flags[i].value = i & 1;
    std::memset(flags[i].guard, 0xA5, sizeof flags[i].guard);
  }
  Text toggle{"Blue", {}}, list{"Pink", {}};
  std::memset(toggle.guard, 0xA5, sizeof toggle.guard);
  std::memset(list.guard, 0xA5, sizeof list.guard);

  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  sedwin_ClassInit();
  for (size_t i = 0; i < size; ++i)
    px::memdisp::feed_key(kKeys[data[i] % kNKeys]);
  g_ended = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[# apple] @f[# banana]\n", &flags[0].value, check_funcs, &flags[1].value,
              check_funcs);
  menu_Printf(m, "@f{a}[#]@f{a}[#] @f{b}[#]@f{b}[#]\n", &flags[2].value, radio_funcs,
              &flags[3].value, radio_funcs, &flags[4].value, radio_funcs, &flags[5].value,
              radio_funcs);
  menu_Printf(m, "@f[mark] @f[###]\n", &flags[6].value, mark_funcs, &flags[7].value, yesno_funcs);
  menu_Printf(m, "@fd2[#######] @fd2[#######]", toggle.value, toggle_funcs, nullptr,
              ",Red,,Green,Blue", list.value, list_funcs, nullptr, "R@ed,@Green,Bl@u@e,,");
  menu_Flush(m);
  sed_type s = sed_Open(m);
  sed_SetPosition(s, 20, 70); // the popup must find room near the bottom right
  sed_Repaint(s);
  sed_Go(s);
  sed_Close(s);
  disp_Close();

  for (const Flag &f : flags) {
    if (f.value != 0 && f.value != 1) std::abort();
    for (unsigned char c : f.guard)
      if (c != 0xA5) std::abort();
  }
  for (const Text *t : {&toggle, &list})
    for (unsigned char c : t->guard)
      if (c != 0xA5) std::abort();
  static const char *const toggles[] = {"Blue", "Red", "Green"};
  static const char *const lists[] = {"Pink", "Red", "Green", "Blue"};
  if (!one_of(toggle.value, toggles, 3) || !one_of(list.value, lists, 4)) std::abort();
  return 0;
}
