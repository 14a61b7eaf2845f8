// The public conversions between the display's character set (CP437) and
// UTF-8 (px_charset.h), over the device layer's CP437 table and the
// terminal's mapping of typed characters.
#include "px_charset.h"

#include <cstdint>

#include "cp437.h"
#include "terminal/cp437_utf8.h"
#include "utf8.h"

namespace {

// Writes the result into dst as far as it fits and counts its whole length.
class Out {
public:
  Out(char *dst, size_t size) : dst_(dst && size > 0 ? dst : nullptr), room_(dst_ ? size - 1 : 0) {}
  // Appends one character's bytes whole, or nothing once one did not fit.
  void put(const char *bytes, size_t n) {
    if (!full_ && used_ + n <= room_) {
      for (size_t i = 0; i < n; ++i)
        dst_[used_ + i] = bytes[i];
      used_ += n;
    } else {
      full_ = true;
    }
    total_ += n;
  }
  size_t finish() {
    if (dst_) dst_[used_] = '\0';
    return total_;
  }

private:
  char *dst_;
  size_t room_;
  size_t used_ = 0, total_ = 0;
  bool full_ = false;
};

// The well-formed UTF-8 sequence at p: its length (1-4) and value, or 0 with
// len set to the length of the malformed piece to skip (at least 1): the lead
// byte and the continuation bytes that fitted before the sequence broke off.
int decode(const unsigned char *p, char32_t &u, int &len) {
  const px::dev::Utf8Lead shape = px::dev::utf8_lead(p[0]);
  if (shape.more < 0) {
    len = 1;
    return 0;
  }
  unsigned lo = shape.lo, hi = shape.hi;
  u = shape.bits;
  for (int i = 1; i <= shape.more; ++i) {
    const unsigned c = p[i]; // the NUL at the end stops this too
    if (c < lo || c > hi) {
      len = i;
      return 0;
    }
    u = (u << 6) | (c & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  len = shape.more + 1;
  return len;
}

// The CP437 code of a character, or '?' when the page has none.
unsigned char to_cp437(char32_t u) {
  if (u < 0x80) return static_cast<unsigned char>(u); // ASCII controls keep their codes
  int c = px::term::typed_cp437(u);                   // letters, symbols and the typed look-alikes
  if (c < 0) c = px::dev::unicode_to_cp437(u);        // the glyphs of codes 1-31 and 127
  return c > 0 ? static_cast<unsigned char>(c) : '?';
}

} // namespace

extern "C" {

size_t px_Cp437ToUtf8(char *dst, size_t dstsize, const char *src) {
  Out out(dst, dstsize);
  if (src) {
    char bytes[4];
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(src); *p; ++p)
      out.put(bytes, static_cast<size_t>(px::term::cp437_utf8(*p, bytes)));
  }
  return out.finish();
}

size_t px_Utf8ToCp437(char *dst, size_t dstsize, const char *src) {
  Out out(dst, dstsize);
  if (src) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(src);
    while (*p) {
      char32_t u = 0;
      int len = 1;
      const char c = decode(p, u, len) ? static_cast<char>(to_cp437(u)) : '?';
      out.put(&c, 1);
      p += len;
    }
  }
  return out.finish();
}

} // extern "C"
