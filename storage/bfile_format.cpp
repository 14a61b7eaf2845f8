// Readers and writers of the fixed-width decimal fields of a block file.
#include "bfile_format.h"

#include <cstring>

namespace px::bfile {

namespace {

// Turns the decimal fields of file headers, block headers and directory lines into ints and back.
// The parsers share number_at, which moves an index forward, and each decides for itself which
// bytes may stand around a number. They fail by returning false, and by then output arguments may
// already have been changed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One optionally negative number at p[i..n); advances i.
bool number_at(const char *p, size_t n, size_t &i, int &out) {
  bool neg = false;
  if (i < n && p[i] == '-') {
    neg = true;
    ++i;
  }
  size_t start = i;
  long v = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') {
    // A seventh digit fails the parse, so the value cannot overflow and 1234567 is not cut short.
    if (i - start >= 6) return false;
    v = v * 10 + (p[i] - '0');
    ++i;
  }
  if (i == start) return false;
  out = int(neg ? -v : v);
  return true;
}

} // namespace

bool parse_two(const char *p, size_t n, int &a, int &b) {
  size_t i = 0;
  while (i < n && is_blank(p[i]))
    ++i;
  if (!number_at(p, n, i, a)) return false;
  // A blank must separate the numbers: "12-3" fails here.
  if (i >= n || !is_blank(p[i])) return false;
  while (i < n && is_blank(p[i]))
    ++i;
  if (!number_at(p, n, i, b)) return false;
  while (i < n && is_blank(p[i]))
    ++i;
  return i == n;
}

bool parse_field(const char *p, int width, int &value) {
  size_t i = 0, n = size_t(width);
  // Blanks count only in front: "   12" gives 12, "12   " fails.
  while (i < n && p[i] == ' ')
    ++i;
  return number_at(p, n, i, value) && i == n;
}

bool parse_dir_line(const char *p, size_t n, int &first, int &tag, std::string &name) {
  if (n < 12 || p[10] != ' ') return false;
  // "    1  801 main" gives first 1, tag 801 and the name main.
  if (!parse_field(p, 5, first) || !parse_field(p + 5, 5, tag)) return false;
  if (first < 1 || first > kMaxNumber || tag < kMinTag || tag > kMaxTag) return false;
  if (std::memchr(p + 11, '\0', n - 11) || std::memchr(p + 11, '\n', n - 11)) return false;
  name.assign(p + 11, n - 11);
  return true;
}

void format_header(char out[kHeaderLen + 1], int k, int used, int next) {
  // Numbers from -999 to 9999 fill five columns each, so the length is 2 + 15 + 1 = 18; a longer
  // result would be cut.
  std::snprintf(out, kHeaderLen + 1, "\n!% 5d% 5d% 5d\n", k, used, next);
}

std::string format_dir_line(int first, int tag, const char *name) {
  char head[16];
  std::snprintf(head, sizeof head, "% 5d% 5d ", first, tag);
  std::string line(head);
  line += name;
  line += '\n';
  return line;
}

} // namespace px::bfile
