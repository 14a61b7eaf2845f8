// File-name checks (the 8.3 rules screen files and generated names follow),
// wildcard matching, and lower-casing.
#include "px_files.h"

#include <cstring>

namespace {

bool is_letter_or_digit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters a file name may hold besides "." and the wildcards.
bool allowed(unsigned char c) {
  return c != '\0' &&
         (is_letter_or_digit(c) || (c >= '#' && c <= ')') || std::strchr("@!-{}_`^~", c));
}

// "*" matches any run of characters, "?" exactly one.
bool glob(const char *p, const char *n) {
  const char *star = nullptr, *resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p == '?' || *p == *n) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*')
    ++p;
  return *p == '\0';
}

} // namespace

extern "C" {

int fname_Match(const char *pattern, const char *name) {
  if (!pattern || !name) return 0;
  if (glob(pattern, name)) return 1;
  // "name.*" also stands for the name without any extension.
  size_t len = std::strlen(pattern);
  if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.')) {
    char stem[PX_PATH_MAX];
    if (len - 2 >= sizeof stem) return 0;
    std::memcpy(stem, pattern, len - 2);
    stem[len - 2] = '\0';
    return glob(stem, name);
  }
  return 0;
}

int fname_Valid(const char *name, int wildcards) {
  if (!name) return 0;
  const char *dot = nullptr;
  for (const char *p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '.') {
      if (dot || p == name) return 0;
      dot = p;
    } else if (!(allowed(c) || (wildcards && (c == '*' || c == '?')))) {
      return 0;
    }
  }
  size_t len = std::strlen(name);
  if (!dot) return len <= 8;
  size_t before = size_t(dot - name), after = len - before - 1;
  return before <= 8 && after <= 3;
}

int fpath_Valid(const char *path) {
  if (!path) return 0;
  const char *p = path;
  for (;;) {
    while (*p == '/')
      ++p; // runs of separators count as one
    if (!*p) return 1;
    if (*p == '.') {
      // "." and ".." name directories; anything else starting with "." is an
      // extension without a name.
      size_t dots = p[1] == '.' ? 2 : 1;
      if (p[dots] == '/' || p[dots] == '\0') {
        p += dots;
        continue;
      }
      return 0;
    }
    // The name part: only its first eight characters are examined.
    int n = 0;
    for (; *p && *p != '.' && *p != '/'; ++p, ++n)
      if (n < 8 && !allowed(static_cast<unsigned char>(*p))) return 0;
    if (*p == '.') {
      ++p;
      int ext = 0;
      for (; *p && *p != '/'; ++p, ++ext)
        if (ext >= 3 || !allowed(static_cast<unsigned char>(*p))) return 0;
      if (ext == 0) return 0;
    }
  }
}

char *fname_Lower(char *text) {
  if (!text) return text;
  for (char *p = text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
  return text;
}

} // extern "C"
