// Pictures of the display's cells as SVG or HTML (see picture.h).
#include "picture.h"

#include <array>
#include <cstdio>

#include "px_memdisp.h"

namespace tsy {

namespace {

// Captures the open memory display as a Grid and writes it as HTML or SVG text.
// grab_memory_display fills the cells row by row, and both writers walk each row in runs of equal
// attribute or colour, each run starting where the last one ended. fg and bg split an attribute,
// pc_colour names its colours, and titles and glyphs pass through escaped. The writers read only
// the grid, not the display.
constexpr std::array<const char *, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// Distance of the text's baseline from the top of its cell: row 2 is written at y = 2 * 16 + 12 =
// 44.
constexpr int kBaseline = 12;
constexpr int kFontSize = 14;

// The characters of a UTF-8 text, one string each.
std::vector<std::string> split_utf8(const std::string &s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte alone, so the text must be valid UTF-8; a stray
    // continuation byte would be taken for a two-byte lead.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > s.size()) n = s.size() - i;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Text for HTML and XML: the markup characters as entities.
std::string escaped(const std::string &s) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// Attribute 0x17 gives foreground 7 (#aaaaaa) and background 1 (#0000aa).
int fg(int attr) { return attr & 0x0F; }
int bg(int attr) { return (attr >> 4) & 0x0F; }

} // namespace

// The mask keeps the index inside the table for any n; 16 wraps to 0.
const char *pc_colour(int n) { return kPalette[static_cast<size_t>(n & 0x0F)]; }

Grid grab_memory_display(int rows, int cols) {
  Grid g;
  g.rows = rows;
  g.cols = cols;
  g.cells.reserve(static_cast<size_t>(rows * cols));
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> glyphs = split_utf8(px::memdisp::row_text(r));
    // A row with fewer glyphs than cols is filled up with blanks, because Grid::at relies on
    // exactly cols cells per row. Note that attr_at takes the column first.
    for (int c = 0; c < cols; ++c)
      g.cells.push_back({c < static_cast<int>(glyphs.size()) ? glyphs[static_cast<size_t>(c)] : " ",
                         px::memdisp::attr_at(c, r)});
  }
  return g;
}

std::string picture_html(const Grid &grid, const std::string &title) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    escaped(title) +
                    "</title>\n<style>\nbody { background: #000000; margin: 0; }\n"
                    "#screen { font-family: monospace; line-height: 1.2; margin: 0; "
                    "display: inline-block; }\n</style>\n</head>\n<body>\n<pre id=\"screen\">";
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.cols;) {
      const int attr = grid.at(r, c).attr;
      std::string text;
      int e = c;
      // The cell at c always matches itself, so e ends beyond c and the outer loop advances.
      for (; e < grid.cols && grid.at(r, e).attr == attr; ++e)
        text += grid.at(r, e).glyph;
      // With two seven-character colours the tag is 53 characters long, well within the buffer.
      char style[96];
      std::snprintf(style, sizeof style, "<span style=\"color:%s;background-color:%s\">",
                    pc_colour(fg(attr)), pc_colour(bg(attr)));
      out += style + escaped(text) + "</span>";
      c = e;
    }
    out += '\n';
  }
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

std::string picture_svg(const Grid &grid, const std::string &title) {
  const int width = grid.cols * kCellWidth, height = grid.rows * kCellHeight;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" font-family=\"monospace\" font-size=\"%d\">\n",
                width, height, width, height, kFontSize);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += buf;
  out += "<title>" + escaped(title) + "</title>\n";
  // All backgrounds are written before any text, since SVG paints later elements over earlier ones
  // and a later rectangle would hide glyphs.
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.cols;) {
      const int b = bg(grid.at(r, c).attr);
      int e = c;
      while (e < grid.cols && bg(grid.at(r, e).attr) == b)
        ++e;
      std::snprintf(
          buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
          c * kCellWidth, r * kCellHeight, (e - c) * kCellWidth, kCellHeight, pc_colour(b));
      out += buf;
      c = e;
    }
  }
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.cols;) {
      const int f = fg(grid.at(r, c).attr);
      std::string text;
      bool blank = true;
      int e = c;
      for (; e < grid.cols && fg(grid.at(r, e).attr) == f; ++e) {
        const std::string &g = grid.at(r, e).glyph;
        text += g;
        blank = blank && g == " ";
      }
      // A run of blanks shows nothing beyond its background, already painted above. For other runs
      // textLength holds the text to its cells whatever the font: five cells are 40 wide.
      if (!blank) {
        std::snprintf(buf, sizeof buf,
                      "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" "
                      "lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">",
                      c * kCellWidth, r * kCellHeight + kBaseline, pc_colour(f),
                      (e - c) * kCellWidth);
        out += buf + escaped(text) + "</text>\n";
      }
      c = e;
    }
  }
  out += "</svg>\n";
  return out;
}

} // namespace tsy
