// A screen of character cells (CP437 byte + attribute) with the painting
// operations of the device record in screen coordinates. The memory display
// is one of these; the terminal display composes into one and writes out the
// differences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device_common.h"

namespace px::dev {

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 0x07;
  bool operator==(const Cell &) const = default;
};

class CellGrid {
public:
  CellGrid() = default;
  CellGrid(int cols, int rows) { resize(cols, rows); }
  // Every cell becomes a blank with attribute 7.
  void resize(int cols, int rows);
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  Cell at(int col, int row) const; // a blank with attribute 7 outside the grid
  Cell &ref(int col, int row) { return cells_[std::size_t(row) * cols_ + col]; }

  // A clipped run: text (from text + run.skip) or copies of fill, one
  // attribute (already mapped). Returns the cells written.
  int write(const Run &run, const char *text, int fill, int attr);
  // Every cell of the rectangle (already clipped) becomes ch with attr.
  void fill(const Rect &r, unsigned char ch, unsigned char attr);
  // Moves the rectangle's cells up by n rows (down for n < 0); nothing when
  // n is 0 or |n| is not less than the height. Uncovered rows keep their cells.
  void scroll_rows(const Rect &r, int n);
  // The same left (n > 0) or right (n < 0) by columns.
  void scroll_cols(const Rect &r, int n);

  // The screen dump: each row as UTF-8 (CP437 mapped), a line "--", each row
  // as two lower-case hex digits per attribute. Every line ends in '\n'.
  std::string text() const;
  std::string row_text(int row) const;
  std::string attrs() const;
  std::string row_attrs(int row) const;
  std::string dump() const { return text() + "--\n" + attrs(); }

  // Cells changed by write and fill since the counter was reset.
  long cells_written = 0;

private:
  int cols_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
};

} // namespace px::dev
