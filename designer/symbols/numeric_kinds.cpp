// The designer's numeric field kinds for its dialogs: decimal (_tsyint_funcs,
// and _tsylong_funcs, its 32-bit twin), and hexadecimal (_tsyhex_funcs). They
// enter, check and take keys as the library's int and hex kinds do, but show
// the value -1 as "*" (a colour or width left to the screen's default), and
// read an empty or "*" text back as -1; any other text that is not a number
// is refused on leaving. The variable is an int for all three.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tsy.h"

namespace {

enum class Base { dec, hex };

std::string trimmed(const char *text) {
  std::string t(text ? text : "");
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = t.find_last_not_of(' ');
  return t.substr(b, e - b + 1);
}

// An empty text or "*" stands for -1.
bool is_none(const std::string &t) { return t.empty() || t == "*"; }

// The value's text right-aligned in width positions: blanks in front, or
// zeros for a hexadecimal number; all '*' when it does not fit.
std::string shown(int value, int width, Base base) {
  char buf[24];
  if (value == -1)
    std::snprintf(buf, sizeof buf, "*");
  else if (base == Base::hex)
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(value));
  else
    std::snprintf(buf, sizeof buf, "%d", value);
  std::string t(buf);
  if (width <= 0) return "";
  if (static_cast<int>(t.size()) > width) return std::string(static_cast<size_t>(width), '*');
  char pad = (base == Base::hex && value != -1) ? '0' : ' ';
  return std::string(static_cast<size_t>(width) - t.size(), pad) + t;
}

// Reads a whole trimmed text as a number of the base; false when it is not
// one or does not fit an int (a hexadecimal one may use all 32 bits).
bool parse(const std::string &t, Base base, int *out) {
  if (t.empty()) return false;
  const char *p = t.c_str();
  char *end = nullptr;
  errno = 0;
  if (base == Base::hex) {
    if (*p == '-' || *p == '+') return false;
    unsigned long long v = std::strtoull(p, &end, 16);
    if (end == p || *end || errno == ERANGE || v > UINT_MAX) return false;
    *out = static_cast<int>(static_cast<unsigned>(v));
    return true;
  }
  long long v = std::strtoll(p, &end, 10);
  if (end == p || *end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

void load(sed_type s, int n, Base base) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  field_SetRecord(f, shown(*static_cast<int *>(f->var), f->wcount, base).c_str());
  fld_ApplyFormat(s, n);
}

void store(sed_type s, int n, Base base) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT) return;
  std::string t = trimmed(f->record);
  int v;
  if (is_none(t))
    *static_cast<int *>(f->var) = -1;
  else if (parse(t, base, &v))
    *static_cast<int *>(f->var) = v;
  // A text that reads as no number leaves the variable as it was.
}

// The exit lets "*" (and an empty field) pass; any other text must read as a
// number of the kind, which the store would otherwise drop without a word
// (text typed in the dialogs' in-place editor is not filtered by the kind's
// keys), and is then checked as the library's kind checks it. A refusal
// queues the invalid-entry notice, as the library's kinds do.
int check(sed_type s, field_funcs_struct *lib, Base base) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  field_type f = sed_GetField(s, -1);
  if (!f) return 1;
  std::string t = trimmed(f->record);
  if (is_none(t)) return 1;
  int v;
  if (!parse(t, base, &v)) {
    kb_SetPending(1, KEY_INVALID);
    return 0;
  }
  return lib->fexit ? lib->fexit(s) : 1;
}

void dec_fenter(sed_type s) { int_funcs->fenter(s); }
int dec_fexit(sed_type s) { return check(s, int_funcs, Base::dec); }
void dec_fkey(sed_type s) { int_funcs->fkey(s); }
void dec_senter(sed_type s, int n) { load(s, n, Base::dec); }
void dec_sexit(sed_type s, int n) { store(s, n, Base::dec); }

void hex_fenter(sed_type s) { hex_funcs->fenter(s); }
int hex_fexit(sed_type s) { return check(s, hex_funcs, Base::hex); }
void hex_fkey(sed_type s) { hex_funcs->fkey(s); }
void hex_senter(sed_type s, int n) { load(s, n, Base::hex); }
void hex_sexit(sed_type s, int n) { store(s, n, Base::hex); }

} // namespace

extern "C" {

field_funcs_struct _tsyint_funcs[1] = {
    {dec_fenter, dec_fexit, dec_fkey, dec_senter, dec_sexit, sizeof(int)}};
// The 32-bit kind of the dialogs: its variable is an int here as well, so it
// reads and writes an int and never a long.
field_funcs_struct _tsylong_funcs[1] = {
    {dec_fenter, dec_fexit, dec_fkey, dec_senter, dec_sexit, sizeof(int)}};
field_funcs_struct _tsyhex_funcs[1] = {
    {hex_fenter, hex_fexit, hex_fkey, hex_senter, hex_sexit, sizeof(int)}};

} // extern "C"
