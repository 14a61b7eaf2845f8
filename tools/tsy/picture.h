// Pictures of the display's cells for tsy render: a grid of cells (each its
// character as UTF-8, as the memory display's text dump shows it, and its
// attribute) written as SVG or as HTML in the 16 PC colours.
#pragma once

#include <string>
#include <vector>

namespace tsy {

struct Cell {
  std::string glyph; // one character, UTF-8
  int attr;          // foreground in the low nibble, background in the high one
};

struct Grid {
  int rows = 0, cols = 0;
  std::vector<Cell> cells; // row by row
  const Cell &at(int row, int col) const { return cells[static_cast<size_t>(row * cols + col)]; }
};

// The top-left rows x cols cells of the open memory display.
Grid grab_memory_display(int rows, int cols);

// The colour of a PC colour number 0-15 as "#rrggbb".
const char *pc_colour(int n);

// A page whose <pre id="screen"> holds only the cells: one <span> per run of
// one attribute with inline colours, each row ended by a newline, so that
// the element's text is the display's text dump row for row.
std::string picture_html(const Grid &grid, const std::string &title);

// An SVG picture: a <rect> per run of one background and a <text> per run of
// one foreground (runs of blanks left out), monospace cells of 8 x 16.
std::string picture_svg(const Grid &grid, const std::string &title);

} // namespace tsy
