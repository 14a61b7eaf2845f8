// A screen of character cells (CP437 byte + attribute) with the painting
// operations of the device record in screen coordinates. The memory display
// is one of these; the terminal display composes into one and writes out the
// differences. Every painting operation marks the rows it touched, so that
// the terminal display's writer examines only those rows at the next frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device_common.h"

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
  // The cols() cells of a row inside the grid, for reading a row at once.
  const Cell *row_cells(int row) const { return &cells_[std::size_t(row) * cols_]; }
  // A writable cell (inside the grid); its row is marked as touched.
  Cell &ref(int col, int row) {
    dirty_[std::size_t(row)] = 1;
    return cell(col, row);
  }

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

  // Rows touched by any painting operation (write, fill, scroll, ref, resize)
  // since the marks were last taken. A row without its mark holds exactly the
  // cells it held then.
  bool row_dirty(int row) const { return dirty_[std::size_t(row)] != 0; }
  // Clears the marks and returns the new mark generation. Generations are
  // unique across all grids, so a reader that remembers the one it took can
  // tell whether anyone else took marks from this grid (or it is another
  // grid) since; a copy of a grid carries its content, marks and generation.
  unsigned long take_marks();
  unsigned long mark_generation() const { return generation_; }

private:
  Cell &cell(int col, int row) { return cells_[std::size_t(row) * cols_ + col]; }
  void mark_rows(int y0, int y1); // rows [y0, y1) that lie in the grid

  int cols_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<unsigned char> dirty_;
  unsigned long generation_ = 0;
};

} // namespace px::dev
