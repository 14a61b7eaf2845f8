// The cell grid the terminal display composes into: one CP437 character and
// one attribute byte per cell, as in PC text memory.
#pragma once
#include <cstdint>
#include <vector>

namespace px::term {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell &) const = default;
};

struct Grid {
  int cols = 0, rows = 0;
  std::vector<Cell> cells;

  Grid() = default;
  Grid(int c, int r, Cell fill = {}) : cols(c), rows(r), cells(size_t(c) * size_t(r), fill) {}
  Cell &at(int col, int row) { return cells[size_t(row) * cols + col]; }
  const Cell &at(int col, int row) const { return cells[size_t(row) * cols + col]; }
  bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
};

}  // namespace px::term
