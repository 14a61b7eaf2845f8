// The part every cell-grid display shares: the device core (description,
// attribute map, switches), the cell grid, the hardware cursor's cell, the
// display control codes that touch the screen (1, 2 and 14) and the painting
// slots. A display derives its state from GridDisplay, overrides the hooks for
// what it does differently, and fills its device record with fill_record
// (grid_record.h).
#pragma once

#include "cell_grid.h"
#include "device_common.h"

namespace px::dev {

class GridDisplay {
public:
  Core core;
  CellGrid grid;
  int cur_col = 0, cur_row = 0; // the hardware cursor's screen cell

  GridDisplay() = default;
  GridDisplay(const GridDisplay &) = default;
  GridDisplay(GridDisplay &&) = default;
  GridDisplay &operator=(const GridDisplay &) = default;
  GridDisplay &operator=(GridDisplay &&) = default;

  // Fresh state for an opened mode of cols x rows: the core reset, every cell
  // a blank with attribute 7, the cursor at the top-left cell.
  void reset_grid(int mode, int cols, int rows);

  // The control slot: every display control code (the screen-less ones
  // through Core, 15-18 through mouse_cursor).
  int control(int code, void *in, void *out);

  // The painting slots, in screen cells of the grid.
  void place_cursor(const ptd_struct *ptd, int type);
  void write_cells(const ptd_struct *ptd, int col, int row, const char *text, int fill, int attr,
                   int count);
  void clear(const ptd_struct *ptd, int colour);
  void scroll_rows(const ptd_struct *ptd, int n);
  void scroll_cols(const ptd_struct *ptd, int n);

protected:
  ~GridDisplay() = default;

  // Codes 15-18 (DCTL_HIDE_MOUSE ... DCTL_MOUSE_ON); they always answer 1. A
  // display that draws no mouse cursor of its own needs nothing here.
  virtual void mouse_cursor(int /*code*/) {}

private:
  int read_cells(readcells_struct *rc) const;
};

} // namespace px::dev
