// Pieces shared by the menu item kinds (menu, grid menu, click, slug and
// framer items): the item's menu value, leaving the sed, choosing an item by
// its selection letter, running the bob an item carries, and the first steps
// of the key chain.
#pragma once

#include "px_fields.h"

namespace px::menus {

// The item's menu value: data 1 read as a decimal number, or the field
// number + 1 when the item has none.
int item_value(sed_type s, int n);
// Sets the baton and the leave bit.
void leave(sed_type s, int baton);
// Moves to the next unprotected item after the current one (wrapping) whose
// selection letter is the key's character, ignoring case. True when one was
// found (it may be the current item itself, when it is the only one).
bool goto_letter(sed_type s, int key);
// Reads one key and offers it to the sed's special function, the key hook
// and the invalid-entry notice. False when one of them took it; the key is in
// *key either way.
bool read_key(sed_type s, int *key);
// Runs the bob of the current item: a dependent bob in place, an independent
// one shown for its run and taken off the screen after it. The baton the bob
// ended with; `none` when the item carries no (live) bob. A user-function
// object as the bob is called with the sed's caller data and its result is
// answered (0 without a call when key is Down).
int run_item_bob(sed_type s, int none, int key = 0);
// True when the sed's first row of fields holds a single item (a column of
// items, as in a pull-down menu).
bool is_column(sed_type s);
// Moves by position in a direction (SED_UP ...), wrapping round to the last
// or first item when nothing lies that way.
void move_wrap(sed_type s, int dir);

} // namespace px::menus
