// Control codes 1, 2 and 14 and the painting slots of a cell-grid display.
#include "grid_display.h"

namespace px::dev {

namespace {
constexpr int kMaxReadCells = 132; // the most cells one read-cells request returns
} // namespace

void GridDisplay::reset_grid(int mode, int cols, int rows) {
  core.reset(mode, cols, rows);
  grid.resize(cols, rows);
  cur_col = cur_row = 0;
}

int GridDisplay::control(int code, void *in, void *out) {
  bool handled = false;
  // The core sees every code first, and only what it leaves unhandled reaches the switch. The
  // qualified name is needed because the member control hides the free function.
  const int r = px::dev::control(core, code, in, out, &handled);
  if (handled) return r;
  switch (code) {
  case DCTL_ENTER:
    core.cursor_type = 0;
    return 1;
  case DCTL_RESTORE:
    cur_col = cur_row = 0;
    core.cursor_type = 5;
    return 1;
  case DCTL_READ_CELLS:
    return read_cells(static_cast<readcells_struct *>(in));
  default: // DCTL_HIDE_MOUSE ... DCTL_MOUSE_ON
    mouse_cursor(code);
    return 1;
  }
}

// A null request answers 0; one lacking a buffer answers 1 with nothing copied.
int GridDisplay::read_cells(readcells_struct *rc) const {
  if (!rc) return 0;
  if (!rc->chars || !rc->attrs) return 1;
  // A count of 200 becomes 132; smaller counts pass unchanged.
  const int n = rc->count > kMaxReadCells ? kMaxReadCells : rc->count;
  const Run run = clip_run(rc->ptd, rc->col, rc->row, n, grid.cols(), grid.rows());
  for (int i = 0; i < run.count; ++i) {
    const Cell c = grid.at(run.col + i, run.row);
    // run.skip offsets the output, so entries before it are left as the caller had them.
    rc->chars[run.skip + i] = static_cast<char>(c.ch);
    rc->attrs[run.skip + i] = c.attr;
  }
  return 1;
}

void GridDisplay::place_cursor(const ptd_struct *ptd, int type) {
  int col, row;
  // Without a cell for the cursor, both its position and its type stay as they were.
  if (!cursor_cell(ptd, grid.cols(), grid.rows(), &col, &row)) return;
  // Type 0 changes the type but keeps the last stored cell.
  if (type != 0) {
    cur_col = col;
    cur_row = row;
  }
  core.cursor_type = type;
}

void GridDisplay::write_cells(const ptd_struct *ptd, int col, int row, const char *text, int fill,
                              int attr, int count) {
  const Run run = clip_run(ptd, col, row, count, grid.cols(), grid.rows());
  grid.write(run, text, fill, core.map(attr));
}

// Unlike write_cells, the attribute does not pass through core.map.
void GridDisplay::clear(const ptd_struct *ptd, int colour) {
  grid.fill(request_rect(ptd, grid.cols(), grid.rows()), ' ',
            static_cast<unsigned char>(clear_attr(colour)));
}

void GridDisplay::scroll_rows(const ptd_struct *ptd, int n) {
  grid.scroll_rows(request_rect(ptd, grid.cols(), grid.rows()), n);
}

void GridDisplay::scroll_cols(const ptd_struct *ptd, int n) {
  grid.scroll_cols(request_rect(ptd, grid.cols(), grid.rows()), n);
}

} // namespace px::dev
