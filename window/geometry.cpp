// Box geometry: sizes, clipping with side flags, scroll strips, gaps between
// boxes, run clipping for the device, and character-box conversions.
#include <algorithm>

#include "px_window.h"

namespace {
// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 8 gives -1 here, so
// positions left of or above the origin land in the right cell.
int floordiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// std::clamp requires lo <= hi, so a clip box must not be inverted.
short clamp16(int v, int lo, int hi) { return static_cast<short>(std::clamp(v, lo, hi)); }
} // namespace

extern "C" {

// Boxes are half open: x1 and y1 lie just past the last column and row, so no + 1 is needed.
int opbox_Width(const opbox *b) { return b->x1 - b->x0; }
int opbox_Height(const opbox *b) { return b->y1 - b->y0; }

opbox *opbox_Copy(opbox *to, const opbox *from) {
  *to = *from;
  return to;
}

opbox *opbox_Set(opbox *b, int x0, int x1, int y0, int y1) {
  b->x0 = static_cast<short>(x0);
  b->x1 = static_cast<short>(x1);
  b->y0 = static_cast<short>(y0);
  b->y1 = static_cast<short>(y1);
  return b;
}

opbox *opbox_Trans(opbox *b, int dx, int dy) {
  b->x0 = static_cast<short>(b->x0 + dx);
  b->x1 = static_cast<short>(b->x1 + dx);
  b->y0 = static_cast<short>(b->y0 + dy);
  b->y1 = static_cast<short>(b->y1 + dy);
  return b;
}

// Inverted boxes count as empty too.
int opbox_Empty(const opbox *b) { return b->x0 >= b->x1 || b->y0 >= b->y1; }

int opbox_Equal(const opbox *a, const opbox *b) {
  return a->x0 == b->x0 && a->x1 == b->x1 && a->y0 == b->y0 && a->y1 == b->y1;
}

// Boxes that only touch do not meet: 0 to 10 and 10 to 20 share no column.
int opbox_Meets(const opbox *a, const opbox *b) {
  return !opbox_Empty(a) && !opbox_Empty(b) && a->x0 < b->x1 && b->x0 < a->x1 && a->y0 < b->y1 &&
         b->y0 < a->y1;
}

// The side flags are taken before clamping, which would hide what was cut. With a clip of 0 to 10,
// a box from -5 to 4 becomes 0 to 4 and reports left and inside. A box wholly beside the clip
// returns 0, yet is still clamped onto its edge.
int opbox_Clip(const opbox *clip, opbox *box) {
  int flags = 0;
  if (box->x1 > clip->x1) flags |= OPBOX_RIGHT;
  if (box->y0 < clip->y0) flags |= OPBOX_TOP;
  if (box->x0 < clip->x0) flags |= OPBOX_LEFT;
  if (box->y1 > clip->y1) flags |= OPBOX_BOTTOM;
  bool beside =
      box->x0 >= clip->x1 || box->x1 <= clip->x0 || box->y0 >= clip->y1 || box->y1 <= clip->y0;
  box->x0 = clamp16(box->x0, clip->x0, clip->x1);
  box->x1 = clamp16(box->x1, clip->x0, clip->x1);
  box->y0 = clamp16(box->y0, clip->y0, clip->y1);
  box->y1 = clamp16(box->y1, clip->y0, clip->y1);
  if (beside) return 0;
  if (!opbox_Empty(box)) flags |= OPBOX_INSIDE;
  return flags;
}

int opbox_ClipSize(int width, int height, opbox *box) {
  opbox clip{0, static_cast<short>(width), 0, static_cast<short>(height)};
  return opbox_Clip(&clip, box);
}

// Reduces the box to a strip n rows high: rows 0 to 10 become 7 to 10 for n = 3, and 0 to 3 for n
// = -3. A scroll of the full height or more keeps the whole box.
int opbox_ScrollRows(opbox *box, int n) {
  int h = box->y1 - box->y0;
  if (n == 0 || h <= 0) return 0;
  if (n > 0 && n < h)
    box->y0 = static_cast<short>(box->y1 - n);
  else if (n < 0 && -n < h)
    box->y1 = static_cast<short>(box->y0 - n);
  return !opbox_Empty(box);
}

int opbox_ScrollCols(opbox *box, int n) {
  int w = box->x1 - box->x0;
  if (n == 0 || w <= 0) return 0;
  if (n > 0 && n < w)
    box->x0 = static_cast<short>(box->x1 - n);
  else if (n < 0 && -n < w)
    box->x1 = static_cast<short>(box->x0 - n);
  return !opbox_Empty(box);
}

// Distance from a to b in one direction. It is 0 when they touch, and -1 when b is not wholly on
// that side or shares no column (up, down) or row (left, right) with a.
int opbox_Gap(const opbox *a, const opbox *b, int dir) {
  bool across_x = a->x0 < b->x1 && b->x0 < a->x1; // overlap in columns
  bool across_y = a->y0 < b->y1 && b->y0 < a->y1; // overlap in rows
  switch (dir) {
  case OPBOX_GAPUP:
    if (!across_x || b->y1 > a->y0) return -1;
    return a->y0 - b->y1;
  case OPBOX_GAPDOWN:
    if (!across_x || b->y0 < a->y1) return -1;
    return b->y0 - a->y1;
  case OPBOX_GAPRIGHT:
    if (!across_y || b->x0 < a->x1) return -1;
    return b->x0 - a->x1;
  case OPBOX_GAPLEFT:
    if (!across_y || b->x1 > a->x0) return -1;
    return a->x0 - b->x1;
  default:
    return -1;
  }
}

int opbox_ClipRun(const opbox *box, int *x, int y, int *count, int cw) {
  if (cw <= 0) cw = 1;
  // The run's cells occupy the rows just above the baseline y.
  if (y <= box->y0 || y > box->y1 || *count <= 0) {
    *count = 0;
    return 0;
  }
  if (*x < box->x0) {
    // Rounds up, so a cell cut by the left edge is dropped whole. With a box from 10 to 50, cells
    // 8 wide and six cells from x = 3, one is skipped, x becomes 11, and the room on the right
    // then cuts the remaining five to four.
    int skip = (box->x0 - *x + cw - 1) / cw;
    *x += skip * cw;
    *count -= skip;
  }
  int room = (box->x1 - *x) / cw;
  if (*count > room) *count = room;
  if (*count < 0) *count = 0;
  return *count;
}

// Character boxes include their last column and row, hence the + 1: columns 2 to 4 with cells 8
// wide become x 16 to 40. A missing font counts as cells of 1 by 1.
opbox *ocbox_ToBox(const ocbox *c, opbox *b, const ofont_struct *font) {
  int cw = font && font->width > 0 ? font->width : 1;
  int ch = font && font->height > 0 ? font->height : 1;
  return opbox_Set(b, c->leftcol * cw, (c->rightcol + 1) * cw, c->toprow * ch,
                   (c->botrow + 1) * ch);
}

ocbox *opbox_ToCharBox(const opbox *b, ocbox *c, const ofont_struct *font) {
  int cw = font && font->width > 0 ? font->width : 1;
  int ch = font && font->height > 0 ? font->height : 1;
  // Takes in every cell the box touches, even partly: x 5 to 17 with cells 8 wide gives columns 0
  // to 2. Converting back can therefore give a larger box.
  c->leftcol = static_cast<short>(floordiv(b->x0, cw));
  c->rightcol = static_cast<short>(floordiv(b->x1 - 1, cw));
  c->toprow = static_cast<short>(floordiv(b->y0, ch));
  c->botrow = static_cast<short>(floordiv(b->y1 - 1, ch));
  return c;
}

int opbox_SnapDown(int v, int cell) { return cell > 0 ? floordiv(v, cell) * cell : v; }

} // extern "C"
