// The field markup writer: one field back into the markup that rebuilds it,
// in storage form (data slots as "D", no bob) or source form (data pointers
// and the bob as arguments). Templates are run-length coded, and the
// characters the reader would take as markup are escaped.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "../rt_internal.h"
#include "px_guard.hpp"

using namespace px::rt;

namespace {

constexpr int kRepeatMax = 1000; // longest text a repeat may give
constexpr int kNameMax = 29;     // longest name the markup takes

// One template character as the reader wants it inside a field's brackets
// (inside a repeat when `in_repeat`, where "#" is writable too).
void put_char(std::string &out, char c, bool writable) {
  if (writable) {
    out += '#';
    return;
  }
  switch (c) {
  case '@':
  case ']':
  case '#': // a literal "#" would come back as a writable position
    out += '@';
    out += c;
    break;
  case '%':
    out += "%%";
    break;
  default:
    out += c;
  }
}

std::string build(menu_type m, field_type f, int row, int col, int form) {
  std::string out;
  char num[64];
  std::snprintf(num, sizeof num, "@p[%d,%d]@f", row, col);
  out += num;
  if (f->name >= 0 && m->names) {
    const char *name = nindex_Name(m->names, f->name);
    if (name) {
      out += '{';
      for (const char *p = name; *p; ++p)
        out += *p == '%' ? std::string("%%") : std::string(1, *p);
      out += '}';
    }
  }
  if (f->width != f->tlen) out += "w" + std::to_string(f->width);
  if (f->flags & FLD_PROTECTED) out += 'p';
  if (f->datacount >= 2)
    out += (form == MARKUP_SOURCE ? "d" : "D") + std::to_string(f->datacount);
  else if (form == MARKUP_STORAGE)
    out += 'D';
  else if (f->data[0])
    out += 'd';
  if (form == MARKUP_SOURCE && f->bob) out += 'b';
  int hi = field_HiPos(f);
  if (hi >= 0) out += "h" + std::to_string(hi);
  out += '[';
  const char *text = field_DisplayText(f);
  std::string kind(static_cast<size_t>(f->tlen), f->positions ? 0 : 1);
  if (f->positions)
    for (int k = 0; k < f->wcount; ++k)
      kind[static_cast<size_t>(f->positions[k])] = 1;
  for (int i = 0; i < f->tlen;) {
    bool w = kind[i];
    char c = w ? 0 : text[i];
    int j = i + 1;
    while (j < f->tlen && kind[j] == kind[i] && (w || text[j] == c))
      ++j;
    // The reader takes a repeat of at most 1000 characters, so a longer run
    // is written as several repeats.
    for (int run = j - i; run > 0;) {
      int part = std::min(run, kRepeatMax);
      if (part >= 7) {
        out += "@[" + std::to_string(part) + ",";
        put_char(out, c, w);
        out += ']';
      } else {
        for (int k = 0; k < part; ++k)
          put_char(out, c, w);
      }
      run -= part;
    }
    i = j;
  }
  out += ']';
  return out;
}

} // namespace

extern "C" {

int menu_FieldMarkupSize(menu_type m, int n) {
  field_type f = field_at(check_menu(m, RERR_MENU), n);
  if (!f) return 80;
  // Each template character takes at most two characters; so does a "%" in
  // the name. 80 covers the rest with a name the markup takes; a longer name
  // given by menu_NameField needs its extra length too.
  int extra = 0;
  if (f->name >= 0 && m->names)
    if (const char *name = nindex_Name(m->names, f->name)) {
      int len = static_cast<int>(std::strlen(name));
      extra += std::max(0, len - kNameMax);
      for (; *name; ++name)
        extra += *name == '%';
    }
  return 2 * f->tlen + 80 + extra;
}

char *menu_GetFieldMarkup(menu_type m, int n, char *buffer, int row, int col, int form) {
  check_menu(m, RERR_MENU);
  field_type f = field_at(m, n);
  if (!buffer) return nullptr;
  *buffer = '\0'; // stays empty when memory runs out
  if (!f) return buffer;
  return px::guard(static_cast<char *>(nullptr), [&] {
    std::string s = build(m, f, row == -1 ? f->row : row, col == -1 ? f->col : col, form);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return buffer;
  });
}

} // extern "C"
