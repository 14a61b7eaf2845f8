// CP437 for the terminal: output of a cell's glyph as UTF-8 (every byte 0-255
// has a visible glyph, so no cell can reach the terminal as a control byte)
// and the lookup of typed characters. The table itself is the device layer's
// (device/cp437.h).
#pragma once
#include <cstdint>

#include "../cp437.h"

namespace px::term {

// The glyph of a CP437 byte as UTF-8 into out; returns the length (1 to 3).
int cp437_utf8(uint8_t ch, char *out);

// The CP437 byte a typed character gives, or -1 when code page 437 has none.
// The glyphs that stand for control codes (1-31, 127) give -1: typed input
// never produces a control character this way.
int typed_cp437(char32_t cp);

} // namespace px::term
