// Time fields: the variable is a struct tm (only tm_sec, tm_min and tm_hour
// are read and written), the record its hours, minutes and seconds as two
// digits each, as many pairs as the field holds. In the 12-hour style the
// hours show 12, 1, ..., 11 and the last two positions of a field longer
// than 3 hold "am" or "pm"; typing "a" or "p" sets the mark. Only valid
// times are stored.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "clock_digits.h"
#include "px_fields.h"
#include "px_kb.h"

namespace {

bool twelve_hour(const field_type f) { return fld_TimeStyle == FLD_TIME_12 && f->wcount > 3; }

// Positions that hold digits: the pairs (at most three) that fit before the
// mark; a position left over stays blank.
int digit_count(const field_type f) {
  int room = twelve_hour(f) ? f->wcount - 2 : f->wcount;
  return room >= 6 ? 6 : room / 2 * 2;
}

struct Clock {
  int hour, min, sec;
};

// Reads the record: trailing characters other than digits are skipped, an
// "a" or "p" among them marking the 12-hour form; the digits before them
// are, from the right, the seconds (with six or more), the minutes (with
// four or more) and the hours. EMPTY when there is no digit at all (nothing
// to store, and nothing wrong: a field too short for two digits, or one a
// format emptied), BAD when a character among the digits is not one or the
// time is not valid.
enum class Read { OK, EMPTY, BAD };

Read read_time(const field_type f, Clock *out) {
  const char *r = f->record;
  int end = int(std::strlen(r));
  int mark = 0;
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(r[end - 1]))) {
    char c = char(std::tolower(static_cast<unsigned char>(r[end - 1])));
    if (c == 'a' || c == 'p') mark = c;
    --end;
  }
  if (end == 0) return Read::EMPTY;
  for (int i = 0; i < end; ++i)
    if (!std::isdigit(static_cast<unsigned char>(r[i]))) return Read::BAD;
  auto number = [r](int from, int to) {
    long v = 0;
    for (int i = from; i < to && v < 1000; ++i)
      v = v * 10 + (r[i] - '0');
    return int(v);
  };
  Clock c{0, 0, 0};
  int hours_end = end;
  if (end >= 6) {
    c.sec = number(end - 2, end);
    hours_end -= 2;
  }
  if (end >= 4) {
    c.min = number(hours_end - 2, hours_end);
    hours_end -= 2;
  }
  c.hour = number(0, hours_end);
  if (mark) c.hour = c.hour % 12 + (mark == 'p' ? 12 : 0);
  if (c.sec > 59 || c.min > 59 || c.hour > 23) return Read::BAD;
  *out = c;
  return Read::OK;
}

void time_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  const auto *t = static_cast<const struct tm *>(f->var);
  int hour = t->tm_hour >= 0 && t->tm_hour <= 23 ? t->tm_hour : 0;
  int min = t->tm_min >= 0 && t->tm_min <= 59 ? t->tm_min : 0;
  int sec = t->tm_sec >= 0 && t->tm_sec <= 59 ? t->tm_sec : 0;
  bool twelve = twelve_hour(f);
  int shown = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d%02d%02d", shown, min, sec);
  int count = digit_count(f);
  int room = twelve ? f->wcount - 2 : f->wcount;
  char text[80];
  int len = 0;
  for (int i = 0; i < room && len < 76; ++i)
    text[len++] = i < count ? digits[i] : ' ';
  if (twelve) {
    text[len++] = hour < 12 ? 'a' : 'p';
    text[len++] = 'm';
  }
  text[len] = '\0';
  px::fields::clock_set_record(s, n, text);
}

void time_store(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  Clock c;
  if (read_time(f, &c) != Read::OK) return;
  auto *t = static_cast<struct tm *>(f->var);
  t->tm_hour = c.hour;
  t->tm_min = c.min;
  t->tm_sec = c.sec;
}

void time_sexit(sed_type s, int n) {
  if (sed_GetBaton(s) != SED_ABORT) time_store(s, n);
}

int time_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, -1);
  if (!f || !f->var) return 1;
  if (fld_ApplyFormat(s, n)) sed_RepaintField(s, n);
  Clock c;
  if (read_time(f, &c) == Read::BAD) {
    kb_SetPending(1, KEY_INVALID);
    return 0;
  }
  time_store(s, n);
  return 1;
}

// "a" and "p" set the 12-hour mark.
void mark_key(sed_type s, int n, int c) {
  field_type f = sed_GetField(s, n);
  c = std::tolower(c);
  if (!f || !twelve_hour(f) || (c != 'a' && c != 'p')) return;
  field_SetChar(f, f->wcount - 2, c);
  field_SetChar(f, f->wcount - 1, 'm');
  sed_RepaintField(s, n);
}

void time_fkey(sed_type s) {
  field_type f = sed_GetField(s, -1);
  px::fields::clock_digit_keys(s, f ? digit_count(f) : 0, mark_key);
}

} // namespace

extern "C" {

short fld_TimeStyle = FLD_TIME_24;

int fld_SetTimeStyle(int style) {
  if (style != FLD_TIME_24 && style != FLD_TIME_12) return -1;
  int old = fld_TimeStyle;
  fld_TimeStyle = short(style);
  return old;
}

field_funcs_struct time_funcs[1] = {
    {std_fenter, time_fexit, time_fkey, time_senter, time_sexit, short(sizeof(struct tm))}};

} // extern "C"
