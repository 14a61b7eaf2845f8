// Date arithmetic on struct tm: normalizing, adding, weekdays, validity.
#include "px_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

namespace {

struct tm make(int year, int mon, int day, int hour = 0, int min = 0, int sec = 0) {
  struct tm d;
  date_Clear(&d);
  d.tm_year = year - 1900;
  d.tm_mon = mon;
  d.tm_mday = day;
  d.tm_hour = hour;
  d.tm_min = min;
  d.tm_sec = sec;
  return d;
}

void expect_date(const struct tm &d, int year, int mon, int day) {
  EXPECT_EQ(d.tm_year + 1900, year);
  EXPECT_EQ(d.tm_mon, mon);
  EXPECT_EQ(d.tm_mday, day);
}

TEST(Date, NormalizeCarriesEveryField) {
  struct Case {
    struct tm in;
    int year, mon, day, hour, min, sec;
  } cases[] = {
      {make(1990, 0, 32), 1990, 1, 1, 0, 0, 0}, // 31 January + 1
      {make(1992, 2, 0), 1992, 1, 29, 0, 0, 0}, // day 0 of March, leap year
      {make(1900, 2, 0), 1900, 1, 28, 0, 0, 0}, // 1900 was not a leap year
      {make(2000, 2, 0), 2000, 1, 29, 0, 0, 0}, // 2000 was
      {make(1999, 11, 31, 23, 59, 60), 2000, 0, 1, 0, 0, 0},
      {make(2000, 0, 1, 0, 0, -1), 1999, 11, 31, 23, 59, 59}, // borrowing
      {make(2000, 14, 1), 2001, 2, 1, 0, 0, 0},               // month carries into the year
      {make(2000, -1, 1), 1999, 11, 1, 0, 0, 0},
      {make(2000, 0, 1, 49), 2000, 0, 3, 1, 0, 0},
      {make(2000, 0, -365), 1998, 11, 31, 0, 0, 0},
      {make(2001, 0, 1 + 146097), 2401, 0, 1, 0, 0, 0}, // a full 400-year cycle
  };
  for (const Case &c : cases) {
    struct tm d = c.in;
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.mon << "-" << c.day);
    EXPECT_EQ(date_Normalize(&d), &d);
    expect_date(d, c.year, c.mon, c.day);
    EXPECT_EQ(d.tm_hour, c.hour);
    EXPECT_EQ(d.tm_min, c.min);
    EXPECT_EQ(d.tm_sec, c.sec);
    EXPECT_TRUE(date_IsValid(&d));
  }
}

TEST(Date, WeekdayAndDayOfYearAgreeWithLibc) {
  struct tm d = make(1990, 0, 1);
  struct tm *w = date_Weekday(&d);
  EXPECT_EQ(w->tm_wday, 1); // Monday
  EXPECT_EQ(w->tm_yday, 0);
  EXPECT_EQ(d.tm_wday, 0); // the caller's record is only read
  EXPECT_EQ(date_WeekdayOf(1, 0, 1990), 1);
  EXPECT_EQ(date_WeekdayOf(29, 1, 2024), 4); // Thursday
  // Every day over several decades against timegm.
  for (int day = 0; day < 20000; day += 7) {
    struct tm a = make(1970, 0, 1 + day);
    date_Normalize(&a);
    struct tm b = make(1970, 0, 1 + day);
    time_t t = timegm(&b);
    gmtime_r(&t, &b);
    ASSERT_EQ(a.tm_year, b.tm_year);
    ASSERT_EQ(a.tm_mon, b.tm_mon);
    ASSERT_EQ(a.tm_mday, b.tm_mday);
    ASSERT_EQ(a.tm_wday, b.tm_wday);
    ASSERT_EQ(a.tm_yday, b.tm_yday);
  }
}

TEST(Date, AddingWorksOnACopy) {
  struct tm d = make(1999, 1, 28, 12);
  struct tm *r = date_AddDays(&d, 1);
  expect_date(*r, 1999, 2, 1);
  expect_date(d, 1999, 1, 28);
  r = date_AddDays(&d, 365 * 3 + 1 + 1); // three years, one of them leap, and a day
  expect_date(*r, 2002, 2, 1);
  r = date_AddDays(&d, -400 * 365 - 97); // 400 years back, exactly
  expect_date(*r, 1599, 1, 28);
  r = date_AddSeconds(&d, 12 * 3600 + 61);
  expect_date(*r, 1999, 2, 1);
  EXPECT_EQ(r->tm_hour, 0);
  EXPECT_EQ(r->tm_min, 1);
  EXPECT_EQ(r->tm_sec, 1);
  r = date_AddSeconds(&d, -86400L * 59 - 1);
  expect_date(*r, 1998, 11, 31);
  EXPECT_EQ(r->tm_hour, 11);
  EXPECT_EQ(r->tm_sec, 59);
  // Adding to the static result itself.
  r = date_AddDays(date_AddDays(&d, 1), 1);
  expect_date(*r, 1999, 2, 2);
}

