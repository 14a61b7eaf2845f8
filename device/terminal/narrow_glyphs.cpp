// Glyphs for terminals without UTF-8 (see narrow_glyphs.h).
#include "narrow_glyphs.h"

#include "../cp437.h"

namespace px::term {

namespace {

struct LineGlyph {
  char32_t u;
  const char *acs; // VT100 line-drawing characters to try, in order
  char ascii;      // the stand-in when acsc has none of them
};

// Double and mixed lines take the single line of the same shape.
constexpr LineGlyph kLines[] = {
    {0x2500, "q", '-'},  {0x2550, "q", '-'}, {0x2502, "x", '|'}, {0x2551, "x", '|'},
    {0x250C, "l", '+'},  {0x2554, "l", '+'}, {0x2552, "l", '+'}, {0x2553, "l", '+'},
    {0x2510, "k", '+'},  {0x2557, "k", '+'}, {0x2555, "k", '+'}, {0x2556, "k", '+'},
    {0x2514, "m", '+'},  {0x255A, "m", '+'}, {0x2558, "m", '+'}, {0x2559, "m", '+'},
    {0x2518, "j", '+'},  {0x255D, "j", '+'}, {0x255B, "j", '+'}, {0x255C, "j", '+'},
    {0x251C, "t", '+'},  {0x2560, "t", '+'}, {0x255E, "t", '+'}, {0x255F, "t", '+'},
    {0x2524, "u", '+'},  {0x2563, "u", '+'}, {0x2561, "u", '+'}, {0x2562, "u", '+'},
    {0x252C, "w", '+'},  {0x2566, "w", '+'}, {0x2564, "w", '+'}, {0x2565, "w", '+'},
    {0x2534, "v", '+'},  {0x2569, "v", '+'}, {0x2567, "v", '+'}, {0x2568, "v", '+'},
    {0x253C, "n", '+'},  {0x256C, "n", '+'}, {0x256A, "n", '+'}, {0x256B, "n", '+'},
    {0x2591, "ha", '#'}, // light shade: the board of squares, else the checker board
    {0x2592, "a", '#'},  {0x2593, "a", '#'}, {0x2588, "0", '#'}, // full block
    {0x2190, ",", '<'},  {0x25C4, ",", '<'}, {0x2192, "+", '>'}, {0x25BA, "+", '>'},
    {0x2191, "-", '^'},  {0x25B2, "-", '^'}, {0x2193, ".", 'v'}, {0x25BC, ".", 'v'},
    {0x2666, "`", '+'}, // diamond
    {0x00B0, "f", '?'},  {0x00B1, "g", '?'}, {0x2219, "~", '.'}, {0x00B7, "~", '.'},
    {0x2264, "y", '?'},  {0x2265, "z", '?'}, {0x03C0, "{", '?'}, {0x00A3, "}", '?'},
};

} // namespace

void narrow_glyphs(const std::string &acsc, NarrowGlyph table[256]) {
  // What the terminal sends for each VT100 line-drawing character; 0: none.
  char sends[128] = {};
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto from = static_cast<unsigned char>(acsc[i]);
    const auto to = static_cast<unsigned char>(acsc[i + 1]);
    // Only printable characters: a control byte here would reach the terminal.
    if (from < 0x80 && to > 0x20 && to < 0x7F) sends[from] = char(to);
  }
  for (int b = 0; b < 256; ++b) {
    const char32_t u = px::dev::cp437_to_unicode(static_cast<unsigned char>(b));
    NarrowGlyph g;
    if (u >= 0x20 && u < 0x7F)
      g.byte = char(u);
    else if (u == 0xA0)
      g.byte = ' '; // the blank at 0xFF
    for (const LineGlyph &l : kLines) {
      if (l.u != u) continue;
      g.byte = l.ascii;
      for (const char *a = l.acs; *a; ++a)
        if (sends[static_cast<unsigned char>(*a)]) {
          g.byte = sends[static_cast<unsigned char>(*a)];
          g.acs = true;
          break;
        }
      break;
    }
    table[b] = g;
  }
}

} // namespace px::term
