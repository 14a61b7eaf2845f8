// Cell grid painting and the screen-dump format.
#include "device/cell_grid.h"

#include <algorithm>
#include <cstdlib>

#include "device/cp437.h"

namespace px::dev {

void CellGrid::resize(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(std::size_t(cols_) * rows_, Cell{});
}

Cell CellGrid::at(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return Cell{};
  return cells_[std::size_t(row) * cols_ + col];
}

int CellGrid::write(const Run &run, const char *text, int fill, int attr) {
  if (run.count <= 0 || run.row < 0 || run.row >= rows_ || run.col < 0 ||
      run.col + run.count > cols_)
    return 0;
  Cell *c = &ref(run.col, run.row);
  const unsigned char a = static_cast<unsigned char>(attr);
  if (text) {
    const char *t = text + run.skip;
    for (int i = 0; i < run.count; ++i)
      c[i] = Cell{static_cast<unsigned char>(t[i]), a};
  } else {
    for (int i = 0; i < run.count; ++i)
      c[i] = Cell{static_cast<unsigned char>(fill), a};
  }
  cells_written += run.count;
  return run.count;
}

void CellGrid::fill(const Rect &r, unsigned char ch, unsigned char attr) {
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, rows_); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, cols_); ++x) {
      ref(x, y) = Cell{ch, attr};
      ++cells_written;
    }
}

void CellGrid::scroll_rows(const Rect &r, int n) {
  if (r.empty() || n == 0 || std::abs(long(n)) >= r.height()) return;
  const int w = r.width();
  if (n > 0) {
    for (int y = r.y0; y + n < r.y1; ++y)
      std::copy_n(&ref(r.x0, y + n), w, &ref(r.x0, y));
  } else {
    for (int y = r.y1 - 1; y + n >= r.y0; --y)
      std::copy_n(&ref(r.x0, y + n), w, &ref(r.x0, y));
  }
}

void CellGrid::scroll_cols(const Rect &r, int n) {
  if (r.empty() || n == 0 || std::abs(long(n)) >= r.width()) return;
  for (int y = r.y0; y < r.y1; ++y) {
    Cell *row = &ref(0, y);
    if (n > 0)
      std::copy(row + r.x0 + n, row + r.x1, row + r.x0);
    else
      std::copy_backward(row + r.x0, row + r.x1 + n, row + r.x1);
  }
}

std::string CellGrid::row_text(int row) const {
  std::string out;
  for (int x = 0; x < cols_; ++x)
    append_cp437(out, at(x, row).ch);
  return out;
}

std::string CellGrid::text() const {
  std::string out;
  for (int y = 0; y < rows_; ++y)
    out += row_text(y) + "\n";
  return out;
}

std::string CellGrid::row_attrs(int row) const {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int x = 0; x < cols_; ++x) {
    const unsigned a = at(x, row).attr;
    out.push_back(hex[a >> 4]);
    out.push_back(hex[a & 15]);
  }
  return out;
}

std::string CellGrid::attrs() const {
  std::string out;
  for (int y = 0; y < rows_; ++y)
    out += row_attrs(y) + "\n";
  return out;
}

} // namespace px::dev
