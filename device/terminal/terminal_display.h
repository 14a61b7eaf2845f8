// Terminal display: the device record over a real xterm-like terminal. It
// composes into a cell grid and writes only the differences (screen_writer.h)
// before it waits for input or delays; input is decoded by key_decoder.h.
#pragma once
#include "px_device.h"

namespace px::term {
// Opens the terminal display in the given mode (PX_MODE_*) on standard input
// and output. When either is not a terminal (output sent to a file or a pipe,
// input from one) it opens the controlling terminal, /dev/tty, for the screen
// and the keys, so that the program's standard output stays its own; returns
// 0 and writes a clear message to standard error when there is no
// controlling terminal either. Returns 0 quietly when the terminal cannot
// show the mode (EGA43 and VGA50 need 43 and 50 rows; CO80 needs colours, so
// that def_ModeText falls back to the monochrome mode).
//
// What is sent suits the terminal (term_caps.h): the modes by $TERM and
// terminfo (the Linux console gets none of xterm's keyboard modes), bright
// colours as bold on an 8-colour terminal, and, when the locale is not UTF-8,
// lines and boxes through the terminal's line-drawing set (ASCII + - | when
// it has none) and '?' for other characters beyond ASCII.
int open(dig_struct *d, int mode);
// Rows of the terminal, or 0 when there is no terminal.
int available_rows();

// The same on other descriptors (a pseudo-terminal in tests).
int open_on(dig_struct *d, int mode, int in_fd, int out_fd);
// Writes the pending differences now (the device does this itself before it
// waits for input or delays).
void flush();
// Blanks are written with their full attribute (normally their invisible
// foreground is left to chance): for tests that read attributes back.
// Applies to displays opened after the call.
void set_exact_blanks(bool on);
} // namespace px::term
