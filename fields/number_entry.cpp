// Shared numeric entry: the record as a fixed-width string, the bounds check
// that compares decimal texts without converting them, the range list, and
// calculator-style keys (digits enter at the right and push the number left,
// "-" toggles the sign, a blank clears) with their positive and separator
// variants. Also the setters of the number punctuation.
#include "number_entry.h"
#include "text_keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "px_kb.h"
#include "px_spc.h"

namespace px::num {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int digit_count(const std::string &r) {
  return static_cast<int>(std::count_if(r.begin(), r.end(), is_digit));
}

// Calculator clear: all blanks, then "0" at the cursor.
std::string cleared(int length, int cursor) {
  std::string r(static_cast<size_t>(length), ' ');
  if (length > 0) r[static_cast<size_t>(cursor)] = '0';
  return r;
}

void place_separators(std::string &r) {
  std::string t = r;
  fld_PlaceSeparators(t.data(), static_cast<int>(t.size()));
  r = t;
}

} // namespace

// "-": an existing sign goes; otherwise "-" is put just before the number
// (when that place is free) and a blank record becomes "-0".
void toggle_sign(std::string &r) {
  size_t minus = r.find('-');
  if (minus != std::string::npos) {
    r[minus] = ' ';
    return;
  }
  size_t first = r.find_first_not_of(' ', 1);
  if (first == std::string::npos) {
    if (r.size() >= 2 && r[0] == ' ') r.replace(r.size() - 2, 2, "-0");
    return;
  }
  if (r[first - 1] == ' ') r[first - 1] = '-';
}

// Room for one more digit among separators: position 1 free (or the sign).
// A full group at positions 2-4 means the digit also needs a new separator,
// so position 0 must be free as well.
bool separator_room(const std::string &r) {
  size_t l = r.size();
  if (l < 2 || (r[1] != ' ' && r[1] != '-')) return false;
  bool new_group = l > 4 && is_digit(r[2]) && is_digit(r[3]) && is_digit(r[4]);
  return !new_group || r[0] == ' ';
}

const char *data_of(field_type f, int i) {
  return f && i < f->datacount ? static_cast<const char *>(f->data[i]) : nullptr;
}

int key_char(int key) {
  int scan = (key >> 8) & 0xFF;
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return -1;
  return key & 0xFF;
}

void after_key(sed_type s, int key) {
  if (key != KEY_SELECT && key != MOU_GOTFIELD && key != MOU_MISS) sed_SetBaton(s, SED_STAY);
}

std::string record_of(field_type f) {
  std::string r(f->record);
  r.resize(static_cast<size_t>(f->wcount), ' ');
  return r;
}

void put_record(sed_type s, int n, const std::string &r) {
  field_type f = sed_GetField(s, n);
  if (!f) return;
  std::string t = r;
  t.resize(static_cast<size_t>(f->wcount), ' ');
  field_SetRecord(f, t.c_str());
  sed_RepaintField(s, n);
}

