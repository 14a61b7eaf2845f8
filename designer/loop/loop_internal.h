// What the files of the main loop share: the key handlers tried for a
// screen under design, the help chapter chosen for a key press, the quit
// decision and the saving of one screen before a quit or a close.
#pragma once

#include <functional>

#include "tsy.h"

namespace tsyloop {

// The designer role of a window; 2 (an ordinary dialog) for windows that are
// not of the designer's sed classes.
int role_of(sed_type sed);
bool is_textfile(sed_type sed);

// The help chapter for F1 on sed in the current mode; *paragraph gets the
// paragraph (0: the chapter's own screen).
int help_chapter(sed_type sed, int *paragraph);

// The general commands of a screen under design (1: consumed).
int command_keys(sed_type sed, int key);

// Ends a mode other than EDIT and GO: EDIT, no block mark, the floating
// block hidden, the status line back to its resting text.
void end_mode();

// The quit questions, apart from the screens themselves: how many screens
// there are, which is current and modified, the question, the save of one
// screen (false: abandon), bringing one to the top. The result: true when
// the designer should quit.
struct QuitOps {
  int count = 0;
  int current = 0;
  std::function<bool(int)> modified;
  std::function<int(const char *)> ask; // 1 yes, 2 no, 0 cancel
  std::function<bool(int)> save;
  std::function<void(int)> select;
};
bool quit_decision(const QuitOps &ops);

// Saves a screen of the list under its file and screen name (a text file
// under its path); false with a warning shown when it could not be saved.
bool save_screen(sed_type sed);

// The design-loop start for sed when its run has just begun; forgets runs
// that have ended.
void start_if_new(sed_type sed);
void forget_run(sed_type sed);

} // namespace tsyloop
