// The variables of a screen's fields as "name = value" lines (see variables.h).
#include "variables.h"

#include <cstring>

#include "common.h"

namespace tsy {

std::string variable_type(const fsym_tables *lookup, field_type f) {
  if (!f || !f->funcs) return "";
  const char *name = fsym_FuncsName(lookup, f->funcs);
  if (!name) return "";
  int handle = -1, type = -1;
  fsym_FindFuncs(lookup, name, &handle, &type);
  const char *t = type >= 0 ? fsym_NameOf(lookup, FSYMC_VARTYPE, type) : nullptr;
  return t ? t : "";
}

namespace {

// The display's characters as UTF-8; codes below 32 come out as the glyphs
// the display shows for them, so a value is always one line.
std::string utf8(const char *s, size_t n) {
  std::string in(s, n);
  std::string out(3 * n + 1, '\0');
  out.resize(px_Cp437ToUtf8(out.data(), out.size(), in.c_str()));
  return out;
}

template <class T> const T *as(field_type f) {
  if (f->funcs->vsize < 0 || static_cast<size_t>(f->funcs->vsize) < sizeof(T)) return nullptr;
  return static_cast<const T *>(f->var);
}

std::string number(const char *fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

} // namespace

bool format_variable(const std::string &type, field_type f, std::string *out) {
  if (!f || !f->var || !f->funcs) return false;
  const short vsize = f->funcs->vsize;
  if (vsize == FIELD_VSTRING) {
    const char *s = static_cast<const char *>(f->var);
    *out = utf8(s, strnlen(s, static_cast<size_t>(f->wcount < 0 ? 0 : f->wcount)));
    return true;
  }
  if (type == "char *" && vsize > 0) { // a kind that keeps a few characters (char_funcs: one)
    const char *s = static_cast<const char *>(f->var);
    *out = utf8(s, strnlen(s, static_cast<size_t>(vsize)));
    return true;
  }
  if (type == "int *") {
    const int *v = as<int>(f);
    if (v) *out = std::to_string(*v);
    return v != nullptr;
  }
  if (type == "long *") {
    const long *v = as<long>(f);
    if (v) *out = std::to_string(*v);
    return v != nullptr;
  }
  if (type == "double *") {
    const double *v = as<double>(f);
    if (v) *out = number("%.17g", *v);
    return v != nullptr;
  }
  if (type == "float *") {
    const float *v = as<float>(f);
    if (v) *out = number("%.9g", *v);
    return v != nullptr;
  }
  if (type == "boolean *") {
    const boolean *v = as<boolean>(f);
    if (v) *out = std::to_string(*v);
    return v != nullptr;
  }
  if (type == "struct tm *") {
    const struct tm *v = as<struct tm>(f);
    if (!v) return false;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v->tm_year + 1900,
                  v->tm_mon + 1, v->tm_mday, v->tm_hour, v->tm_min, v->tm_sec);
    *out = buf;
    return true;
  }
  return false;
}

namespace {

// A text editor's variable: its text up to the editor's size limit (the
// size its variable was given when the screen was loaded), one line, with
// line ends written \n and backslashes \\. False for an editor without a limit.
bool ted_text(menu_type menu, field_type f, std::string *out) {
  textbuf tb = menu->tb;
  if (!f->var || !tb || !(tb->flags & TB_LIMIT) || tb->sizelimit < 0) return false;
  const char *s = static_cast<const char *>(f->var);
  const size_t n = strnlen(s, static_cast<size_t>(tb->sizelimit) + 1);
  out->clear();
  size_t from = 0;
  for (size_t i = 0; i <= n; ++i)
    if (i == n || s[i] == '\n' || s[i] == '\\') {
      *out += utf8(s + from, i - from);
      if (i < n) *out += s[i] == '\n' ? "\\n" : "\\\\";
      from = i + 1;
    }
  return true;
}

} // namespace

void print_variables(FILE *fp, const fsym_tables *lookup, sed_type sed, const std::string &prefix) {
  menu_type menu = sed_GetMenu(sed);
  const int n = menu_FieldCount(menu);
  for (int i = 0; i < n; ++i) {
    field_type f = menu_GetField(menu, i);
    if (!f) continue;
    const char *fname = menu_GetFieldName(menu, i);
    const std::string name = prefix + (fname && *fname ? fname : "field " + std::to_string(i));
    std::string value;
    if (f->funcs && f->funcs->vsize == FIELD_VTED) {
      if (ted_text(menu, f, &value)) std::fprintf(fp, "%s = %s\n", name.c_str(), value.c_str());
    } else if (format_variable(variable_type(lookup, f), f, &value))
      std::fprintf(fp, "%s = %s\n", name.c_str(), value.c_str());
    win_type bob = reinterpret_cast<win_type>(f->bob);
    if (bob && wobj_IsA(bob, WID_SED)) print_variables(fp, lookup, f->bob, name + ".");
  }
}

} // namespace tsy
