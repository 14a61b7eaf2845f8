// Cell grid painting and the screen-dump format.
#include "cell_grid.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "cp437.h"

namespace px::dev {

namespace {
// Mark generations are drawn from one sequence for every grid.
std::atomic<unsigned long> g_generations{0};
} // namespace

// Negative sizes become 0, leaving a grid with no cells. Earlier content is not kept, and each row
// starts out marked, so a reader that goes by the marks examines the whole new grid.
void CellGrid::resize(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(std::size_t(cols_) * rows_, Cell{});
  dirty_.assign(std::size_t(rows_), 1);
}

void CellGrid::mark_rows(int y0, int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, rows_);
  // Clamping can leave y0 past y1: rows 30 to 40 of a 25-row grid become 30 and 25. The test keeps
  // std::fill from getting a reversed range.
  if (y0 < y1) std::fill(dirty_.begin() + y0, dirty_.begin() + y1, 1);
}

unsigned long CellGrid::take_marks() {
  std::fill(dirty_.begin(), dirty_.end(), 0);
  // The increment is atomic, so two grids taking marks at once get different numbers. The first
  // number handed out is 1; 0 means the marks were never taken.
  generation_ = ++g_generations;
  return generation_;
}

Cell CellGrid::at(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return Cell{};
  return cells_[std::size_t(row) * cols_ + col];
}

int CellGrid::write(const Run &run, const char *text, int fill, int attr) {
  // A run that does not fit the grid is refused whole, not clipped here, and leaves marks and
  // counter alone.
  if (run.count <= 0 || run.row < 0 || run.row >= rows_ || run.col < 0 ||
      run.col + run.count > cols_)
    return 0;
  Cell *c = &cell(run.col, run.row);
  dirty_[std::size_t(run.row)] = 1;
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
  const int y0 = std::max(r.y0, 0), y1 = std::min(r.y1, rows_);
  const int x0 = std::max(r.x0, 0), x1 = std::min(r.x1, cols_);
  // Without columns nothing is painted, so this leaves before any row is marked.
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      cell(x, y) = Cell{ch, attr};
      ++cells_written;
    }
  mark_rows(y0, y1);
}

void CellGrid::scroll_rows(const Rect &r, int n) {
  if (r.empty() || n == 0 || std::abs(long(n)) >= r.height()) return;
  const int w = r.width();
  if (n > 0) {
    // Going down from the top reads each source row before it is overwritten. With rows 1-4 and n
    // = 1, row 1 takes row 2, and row 4 stays as it was.
    for (int y = r.y0; y + n < r.y1; ++y)
      std::copy_n(&cell(r.x0, y + n), w, &cell(r.x0, y));
  } else {
    // Here n is negative, so the order is reversed: with rows 1-4 and n = -2, row 4 takes row 2,
    // then row 3 takes row 1.
    for (int y = r.y1 - 1; y + n >= r.y0; --y)
      std::copy_n(&cell(r.x0, y + n), w, &cell(r.x0, y));
  }
  mark_rows(r.y0, r.y1);
}

void CellGrid::scroll_cols(const Rect &r, int n) {
  if (r.empty() || n == 0 || std::abs(long(n)) >= r.width()) return;
  for (int y = r.y0; y < r.y1; ++y) {
    Cell *row = &cell(0, y);
    // Source and target overlap within one row, so the copy direction matters: front to back when
    // moving left, back to front when moving right.
    if (n > 0)
      std::copy(row + r.x0 + n, row + r.x1, row + r.x0);
    else
      std::copy_backward(row + r.x0, row + r.x1 + n, row + r.x1);
  }
  mark_rows(r.y0, r.y1);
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
