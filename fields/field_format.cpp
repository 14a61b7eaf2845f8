// The format specification of text fields (data 2): white space, decimal
// places, thousands separators, case, justification and padding, applied to a
// copy of the record in a fixed order; and the validation list (data 1).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "px_fields.h"
#include "px_guard.hpp"

char fld_DecimalPoint = '.';
char fld_Thousands = ',';

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void strip_space(std::string &s) { s.erase(std::remove_if(s.begin(), s.end(), is_space), s.end()); }

std::string trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

void justify(std::string &s, int length, int how) { // 1 left, 2 right, 3 centre
  std::string t = trimmed(s);
  int pad = std::max(0, length - static_cast<int>(t.size()));
  if (how == 1)
    s = t + std::string(static_cast<size_t>(pad), ' ');
  else if (how == 2)
    s = std::string(static_cast<size_t>(pad), ' ') + t;
  else
    s = std::string(static_cast<size_t>(pad / 2), ' ') + t +
        std::string(static_cast<size_t>(pad - pad / 2), ' ');
}

void decimal_places(std::string &s, int length, int n) {
  if (s.find_first_of("Ee") != std::string::npos) return;
  size_t p = s.find(fld_DecimalPoint);
  if (p != std::string::npos) {
    n = std::max(0, std::min(n, length - static_cast<int>(p) - 1));
    if (n == 0) {
      s.erase(p);
      return;
    }
    int have = static_cast<int>(s.size() - p - 1);
    if (have < n) {
      s.append(static_cast<size_t>(n - have), '0');
      return;
    }
    if (have > n) {
      bool up = s[p + 1 + static_cast<size_t>(n)] > '4';
      s.erase(p + 1 + static_cast<size_t>(n));
      if (up) {
        long i = static_cast<long>(s.size()) - 1;
        for (; i >= 0; --i) {
          char &c = s[static_cast<size_t>(i)];
          if (c == fld_DecimalPoint) continue;
          if (!std::isdigit(static_cast<unsigned char>(c))) break;
          if (c != '9') {
            ++c;
            break;
          }
          c = '0';
        }
        // The carry ran off the digits: a new leading 1 (behind any sign).
        if (i < 0 || !std::isdigit(static_cast<unsigned char>(s[static_cast<size_t>(i)])))
          s.insert(static_cast<size_t>(i + 1), 1, '1');
      }
    }
    return;
  }
  n = std::max(0, std::min(n, length - static_cast<int>(s.size()) - 1));
  if (n > 0) {
    s += fld_DecimalPoint;
    s.append(static_cast<size_t>(n), '0');
  }
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Thousands separators in a right-justified text, keeping its length. From
// the decimal point (or the end) towards the front, a separator goes before
// every third digit that has another digit before it, the characters in
// front moving one place left (the first one is lost). A separator anywhere
// else (before the first digit, after the point, out of step) is removed,
// the characters in front moving one place right and a blank entering at the
// front. Removing every separator first and then placing them gives the same
// text as doing both in one pass. When the first character was pushed out
// and a blank ends up in its place, it is put back.
void insert_thousands(std::string &s, int length) {
  if (static_cast<int>(s.size()) != length) justify(s, length, 2);
  const char first = s[0];
  long first_at = 0; // where the text's first character stands now
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] != fld_Thousands) continue;
    s.erase(i, 1);
    s.insert(s.begin(), ' ');
    ++first_at;
    ++i; // the characters in front moved right: look at this place again
  }
  size_t point = s.find(fld_DecimalPoint);
  if (point == std::string::npos) point = s.size();
  long i = static_cast<long>(point) - 1;
  for (int count = 1; i > 0 && is_digit(s[static_cast<size_t>(i)]); ++count) {
    if (count % 3 == 0 && is_digit(s[static_cast<size_t>(i - 1)])) {
      s.erase(0, 1);
      s.insert(static_cast<size_t>(i - 1), 1, fld_Thousands);
      --first_at;
      i -= 2;
    } else {
      --i;
    }
  }
  if (first_at < 0 && s[0] == ' ' && first != ' ') s[0] = first;
}

void remove_thousands(std::string &s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == fld_Thousands) {
      s.erase(i, 1);
      s.insert(s.begin(), ' ');
    }
}

void set_case(std::string &s, int how) { // 1 upper, 2 lower, 3 proper, 4 reverse proper
  bool start = true;
  for (char &c : s) {
    auto u = static_cast<unsigned char>(c);
    if (how == 1)
      c = static_cast<char>(std::toupper(u));
    else if (how == 2)
      c = static_cast<char>(std::tolower(u));
    else if (how == 3)
      c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    else
      c = static_cast<char>(start ? std::tolower(u) : std::toupper(u));
    start = c == ' ';
  }
}

