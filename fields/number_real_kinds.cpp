// Free-text floating-point field kinds: sdouble_funcs (double) and
// sfloat_funcs (float). The value shows left-aligned in "%g" form with as
// many digits as it takes to read back the same value (fewer when the field
// is narrower, '*' when no form fits). A field whose record still shows the
// variable's value writes nothing back, so a value shown rounded is not
// rounded by leaving the field.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "number_entry.h"
#include "px_kb.h"

using namespace px::num;

namespace {

// The decimal point converted to and from ".".
std::string to_c(const std::string &t) {
  std::string r = t;
  for (char &c : r)
    if (c == fld_DecimalPoint) c = '.';
  return r;
}

std::string from_c(const std::string &t) {
  std::string r = t;
  if (fld_DecimalPoint != '.')
    for (char &c : r)
      if (c == '.') c = fld_DecimalPoint;
  return r;
}

template <typename T> bool read_real(const std::string &text, T *out) {
  double v;
  if (!read_whole(text, &v, [](const char *p, char **end) { return std::strtod(p, end); }))
    return false;
  // Underflow to a tiny or zero value reads; overflow does not.
  if ((errno == ERANGE && std::isinf(v)) || !std::isfinite(v)) return false;
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
  *out = static_cast<T>(v);
  return true;
}

// The shortest "%g" form that reads back as the value and fits the width;
// the most precise one that fits when none reads back; all '*' when none fits.
template <typename T> std::string real_text(T value, int width) {
  char buf[48];
  std::string fitting;
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<int>(std::strlen(buf)) > width) break;
    fitting = buf;
    T back{};
    if (read_real(buf, &back) && back == value) return from_c(buf);
  }
  for (int digits = 5; fitting.empty() && digits >= 1; --digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<int>(std::strlen(buf)) <= width) fitting = buf;
  }
  if (fitting.empty()) return std::string(static_cast<size_t>(std::max(0, width)), '*');
  return from_c(fitting);
}

template <typename T> std::string shown(field_type f) {
  return real_text(*static_cast<const T *>(f->var), f->wcount);
}

std::string trimmed_record(field_type f) {
  std::string r(f->record);
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

template <typename T> void real_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  field_SetRecord(f, shown<T>(f).c_str());
  fld_ApplyFormat(s, n);
}

template <typename T> int real_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f || is_overflow_fill(f->record)) return 1;
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  std::string text = to_c(without_separators(f->record));
  if (text.find_first_not_of(' ') == std::string::npos)
    return in_ranges(0, data_of(f, 1)) || refuse();
  T v{};
  if (!read_real(text, &v)) return refuse();
  if (!in_ranges(static_cast<long double>(v), data_of(f, 1))) return refuse();
  return 1;
}

template <typename T> void real_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT || is_overflow_fill(f->record)) return;
  if (trimmed_record(f) == shown<T>(f)) return; // untouched
  T v{};
  if (read_real(to_c(without_separators(f->record)), &v)) *static_cast<T *>(f->var) = v;
}

void real_fkey(sed_type s) { number_text_keys(s, true); }

// ---- Scientific notation ---------------------------------------------------------
// The record: mantissa, exponent letter, signed exponent, right-aligned. The
// baton tells which part the keys edit: 2 the exponent, else the mantissa.

constexpr int kMantissa = 1, kExponent = 2;

// The shortest "%.Ne" form that reads back the value and fits; the most
// precise that fits otherwise; '*' when none does.
std::string sci_text(double value, int width) {
  char buf[48];
  std::string fitting;
  for (int digits = 0; digits <= 16; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits, value);
    if (static_cast<int>(std::strlen(buf)) > width) break;
    fitting = buf;
    double back = 0;
    if (read_real(buf, &back) && back == value) break;
  }
  if (fitting.empty()) return std::string(static_cast<size_t>(std::max(0, width)), '*');
  return right_fit(from_c(fitting), width);
}

size_t exponent_letter(const std::string &r) { return r.find_first_of("eE"); }

void sci_fenter(sed_type s) {
  std_fenter(s);
  field_type f = sed_GetField(s, -1);
  if (!f) return;
  size_t e = exponent_letter(record_of(f));
  if (e != std::string::npos && e > 0) sed_SetCursorPos(s, static_cast<int>(e) - 1);
}

void sci_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  field_SetRecord(f, sci_text(*static_cast<const double *>(f->var), f->wcount).c_str());
  fld_ApplyFormat(s, n);
}

