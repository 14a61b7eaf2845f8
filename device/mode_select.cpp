// The mode functions: they pick the implementation (the memory display when
// PANELIX_DISPLAY=memory, the terminal display otherwise) and keep to one
// open display at a time.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device_common.h"
#include "memory/memory_display.h"
#include "px_guard.hpp"
#include "terminal/terminal_display.h"

namespace {

enum class Impl { memory, terminal, unknown };

Impl choose() {
  if (px::mem::forced()) return Impl::memory;
  const char *v = std::getenv("PANELIX_DISPLAY");
  if (!v || !*v || std::strcmp(v, "terminal") == 0) return Impl::terminal;
  if (std::strcmp(v, "memory") == 0) return Impl::memory;
  std::fprintf(stderr, "panelix: PANELIX_DISPLAY must be \"memory\" or \"terminal\", not \"%s\"\n",
               v);
  return Impl::unknown;
}

// The record opened through a mode function and its implementation's close
// slot: the record's close slot is routed through here so that the display
// counts as closed again when it closes.
dig_struct *open_record = nullptr;
void (*impl_close)(dig_struct *) = nullptr;

// Only one display is open at a time, so whichever record closes (the
// caller may have copied it) ends the open display.
void close_open_record(dig_struct *d) {
  void (*c)(dig_struct *) = impl_close;
  open_record = nullptr;
  impl_close = nullptr;
  if (d) d->close = c;
  if (c) c(d);
}

int open_impl(dig_struct *d, int mode, Impl impl) {
  if (!d || open_record || px::mem::is_open()) return 0;
  int ok = 0;
  switch (impl) {
  case Impl::memory:
    ok = px::mem::open_from_env(d, mode);
    break;
  case Impl::terminal:
    ok = px::term::open(d, mode);
    break;
  case Impl::unknown:
    return 0;
  }
  if (!ok) return 0;
  open_record = d;
  impl_close = d->close;
  d->close = close_open_record;
  return 1;
}

// Opening builds std:: containers (the memory display's state and key queue,
// the terminal's strings): running out of memory there is a failed open,
// never an exception for a C caller.
int open_mode(dig_struct *d, int mode, Impl impl) {
  return px::guard(0, [&] { return open_impl(d, mode, impl); });
}

} // namespace

extern "C" {

// The implementation is chosen once per mode function, so that a bad
// PANELIX_DISPLAY is reported once even when def_ModeText tries two modes.
int def_ModeText(dig_struct *d) {
  const Impl impl = choose();
  if (impl == Impl::unknown) return 0;
  const int found =
      impl == Impl::memory ? px::guard(-1, [] { return px::mem::start_mode(); }) : PX_MODE_CO80;
  if (found < 0) return 0;
  // The memory display has every mode: when it fails in colour (its key
  // script cannot be read) it would fail again, and say so again, in mono.
  if (impl == Impl::memory)
    return open_mode(d, found == PX_MODE_MONO ? PX_MODE_MONO : PX_MODE_CO80, impl);
  if (found != PX_MODE_MONO && open_mode(d, PX_MODE_CO80, impl)) return 1;
  return open_mode(d, PX_MODE_MONO, impl);
}

int pc_ModeBW40(dig_struct *d) { return open_mode(d, PX_MODE_BW40, choose()); }
int pc_ModeCO40(dig_struct *d) { return open_mode(d, PX_MODE_CO40, choose()); }
int pc_ModeBW80(dig_struct *d) { return open_mode(d, PX_MODE_BW80, choose()); }
int pc_ModeCO80(dig_struct *d) { return open_mode(d, PX_MODE_CO80, choose()); }
int pc_ModeMono(dig_struct *d) { return open_mode(d, PX_MODE_MONO, choose()); }
int pc_ModeEGA43(dig_struct *d) { return open_mode(d, PX_MODE_EGA43, choose()); }
int pc_ModeVGA50(dig_struct *d) { return open_mode(d, PX_MODE_VGA50, choose()); }

int pc_EgaPresent(void) {
  switch (choose()) {
  case Impl::memory:
    return 1;
  case Impl::terminal:
    return px::term::available_rows() >= 43 ? 1 : 0;
  default:
    return 0;
  }
}

} // extern "C"
