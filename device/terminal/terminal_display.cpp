// Terminal display entry points (placeholder until the terminal display lands).
#include "device/terminal/terminal_display.h"

#include <cstdio>

namespace px::term {
int open(dig_struct *, int) {
  std::fputs("panelix: the terminal display is not available in this build; "
             "set PANELIX_DISPLAY=memory\n", stderr);
  return 0;
}
int available_rows() { return 0; }
}  // namespace px::term
