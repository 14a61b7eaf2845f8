// The process's hold on its terminal: raw mode, the modes switched on while
// the display is open (those of term_caps.h the terminal takes: alternate
// screen, Alt as Esc, modifyOtherKeys, the kitty keyboard protocol's
// disambiguate mode, bracketed paste, the application keypad, mouse
// reporting) and their undoing on every way out: close, exit, SIGTERM,
// SIGINT, SIGQUIT, a crash signal, and SIGTSTP from outside (which stops the
// process with the terminal restored; SIGCONT takes it back).
#pragma once
#include <string>

#include "term_caps.h"

namespace px::term::tty {

// Takes the terminal on the given descriptors and switches the modes on.
// False, with a message in err, when in_fd is not a terminal or its modes
// cannot be set. Every way out restores the terminal on these descriptors.
bool begin(int in_fd, int out_fd, const ModeStrings &modes, std::string *err);
// Gives the terminal back as it was found. Safe to call more than once.
void end();
bool active();
int in_fd();
int out_fd();

// Mouse reporting (in the form the mode strings give) on or off; kept across
// a stop.
void set_mouse(bool on);

// Writes everything, with the terminal-handling signals held back so that no
// restore lands inside a sequence. False when the terminal is gone.
bool write_all(const char *p, size_t n);
inline bool write_all(const std::string &s) { return write_all(s.data(), s.size()); }

// The terminal's size; false when it cannot be asked.
bool size(int *cols, int *rows);
// The size of the terminal on fd, before (or without) taking it.
bool size_of(int fd, int *cols, int *rows);

// Signals seen since the last call (each call clears its flag).
bool take_resized();   // SIGWINCH
bool take_continued(); // SIGCONT: the screen must be painted again
bool take_hangup();    // SIGHUP

} // namespace px::term::tty
