// Terminal display: the device record over a real xterm-like terminal.
#pragma once
#include "px_device.h"

namespace px::term {
// Opens the terminal display in the given mode (PX_MODE_*). Returns 0 and
// writes a clear message to standard error when standard input and output are
// not a terminal or the terminal cannot show the mode.
int open(dig_struct *d, int mode);
// Rows of the terminal, or 0 when there is no terminal.
int available_rows();
}  // namespace px::term
