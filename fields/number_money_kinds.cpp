// The money field kinds: a long variable holding hundredths, shown with the
// decimal point two places from the right (money_funcs) and with thousands
// separators as well (cmoney_funcs). Digits enter at the right as on a
// calculator; after every change the decimal point is placed again.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "number_entry.h"
#include "px_kb.h"

using namespace px::num;

namespace {

constexpr int kCents = 2;

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Places the decimal point before the n-th digit from the right, keeping
// the text's length: blanks and a "-" in front become "0" (the sign is
// remembered), a point elsewhere is removed, leading zeros become blanks
// except the one before the point, and the sign goes back just before the
// number. A first character pushed out that was neither "0" nor the sign
// comes back when position 0 ends up blank.
void place_point(std::string &s, int n) {
  if (s.empty()) return;
  const std::string before = s;
  const char dp = fld_DecimalPoint;
  bool neg = false;
  for (size_t i = 0; i < s.size() && (s[i] == ' ' || s[i] == '-'); ++i) {
    neg = neg || s[i] == '-';
    s[i] = '0';
  }
  for (size_t j = s.size(); j-- > 0;)
    if (s[j] == dp) {
      s.erase(j, 1);
      s.insert(s.begin(), '0');
      ++j;
    }
  long k = -1;
  int count = 0;
  for (long j = static_cast<long>(s.size()) - 1; j >= 0; --j)
    if (is_digit(s[static_cast<size_t>(j)]) && ++count == n) {
      k = j;
      break;
    }
  if (k >= 1) {
    s.erase(0, 1);
    s.insert(static_cast<size_t>(k - 1), 1, dp);
  }
  for (size_t j = 0; j + 1 < s.size() && s[j] == '0' && s[j + 1] != dp; ++j)
    s[j] = ' ';
  if (neg) {
    size_t first = s.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) s[first - 1] = '-';
  }
  if (s[0] == ' ' && before[0] != '0' && !(neg && before[0] == '-')) s[0] = before[0];
}

// Without separators: they come out first (a blank entering at the front
// for each) and go back in after the point is placed.
void place_money(std::string &r, bool separators) {
  if (!separators) {
    place_point(r, kCents);
    return;
  }
  for (size_t j = r.size(); j-- > 0;)
    if (r[j] == fld_Thousands) {
      r.erase(j, 1);
      r.insert(r.begin(), ' ');
      ++j;
    }
  place_point(r, kCents);
  fld_PlaceSeparators(r.data(), static_cast<int>(r.size()));
}

// The record without decimal point and separators: the hundredths as text.
std::string cents_text(const char *record) {
  std::string t = without_separators(record);
  t.erase(std::remove(t.begin(), t.end(), fld_DecimalPoint), t.end());
  return t;
}

void cents_keys(sed_type s, bool separators) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  Entry e;
  if (!current_entry(s, &e)) return;
  const int n = e.n, len = e.len, cur = e.cur;
  const bool fresh = e.fresh;
  std::string &r = e.r;
  int c = key_char(key);
  bool digit = c >= 0 && is_digit(static_cast<char>(c));
  // A cleared record: "0.00" at the right.
  std::string zero(static_cast<size_t>(len), '0');
  place_money(zero, separators);
  if (key == KEY_BACKSPACE) {
    if (fresh) r = zero;
    r.erase(static_cast<size_t>(cur), 1);
    r.insert(r.begin(), ' ');
    place_money(r, separators);
    put_record(s, n, r);
  } else if (digit) {
    if (fresh) {
      r = zero;
      put_record(s, n, r);
    }
    bool room = len > 1 && (r[1] == ' ' || r[1] == '-' || r[1] == '0');
    if (separators) room = room && separator_room(r);
    if (room) {
      bool minus_out = r[0] == '-';
      r.erase(0, 1);
      r.insert(static_cast<size_t>(cur), 1, static_cast<char>(c));
      if (minus_out) r[0] = '-';
      place_money(r, separators);
      put_record(s, n, r);
    }
  } else if (c == '-') {
    if (fresh) r = zero;
    toggle_sign(r);
    place_money(r, separators);
    put_record(s, n, r);
  } else if (c == ' ') {
    put_record(s, n, zero);
  }
  after_key(s, key);
}

void money_fkey(sed_type s) { cents_keys(s, false); }
void cmoney_fkey(sed_type s) { cents_keys(s, true); }

int cents_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f || is_overflow_fill(f->record)) return 1;
  std::string text = cents_text(f->record);
  if (!has_digit(text)) return in_ranges(0, data_of(f, 1)) || refuse();
  if (!within(text.c_str(), Bounds<long>::low, Bounds<long>::high)) return refuse();
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  long v = 0;
  if (!read_decimal(cents_text(f->record), &v)) return refuse();
  if (!in_ranges(static_cast<long double>(v), data_of(f, 1))) return refuse();
  return 1;
}

void cents_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT || is_overflow_fill(f->record)) return;
  long v = 0;
  if (read_decimal(cents_text(f->record), &v)) *static_cast<long *>(f->var) = v;
}

void cents_senter(sed_type s, int n, bool separators) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%ld", *static_cast<const long *>(f->var));
  // Placed in a buffer wide enough for any long, then fitted to the field.
  std::string t = right_fit(buf, 40);
  place_money(t, separators);
  t.erase(0, t.find_first_not_of(' '));
  std::string r = right_fit(t, f->wcount);
  field_SetRecord(f, r.c_str());
  fld_ApplyFormat(s, n);
}

void money_senter(sed_type s, int n) { cents_senter(s, n, false); }
void cmoney_senter(sed_type s, int n) { cents_senter(s, n, true); }

} // namespace

extern "C" {

field_funcs_struct money_funcs[1] = {
    {numeric_fenter, cents_fexit, money_fkey, money_senter, cents_sexit, sizeof(long)}};
field_funcs_struct cmoney_funcs[1] = {
    {numeric_fenter, cents_fexit, cmoney_fkey, cmoney_senter, cents_sexit, sizeof(long)}};

} // extern "C"
