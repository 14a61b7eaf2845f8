// Text, boxes and lines drawn into a paint request through the device's
// write-cells slot. Positions are rows and columns of the request window's
// font; the device clips every run to the request's box.
#include <algorithm>
#include <cstring>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

struct Cell {
  int w, h;
};

// A request with no window, or with one no longer live, gets the cell size that cellw and cellh
// give for a null window.
Cell cell_of(const ptd_struct *ptd) {
  auto *w = ptd ? static_cast<win_type>(ptd->win) : nullptr;
  if (w && !wobj_IsLive(w)) w = nullptr;
  return Cell{cellw(w), cellh(w)};
}

// The device takes the lower edge of the row as y, hence row + 1: row 2 with cells 16 high gives y
// = 48. A null text makes the run from the fill character. A count of zero or less draws nothing,
// so callers can pass computed counts unchecked.
void write(ptd_struct *ptd, int row, int col, const char *text, int fill, int attr, int count) {
  if (count <= 0 || !st().dig_open) return;
  Cell c = cell_of(ptd);
  st().dig.write_cells(&st().dig, ptd, col * c.w, (row + 1) * c.h, text, fill, attr, count);
}

// The cast keeps characters above 127 positive where char is signed: 0xDA goes out as 218, not
// -38.
void put(ptd_struct *ptd, int row, int col, char ch, int attr) {
  write(ptd, row, col, nullptr, static_cast<unsigned char>(ch), attr, 1);
}

// A row from left to right: start, middle characters, end.
void draw_row(ptd_struct *ptd, int row, int left, int right, char start, char mid, char end,
              int attr) {
  // Columns 2 to 6 give the start at 2, three middle cells at 3 to 5 and the end at 6; a single
  // column gets only the start.
  put(ptd, row, left, start, attr);
  if (right - left >= 2)
    write(ptd, row, left + 1, nullptr, static_cast<unsigned char>(mid), attr, right - left - 1);
  if (right > left) put(ptd, row, right, end, attr);
}

} // namespace

extern "C" {

// Runs clockwise from the top left corner, corners and sides in turn; win_DrawBox indexes every
// set in this order.
const char win_SingleBox[9] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

int win_DrawText(ptd_struct *ptd, int row, int col, const char *text, int attr, int width) {
  if (width <= 0) return 0;
  int n = 0;
  if (text)
    while (n < width && text[n])
      ++n;
  write(ptd, row, col, text, ' ', attr, n);
  // Three characters in a width of 8 leave 5 blanks from col + 3; a null text blanks the whole
  // width.
  if (n < width) {
    Cell c = cell_of(ptd);
    if (st().dig_open)
      st().dig.write_cells(&st().dig, ptd, (col + n) * c.w, (row + 1) * c.h, nullptr, ' ', attr,
                           width - n);
  }
  return width;
}

int win_DrawTextLines(ptd_struct *ptd, int row, int col, const char *text, int attr, int width) {
  if (!text) return 0;
  int lines = 0;
  const char *p = text;
  // Each newline starts another row, so a text ending in one counts a last blank line, and an
  // empty text counts as one line.
  for (;;) {
    const char *nl = std::strchr(p, '\n');
    int len = nl ? static_cast<int>(nl - p) : static_cast<int>(std::strlen(p));
    int n = std::min(len, width);
    write(ptd, row + lines, col, p, ' ', attr, n);
    if (n < width) write(ptd, row + lines, col + n, nullptr, ' ', attr, width - n);
    ++lines;
    if (!nl) break;
    p = nl + 1;
  }
  return lines;
}

void win_DrawBox(ptd_struct *ptd, const char *set, const ocbox *c, int attr) {
  if (!set || !c || c->rightcol < c->leftcol || c->botrow < c->toprow) return;
  draw_row(ptd, c->toprow, c->leftcol, c->rightcol, set[0], set[1], set[2], attr);
  // The set runs clockwise, so the bottom row takes it backwards: 6, 5, 4.
  draw_row(ptd, c->botrow, c->leftcol, c->rightcol, set[6], set[5], set[4], attr);
  for (int r = c->toprow + 1; r < c->botrow; ++r) {
    put(ptd, r, c->leftcol, set[7], attr);
    if (c->rightcol > c->leftcol) put(ptd, r, c->rightcol, set[3], attr);
  }
}

void win_DrawLine(ptd_struct *ptd, const char *three, const ocbox *line, int attr) {
  if (!three || !line || !ptd || !ptd->relboxp) return;
  bool horizontal = line->toprow == line->botrow && line->rightcol >= line->leftcol;
  bool vertical = line->leftcol == line->rightcol && line->botrow >= line->toprow;
  if (!horizontal && !vertical) return;
  auto *w = static_cast<win_type>(ptd->win);
  if (w && !wobj_IsLive(w)) w = nullptr;
  ofont_struct f{0, static_cast<short>(cellw(w)), static_cast<short>(cellh(w))};
  // Must come before the conversion: an empty box with x0 = x1 = 5 and cells 8 wide would become
  // column 0 to 0, which looks like one visible column.
  if (opbox_Empty(ptd->relboxp)) return;
  ocbox clip;
  opbox_ToCharBox(ptd->relboxp, &clip, &f);
  int a, b, fixed;
  if (horizontal) {
    fixed = line->toprow;
    if (fixed < clip.toprow || fixed > clip.botrow) return;
    a = std::max<int>(line->leftcol, clip.leftcol);
    b = std::min<int>(line->rightcol, clip.rightcol);
  } else {
    fixed = line->leftcol;
    if (fixed < clip.leftcol || fixed > clip.rightcol) return;
    a = std::max<int>(line->toprow, clip.toprow);
    b = std::min<int>(line->botrow, clip.botrow);
  }
  if (a > b) return;
  int first = horizontal ? line->leftcol : line->toprow;
  int last = horizontal ? line->rightcol : line->botrow;
  int from = a, to = b;
  auto at = [&](int i, char ch) {
    if (horizontal)
      put(ptd, fixed, i, ch, attr);
    else
      put(ptd, i, fixed, ch, attr);
  };
  // An end character is drawn only where the line's real end is visible. A line over columns 0 to
  // 20 clipped to 5 to 10 shows six middle characters and no ends.
  if (a == first) {
    at(a, three[0]);
    ++from;
  }
  // The test against from keeps a line of one cell from having its start overwritten by its end.
  if (b == last && b >= from) {
    at(b, three[2]);
    --to;
  }
  // A run extends along a row, so a vertical line has to be written cell by cell.
  if (from <= to) {
    if (horizontal)
      write(ptd, fixed, from, nullptr, static_cast<unsigned char>(three[1]), attr, to - from + 1);
    else
      for (int i = from; i <= to; ++i)
        at(i, three[1]);
  }
}

} // extern "C"