bool same_char(char a, char b, bool nocase) {
  if (nocase)
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  return a == b;
}

// Compares two texts as a validation list does: blanks left out when
// noblank, only the first prefix characters (after that) when prefix > 0.
// Works in place, so a validation never needs memory.
bool same_value(const char *a, const char *ae, const char *b, const char *be, bool nocase,
                bool noblank, int prefix) {
  for (int n = 0;; ++n) {
    if (noblank) {
      while (a < ae && *a == ' ')
        ++a;
      while (b < be && *b == ' ')
        ++b;
    }
    bool cut = prefix > 0 && n >= prefix;
    bool a_done = cut || a == ae, b_done = cut || b == be;
    if (a_done || b_done) return a_done && b_done;
    if (!same_char(*a++, *b++, nocase)) return false;
  }
}

} // namespace

extern "C" {

// The formatting works on a std::string copy; when memory runs out the text
// is left as it was and the answer is 0 (unchanged).
int fld_DecimalPlaces(char *text, int length, int places) {
  if (!text) return 0;
  return px::guard(0, [&] {
    std::string s(text);
    decimal_places(s, length, places);
    bool changed = s != text;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return changed ? 1 : 0;
  });
}

int fld_PlaceSeparators(char *text, int length) {
  if (!text || length <= 0 || static_cast<int>(std::strlen(text)) > length) return 0;
  return px::guard(0, [&] {
    std::string s(text);
    insert_thousands(s, length);
    if (s == text) return 0;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return 1;
  });
}

int fld_Format(char *record, int length, const char *spec) {
  if (!record || !spec || !*spec || length <= 0) return 0;
  bool strip = false;
  int places = -1, comma = 0, kase = 0, just = 0, pad = 0;
  for (const char *p = spec; *p; ++p) {
    bool neg = false;
    if (*p == '!') {
      neg = true;
      if (!*++p) break;
    }
    char c = *p;
    if (c == 'c' && !neg)
      strip = true;
    else if (std::isdigit(static_cast<unsigned char>(c)) && !neg)
      places = c - '0';
    else if (c == ',')
      comma = neg ? 2 : 1;
    else if (c == 'U')
      kase = neg ? 2 : 1;
    else if (c == 'l')
      kase = neg ? 1 : 2;
    else if (c == 'P')
      kase = neg ? 4 : 3;
    else if (c == '<')
      just = neg ? 2 : 1;
    else if (c == '>')
      just = neg ? 1 : 2;
    else if (c == '^' && !neg)
      just = 3;
    else if (c == '_')
      pad = neg ? 2 : 1;
  }
  return px::guard(0, [&] {
    std::string s(record);
    if (strip) strip_space(s);
    if (places >= 0) {
      strip_space(s);
      decimal_places(s, length, places);
      justify(s, length, 2);
    }
    if (comma == 1) {
      justify(s, length, 2);
      insert_thousands(s, length);
    } else if (comma == 2) {
      remove_thousands(s);
    }
    if (kase) set_case(s, kase);
    if (just) justify(s, length, just);
    if (pad == 1 && static_cast<int>(s.size()) < length)
      s.append(static_cast<size_t>(length) - s.size(), ' ');
    else if (pad == 2)
      s.erase(s.find_last_not_of(' ') + 1);
    if (static_cast<int>(s.size()) > length) s.resize(static_cast<size_t>(length));
    if (s == record) return 0;
    std::memcpy(record, s.c_str(), s.size() + 1);
    return 1;
  });
}

int fld_Valid(const char *record, const char *list) {
  if (!list || !*list) return 1;
  bool nocase = false, noblank = false;
  int prefix = 0;
  const char *p = list;
  if (*p == '{') {
    // Lists come from screen files: a long run of digits saturates instead
    // of overflowing (any count past a record's length compares whole texts).
    for (++p; *p && *p != '}'; ++p) {
      if (*p == 'i')
        nocase = true;
      else if (*p == 's')
        noblank = true;
      else if (std::isdigit(static_cast<unsigned char>(*p)))
        prefix = std::min(prefix * 10 + (*p - '0'), 32767);
    }
    if (*p == '}') ++p;
    if (!*p) return 1;
  }
  if (!record) record = "";
  const char *rec_end = record + std::strlen(record);
  for (;;) {
    const char *comma = std::strchr(p, ',');
    const char *end = comma ? comma : p + std::strlen(p);
    if (same_value(record, rec_end, p, end, nocase, noblank, prefix)) return 1;
    if (!comma) return 0;
    p = comma + 1;
  }
}

} // extern "C"
