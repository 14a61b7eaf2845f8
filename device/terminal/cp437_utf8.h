// Code page 437 glyphs as Unicode, for output (every byte 0-255 has a visible
// glyph, so no cell can ever reach the terminal as a control byte) and the
// reverse lookup used by the input decoder.
#pragma once
#include <cstddef>
#include <cstdint>

namespace px::term {

// The Unicode glyph of every CP437 byte; 0x00 shows as a blank.
extern const char32_t kCp437ToUnicode[256];

// Encodes a code point as UTF-8 into out (at least 4 bytes); returns the length.
int utf8_encode(char32_t cp, char *out);

// The glyph of a CP437 byte as UTF-8 into out; returns the length (1 to 3).
int cp437_utf8(uint8_t ch, char *out);

// The CP437 byte showing the code point, or -1 when code page 437 has no such
// character. The glyphs that stand for control codes (1-31, 127) are not
// returned: typed input never produces a control character this way.
int unicode_to_cp437(char32_t cp);

}  // namespace px::term
