// The writer's own plain grid of cells (CP437 byte and attribute, the device
// layer's Cell): what the terminal shows, and frames in tests.
#pragma once
#include <cstdint>
#include <vector>

#include "../cell_grid.h"

namespace px::term {

using Cell = px::dev::Cell;

struct Grid {
  int cols = 0, rows = 0;
  std::vector<Cell> cells;

  Grid() = default;
  Grid(int c, int r, Cell fill = {}) : cols(c), rows(r), cells(size_t(c) * size_t(r), fill) {}
  Cell &at(int col, int row) { return cells[size_t(row) * cols + col]; }
  const Cell &at(int col, int row) const { return cells[size_t(row) * cols + col]; }
  bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }

  static Grid of(const px::dev::CellGrid &g) {
    Grid out(g.cols(), g.rows());
    for (int y = 0; y < g.rows(); ++y)
      for (int x = 0; x < g.cols(); ++x)
        out.at(x, y) = g.at(x, y);
    return out;
  }
};

} // namespace px::term
