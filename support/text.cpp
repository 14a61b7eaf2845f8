// Fixed-width string helpers working in place on NUL-terminated text, word
// wrapping into a new block, attribute nibble swapping and min/max.
#include "px_support.h"

#include <cstring>

namespace {

constexpr unsigned TAG_WORDWRAP = 112;

// Deletes every character for which `drop` holds, keeping the rest in order.
template <class Pred> char *strip(char *s, Pred drop) {
  if (!s) return s;
  char *out = s;
  for (char *in = s; *in; ++in)
    if (!drop(*in)) *out++ = *in;
  *out = '\0';
  return s;
}

int clamp_width(int width) { return width < 0 ? 0 : width; }

} // namespace

extern "C" {

char *txt_TrimRight(char *s) {
  if (!s) return s;
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ')
    s[--n] = '\0';
  return s;
}

char *txt_TrimLeft(char *s) {
  if (!s) return s;
  size_t skip = std::strspn(s, " ");
  if (skip) std::memmove(s, s + skip, std::strlen(s + skip) + 1);
  return s;
}

char *txt_Pad(char *s, int width) {
  if (!s) return s;
  size_t w = size_t(clamp_width(width));
  size_t n = strnlen(s, w);
  std::memset(s + n, ' ', w - n);
  s[w] = '\0';
  return s;
}

char *txt_LeftJustify(char *s, int width) { return txt_Pad(txt_TrimLeft(s), width); }

char *txt_RightJustify(char *s, int width) {
  if (!s) return s;
  txt_TrimRight(s);
  size_t n = std::strlen(s), w = size_t(clamp_width(width));
  if (n < w) {
    std::memmove(s + (w - n), s, n + 1);
    std::memset(s, ' ', w - n);
  }
  return s;
}

char *txt_Center(char *s, int width) {
  if (!s) return s;
  txt_TrimLeft(txt_TrimRight(s));
  size_t n = std::strlen(s), w = size_t(clamp_width(width));
  if (n < w) {
    size_t shift = (w - n) / 2;
    std::memmove(s + shift, s, n + 1);
    std::memset(s, ' ', shift);
    txt_Pad(s, width);
  }
  return s;
}

char *txt_Fill(char *s, int ch, int n) {
  if (!s) return s;
  size_t k = size_t(clamp_width(n));
  std::memset(s, ch, k);
  s[k] = '\0';
  return s;
}

char *txt_StripSpace(char *s) {
  return strip(s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

char *txt_StripControl(char *s) {
  return strip(s, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
}

// Copies the text line by line, each line at most `width` characters. A full
// line breaks at its last blank, which becomes the newline; a line without a
// blank gives up its last character to the newline and the next line starts
// with that character. A line that is exactly full and is followed by a
// newline or the end of the text needs no break.
char *txt_WordWrap(const char *text, int *lines, int width) {
  if (lines) *lines = 0;
  if (!text) return nullptr;
  size_t len = std::strlen(text);
  char *out = static_cast<char *>(mem_Alloc(TAG_WORDWRAP, 2 * len + 1));
  if (!out) return nullptr;
  if (width <= 1 || len == 0) {
    std::memcpy(out, text, len + 1);
    return out;
  }
  int count = 0;
  size_t in = 0, o = 0;
  while (text[in]) {
    size_t blank = size_t(-1);
    int copied = 0;
    while (text[in] && text[in] != '\n' && copied < width) {
      if (text[in] == ' ') blank = o;
      out[o++] = text[in++];
      ++copied;
    }
    ++count;
    if (text[in] == '\n') {
      out[o++] = text[in++];
      continue;
    }
    if (!text[in]) break;
    // A full line with more text behind it.
    if (blank != size_t(-1)) {
      in -= o - blank - 1; // resume after the blank
      o = blank;
    } else {
      --in; // the last character starts the next line
      --o;
    }
    out[o++] = '\n';
  }
  out[o] = '\0';
  if (lines) *lines = count;
  return out;
}

int attr_Swap(int attribute) { return ((attribute & 0x0F) << 4) | ((attribute >> 4) & 0x0F); }

int px_Max(int a, int b) { return a > b ? a : b; }
int px_Min(int a, int b) { return a < b ? a : b; }

} // extern "C"
