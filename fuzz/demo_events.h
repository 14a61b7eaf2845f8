// The input of the demo fuzz targets: each byte a key from the target's own
// table, or three bytes for a mouse event, fed to the memory display; when
// they are used up, every wait for input is answered with Esc, which leaves a
// demo from anywhere, and a demo still waiting after many of them hangs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "px_device.h"
#include "px_keys.h"
#include "px_memdisp.h"

namespace px::fuzzdemo {

// A byte below 0xC0 is a key (one in 48 of them Esc, so that the demo lives
// long); a byte from 0xC0 up is a mouse event whose low three bits choose its
// flags (move, press, drag, release, right press, wheel up, wheel down) and
// whose next two bytes its column and row.
inline void feed(const uint8_t *data, size_t size, const int *keys, int nkeys) {
  static constexpr int kMouseFlags[8] = {MOU_MOVED,   MOU_LHOLD,    MOU_LDRAG,
                                         0,           MOU_LHOLD,    0x10 /* right, not moved */,
                                         MOU_WHEELUP, MOU_WHEELDOWN};
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b < 0xC0) {
      px::memdisp::feed_key(b % 48 == 47 ? KEY_ESC : keys[b % nkeys]);
    } else if (i + 2 < size) {
      px::memdisp::feed_mouse(data[i + 1] % 80, data[i + 2] % 25, kMouseFlags[b & 7]);
      i += 2;
    }
  }
}

// Escapes sent since the keys ran out; reset before each run.
inline int g_esc_sent = 0;

inline void answer_with_esc() {
  if (++g_esc_sent > 64) std::abort();
  px::memdisp::feed_key(KEY_ESC);
}

// Sets the memory display up for the demo targets (once).
inline void init() {
  px::memdisp::force();
  px::memdisp::set_on_keys_ended(answer_with_esc);
}

} // namespace px::fuzzdemo
