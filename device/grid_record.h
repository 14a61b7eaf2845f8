// Filling the device record of a cell-grid display: the control slot and the
// painting slots run on the display's GridDisplay, the close, input, time,
// sound and hard-control slots are the display's own.
//
//   px::dev::GridDisplay &self() { return the_state; }
//   px::dev::fill_record<self>(d, own_slots, &the_state, sizeof the_state);
#pragma once

#include <cstddef>

#include "grid_display.h"

namespace px::dev {

// The slots a display brings itself.
struct OwnSlots {
  void (*close)(dig_struct *d);
  int (*wait_input)(dig_struct *d, int limit);
  int (*read_input)(dig_struct *d, moupos_struct *event);
  int (*shift_state)(dig_struct *d);
  int (*clock)(dig_struct *d);
  void (*delay)(dig_struct *d, int hundredths);
  void (*sound)(dig_struct *d, int tone, int hundredths);
  int (*hard_control)(dig_struct *d, int code, void *in, void *out);
};

// The slots that run on a GridDisplay.
struct GridSlots {
  int (*control)(dig_struct *d, int code, void *in, void *out);
  void (*place_cursor)(dig_struct *d, ptd_struct *ptd, int type);
  void (*write_cells)(dig_struct *d, ptd_struct *ptd, int col, int row, const char *text, int fill,
                      int attr, int count);
  void (*clear)(dig_struct *d, ptd_struct *ptd, int colour);
  void (*scroll_rows)(dig_struct *d, ptd_struct *ptd, int n);
  void (*scroll_cols)(dig_struct *d, ptd_struct *ptd, int n);
};

// The GridSlots of the display that self() returns. The slots reach it
// through self() rather than through the record, so a record that was closed
// (its state pointer cleared) or copied still reaches the display.
template <GridDisplay &(*self)()> constexpr GridSlots grid_slots() {
  return GridSlots{
      [](dig_struct *, int code, void *in, void *out) { return self().control(code, in, out); },
      [](dig_struct *, ptd_struct *ptd, int type) { self().place_cursor(ptd, type); },
      [](dig_struct *, ptd_struct *ptd, int col, int row, const char *text, int fill, int attr,
         int count) { self().write_cells(ptd, col, row, text, fill, attr, count); },
      [](dig_struct *, ptd_struct *ptd, int colour) { self().clear(ptd, colour); },
      [](dig_struct *, ptd_struct *ptd, int n) { self().scroll_rows(ptd, n); },
      [](dig_struct *, ptd_struct *ptd, int n) { self().scroll_cols(ptd, n); },
  };
}

// Clears the record and fills every slot: the graphics slots answer 0, the
// flags are those of a text display (row and column scrolling, type-ahead),
// state and statesize describe the display's private state.
void fill_record(dig_struct *d, const GridSlots &grid, const OwnSlots &own, void *state,
                 std::size_t statesize);

template <GridDisplay &(*self)()>
void fill_record(dig_struct *d, const OwnSlots &own, void *state, std::size_t statesize) {
  fill_record(d, grid_slots<self>(), own, state, statesize);
}

} // namespace px::dev
