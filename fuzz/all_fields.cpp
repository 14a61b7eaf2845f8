// Fuzz target for the every-kind demo (examples/all_fields.c, compiled here
// as C++ with its main renamed): a menu bar with pull-downs over a form that
// holds one field of every kind. The input becomes keys and mouse events fed
// to the memory display; when they are used up every wait for input is
// answered with Esc, which closes a pull-down, leaves the bar and ends the
// form. The demo must end without a crash, a leak, a write past a record or
// a variable (the sanitizers say), and within a bounded number of Escapes.
//
// Input: one event per byte, or three bytes for a mouse event. A byte below
// 0xC0 is a key from the table below (digits, letters, signs and punctuation
// typed into the fields, the moving keys, F10 for the bar; Esc only rarely);
// a byte from 0xC0 up is a mouse event whose low three bits choose its flags
// and whose next two bytes its column and row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "demo_events.h"
#include "px_memdisp.h"

#define main all_fields_demo_main
#include "examples/all_fields.c"
#undef main

namespace {

constexpr int kKeys[] = {KEY_UP,    KEY_DOWN, KEY_LEFT, KEY_RIGHT,  KEY_TAB, KEY_SHFT_TAB,
                         KEY_ENTER, KEY_PGUP, KEY_PGDN, KEY_HOME,   KEY_END, KEY_BACKSPACE,
                         KEY_DEL,   KEY_INS,  KEY_FN10, KEY_SELECT, '0',     '1',
                         '5',       '9',      '-',      '+',        '.',     ',',
                         '/',       ':',      ' ',      'a',        'p',     'y',
                         'n',       'Z',      '@',      '*'};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool init = [] {
    px::fuzzdemo::init();
    // The demo prints its values after each run: not to the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return true;
  }();
  (void)init;
  if (size > 4096) return 0;
  px::fuzzdemo::feed(data, size, kKeys, kNKeys);
  px::fuzzdemo::g_esc_sent = 0;
  if (all_fields_demo_main() != 0) std::abort();
  return 0;
}
