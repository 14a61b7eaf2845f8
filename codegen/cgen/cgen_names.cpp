// The generator's checked output, the escapes of C strings and comments, and
// the checks that keep every name written into the source a C name.
#include <cctype>
#include <cstdarg>

#include "c_names.h"
#include "cgen_internal.h"

namespace px::cgen {

bool Out::put(std::string_view s) {
  if (!ok_) return false;
  if (!s.empty()) std::fwrite(s.data(), 1, s.size(), f_);
  if (std::ferror(f_)) ok_ = false;
  return ok_;
}

bool Out::printf(const char *fmt, ...) {
  if (!ok_) return false;
  std::va_list ap;
  va_start(ap, fmt);
  std::vfprintf(f_, fmt, ap);
  va_end(ap);
  if (std::ferror(f_)) ok_ = false;
  return ok_;
}

std::string no_trigraphs(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '?' && !out.empty() && out.back() == '?') out += '\\';
    out += c;
  }
  return out;
}

std::string c_string(std::string_view s, bool quotenp) {
  std::string out;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    default:
      if (c < 32 || c == 127 || (quotenp && c >= 128)) {
        char oct[8];
        std::snprintf(oct, sizeof oct, "\\%03o", c);
        out += oct;
      } else {
        out += ch;
      }
    }
  }
  return no_trigraphs(out);
}

namespace {

bool id_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool id_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool blank(char c) { return c == ' ' || c == '\t'; }

// Length of the identifier at the start of s, 0 when none.
size_t ident_len(std::string_view s) {
  if (s.empty() || !id_start(s[0])) return 0;
  size_t i = 1;
  while (i < s.size() && id_char(s[i]))
    ++i;
  return i;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && blank(s[i]))
      ++i;
    size_t j = i;
    while (j < s.size() && !blank(s[j]))
      ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

// A declaration word: stars, an identifier, stars ("*", "char*", "struct").
bool decl_word(std::string_view w) {
  size_t i = 0;
  while (i < w.size() && w[i] == '*')
    ++i;
  size_t n = ident_len(w.substr(i));
  i += n;
  while (i < w.size() && w[i] == '*')
    ++i;
  return i == w.size() && !w.empty();
}

std::string_view bare(std::string_view w) {
  while (!w.empty() && w.front() == '*')
    w.remove_prefix(1);
  while (!w.empty() && w.back() == '*')
    w.remove_suffix(1);
  return w;
}

bool c_keyword(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "char",  "short",    "int",    "long",   "float",    "double", "void",  "signed", "unsigned",
      "const", "volatile", "static", "extern", "register", "struct", "union", "enum",   "_Bool"};
  for (auto k : kWords)
    if (w == k) return true;
  return false;
}

// Declaration words in front of a name or making up a type: C's type words,
// one tag after "struct", "union" or "enum", and at most one other name (a
// type name of the program's own), with stars anywhere. "a b c" has two
// names in front of "c" and is refused.
bool decl_words(const std::vector<std::string_view> &w, size_t count) {
  int names = 0;
  bool tag = false;
  for (size_t i = 0; i < count; ++i) {
    if (!decl_word(w[i])) return false;
    std::string_view b = bare(w[i]);
    if (b.empty()) continue;
    if (tag) {
      tag = false;
      ++names;
      continue;
    }
    if (b == "struct" || b == "union" || b == "enum") {
      tag = true;
      continue;
    }
    if (!c_keyword(b)) ++names;
    if (names > 1) return false;
  }
  return !tag && names <= 1;
}

// identifier ( "." identifier | "->" identifier | "[" digits-or-identifier "]" )*
bool var_expr(std::string_view e) {
  size_t i = ident_len(e);
  if (i == 0) return false;
  while (i < e.size()) {
    if (e[i] == '.' || e.substr(i, 2) == "->") {
      i += e[i] == '.' ? 1 : 2;
      size_t n = ident_len(e.substr(i));
      if (n == 0) return false;
      i += n;
    } else if (e[i] == '[') {
      ++i;
      size_t n = 0;
      while (i + n < e.size() && std::isdigit(static_cast<unsigned char>(e[i + n])))
        ++n;
      if (n == 0) n = ident_len(e.substr(i));
      if (n == 0) return false;
      i += n;
      if (i >= e.size() || e[i] != ']') return false;
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

} // namespace

bool is_identifier(std::string_view s) { return is_c_identifier(s); }

bool ends_in_star(std::string_view type) {
  size_t e = type.find_last_not_of(" \t");
  return e != std::string_view::npos && type[e] == '*';
}

bool is_type(std::string_view s) {
  auto w = words(s);
  return !w.empty() && decl_words(w, w.size());
}

bool parse_var(std::string_view text, VarName &out) {
  auto w = words(text);
  if (w.empty()) return false;
  if (!decl_words(w, w.size() - 1)) return false;
  // Stars written before the last word ("struct person *p->name") say that
  // the base is a pointer, which its kind already tells.
  std::string_view last = w.back();
  while (!last.empty() && last[0] == '*')
    last.remove_prefix(1);
  if (!var_expr(last)) return false;
  out = VarName{};
  out.expr = std::string(last);
  // The kind: a "->" anywhere makes it a pointer member, else a "." a
  // structure member, else a "[" an array element. The base is the leading
  // identifier (cutting "a.b->c" at its "->" would leave a member part in
  // the parameter's name).
  if (last.find("->") != std::string_view::npos)
    out.kind = 5;
  else if (last.find('.') != std::string_view::npos)
    out.kind = 4;
  else if (last.find('[') != std::string_view::npos)
    out.kind = 3;
  out.base = std::string(last.substr(0, ident_len(last)));
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (!out.prefix.empty()) out.prefix += ' ';
    out.prefix += w[i];
  }
  return true;
}

} // namespace px::cgen