void sci_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT || is_overflow_fill(f->record)) return;
  if (std::string(f->record) == sci_text(*static_cast<const double *>(f->var), f->wcount))
    return; // untouched
  double v = 0;
  if (read_real(to_c(without_separators(f->record)), &v)) *static_cast<double *>(f->var) = v;
}

// Zero with the mantissa blanked: "      e+00".
std::string sci_zero(int width) {
  std::string r = right_fit("0e+00", width);
  size_t e = exponent_letter(r);
  if (e != std::string::npos) r.replace(0, e, e, ' ');
  return r;
}

void sci_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  Entry entry;
  if (!current_entry(s, &entry)) return;
  const int n = entry.n, len = entry.len;
  const bool fresh = entry.fresh;
  int part = sed_GetBaton(s) == kExponent ? kExponent : kMantissa;
  std::string &r = entry.r;
  int c = key_char(key);
  bool digit = c >= 0 && std::isdigit(c);
  bool point = c == '.' || (c >= 0 && c == static_cast<unsigned char>(fld_DecimalPoint));
  bool edit = digit || point || key == KEY_BACKSPACE || key == KEY_DEL;
  if (c == ' ' || (fresh && edit)) r = sci_zero(len);
  size_t e = exponent_letter(r);
  if (e == std::string::npos || e == 0) { // too narrow for an exponent
    after_key(s, key);
    return;
  }
  std::string mant = r.substr(0, e), expo = r.substr(e + 1);
  size_t cur = e - 1;
  auto mant_digits = [&] { return std::count_if(mant.begin(), mant.end(), ::isdigit); };
  if (key == KEY_LEFT && part == kExponent) {
    part = kMantissa;
  } else if (key == KEY_RIGHT && part == kMantissa) {
    part = kExponent;
  } else if (c == 'e' || c == 'E') {
    part = part == kMantissa ? kExponent : kMantissa;
  } else if (key == KEY_BACKSPACE || key == KEY_DEL) {
    if (part == kMantissa) {
      mant.erase(cur, 1);
      mant.insert(mant.begin(), ' ');
      if (mant_digits() == 0) mant[cur] = '0';
    } else {
      for (char &d : expo)
        if (std::isdigit(static_cast<unsigned char>(d))) d = '0';
    }
  } else if (c == '-') {
    if (part == kMantissa) {
      toggle_sign(mant);
    } else if (!expo.empty() && (expo[0] == '+' || expo[0] == '-')) {
      expo[0] = expo[0] == '+' ? '-' : '+';
    }
  } else if ((digit || point) && part == kMantissa) {
    bool has_point = mant.find_first_of(std::string(".") + fld_DecimalPoint) != std::string::npos;
    char ch = point ? fld_DecimalPoint : static_cast<char>(c);
    if (point && has_point) {
      // one point at most
    } else if (digit && mant[cur] == '0' && mant_digits() == 1) {
      mant[cur] = ch;
    } else if (mant.size() > 1 && (mant[1] == ' ' || (point && mant[1] == '-'))) {
      mant.erase(0, 1);
      mant.insert(cur, 1, ch);
    }
  } else if (digit && expo.size() > 1) {
    expo.erase(1, 1);
    expo.push_back(static_cast<char>(c));
  }
  r = mant + r[e] + expo;
  put_record(s, n, r);
  sed_SetCursorPos(s, part == kMantissa ? static_cast<int>(cur) : len - 1);
  if (key != KEY_SELECT) sed_SetBaton(s, part);
}

// A mantissa without digits is no value: the field may be left and stores
// nothing.
int sci_fexit(sed_type s) {
  field_type f = sed_GetField(s, -1);
  if (f && sed_GetBaton(s) != SED_ABORT) {
    std::string r(f->record);
    size_t e = exponent_letter(r);
    std::string mant = r.substr(0, e);
    if (e != std::string::npos && std::none_of(mant.begin(), mant.end(), ::isdigit))
      return in_ranges(0, data_of(f, 1)) || refuse();
  }
  return real_fexit<double>(s);
}

} // namespace

extern "C" {

field_funcs_struct sdouble_funcs[1] = {{text_fenter, real_fexit<double>, real_fkey,
                                        real_senter<double>, real_sexit<double>, sizeof(double)}};
field_funcs_struct double_funcs[1] = {
    {sci_fenter, sci_fexit, sci_fkey, sci_senter, sci_sexit, sizeof(double)}};
field_funcs_struct sfloat_funcs[1] = {{text_fenter, real_fexit<float>, real_fkey,
                                       real_senter<float>, real_sexit<float>, sizeof(float)}};

} // extern "C"
