// Date, time and rating fields on the memory display: what a struct tm (or
// a rating) shows as, what typing does to it, which dates and times are
// refused, the century kept or read through the two-digit window, and round
// trips from the variable through the record and back in every date order
// and time style.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "px_fields.h"
#include "px_spc.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

struct tm date(int year, int month, int day) {
  struct tm d {};
  d.tm_year = year - 1900;
  d.tm_mon = month - 1;
  d.tm_mday = day;
  return d;
}

struct tm clock_at(int h, int m, int s) {
  struct tm t {};
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

class Clock : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    old_window_ = fld_SetDateWindow(2026);
  }
  void TearDown() override {
    close();
    fld_SetDateOrder(FLD_DATE_MDY);
    fld_SetTimeStyle(FLD_TIME_24);
    fld_SetDateWindow(old_window_);
    RuntimeTest::TearDown();
  }
  void close() {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    sed = nullptr;
  }
  // One field of the template on var, loaded and painted; returns its record.
  std::string open(const char *tmpl, void *var, field_funcs_struct *funcs) {
    close();
    menu_type m = menu_Open();
    std::string markup = std::string("@f[") + tmpl + "]";
    menu_Printf(m, markup.c_str(), var, funcs);
    menu_Flush(m);
    sed = sed_Open(m);
    sed_Repaint(sed);
    return sed_GetRecord(sed, 0);
  }
  int go(const std::string &script) {
    keys(script);
    int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  sed_type sed = nullptr;

private:
  int old_window_ = 0;
};

std::string ymd(const struct tm &d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
  return buf;
}