std::string right_fit(const std::string &text, int width) {
  if (width <= 0) return "";
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

bool is_overflow_fill(const char *record) {
  return record && *record && std::strspn(record, "*") == std::strlen(record);
}

std::string without_separators(const char *text) {
  std::string t(text ? text : "");
  t.erase(std::remove(t.begin(), t.end(), fld_Thousands), t.end());
  return t;
}

int compare_decimal(const char *a, const char *b) {
  auto skip_space = [](const char *&p) {
    while (*p == ' ' || *p == '\t')
      ++p;
  };
  auto is_zero = [](const char *p) {
    if (*p == '-' || *p == '+') ++p;
    while (*p == '0')
      ++p;
    return !is_digit(*p);
  };
  skip_space(a);
  skip_space(b);
  bool na = *a == '-', nb = *b == '-';
  if (na != nb) {
    if (is_zero(a) && is_zero(b)) return 0;
    return na ? -1 : 1;
  }
  auto digits = [](const char *&p) {
    if (*p == '-' || *p == '+') ++p;
    while (*p == '0')
      ++p;
    const char *start = p;
    while (is_digit(*p))
      ++p;
    size_t n = static_cast<size_t>(p - start);
    p = start;
    return n;
  };
  size_t la = digits(a), lb = digits(b);
  int r = la < lb ? -1 : la > lb ? 1 : 0;
  if (r == 0) {
    int c = std::strncmp(a, b, la);
    r = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return na ? -r : r;
}

bool within(const char *text, const char *low, const char *high) {
  return compare_decimal(text, low) >= 0 && compare_decimal(text, high) <= 0;
}

bool in_ranges(long double value, const char *list) {
  if (!list || !*list) return true;
  for (const char *p = list; (p = std::strchr(p, '(')) != nullptr;) {
    ++p;
    std::string bound[2];
    int side = 0;
    for (; *p && *p != ')'; ++p) {
      if (*p == ',' && side == 0) {
        side = 1;
      } else if ((is_digit(*p) || std::strchr("-.eE", *p)) && bound[side].size() < 80) {
        bound[side] += *p;
      }
    }
    // An empty (or unreadable) bound is open.
    auto read = [](const std::string &t, long double open) {
      if (t.empty()) return open;
      char *end = nullptr;
      long double v = std::strtold(t.c_str(), &end);
      return end == t.c_str() ? open : v;
    };
    long double lo = read(bound[0], -HUGE_VALL), hi = read(bound[1], HUGE_VALL);
    if (lo <= value && value <= hi) return true;
    if (!*p) break;
  }
  return false;
}

bool refuse() {
  kb_SetPending(1, KEY_INVALID);
  return false;
}

void numeric_fenter(sed_type s) {
  std_fenter(s);
  field_type f = sed_GetField(s, -1);
  if (f && f->wcount > 0) sed_SetCursorPos(s, f->wcount - 1);
}

bool current_entry(sed_type s, Entry *e) {
  e->f = sed_GetField(s, -1);
  e->n = sed_GetFieldNo(s);
  if (!e->f || e->f->wcount <= 0) return false;
  e->len = e->f->wcount;
  e->cur = std::clamp(sed_GetFieldPos(s), 0, e->len - 1);
  e->r = record_of(e->f);
  e->fresh = sed_GetBaton(s) == SED_FRESH || is_overflow_fill(e->f->record);
  return true;
}

bool calc_key(sed_type s, int key, Calc kind) {
  Entry e;
  if (!current_entry(s, &e)) return false;
  const int n = e.n, len = e.len, cur = e.cur;
  std::string &r = e.r;
  int c = key_char(key);
  bool del = key == KEY_BACKSPACE || (key == KEY_DEL && kind == Calc::signed_);
  bool digit = c >= 0 && is_digit(static_cast<char>(c));
  bool minus = c == '-' && kind != Calc::positive;
  bool blank = c == ' ';
  if (!del && !digit && !minus && !blank) return false;
  // The '*' fill of a value too wide for the field is replaced by the first
  // edit, as a fresh field is.
  if (e.fresh && (digit || blank || del)) {
    r = cleared(len, cur);
    put_record(s, n, r);
  } else if (e.fresh && minus) {
    r.assign(static_cast<size_t>(len), ' ');
  }
  if (del) {
    r.erase(static_cast<size_t>(cur), 1);
    r.insert(r.begin(), ' ');
    if (digit_count(r) == 0) r[static_cast<size_t>(cur)] = '0';
    if (kind == Calc::separators) place_separators(r);
  } else if (digit) {
    bool room = kind == Calc::positive  ? r[0] == ' '
                : kind == Calc::signed_ ? len > 1 && r[1] == ' '
                                        : separator_room(r);
    if (r[static_cast<size_t>(cur)] == '0' && digit_count(r) == 1) {
      r[static_cast<size_t>(cur)] = static_cast<char>(c);
    } else if (room) {
      r.erase(0, 1);
      r.insert(static_cast<size_t>(cur), 1, static_cast<char>(c));
      if (kind == Calc::separators) place_separators(r);
    }
  } else if (minus) {
    toggle_sign(r);
  } else {
    r = cleared(len, cur);
  }
  put_record(s, n, r);
  return true;
}

// The characters of free-text numbers: digits and "-", and for the real
// kinds the decimal point in force.
bool integer_char(int c) { return std::isdigit(c) || c == '-'; }
bool real_char(int c) {
  return integer_char(c) || c == static_cast<unsigned char>(fld_DecimalPoint);
}

// The text key loop of free-text numbers; the '*' fill of a value too wide
// for the field is cleared by the first character typed, as a fresh field is.
void number_text_keys(sed_type s, bool with_point) {
  px::fields::text_keys(s, with_point ? real_char : integer_char, is_overflow_fill);
}

} // namespace px::num

extern "C" {

void fld_SetDecimalPoint(char c) {
  if (c && c != fld_Thousands) fld_DecimalPoint = c;
}

void fld_SetThousands(char c) {
  if (c && c != fld_DecimalPoint) fld_Thousands = c;
}

} // extern "C"
