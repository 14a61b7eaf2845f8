// The integer field kinds: calculator-style int and long fields (signed,
// positive, with thousands separators), hexadecimal fields, and free-text
// int and long fields. Each reads and writes its variable as its C type (int
// 32 bits, long 64 bits) and refuses values outside that type's range. A
// value too wide for its field shows as '*' and is written back only when
// the user types a new one.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "number_entry.h"
#include "px_kb.h"

using namespace px::num;

namespace {

// Integer exit: the bounds check on the text, the format specification, the
// value read, the range list.
template <typename T> int integer_fexit(sed_type s) {
  // An abort skips every check, so the user can leave a field whose entry would be refused.
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  // The '*' fill holds no number to check; integer_sexit skips it as well, so the variable keeps
  // its value.
  if (!f || is_overflow_fill(f->record)) return 1;
  std::string text = without_separators(f->record);
  // A blank or a lone "-" is judged as 0: the list "(1,10)" refuses it and "(-5,5)" lets it pass.
  if (!has_digit(text)) return in_ranges(0, data_of(f, 1)) || refuse();
  // Checked as text before any conversion, so no length of entry can overflow. In an int field
  // 2147483648 has as many digits as the upper bound but a greater last digit, and is refused.
  if (!within(text.c_str(), Bounds<T>::low, Bounds<T>::high)) return refuse();
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  T v{};
  // The record is read again because the format may have changed it. This also refuses what the
  // bounds check does not see, since that stops at the first character after the digits: "1-2"
  // compares as 1 but is not one whole number.
  if (!read_decimal(without_separators(f->record), &v)) return refuse();
  if (!in_ranges(static_cast<long double>(v), data_of(f, 1))) return refuse();
  return 1;
}

template <typename T> void integer_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT || is_overflow_fill(f->record)) return;
  T v{};
  // A text that cannot be read as a T leaves the variable as it was.
  if (read_decimal(without_separators(f->record), &v)) *static_cast<T *>(f->var) = v;
}

// One format serves both types through the cast to long long; its longest text, 20 characters with
// the sign, fits the buffer.
template <typename T> std::string decimal_text(const void *var) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*static_cast<const T *>(var)));
  return buf;
}

void set_record(sed_type s, int n, const std::string &r) {
  field_type f = sed_GetField(s, n);
  if (r.empty()) {
    // Each deletion takes the first character, so the loop ends when the record is empty.
    while (*f->record)
      field_DeleteChar(f, 0);
  } else {
    field_SetRecord(f, r.c_str());
  }
  fld_ApplyFormat(s, n);
}

// In a field of 4, 42 becomes two blanks and "42", while 12345 becomes "****", which the exit and
// store functions recognize as no entry.
template <typename T> void right_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  set_record(s, n, right_fit(decimal_text<T>(f->var), f->wcount));
}

template <typename T> void left_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  std::string t = decimal_text<T>(f->var);
  // The fill must cover the whole text with '*', as is_overflow_fill accepts nothing else in the
  // record.
  if (static_cast<int>(t.size()) > f->wcount) t.assign(static_cast<size_t>(f->wcount), '*');
  set_record(s, n, t);
}

void clong_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  // Group the digits in a buffer wide enough for any long, then fit.
  std::string t = right_fit(decimal_text<long>(f->var), 40);
  fld_PlaceSeparators(t.data(), static_cast<int>(t.size()));
  // Without this the text would still be 40 long, and right_fit would fill any narrower field with
  // '*'. Separators count towards the width: 1,234,567 needs nine positions, not seven.
  t.erase(0, t.find_first_not_of(' '));
  set_record(s, n, right_fit(t, f->wcount));
}

// The answer of calc_key is not needed: a key it does not take leaves the record alone, and
// after_key sets the baton either way.
void calc_fkey(sed_type s, Calc kind) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  calc_key(s, key, kind);
  after_key(s, key);
}

void int_fkey(sed_type s) { calc_fkey(s, Calc::signed_); }
void pint_fkey(sed_type s) { calc_fkey(s, Calc::positive); }
void clong_fkey(sed_type s) { calc_fkey(s, Calc::separators); }

void signed_text_fkey(sed_type s) { number_text_keys(s, false); }

// ---- Hexadecimal ----------------------------------------------------------------

std::string zero_filled(const std::string &r) {
  std::string t = r;
  for (char &c : t)
    if (c == ' ') c = '0';
  return t;
}

