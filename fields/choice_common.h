// Pieces the choice kinds share: the first steps of the key chain (without
// its exit keys, since Enter means something else in a choice field), ending
// the sed, the character of a key, and the comma-separated choice list.
#pragma once

#include <string>
#include <vector>

#include "px_fields.h"

namespace px::choice {

// Reads a key and offers it to the sed's special function and the key hook;
// the invalid-entry key shows its notice. True when the key was taken.
bool prelude(sed_type s, int *key);

void leave(sed_type s, int baton);

// The character of a key code: its low byte, -1 for keys without one.
int key_char(int key);

const char *data_of(field_type f, int i);

// Splits a choice list: leading commas are skipped, runs of commas are one
// separator, each choice is cut at 80 characters.
std::vector<std::string> split_choices(const char *list);

// A choice equals the record when they agree over the writable count.
bool same_choice(const std::string &choice, field_type f);

} // namespace px::choice
