// Fuzz target for the order form demo (examples/order_form.c, compiled here
// as C++ with its main renamed): the input becomes keys and mouse events fed
// to the memory display, the form runs on them, and when they are used up
// every wait for input is answered with Esc, which leaves the form from
// anywhere (a bob or the sled passes it on to the header). The form must end
// without a crash, a leak or a read of freed memory (the sanitizers say), and
// within a bounded number of those Esc keys.
//
// Input: one event per byte, or three bytes for a mouse event. A byte below
// 0xC0 is a key from the table below (letters and digits typed into fields,
// the moving and paging keys, the list's insert and delete keys; Esc only
// rarely, so that the form lives long); a byte from 0xC0 up is a mouse event
// whose low three bits choose its flags (move, press, drag, release, right
// press, wheel up, wheel down) and whose next two bytes its column and row.
#include <cstdint>
#include <cstdlib>

#include "demo_events.h"
#include "px_memdisp.h"

#define main order_form_demo_main
#include "examples/order_form.c"
#undef main

namespace {

constexpr int kKeys[] = {KEY_UP,        KEY_DOWN,      KEY_LEFT, KEY_RIGHT,    KEY_TAB,
                         KEY_SHFT_TAB,  KEY_ENTER,     KEY_PGUP, KEY_PGDN,     KEY_HOME,
                         KEY_END,       KEY_BACKSPACE, KEY_DEL,  KEY_GREYPLUS, KEY_GREYMINUS,
                         KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_INS,  'a',          'Z',
                         '7',           '0',           ' ',      '.',          KEY_SELECT};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool init = [] {
    px::fuzzdemo::init();
    return true;
  }();
  (void)init;
  if (size > 4096) return 0;
  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  hard_InitMouse();
  sedwin_ClassInit();
  px::fuzzdemo::feed(data, size, kKeys, kNKeys);
  px::fuzzdemo::g_esc_sent = 0;
  order_form();
  disp_Close();
  return 0;
}
