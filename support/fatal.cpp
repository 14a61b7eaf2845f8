// The fatal error routine: closes the display through the shutdown hook,
// writes one line naming the layer and the error number to standard output
// and ends the program. A test trap can take the place of the exit.
#include "px_support.h"

#include <cstdio>
#include <cstdlib>

namespace {

zor_ShutdownFn shutdown_hook = nullptr;
zor_TrapFn trap = nullptr;
bool shutting_down = false; // set while the shutdown hook runs

} // namespace

extern "C" {

int zor_FormatError(char *buf, size_t size, int cls, int number, int extra) {
  switch (cls) {
  case 0:
    return std::snprintf(buf, size, "Quillon windowing layer: Error Number %d.", number);
  case 1:
    if (extra == 0) return std::snprintf(buf, size, "Panelix: Error Number %d.", number);
    return std::snprintf(buf, size, "Panelix: Error Number %d in menu_Printf() %d.", number, extra);
  case 2:
    return std::snprintf(buf, size, "Tabulon: Error Number %d.", number);
  default:
    return std::snprintf(buf, size, "zor_Error: Unknown Error Number %d.", number);
  }
}

void zor_Error(int cls, int number, int extra) {
  // An error raised while the display is being closed does not close it again.
  if (shutdown_hook && !shutting_down) {
    shutting_down = true;
    shutdown_hook();
    shutting_down = false;
  }
  if (trap) {
    // The trap leaves by throwing or jumping, possibly out of a shutdown hook
    // that raised this error; the next error may close the display again.
    shutting_down = false;
    trap(cls, number, extra);
  }
  char line[100];
  zor_FormatError(line, sizeof line, cls, number, extra);
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(PX_EXIT_FATAL);
}

zor_ShutdownFn zor_SetShutdown(zor_ShutdownFn fn) {
  zor_ShutdownFn old = shutdown_hook;
  shutdown_hook = fn;
  return old;
}

zor_TrapFn zor_SetTrap(zor_TrapFn fn) {
  zor_TrapFn old = trap;
  trap = fn;
  return old;
}

} // extern "C"
