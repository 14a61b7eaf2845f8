// The text editor's file codec: display characters 0x80-0xFF to and from
// their UTF-8 forms. The forms come from the display's own conversion
// (px_Cp437ToUtf8), read once into an encoding table and a reverse table
// indexed by code point.
#include "tedfile_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "px_charset.h"

namespace px::tedfile {

namespace {

struct Form {
  unsigned char len = 0;
  unsigned char bytes[kMaxEncoded] = {};
};

struct Tables {
  Form enc[128];                  // code 0x80 + i
  std::vector<unsigned char> dec; // code point -> code, 0 where none
};

// Code point of a two- or three-byte sequence read without checks; the
// caller checks the continuation bytes and the length of the form of the
// code found, which rules out every malformed or overlong sequence.
char32_t loose_point(const unsigned char *p, int len) {
  if (len == 2) return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
}

int lead_length(unsigned char b) {
  if (b >= 0xC0 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  return 0; // ASCII, a continuation byte or a lead of a longer form: no display code
}

Tables build() {
  Tables t;
  char32_t top = 0;
  for (int i = 0; i < 128; ++i) {
    char src[2] = {static_cast<char>(0x80 + i), 0};
    char out[8];
    size_t n = px_Cp437ToUtf8(out, sizeof out, src);
    Form &f = t.enc[i];
    if (n < 2 || n > kMaxEncoded) continue; // every code 0x80-0xFF has a 2-3 byte form
    f.len = static_cast<unsigned char>(n);
    std::memcpy(f.bytes, out, n);
    top = std::max(top, loose_point(f.bytes, static_cast<int>(n)));
  }
  t.dec.assign(top + 1, 0);
  for (int i = 0; i < 128; ++i)
    if (t.enc[i].len) t.dec[loose_point(t.enc[i].bytes, t.enc[i].len)] = 0x80 + i;
  return t;
}

const Tables &tables() {
  static const Tables t = build();
  return t;
}

// The display code of the sequence at p (len bytes available), 0 when the
// bytes are not exactly a code's form; *used gets the sequence's length.
unsigned char code_at(const Tables &t, const unsigned char *p, size_t avail, int *used) {
  int len = lead_length(p[0]);
  *used = len;
  if (len == 0 || static_cast<size_t>(len) > avail) return 0;
  if ((p[1] & 0xC0) != 0x80 || (len == 3 && (p[2] & 0xC0) != 0x80)) return 0;
  char32_t cp = loose_point(p, len);
  if (cp >= t.dec.size() || t.dec[cp] == 0) return 0;
  // With continuation bytes in place, the sequence is the code's own form
  // unless it is an overlong one, which is longer than the form.
  unsigned char c = t.dec[cp];
  return t.enc[c - 0x80].len == len ? c : 0;
}

// Bytes before the first one at or above 0x80 (ASCII runs are taken eight
// bytes at a time).
size_t ascii_run(const unsigned char *p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    unsigned long long w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  while (i < n && p[i] < 0x80)
    ++i;
  return i;
}

} // namespace

size_t cut_tail(const unsigned char *p, size_t n) {
  for (size_t k = 1; k <= 2 && k <= n; ++k) {
    int len = lead_length(p[n - k]);
    if (len) return static_cast<size_t>(len) > k ? k : 0;
    if ((p[n - k] & 0xC0) != 0x80) return 0; // ASCII or a stray lead: nothing cut
  }
  return 0;
}

bool decode(const unsigned char *src, size_t n, unsigned char *dst, size_t *out) {
  const Tables &t = tables();
  size_t i = 0, o = 0;
  while (i < n) {
    size_t k = ascii_run(src + i, n - i);
    std::memcpy(dst + o, src + i, k);
    i += k;
    o += k;
    if (i >= n) break;
    int used;
    unsigned char c = code_at(t, src + i, n - i, &used);
    if (!c) return false;
    dst[o++] = c;
    i += static_cast<size_t>(used);
  }
  *out = o;
  return true;
}

size_t encoded_size(const unsigned char *src, size_t n) {
  const Tables &t = tables();
  size_t size = n;
  for (size_t i = 0; i < n; ++i)
    if (src[i] >= 0x80) size += t.enc[src[i] - 0x80].len - 1u;
  return size;
}

size_t encode(const unsigned char *src, size_t n, unsigned char *dst) {
  const Tables &t = tables();
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    size_t k = ascii_run(src + i, n - i);
    std::memcpy(dst + o, src + i, k);
    i += k;
    o += k;
    if (i >= n) break;
    const Form &f = t.enc[src[i++] - 0x80];
    std::memcpy(dst + o, f.bytes, f.len);
    o += f.len;
  }
  return o;
}

} // namespace px::tedfile
