// The shape of a well-formed UTF-8 sequence by its lead byte, shared by the
// readers of UTF-8 text in the device layer (the string conversions and the
// key-script reader), so that they agree on what is well formed.
#pragma once

namespace px::dev {

struct Utf8Lead {
  int more;        // continuation bytes after the lead; -1: not a lead byte
  unsigned lo, hi; // range of the first continuation byte
  char32_t bits;   // the value bits the lead byte carries
};

// ASCII gives more 0. The ranges of the first continuation byte leave out
// overlong forms (after 0xE0 and 0xF0), surrogates (after 0xED) and values
// past U+10FFFF (after 0xF4); every later continuation byte is 0x80-0xBF.
constexpr Utf8Lead utf8_lead(unsigned lead) {
  if (lead < 0x80) return {0, 0x80, 0xBF, lead};
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF, lead & 0x1F};
  if (lead >= 0xE0 && lead <= 0xEF)
    return {2, lead == 0xE0 ? 0xA0u : 0x80u, lead == 0xED ? 0x9Fu : 0xBFu, lead & 0x0F};
  if (lead >= 0xF0 && lead <= 0xF4)
    return {3, lead == 0xF0 ? 0x90u : 0x80u, lead == 0xF4 ? 0x8Fu : 0xBFu, lead & 0x07};
  return {-1, 0, 0, 0};
}

} // namespace px::dev
