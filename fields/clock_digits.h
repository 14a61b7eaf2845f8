// The keys of date and time fields, shared by both kinds: a fixed run of
// digits edited in place (the record never grows or shrinks).
#pragma once

#include "px_sed.h"

namespace px::fields {

// Handles one key for a field whose first `digits` positions hold digits.
// Left, Right, Home and End move within them; Backspace sets "0" and moves
// left, Delete sets "0"; a digit (after a fresh field has become all zeros)
// is set at the cursor, which moves right. A character the digit keys do
// not take goes to `other` (when given) with the field's number.
void clock_digit_keys(sed_type s, int digits, void (*other)(sed_type, int n, int c) = nullptr);

// Writes `text` into the record of field n as its value (cut at the
// writable count, the rest cleared) and applies the field's format.
void clock_set_record(sed_type s, int n, const char *text);

} // namespace px::fields
