// Filling the device record of a cell-grid display (see grid_record.h).
#include "grid_record.h"

#include <cstring>

namespace px::dev {

namespace {
// Builds a display's slot record in one pass: the painting and control slots come from one table,
// the rest from the display's own, and the graphics slots share this stub, which ignores its
// arguments and answers 0.
int no_graphics(dig_struct *, int, void *, void *) { return 0; }
} // namespace

void fill_record(dig_struct *d, const GridSlots &grid, const OwnSlots &own, void *state,
                 std::size_t statesize) {
  // Has to come before the assignments: a member not set below stays zero, and clearing later
  // would wipe the slots.
  std::memset(d, 0, sizeof *d);
  d->close = own.close;
  d->control = grid.control;
  d->place_cursor = grid.place_cursor;
  d->write_cells = grid.write_cells;
  d->clear = grid.clear;
  d->scroll_rows = grid.scroll_rows;
  d->scroll_cols = grid.scroll_cols;
  for (auto &g : d->graphics)
    g = no_graphics;
  d->wait_input = own.wait_input;
  d->read_input = own.read_input;
  d->shift_state = own.shift_state;
  d->clock = own.clock;
  d->delay = own.delay;
  d->sound = own.sound;
  d->hard_control = own.hard_control;
  d->flags = DIG_SCROLLROWS | DIG_SCROLLCOLS | DIG_TYPEAHEAD;
  d->state = state;
  d->statesize = statesize;
}

} // namespace px::dev
