// Shared numeric entry of the number kinds: the text bounds check, the range
// list, calculator-style keys on a right-aligned record, and the record as a
// blank-padded string of the field's writable length.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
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

// The current field as a digit-entry key sees it: its number, the record at
// the writable length with the cursor inside it, and whether the record is
// fresh (the first key after entering, or the '*' fill of a value too wide
// for the field), so that the next edit starts it afresh.
struct Entry {
  field_type f = nullptr;
  int n = -1, len = 0, cur = 0;
  std::string r;
  bool fresh = false;
};
// False when there is no current field with writable positions.
bool current_entry(sed_type s, Entry *e);

// Key sets of the calculator-style entry.
enum class Calc { signed_, positive, separators };
// Handles one key of calculator entry at the cursor; false when the key is
// not one of its own.
bool calc_key(sed_type s, int key, Calc kind);

const char *data_of(field_type f, int i);
int key_char(int key);
// The baton after a key: stay, except for the keys that leave a field fresh.
void after_key(sed_type s, int key);

// "-" on a calculator record: an existing sign goes, otherwise "-" goes just
// before the number when that place is free; a blank record becomes "-0".
void toggle_sign(std::string &r);
// Room for one more digit in a record with thousands separators.
bool separator_room(const std::string &r);

// The text key loop of free-text numbers: digits and "-", and the decimal
// point when with_point.
void number_text_keys(sed_type s, bool with_point);

// Queues the invalid-entry key and answers false (a refused value).
bool refuse();
// Plain enter, then the cursor on the last position.
void numeric_fenter(sed_type s);

template <typename T> struct Bounds;
template <> struct Bounds<int> {
  static constexpr const char *low = "-2147483648";
  static constexpr const char *high = "2147483647";
};
template <> struct Bounds<long> {
  static constexpr const char *low = "-9223372036854775808";
  static constexpr const char *high = "9223372036854775807";
};

inline bool has_digit(const std::string &t) {
  for (char c : t)
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
  return false;
}

// Reads a text that is one number with blanks around it through a parser of
// the strtol kind (parse(p, &end)); false when it is blank or holds anything
// else. errno is cleared first, so that the caller can check it for ERANGE.
template <typename V, typename Parse> bool read_whole(const std::string &text, V *v, Parse parse) {
  const char *p = text.c_str();
  while (*p == ' ')
    ++p;
  if (!*p) return false;
  errno = 0;
  char *end = nullptr;
  *v = parse(p, &end);
  if (end == p) return false;
  while (*end == ' ')
    ++end;
  return !*end;
}

// Reads a whole decimal text (blanks around it allowed) as a T; false when
// it is not one or lies outside T's range.
template <typename T> bool read_decimal(const std::string &text, T *out) {
  long long v;
  if (!read_whole(text, &v, [](const char *p, char **end) { return std::strtoll(p, end, 10); }) ||
      errno == ERANGE)
    return false;
  if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
      v > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  *out = static_cast<T>(v);
  return true;
}

} // namespace px::num
