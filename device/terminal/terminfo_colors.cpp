// The colour count terminfo gives for $TERM (kept apart: <term.h> defines
// many short macro names).
#include "device/terminal/terminfo_colors.h"

#include <curses.h>
#include <term.h>

namespace px::term {
int terminfo_colors(int fd) {
  int err = 0;
  TERMINAL *saved = cur_term;
  if (setupterm(nullptr, fd, &err) != OK) {
    set_curterm(saved);
    return -1;
  }
  int n = tigetnum(const_cast<char *>("colors"));
  if (n < 0) n = 0; // an entry without colours
  TERMINAL *mine = cur_term;
  set_curterm(saved);
  del_curterm(mine);
  return n;
}
} // namespace px::term