std::string hms(const struct tm &t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

TEST_F(Clock, SettersKeepTheStartValuesAndRefuseOthers) {
  EXPECT_EQ(FLD_DATE_MDY, fld_DateOrder);
  EXPECT_EQ(FLD_TIME_24, fld_TimeStyle);
  EXPECT_EQ(FLD_DATE_MDY, fld_SetDateOrder(FLD_DATE_YMD));
  EXPECT_EQ(-1, fld_SetDateOrder(3));
  EXPECT_EQ(-1, fld_SetDateOrder(-1));
  EXPECT_EQ(FLD_DATE_YMD, fld_DateOrder);
  EXPECT_EQ(FLD_TIME_24, fld_SetTimeStyle(FLD_TIME_12));
  EXPECT_EQ(-1, fld_SetTimeStyle(2));
  EXPECT_EQ(FLD_TIME_12, fld_TimeStyle);
  EXPECT_EQ(static_cast<short>(sizeof(struct tm)), date_funcs->vsize);
  EXPECT_EQ(static_cast<short>(sizeof(struct tm)), time_funcs->vsize);
  EXPECT_EQ(static_cast<short>(sizeof(int)), range_funcs->vsize);
}

// Variable -> record -> variable with Enter alone: the record in each order,
// and the value unchanged, the century included (1926 stays 1926, 2075 and
// 1900 too, although the window would read their digits otherwise).
TEST_F(Clock, DatesRoundTripInEveryOrder) {
  struct Case {
    int order;
    const char *tmpl;
    struct tm value;
    const char *record;
  } const cases[] = {
      {FLD_DATE_MDY, "##/##/##", date(1990, 12, 31), "123190"},
      {FLD_DATE_DMY, "##/##/##", date(1990, 12, 31), "311290"},
      {FLD_DATE_YMD, "##-##-##", date(1990, 12, 31), "901231"},
      {FLD_DATE_MDY, "##/##/##", date(2026, 2, 28), "022826"},
      {FLD_DATE_DMY, "##/##/##", date(1926, 6, 15), "150626"},
      {FLD_DATE_YMD, "##-##-##", date(2124, 2, 29), "240229"},
      {FLD_DATE_MDY, "##/##/##", date(1900, 3, 5), "030500"},
      {FLD_DATE_DMY, "##/##/##", date(2075, 1, 1), "010175"},
      {FLD_DATE_MDY, "##/##/####", date(2026, 7, 4), "07042026"},
      {FLD_DATE_DMY, "##.##.####", date(1815, 6, 18), "18061815"},
      {FLD_DATE_YMD, "####-##-##", date(2000, 2, 29), "20000229"},
      {FLD_DATE_MDY, "##/##/##", {}, "000000"}, // the empty date
      {FLD_DATE_YMD, "####-##-##", {}, "00000000"},
  };
  for (const Case &c : cases) {
    fld_SetDateOrder(c.order);
    struct tm var = c.value;
    var.tm_hour = 7, var.tm_wday = 3; // not the date kind's to touch
    SCOPED_TRACE(std::string(c.tmpl) + " " + c.record);
    EXPECT_EQ(c.record, open(c.tmpl, &var, date_funcs));
    EXPECT_EQ(1, go("{ENTER}"));
    EXPECT_EQ(ymd(c.value), ymd(var));
    EXPECT_EQ(7, var.tm_hour);
    EXPECT_EQ(3, var.tm_wday);
  }
}

TEST_F(Clock, YearsBeforeOneShowAsTheFirstOfJanuary) {
  struct tm var = date(-5, 6, 15);
  EXPECT_EQ("010100", open("##/##/##", &var, date_funcs));
  var = date(2026, 13, 40); // out of range: shown clamped
  EXPECT_EQ("123126", open("##/##/##", &var, date_funcs));
}

// Typed dates in month-day-year order, the window centred on 2026: two
// typed year digits become a year from 1976 to 2075, unless they are the
// variable's own.
TEST_F(Clock, TypedDatesAndTheCentury) {
  struct Case {
    struct tm start;
    const char *keys;
    const char *stored;
  } const cases[] = {
      {date(2026, 5, 1), "123190{ENTER}", "1990-12-31"},
      {date(2026, 5, 1), "010175{ENTER}", "2075-01-01"},
      {date(2026, 5, 1), "010176{ENTER}", "1976-01-01"},
      {date(1926, 5, 1), "010126{ENTER}", "1926-01-01"}, // its own digits: its century
      {date(1926, 5, 1), "{END}7{ENTER}", "2027-05-01"}, // changed: the window
      {date(2150, 5, 1), "{RIGHT}{RIGHT}{RIGHT}9{ENTER}", "2150-05-09"},
      {{}, "0101{ENTER}", "2000-01-01"},                   // from the empty date
      {date(1990, 12, 31), "000000{ENTER}", "1900-00-00"}, // emptied
      {date(1990, 12, 31), "{END}{BACKSPACE}{BACKSPACE}{DEL}{ENTER}", "2000-12-30"},
      {date(1990, 12, 31), "{HOME}{INS}{LEFT}0{ENTER}", "1990-02-31 refused"},
  };
  for (const Case &c : cases) {
    struct tm var = c.start;
    SCOPED_TRACE(c.keys);
    open("##/##/##", &var, date_funcs);
    std::string want = c.stored;
    if (want.find("refused") != std::string::npos) {
      // 31 February is refused: the notice takes a key, Escape then leaves
      // through an exit that refuses again, so the script ends the run.
      EXPECT_THROW(go(std::string(c.keys) + " {ESC} "), KeysEnded);
      EXPECT_EQ(ymd(c.start), ymd(var)) << "a refused date leaves the variable alone";
      continue;
    }
    EXPECT_EQ(1, go(c.keys));
    if (want == "1900-00-00")
      EXPECT_TRUE(var.tm_mday == 0 && var.tm_mon == 0 && var.tm_year == 0) << ymd(var);
    else
      EXPECT_EQ(want, ymd(var));
  }
}

TEST_F(Clock, ThirtiethOfFebruaryIsRefusedUntilMended) {
  struct tm var = date(1990, 1, 1);
  open("##/##/##", &var, date_funcs);
  // Refused: a beep, the notice waits for a key (the blank), and the field
  // is edited again; the 28th is taken.
  EXPECT_EQ(1, go("023090{ENTER} {LEFT}{LEFT}{LEFT}28{ENTER}"));
  EXPECT_EQ("1990-02-28", ymd(var));
  ASSERT_FALSE(px::memdisp::sounds().empty());
  EXPECT_EQ(1500, px::memdisp::sounds().back().tone);

  // Storing at the end of a run never writes an invalid date either.
  for (const char *record : {"023090", "133190", "120090", "12 190"}) {
    var = date(1990, 1, 1);
    open("##/##/##", &var, date_funcs);
    sed_SetRecord(sed, 0, record);
    date_funcs->sexit(sed, 0);
    EXPECT_EQ("1990-01-01", ymd(var)) << record;
  }
  fld_SetDateOrder(FLD_DATE_YMD);
  var = date(1990, 1, 1);
  open("####-##-##", &var, date_funcs);
  sed_SetRecord(sed, 0, "20240229");
  date_funcs->sexit(sed, 0);
  EXPECT_EQ("2024-02-29", ymd(var)) << "a leap year's 29 February";
  sed_SetRecord(sed, 0, "21000229");
  date_funcs->sexit(sed, 0);
  EXPECT_EQ("2024-02-29", ymd(var)) << "2100 is not a leap year";
}

TEST_F(Clock, DateFieldOnScreen) {
  struct tm var = date(2026, 12, 20);
  open("##/##/####", &var, date_funcs);
  EXPECT_EQ("12/20/2026", screen(0, 0, 10));
  EXPECT_THROW(go("3{ESC} "), KeysEnded); // refused on Escape, then the script ends
  EXPECT_EQ("30/00/0000", screen(0, 0, 10)) << "a fresh field becomes zeros before the digit";
  EXPECT_EQ("2026-12-20", ymd(var)) << "the zeros were refused";
}

// Time round trips: every style, with and without seconds, and the hours
// around noon and midnight.
TEST_F(Clock, TimesRoundTripInEveryStyle) {
  struct Case {
    int style;
    const char *tmpl;
    struct tm value;
    const char *record;
    const char *stored;
  } const cases[] = {
      {FLD_TIME_24, "##:##:##", clock_at(13, 5, 9), "130509", "13:05:09"},
      {FLD_TIME_24, "##:##:##", clock_at(0, 0, 0), "000000", "00:00:00"},
      {FLD_TIME_24, "##:##:##", clock_at(23, 59, 59), "235959", "23:59:59"},
      {FLD_TIME_24, "##:##", clock_at(13, 5, 9), "1305", "13:05:00"}, // no room for seconds
      {FLD_TIME_24, "##", clock_at(7, 30, 0), "07", "07:00:00"},
      {FLD_TIME_12, "######", clock_at(13, 5, 0), "0105pm", "13:05:00"},
      {FLD_TIME_12, "######", clock_at(0, 5, 0), "1205am", "00:05:00"},
      {FLD_TIME_12, "######", clock_at(12, 5, 0), "1205pm", "12:05:00"},
      {FLD_TIME_12, "######", clock_at(11, 59, 0), "1159am", "11:59:00"},
      {FLD_TIME_12, "##:##:##/##", clock_at(23, 59, 59), "115959pm", "23:59:59"},
      {FLD_TIME_12, "##:##:##/##", clock_at(0, 0, 1), "120001am", "00:00:01"},
      {FLD_TIME_12, "###", clock_at(15, 0, 0), "15", "15:00:00"}, // too short for the mark
  };
  for (const Case &c : cases) {
    fld_SetTimeStyle(c.style);
    struct tm var = c.value;
    var.tm_mday = 9;
    SCOPED_TRACE(std::string(c.tmpl) + " " + c.record);
    std::string rec = open(c.tmpl, &var, time_funcs);
    EXPECT_EQ(c.record, rec.substr(0, std::strlen(c.record)));
    EXPECT_EQ(1, go("{ENTER}"));
    EXPECT_EQ(c.stored, hms(var));
    EXPECT_EQ(9, var.tm_mday);
  }
}

TEST_F(Clock, TypedTimes) {
  struct Case {
    int style;
    struct tm start;
    const char *keys;
    const char *stored; // nullptr: refused
  } const cases[] = {
      {FLD_TIME_24, clock_at(13, 5, 9), "0930{ENTER}", "09:30:00"},
      {FLD_TIME_24, clock_at(13, 5, 9), "{END}{BACKSPACE}{BACKSPACE}{ENTER}", "13:05:00"},
      {FLD_TIME_24, clock_at(13, 5, 9), "2400{ENTER}", nullptr},
      {FLD_TIME_24, clock_at(13, 5, 9), "0960{ENTER}", nullptr},
      {FLD_TIME_24, clock_at(13, 5, 9), "a{ENTER}", "13:05:09"}, // no mark in this style
      {FLD_TIME_12, clock_at(13, 5, 0), "1205{ENTER}", "12:05:00"},
      {FLD_TIME_12, clock_at(13, 5, 0), "1205a{ENTER}", "00:05:00"},
      {FLD_TIME_12, clock_at(1, 5, 0), "P{ENTER}", "13:05:00"},
      {FLD_TIME_12, clock_at(1, 5, 0), "{END}{RIGHT}{RIGHT}9{ENTER}",
       "01:09:00"}, // not onto the mark
  };
  for (const Case &c : cases) {
    fld_SetTimeStyle(c.style);
    struct tm var = c.start;
    SCOPED_TRACE(c.keys);
    open(c.style == FLD_TIME_12 ? "##:##/##" : "##:##:##", &var, time_funcs);
    if (!c.stored) {
      EXPECT_THROW(go(std::string(c.keys) + " {ESC} "), KeysEnded);
      EXPECT_EQ(hms(c.start), hms(var)) << "a refused time leaves the variable alone";
      continue;
    }
    EXPECT_EQ(1, go(c.keys));
    EXPECT_EQ(c.stored, hms(var));
  }
}

TEST_F(Clock, TimeStoreReadsTheRecordFromTheRight) {
  struct Case {
    const char *record;
    const char *stored; // nullptr: nothing stored
  } const cases[] = {
      {"130509", "13:05:09"}, {"1305", "13:05:00"}, {"7", "07:00:00"}, {"0105pm", "13:05:00"},
      {"1205AM", "00:05:00"}, {"      ", nullptr},  {"12 5", nullptr}, {"1260", nullptr},
  };
  struct tm var = clock_at(8, 8, 8);
  open("######", &var, time_funcs);
  for (const Case &c : cases) {
    var = clock_at(8, 8, 8);
    sed_SetRecord(sed, 0, c.record);
    time_funcs->sexit(sed, 0);
    EXPECT_EQ(c.stored ? c.stored : "08:08:08", hms(var)) << c.record;
  }
}

// A click that brings the cursor to a date field leaves it fresh, as Tab
// would: the first digit typed starts from zeros.
TEST_F(Clock, AClickedDateFieldStaysFresh) {
  ASSERT_NE(0, hard_InitMouse());
  char name[6] = "";
  struct tm var = date(2026, 5, 1);
  menu_type m = menu_Open();
  menu_Printf(m, "@f[#####]@p[1,0]@f[##/##/##]", name, string_funcs, &var, date_funcs);
  menu_Flush(m);
  sed = sed_Open(m);
  sed_SetMouse(sed, sedmou_Click);
  sed_Repaint(sed);
  EXPECT_EQ(2, go("ab{M}(0,1,1){M}(0,1,4){M}(0,1,0)1231{ENTER}"));
  EXPECT_STREQ("ab", name);
  EXPECT_EQ("2000-12-31", ymd(var)) << "the year digits were zeros, read as 2000";
}

// Fields too short for a date or for two time digits show what fits and
// store nothing, but can be left: an exit that always refused would hold
// the cursor for good.
TEST_F(Clock, FieldsTooShortStoreNothingButCanBeLeft) {
  struct tm var = date(1990, 12, 31);
  open("##/##", &var, date_funcs);
  EXPECT_EQ(1, go("0101{ENTER}"));
  EXPECT_EQ("1990-12-31", ymd(var));
  var = clock_at(13, 5, 9);
  open("#", &var, time_funcs);
  EXPECT_EQ(1, go("7{ENTER}"));
  EXPECT_EQ("13:05:09", hms(var));
}

TEST_F(Clock, RatingKeys) {
  struct Case {
    int start;
    const char *keys;
    int value;
    const char *shown;
  } const cases[] = {
      {5, "{RIGHT}{RIGHT}", 7, "*******   "},
      {10, "{RIGHT}", 10, "**********"},
      {1, "{LEFT}{LEFT}", 1, "*         "},
      {5, "0", 10, "**********"},
      {5, "3", 3, "***       "},
      {12, "", 12, "**********"}, // set by the program: ten asterisks, left alone
      {12, "{LEFT}", 9, "*********"},
      {0, "{RIGHT}", 1, "*         "},
      {-4, "x", -4, "          "},
  };
  for (const Case &c : cases) {
    int var = c.start;
    SCOPED_TRACE(c.keys);
    open("##########", &var, range_funcs);
    keys(c.keys);
    keys("{ESC}");
    EXPECT_EQ(0, sed_Go(sed));
    EXPECT_EQ(c.value, var);
    EXPECT_EQ(std::string(c.shown) + std::string(10 - std::strlen(c.shown), ' '), screen(0, 0, 10));
  }
  int var = 8;
  open("#####", &var, range_funcs);
  EXPECT_EQ("*****", screen(0, 0, 5)) << "at most the field's length";
}

} // namespace