bool read_hex(const std::string &text, int *out) {
  unsigned long long v;
  // strtoull takes a "-" and negates; a sign is no hexadecimal digit here.
  auto hex = [](const char *p, char **end) {
    *end = const_cast<char *>(p);
    // For a "-" the end stays at the start, which read_whole takes as nothing read and answers
    // false.
    return *p == '-' ? 0ull : std::strtoull(p, end, 16);
  };
  // Eight digits up to ffffffff pass and are stored by bit pattern, so ffffffff becomes -1 in the
  // int; 100000000 is refused.
  if (!read_whole(text, &v, hex) || errno == ERANGE || v > UINT_MAX) return false;
  *out = static_cast<int>(static_cast<unsigned>(v));
  return true;
}

void hex_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  Entry e;
  if (!current_entry(s, &e)) return;
  const int n = e.n, len = e.len, cur = e.cur;
  const bool fresh = e.fresh;
  std::string &r = e.r;
  int c = key_char(key);
  if (key == KEY_BACKSPACE || key == KEY_DEL) {
    if (fresh) r.assign(static_cast<size_t>(len), '0');
    // Removes the digit at the cursor and moves those before it one place right: "00ab" with the
    // cursor on the last position becomes "000a". A fresh record was set to zeros first, so it
    // ends as all zeros.
    r.erase(static_cast<size_t>(cur), 1);
    r.insert(r.begin(), ' ');
    put_record(s, n, zero_filled(r));
  } else if (c >= 0 && std::isxdigit(c)) {
    if (fresh) {
      // The first digit replaces the old value: f in a field of 4 gives "000f".
      put_record(s, n, zero_filled(right_fit(std::string(1, static_cast<char>(c)), len)));
    } else if (r[0] == '0') {
      // A leading zero is the free room. Typing b at the end of "001a" drops the first zero and
      // gives "01ab"; when the first digit is not 0 the key changes nothing.
      r.erase(0, 1);
      r.insert(static_cast<size_t>(cur), 1, static_cast<char>(c));
      put_record(s, n, r);
    }
  } else if (c == ' ') {
    put_record(s, n, std::string(static_cast<size_t>(len), '0'));
  }
  after_key(s, key);
}

int hex_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f || is_overflow_fill(f->record)) return 1;
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  int v = 0;
  if (!read_hex(f->record, &v)) return refuse();
  // The range list sees the value as unsigned, so ffffffff is tested as 4294967295 and not as -1.
  // The bounds are read as decimal: "(0,255)" lets ff pass.
  if (!in_ranges(static_cast<unsigned>(v), data_of(f, 1))) return refuse();
  return 1;
}

void hex_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", *static_cast<unsigned *>(f->var));
  std::string r = right_fit(buf, f->wcount);
  // Blanks in front become zeros because hex_fkey finds room for a new digit only in a leading
  // zero: 26 in a field of 4 shows as "001a".
  set_record(s, n, is_overflow_fill(r.c_str()) ? r : zero_filled(r));
}

void hex_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT || is_overflow_fill(f->record)) return;
  int v = 0;
  // Reads the record the way hex_fexit does, and an unreadable one leaves the variable unchanged.
  if (read_hex(f->record, &v)) *static_cast<int *>(f->var) = v;
}

} // namespace

extern "C" {

field_funcs_struct int_funcs[1] = {{numeric_fenter, integer_fexit<int>, int_fkey, right_senter<int>,
                                    integer_sexit<int>, sizeof(int)}};
field_funcs_struct pint_funcs[1] = {{numeric_fenter, integer_fexit<int>, pint_fkey,
                                     right_senter<int>, integer_sexit<int>, sizeof(int)}};
// The key function is shared with int_funcs since it works on the record's text alone. The exit,
// enter and store functions and the size must all name the same type, because they read and write
// the variable through an untyped pointer.
field_funcs_struct long_funcs[1] = {{numeric_fenter, integer_fexit<long>, int_fkey,
                                     right_senter<long>, integer_sexit<long>, sizeof(long)}};
field_funcs_struct plong_funcs[1] = {{numeric_fenter, integer_fexit<long>, pint_fkey,
                                      right_senter<long>, integer_sexit<long>, sizeof(long)}};
field_funcs_struct clong_funcs[1] = {{numeric_fenter, integer_fexit<long>, clong_fkey, clong_senter,
                                      integer_sexit<long>, sizeof(long)}};
field_funcs_struct hex_funcs[1] = {
    {numeric_fenter, hex_fexit, hex_fkey, hex_senter, hex_sexit, sizeof(int)}};
// The free-text kinds start at the left, so they pair left_senter with text_fenter instead of
// placing the cursor on the last position; checking and storing are the same as for the calculator
// kinds.
field_funcs_struct sint_funcs[1] = {{text_fenter, integer_fexit<int>, signed_text_fkey,
                                     left_senter<int>, integer_sexit<int>, sizeof(int)}};
field_funcs_struct slong_funcs[1] = {{text_fenter, integer_fexit<long>, signed_text_fkey,
                                      left_senter<long>, integer_sexit<long>, sizeof(long)}};

} // extern "C"
