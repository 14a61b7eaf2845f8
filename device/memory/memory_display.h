// Memory display entry points for the mode functions (the test API is in
// include/px_memdisp.h).
#pragma once

#include "px_device.h"

namespace px::mem {
// Opens the memory display in a mode, with the keys of PANELIX_KEYS and the
// dump file of PANELIX_SCREEN. 0 with a message when the key script cannot be
// read, 0 when a display is open already.
int open_from_env(dig_struct *d, int mode);
int start_mode();
bool forced();
bool is_open();
} // namespace px::mem
