// C identifiers for generated sources: a letter or underscore, then letters,
// digits and underscores, and none of C's keywords.
#include "c_names.h"

#include "px_cgen.h"

namespace px::cgen {

namespace {

// Words are matched whole and with case, so "int" is refused while "Int" and "int1" pass.
constexpr std::string_view kKeywords[] = {
    "auto",          "break",
    "case",          "char",
    "const",         "continue",
    "default",       "do",
    "double",        "else",
    "enum",          "extern",
    "float",         "for",
    "goto",          "if",
    "inline",        "int",
    "long",          "register",
    "restrict",      "return",
    "short",         "signed",
    "sizeof",        "static",
    "struct",        "switch",
    "typedef",       "union",
    "unsigned",      "void",
    "volatile",      "while",
    "_Bool",         "_Complex",
    "_Alignas",      "_Alignof",
    "_Atomic",       "_Generic",
    "_Noreturn",     "_Static_assert",
    "_Thread_local", "bool",
    "true",          "false",
    "nullptr",       "alignas",
    "alignof",       "static_assert",
    "thread_local",  "typeof",
    "constexpr",
};

// Spelled-out ranges keep the answer independent of the locale, unlike isalpha; a byte above 127
// fails whether char is signed or not.
bool ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

} // namespace

bool is_c_identifier(std::string_view text) {
  // The empty test must come first, since text[0] of an empty view is undefined.
  if (text.empty() || !ident_start(text[0])) return false;
  // Digits can be allowed here because the first character was already checked: "x1" passes, "1x"
  // never gets this far.
  for (char c : text)
    if (!ident_start(c) && !(c >= '0' && c <= '9')) return false;
  for (std::string_view k : kKeywords)
    if (k == text) return false;
  return true;
}

} // namespace px::cgen

extern "C" int cgen_IsIdentifier(const char *name) {
  // Null gives 0 before the conversion to string_view, which would read through the pointer to
  // find the length.
  return name && px::cgen::is_c_identifier(name) ? 1 : 0;
}
