// What the state part's files share: the whole names of the list screens and
// the busy test of the low-memory handler.
#pragma once

#include "tsy.h"

namespace statepart {

// While one lives the list itself is being changed or walked: the low-memory
// handler then closes no list screen (it would move the entries under the
// caller's feet).
struct ListGuard {
  ListGuard();
  ~ListGuard();
  ListGuard(const ListGuard &) = delete;
  ListGuard &operator=(const ListGuard &) = delete;
};
bool list_guarded();

// Whether the list screen entry is the busy screen or holds it.
bool holds_busy(sed_type entry);
// Takes the screen's whole names out of the side table (it is being destroyed).
void forget_names(sed_type sed);
// The screen's screen name as it should name a record: its whole screen
// name, else its window's name, else "screen".
const char *record_name(sed_type sed);

} // namespace statepart
