// Glyphs for a terminal that is not in UTF-8: each CP437 byte goes out as one
// byte, either plain ASCII or a character of the terminal's line-drawing set
// (terminfo's acsc). Lines, corners, tees and crosses (double lines as
// single ones), shades, the full block, arrows and a few symbols use the
// line-drawing set where acsc has them, else an ASCII stand-in (+ - | # < >
// ^ v); every other glyph outside ASCII goes out as '?'.
#pragma once
#include <cstdint>
#include <string>

namespace px::term {

// How a terminal's glyphs go out.
enum class GlyphSet : uint8_t {
  utf8,  // the UTF-8 form of every glyph
  acs,   // ASCII and the line-drawing set
  ascii, // ASCII only
};

struct NarrowGlyph {
  char byte = '?';
  bool acs = false; // sent with the line-drawing set switched on
};

// The byte for every CP437 code; acsc is terminfo's pairs (empty: none, so
// only ASCII stand-ins are used).
void narrow_glyphs(const std::string &acsc, NarrowGlyph table[256]);

} // namespace px::term
