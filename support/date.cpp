// Calendar arithmetic on the date record (struct tm). Inside, years are full
// years and every sum is taken in 64 bits; the record's tm_year counts from
// 1900 as libc expects.
#include "px_support.h"

#include <cstring>

const short date_MonthDays[2][13] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0},
};

namespace {

constexpr long TM_YEAR_BASE = 1900;

// Day counts are taken at most this far either way. A result further off has
// a year that tm_year cannot hold anyway, and the limit keeps every sum in 64
// bits (a count near the limits of long would overflow when it is added).
constexpr long DAY_LIMIT = 1L << 40;

struct tm result; // the static record returned by the adding functions

bool leap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

long floor_div(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long floor_mod(long a, long b) { return a - floor_div(a, b) * b; }

// Days from 1 January 1970 to the first of the given month (0-11) of a full
// year, in the proleptic Gregorian calendar; exact for any year.
long serial_of_month(long year, long month) {
  long y = year - (month < 2);
  long era = floor_div(y, 400);
  long yoe = y - era * 400;
  long mp = month >= 2 ? month - 2 : month + 10; // months counted from March
  long doy = (153 * mp + 2) / 5;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse: the full year, month (0-11) and day (1-31) of a day number.
void date_of_serial(long serial, long *year, long *month, long *day) {
  long z = serial + 719468;
  long era = floor_div(z, 146097);
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 2 : mp - 10;
  *year = yoe + era * 400 + (*month < 2);
}

// The day number of `day` counted from the first of a month that may lie
// outside 0-11 (it carries into the year).
long serial_of(long year, long month, long day) {
  return serial_of_month(year + floor_div(month, 12), floor_mod(month, 12)) + day - 1;
}

long full_year(const struct tm *d) { return long(d->tm_year) + TM_YEAR_BASE; }

void set_weekday(struct tm *d) {
  long year = full_year(d) + floor_div(d->tm_mon, 12);
  long s = serial_of(full_year(d), d->tm_mon, d->tm_mday);
  d->tm_wday = int(floor_mod(s + 4, 7)); // 1 January 1970 was a Thursday
  d->tm_yday = int(s - serial_of(year, 0, 1));
}

bool summer_time(int month, int day) {
  if (month >= 4 && month <= 8) return true; // May to September
  if (month == 3) return day >= 28;          // the end of April
  if (month == 9) return day <= 27;          // most of October
  return false;
}

// Carries seconds into minutes, minutes into hours and hours into days (a
// negative field borrows from the next), then the day through its months and
// years, and stores the result with its weekday, day of year and summer-time
// flag. The fields are taken in 64 bits so that large sums do not overflow.
void normalize(struct tm *d, long sec, long min, long hour, long day) {
  min += floor_div(sec, 60);
  sec = floor_mod(sec, 60);
  hour += floor_div(min, 60);
  min = floor_mod(min, 60);
  day += floor_div(hour, 24);
  hour = floor_mod(hour, 24);
  long y, m, dd;
  date_of_serial(serial_of(full_year(d), d->tm_mon, day), &y, &m, &dd);
  d->tm_sec = int(sec);
  d->tm_min = int(min);
  d->tm_hour = int(hour);
  d->tm_mday = int(dd);
  d->tm_mon = int(m);
  d->tm_year = int(y - TM_YEAR_BASE);
  set_weekday(d);
  d->tm_isdst = summer_time(d->tm_mon, d->tm_mday);
}

} // namespace

extern "C" {

void date_Now(struct tm *d) {
  if (!d) return;
  time_t now = time(nullptr);
  localtime_r(&now, d);
}

struct tm *date_Normalize(struct tm *d) {
  if (d) normalize(d, d->tm_sec, d->tm_min, d->tm_hour, d->tm_mday);
  return d;
}

struct tm *date_AddSeconds(const struct tm *d, long seconds) {
  if (!d) return nullptr;
  if (d != &result) result = *d;
  long days = seconds / 86400, rest = seconds % 86400;
  normalize(&result, result.tm_sec + rest % 3600, result.tm_min, result.tm_hour + rest / 3600,
            result.tm_mday + days);
  return &result;
}

struct tm *date_AddDays(const struct tm *d, long days) {
  if (!d) return nullptr;
  if (d != &result) result = *d;
  if (days > DAY_LIMIT) days = DAY_LIMIT;
  if (days < -DAY_LIMIT) days = -DAY_LIMIT;
  normalize(&result, result.tm_sec, result.tm_min, result.tm_hour, result.tm_mday + days);
  return &result;
}

struct tm *date_Weekday(const struct tm *d) {
  if (!d) return nullptr;
  if (d != &result) result = *d;
  set_weekday(&result);
  return &result;
}

int date_IsLeapYear(int year) { return leap(year); }

int date_DaysInMonth(int month, int year) {
  if (month < 0 || month > 12) return 0;
  return date_MonthDays[leap(year)][month];
}

int date_WeekdayOf(int day, int month, int year) {
  return int(floor_mod(serial_of(year, month, day) + 4, 7));
}

int date_IsValid(const struct tm *d) {
  if (!d) return 0;
  if (d->tm_sec < 0 || d->tm_sec > 59 || d->tm_min < 0 || d->tm_min > 59 || d->tm_hour < 0 ||
      d->tm_hour > 23)
    return 0;
  // A cleared record holds no date at all, which is allowed.
  if (d->tm_mday == 0 && d->tm_mon == 0 && d->tm_year == 0) return 1;
  if (d->tm_mon < 0 || d->tm_mon > 11) return 0;
  if (d->tm_mday < 1 || d->tm_mday > date_MonthDays[leap(full_year(d))][d->tm_mon]) return 0;
  struct tm check = *d;
  set_weekday(&check);
  return check.tm_wday == d->tm_wday && check.tm_yday == d->tm_yday;
}

struct tm *date_Copy(struct tm *to, const struct tm *from) {
  if (to && from && to != from) std::memcpy(to, from, sizeof *to);
  return to;
}

struct tm *date_Clear(struct tm *d) {
  if (d) std::memset(d, 0, sizeof *d);
  return d;
}

} // extern "C"
