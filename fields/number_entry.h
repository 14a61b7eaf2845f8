// Shared numeric entry of the number kinds: the text bounds check, the range
// list, calculator-style keys on a right-aligned record, and the record as a
// blank-padded string of the field's writable length.
#pragma once

#include <string>

#include "px_fields.h"

namespace px::num {

// The record padded with blanks to the writable count.
std::string record_of(field_type f);
// Sets the record (kept at the writable count) and repaints field n.
void put_record(sed_type s, int n, const std::string &r);
// Text right-justified at width, or all '*' when it does not fit.
std::string right_fit(const std::string &text, int width);
// True when the record is the '*' fill of a value too wide for the field.
bool is_overflow_fill(const char *record);

// Compares two decimal integer texts without converting them: <0, 0, >0.
int compare_decimal(const char *a, const char *b);
// True when the decimal text lies within [low, high] (texts).
bool within(const char *text, const char *low, const char *high);
// The range list of the numeric kinds: "(low,high)..." with open bounds; a
// null or empty list lets every value pass.
bool in_ranges(long double value, const char *list);

// The text with every thousands separator taken out.
std::string without_separators(const char *text);

// Key sets of the calculator-style entry.
enum class Calc { signed_, positive, separators };
// Handles one key of calculator entry at the cursor; false when the key is
// not one of its own.
bool calc_key(sed_type s, int key, Calc kind);

const char *data_of(field_type f, int i);
int key_char(int key);
// The baton after a key: stay, except for the keys that leave a field fresh.
void after_key(sed_type s, int key);

} // namespace px::num
