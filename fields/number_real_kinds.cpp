// Free-text floating-point field kinds: sdouble_funcs (double) and
// sfloat_funcs (float). The value shows left-aligned in "%g" form with as
// many digits as it takes to read back the same value (fewer when the field
// is narrower, '*' when no form fits). A field whose record still shows the
// variable's value writes nothing back, so a value shown rounded is not
// rounded by leaving the field.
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
  const char *p = text.c_str();
  while (*p == ' ')
    ++p;
  if (!*p) return false;
  errno = 0;
  char *end = nullptr;
  double v = std::strtod(p, &end);
  // Underflow to a tiny or zero value reads; overflow does not.
  if (end == p || (errno == ERANGE && std::isinf(v)) || !std::isfinite(v)) return false;
  while (*end == ' ')
    ++end;
  if (*end) return false;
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

} // namespace

extern "C" {

field_funcs_struct sdouble_funcs[1] = {{text_fenter, real_fexit<double>, real_fkey,
                                        real_senter<double>, real_sexit<double>, sizeof(double)}};
field_funcs_struct sfloat_funcs[1] = {{text_fenter, real_fexit<float>, real_fkey,
                                       real_senter<float>, real_sexit<float>, sizeof(float)}};

} // extern "C"
