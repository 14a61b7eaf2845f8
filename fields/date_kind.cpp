// Date fields: the variable is a struct tm (only tm_mday, tm_mon and
// tm_year are read and written), the record its month, day and year as
// digits in the date order. A year shows in two digits, or in four when the
// field has room for eight digits. Two typed year digits are read through a
// window of 50 years around the current year, unless they are the ones the
// variable already had, which keep its century. Only valid dates are
// stored; the empty date (day, month and year all 0) shows as zeros.
#include <cstdio>
#include <ctime>

#include "clock_digits.h"
#include "px_fields.h"
#include "px_kb.h"
#include "px_support.h"

namespace {

constexpr int TM_YEAR_BASE = 1900;
int window_year = 0; // 0: the current year

enum Part { MONTH, DAY, YEAR };

// Where each part of the date stands in the record, and its digits.
struct Layout {
  int pos[3];
  int len[3];
};

Layout layout_of(const field_type f) {
  int ylen = f->wcount >= 8 ? 4 : 2;
  Layout l{};
  l.len[MONTH] = l.len[DAY] = 2;
  l.len[YEAR] = ylen;
  switch (fld_DateOrder) {
  case FLD_DATE_DMY:
    l.pos[DAY] = 0, l.pos[MONTH] = 2, l.pos[YEAR] = 4;
    break;
  case FLD_DATE_YMD:
    l.pos[YEAR] = 0, l.pos[MONTH] = ylen, l.pos[DAY] = ylen + 2;
    break;
  default:
    l.pos[MONTH] = 0, l.pos[DAY] = 2, l.pos[YEAR] = 4;
  }
  return l;
}

bool empty_date(const struct tm *d) { return d->tm_mday == 0 && d->tm_mon == 0 && d->tm_year == 0; }

long full_year(const struct tm *d) { return long(d->tm_year) + TM_YEAR_BASE; }

int clamp(long v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : int(v); }

// Reads `len` digits at `pos`; -1 when any of them is not a digit.
int digits_at(const char *record, int wcount, int pos, int len) {
  if (pos + len > wcount) return -1;
  int v = 0;
  for (int i = pos; i < pos + len; ++i) {
    char c = record[i];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

int current_year() {
  if (window_year) return window_year;
  struct tm now {};
  date_Now(&now);
  return int(full_year(&now));
}

// The full year of two digits: the variable's own century when the digits
// are its year's, else the year of the window [current - 50, current + 49].
long century_of(int two, const struct tm *old) {
  if (!empty_date(old) && full_year(old) > 0 && full_year(old) % 100 == two) return full_year(old);
  long base = current_year() - 50;
  long off = ((two - base) % 100 + 100) % 100;
  return base + off;
}

bool valid(long year, int month, int day) {
  if (month < 0 || month > 11 || year < 0) return false;
  return day >= 1 && day <= date_DaysInMonth(month, int(year));
}

// Reads the record into *out (the date members only); false when the
// record does not hold a valid date.
bool read_date(field_type f, const struct tm *old, struct tm *out) {
  Layout l = layout_of(f);
  int v[3];
  for (int p = 0; p < 3; ++p)
    if ((v[p] = digits_at(f->record, f->wcount, l.pos[p], l.len[p])) < 0) return false;
  *out = *old;
  if (v[MONTH] == 0 && v[DAY] == 0 && v[YEAR] == 0) {
    out->tm_mday = out->tm_mon = out->tm_year = 0;
    return true;
  }
  long year = l.len[YEAR] == 4 ? v[YEAR] : century_of(v[YEAR], old);
  if (!valid(year, v[MONTH] - 1, v[DAY])) return false;
  out->tm_mday = v[DAY];
  out->tm_mon = v[MONTH] - 1;
  out->tm_year = int(year - TM_YEAR_BASE);
  return true;
}

void date_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  const auto *d = static_cast<const struct tm *>(f->var);
  Layout l = layout_of(f);
  int v[3] = {0, 0, 0};
  if (!empty_date(d)) {
    long year = full_year(d);
    bool before = year <= 0; // no year 0 or before to show: 1 January of year 0
    v[YEAR] = before ? 0 : int(l.len[YEAR] == 4 ? clamp(year, 0, 9999) : year % 100);
    v[MONTH] = before ? 1 : clamp(long(d->tm_mon) + 1, 1, 12);
    v[DAY] = before ? 1 : clamp(d->tm_mday, 1, 31);
  }
  char text[16];
  for (char &c : text)
    c = '0';
  for (int p = 0; p < 3; ++p) {
    char part[8];
    std::snprintf(part, sizeof part, "%0*d", l.len[p], v[p]);
    for (int i = 0; i < l.len[p]; ++i)
      text[l.pos[p] + i] = part[i];
  }
  int used = l.len[YEAR] + 4;
  text[used] = '\0';
  px::fields::clock_set_record(s, n, text);
}

void date_store(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  auto *d = static_cast<struct tm *>(f->var);
  struct tm read {};
  if (read_date(f, d, &read)) {
    d->tm_mday = read.tm_mday;
    d->tm_mon = read.tm_mon;
    d->tm_year = read.tm_year;
  }
}

void date_sexit(sed_type s, int n) {
  if (sed_GetBaton(s) != SED_ABORT) date_store(s, n);
}

int date_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, -1);
  if (!f || !f->var) return 1;
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  // A field too short for a date can show none; it stores nothing and can
  // still be left.
  if (f->wcount < 6) return 1;
  struct tm read {};
  if (!read_date(f, static_cast<struct tm *>(f->var), &read)) {
    kb_SetPending(1, KEY_INVALID);
    return 0;
  }
  date_store(s, n);
  return 1;
}

void date_fkey(sed_type s) {
  field_type f = sed_GetField(s, -1);
  px::fields::clock_digit_keys(s, f ? layout_of(f).len[YEAR] + 4 : 0);
}

} // namespace

extern "C" {

short fld_DateOrder = FLD_DATE_MDY;

int fld_SetDateOrder(int order) {
  if (order < FLD_DATE_MDY || order > FLD_DATE_YMD) return -1;
  int old = fld_DateOrder;
  fld_DateOrder = short(order);
  return old;
}

int fld_SetDateWindow(int year) {
  int old = window_year;
  window_year = year > 0 ? year : 0;
  return old;
}

field_funcs_struct date_funcs[1] = {
    {std_fenter, date_fexit, date_fkey, date_senter, date_sexit, short(sizeof(struct tm))}};

} // extern "C"
