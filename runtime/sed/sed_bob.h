// The sed class's handling of its bobs, kept beside sed_CreateBob: following
// the parent's moves, employing and unemploying with it, repainting after a
// resize, closing, and the notices and queries about a child bob.
#pragma once

#include "../rt_internal.h"

namespace px::rt {

// Binding a menu: every bob gets the sed as its parent and goes to its field.
void adopt_bobs(sed_type s);
// After the sed moved by dx, dy: dependent bobs go to their fields,
// independent ones that follow it move as far.
void follow_move(sed_type s, int dx, int dy);
// Employs the dependent bobs, the last of the bob list directly behind
// `behind` and each earlier one behind the one before; answers the window the
// sed itself goes behind.
win_type employ_bobs(sed_type s, win_type behind);
void unemploy_bobs(sed_type s);
void repaint_bobs(sed_type s); // the dependent ones, after a resize
// Closes every bob while the fields still live (the sed is closing).
void close_bobs(sed_type s);
// A child window closed: it leaves the go chain and, unless the sed is
// closing itself, its field and the bob list.
void bob_closed(sed_type s, void *child, bool closing);
// The field that carries the child, -1 when none.
int field_of_bob(sed_type s, const void *child);

} // namespace px::rt