TEST(Date, HugeAmountsStayDefined) {
  // A large count still lands where it should: there and back again.
  const struct tm d = make(1970, 0, 1, 6, 30, 15);
  struct tm there = *date_AddDays(&d, 100000000000L); // some 274 million years
  EXPECT_EQ(there.tm_year + 1900L, 273792670L);
  EXPECT_EQ(there.tm_mon, 8); // 13 September
  EXPECT_EQ(there.tm_mday, 13);
  struct tm back = *date_AddDays(&there, -100000000000L);
  expect_date(back, 1970, 0, 1);
  EXPECT_EQ(back.tm_hour, 6);
  // Counts at the ends of long would overflow if they were added as they are;
  // they give some far-off date with every field in range.
  for (long n : {LONG_MAX, LONG_MIN, LONG_MAX - 1, LONG_MIN + 1}) {
    SCOPED_TRACE(n);
    for (int add_seconds = 0; add_seconds < 2; ++add_seconds) {
      const struct tm *r = add_seconds ? date_AddSeconds(&d, n) : date_AddDays(&d, n);
      EXPECT_GE(r->tm_mon, 0);
      EXPECT_LE(r->tm_mon, 11);
      EXPECT_GE(r->tm_mday, 1);
      EXPECT_LE(r->tm_mday, 31);
      EXPECT_LE(r->tm_hour, 23);
      EXPECT_LE(r->tm_min, 59);
      EXPECT_LE(r->tm_sec, 59);
    }
  }
  expect_date(d, 1970, 0, 1); // the caller's record is only read
}

TEST(Date, SummerTimeFlagFollowsTheCalendarRule) {
  struct Case {
    int mon, day, flag;
  } cases[] = {{3, 27, 0}, {3, 28, 1}, {4, 1, 1}, {8, 30, 1}, {9, 27, 1}, {9, 28, 0}, {0, 15, 0}};
  for (const Case &c : cases) {
    struct tm d = make(2020, c.mon, c.day);
    EXPECT_EQ(date_Normalize(&d)->tm_isdst, c.flag) << c.mon << "/" << c.day;
  }
}

TEST(Date, CalendarQueries) {
  EXPECT_TRUE(date_IsLeapYear(2000));
  EXPECT_TRUE(date_IsLeapYear(1992));
  EXPECT_FALSE(date_IsLeapYear(1900));
  EXPECT_FALSE(date_IsLeapYear(1991));
  EXPECT_EQ(date_DaysInMonth(1, 1992), 29);
  EXPECT_EQ(date_DaysInMonth(1, 1900), 28);
  EXPECT_EQ(date_DaysInMonth(11, 2000), 31);
  EXPECT_EQ(date_DaysInMonth(12, 2000), 0);
  EXPECT_EQ(date_DaysInMonth(-1, 2000), 0);
  EXPECT_EQ(date_MonthDays[1][1], 29);
}

TEST(Date, Validity) {
  struct tm d = make(2021, 5, 30, 23, 59, 59);
  date_Normalize(&d);
  EXPECT_TRUE(date_IsValid(&d));
  struct tm bad = d;
  bad.tm_wday = (bad.tm_wday + 1) % 7;
  EXPECT_FALSE(date_IsValid(&bad));
  bad = d;
  bad.tm_yday += 1;
  EXPECT_FALSE(date_IsValid(&bad));
  bad = d;
  bad.tm_mday = 31; // June has 30
  EXPECT_FALSE(date_IsValid(&bad));
  bad = d;
  bad.tm_hour = 24;
  EXPECT_FALSE(date_IsValid(&bad));
  bad = d;
  bad.tm_mon = 12;
  EXPECT_FALSE(date_IsValid(&bad));
  struct tm empty;
  date_Clear(&empty);
  EXPECT_TRUE(date_IsValid(&empty)); // no date at all
  empty.tm_min = 60;
  EXPECT_FALSE(date_IsValid(&empty));
}

TEST(Date, NowCopyAndClear) {
  struct tm now;
  date_Now(&now);
  EXPECT_GE(now.tm_year + 1900, 2020);
  struct tm copy;
  EXPECT_EQ(date_Copy(&copy, &now), &copy);
  EXPECT_EQ(copy.tm_mday, now.tm_mday);
  EXPECT_EQ(copy.tm_sec, now.tm_sec);
  date_Clear(&copy);
  EXPECT_EQ(copy.tm_year, 0);
  EXPECT_EQ(copy.tm_mday, 0);
}

} // namespace
