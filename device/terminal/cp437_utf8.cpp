// CP437 glyphs out as UTF-8, typed characters in.
#include "cp437_utf8.h"

namespace px::term {

int cp437_utf8(uint8_t ch, char *out) {
  const char32_t u = px::dev::cp437_to_unicode(ch);
  if (u < 0x80) {
    out[0] = char(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = char(0xC0 | (u >> 6));
    out[1] = char(0x80 | (u & 0x3F));
    return 2;
  }
  out[0] = char(0xE0 | (u >> 12));
  out[1] = char(0x80 | ((u >> 6) & 0x3F));
  out[2] = char(0x80 | (u & 0x3F));
  return 3;
}

int typed_cp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return int(cp);
  if (cp < 0xA0) return -1;
  switch (cp) { // look-alikes that keyboards give for letters of the page
  case 0x03B2:
    return 0xE1; // beta for sharp s
  case 0x03BC:
    return 0xE6; // mu for micro
  case 0x2211:
    return 0xE4; // n-ary sum for capital sigma
  default:
    break;
  }
  const int c = px::dev::unicode_to_cp437(cp);
  return c >= 0x80 ? c : -1;
}

} // namespace px::term
