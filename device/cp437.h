// Code page 437 to Unicode and back: every screen cell holds a CP437 byte;
// output to a terminal and screen dumps show it through this table. Codes
// 0x01-0x1F and 0x7F are the PC's glyphs (never control characters); 0x00
// shows as a blank.
#pragma once

#include <string>

namespace px::dev {

char32_t cp437_to_unicode(unsigned char c);
// The CP437 byte that shows the character, or -1 when the page has none
// (a blank maps to 0x20, not 0x00).
int unicode_to_cp437(char32_t u);
// Appends the UTF-8 form of a character.
void append_utf8(std::string &out, char32_t u);
// Appends the UTF-8 form of a CP437 byte.
inline void append_cp437(std::string &out, unsigned char c) {
  append_utf8(out, cp437_to_unicode(c));
}

} // namespace px::dev
