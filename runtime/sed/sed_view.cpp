// The view of a sed in the window layer's 16-bit coordinates. Menu rows and
// columns are 32-bit (a text may be far longer and wider than a screen);
// window-relative positions are small. These helpers turn menu cells into
// character boxes clipped to the view, place windows that lie far outside
// it, and give the window layer an extent that fits its box values.
#include <algorithm>
#include <climits>

#include "../rt_internal.h"

namespace px::rt {

namespace {

// Far enough outside any view to be hidden, small enough for 16-bit display
// units times a cell size.
constexpr long kFarCells = 1000;

long clamp_far(long v, long size) { return std::clamp(v, -kFarCells, size + kFarCells); }

} // namespace

bool view_box(sed_type s, long r0, long r1, long c0, long c1, ocbox *out) {
  const long rows = sed_rows(s), cols = sed_cols(s);
  r0 -= s->srow;
  r1 -= s->srow;
  c0 -= s->scol;
  c1 -= s->scol;
  if (r1 < r0 || c1 < c0 || r1 < 0 || c1 < 0 || r0 >= rows || c0 >= cols) return false;
  out->toprow = static_cast<short>(std::max(r0, 0L));
  out->botrow = static_cast<short>(std::min(r1, rows - 1));
  out->leftcol = static_cast<short>(std::max(c0, 0L));
  out->rightcol = static_cast<short>(std::min(c1, cols - 1));
  return true;
}

void paint_cells(sed_type s, long r0, long r1, long c0, long c1) {
  ocbox c;
  if (view_box(s, r0, r1, c0, c1, &c)) win_PaintCharBox(&s->w, &c);
}

void view_offset(sed_type s, long row, long col, int *rows, int *cols) {
  *rows = static_cast<int>(clamp_far(row - s->srow, sed_rows(s)));
  *cols = static_cast<int>(clamp_far(col - s->scol, sed_cols(s)));
}

void fit_extent(long lo, long hi, int view, short *outlo, short *outhi) {
  // What lies inside the view keeps its place; what lies outside it shrinks
  // by one factor for both ends, rounded away from the view, so that "more
  // above" and "more below" and the proportions of a scroll bar stay true.
  const long room = std::max(1L, static_cast<long>(SHRT_MAX) - view);
  auto outside = [&](long v) { return v < 0 ? -v : v > view ? v - view : 0; };
  const long far = std::max(outside(lo), outside(hi));
  const long k = far > room ? (far + room - 1) / room : 1;
  auto fit = [&](long v) {
    if (v < 0) return -((-v + k - 1) / k);
    if (v > view) return view + (v - view + k - 1) / k;
    return v;
  };
  *outlo = static_cast<short>(fit(lo));
  *outhi = static_cast<short>(fit(hi));
}

} // namespace px::rt
