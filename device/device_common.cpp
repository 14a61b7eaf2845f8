// Shared device code: paint-request clipping, the clear colour rule, cursor
// shapes, key translation, mode descriptions, the control codes every text
// device answers alike, and the window-layer hooks (origin and cursor).
#include "device_common.h"

#include <algorithm>
#include <cstring>

namespace {
// Turns requests in window coordinates into clipped screen cells and answers the device calls that
// need no screen access. Two process-wide hooks supply window origins and cursor positions; with
// none set, every origin is 0, 0. The clipping functions all start from request_rect, so they
// agree on what is visible. Core::reset prepares the state for a mode, which control and
// hard_control then read and change.
dig_OriginFn origin_hook = nullptr;
dig_CursorFn cursor_hook = nullptr;
} // namespace

extern "C" {

// A reading below the earlier one means the counter wrapped at 60000: from 59990 to 5 gives 15.
// Only a single wrap can be told apart, so longer spans come out short by a multiple of 60000.
int dig_Elapsed(int from, int to) { return to < from ? to - from + 60000 : to - from; }

// Returns the previous hook so that a caller can put it back afterwards; null removes the hook.
dig_OriginFn dig_SetOriginHook(dig_OriginFn fn) {
  dig_OriginFn old = origin_hook;
  origin_hook = fn;
  return old;
}

void dig_Origin(void *win, int *x, int *y) {
  int ox = 0, oy = 0;
  // The hook gets the locals, so it never sees a null pointer even when the caller wants only one
  // coordinate.
  if (win && origin_hook) origin_hook(win, &ox, &oy);
  if (x) *x = ox;
  if (y) *y = oy;
}

dig_CursorFn dig_SetCursorHook(dig_CursorFn fn) {
  dig_CursorFn old = cursor_hook;
  cursor_hook = fn;
  return old;
}

} // extern "C"

namespace px::dev {

namespace {
Rect clip_to_screen(long x0, long x1, long y0, long y1, int cols, int rows) {
  Rect r;
  // The upper bound is cols itself because x1 is exclusive. A box wholly right of an 80-column
  // screen becomes 80 to 80, which is empty.
  r.x0 = static_cast<int>(std::clamp<long>(x0, 0, cols));
  r.x1 = static_cast<int>(std::clamp<long>(x1, 0, cols));
  r.y0 = static_cast<int>(std::clamp<long>(y0, 0, rows));
  r.y1 = static_cast<int>(std::clamp<long>(y1, 0, rows));
  // An inverted box collapses to an empty one at its start, so widths and heights never go
  // negative.
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}
} // namespace

Rect request_rect(const ptd_struct *ptd, int cols, int rows) {
  if (!ptd) return clip_to_screen(0, cols, 0, rows, cols, rows);
  int ox = 0, oy = 0;
  dig_Origin(ptd->win, &ox, &oy);
  // Without a box the origin does not move the rectangle; clip_run and cursor_cell add it to their
  // own positions instead.
  if (!ptd->relboxp) return clip_to_screen(0, cols, 0, rows, cols, rows);
  const opbox &b = *ptd->relboxp;
  return clip_to_screen(long(ox) + b.x0, long(ox) + b.x1, long(oy) + b.y0, long(oy) + b.y1, cols,
                        rows);
}

Run clip_run(const ptd_struct *ptd, int col, int row, int count, int cols, int rows) {
  Run run;
  const Rect r = request_rect(ptd, cols, rows);
  int ox = 0, oy = 0;
  if (ptd) dig_Origin(ptd->win, &ox, &oy);
  const long sx = long(ox) + col;
  // Rows count from 1 at the window's top, hence the minus one: row 1 in a window at origin row 7
  // lands on screen row 7.
  const long sy = long(oy) + row - 1;
  // An empty run still carries a clamped position, which may be one past the last column or row.
  // Callers must check count before touching a cell.
  run.col = static_cast<int>(std::clamp<long>(sx, r.x0, r.x1));
  run.row = static_cast<int>(std::clamp<long>(sy, 0, rows));
  if (count <= 0 || sy < r.y0 || sy >= r.y1) return run;
  const long start = std::max<long>(sx, r.x0);
  const long end = std::min<long>(sx + count, r.x1);
  if (end <= start) return run;
  run.col = static_cast<int>(start);
  run.row = static_cast<int>(sy);
  // Tells the caller how many leading characters to pass over. Ten cells at column -2 on an
  // 80-column screen give col 0, skip 2 and count 8.
  run.skip = static_cast<int>(start - sx);
  run.count = static_cast<int>(end - start);
  return run;
}

bool cursor_cell(const ptd_struct *ptd, int cols, int rows, int *col, int *row) {
  int ox = 0, oy = 0;
  long cx, cy;
  if (ptd) dig_Origin(ptd->win, &ox, &oy);
  int wx = 0, wy = 0;
  // The window's own cursor comes first; if there is no hook or it returns 0, the box's top left
  // corner is used, then the bare origin. Only the hook's row is a baseline row, so only it loses
  // one: origin 30, 7 with cursor 4, 3 gives cell 34, 9.
  if (ptd && ptd->win && cursor_hook && cursor_hook(ptd->win, &wx, &wy)) {
    cx = long(ox) + wx;
    cy = long(oy) + wy - 1;
  } else if (ptd && ptd->relboxp) {
    cx = long(ox) + ptd->relboxp->x0;
    cy = long(oy) + ptd->relboxp->y0;
  } else {
    cx = ox;
    cy = oy;
  }
  const Rect r = request_rect(ptd, cols, rows);
  // On false the outputs stay unwritten; on true both pointers are written without a null check.
  if (cx < r.x0 || cx >= r.x1 || cy < r.y0 || cy >= r.y1) return false;
  *col = static_cast<int>(cx);
  *row = static_cast<int>(cy);
  return true;
}

int clear_attr(int colour) {
  const int c = colour & 0xFF;
  // Swaps the two halves, so the low four bits of colour become the background: 0x17 gives 0x71.
  int s = ((c & 0x0F) << 4) | (c >> 4);
  const int fg = s & 0x0F;
  // A foreground equal to the low three bits of the new background gets its intensity bit set:
  // 0x77 becomes 0x7F and 0x00 becomes 0x08. Foreground 1 is exempt, so 0x11 stays 0x11.
  if (fg == (c & 7) && fg != 1) s |= 8;
  return s;
}

bool cursor_shape(int type, int h, int *start, int *end) {
  if (type == 0) return false;
  const int q = h / 15, e = 2 * (h / 8);
  int s, t;
  switch (type) {
  case 1:
    s = 0, t = h;
    break;
  case 2:
    s = h / 2, t = h;
    break;
  case 3:
    s = h - (q + 1), t = h;
    break;
  case 4:
    s = h / 2, t = h / 2 + e - q;
    break;
  default:
    s = h - e, t = h - q;
    break;
  }
  if (start) *start = s;
  if (end) *end = t;
  return true;
}

int translate_key(int code) {
  // The codes are listed one by one because a low byte of 0xE0 is not enough: 0x1EE0 must pass
  // through unchanged.
  static constexpr unsigned short grey[] = {0x47E0, 0x48E0, 0x49E0, 0x4BE0, 0x4DE0, 0x4FE0, 0x50E0,
                                            0x51E0, 0x52E0, 0x53E0, 0x73E0, 0x74E0, 0x75E0, 0x76E0,
                                            0x77E0, 0x84E0, 0x8DE0, 0x91E0, 0x92E0, 0x93E0};
  const int k = code & 0xFFFF;
  if (k == 0xE00D) return 0x1C0D;
  for (unsigned short g : grey)
    if (k == g) return k & 0xFF00;
  // Unlisted codes return whole, including any bits above the low 16 that the comparison ignored.
  return code;
}

void mode_size(int mode, int *cols, int *rows) {
  int c = 80, r = 25;
  if (mode == PX_MODE_BW40 || mode == PX_MODE_CO40) c = 40;
  if (mode == PX_MODE_EGA43) r = 43;
  if (mode == PX_MODE_VGA50) r = 50;
  if (cols) *cols = c;
  if (rows) *rows = r;
}

const char *mode_name(int mode) {
  switch (mode) {
  case PX_MODE_BW40:
  case PX_MODE_CO40:
    return "IBM PC 40 COL TEXT";
  case PX_MODE_MONO:
    return "IBM PC MDA TEXT";
  case PX_MODE_EGA43:
    return "IBM PC EGA 43 LINE";
  case PX_MODE_VGA50:
    return "IBM PC VGA 50 LINE";
  default:
    return "IBM PC CGA TEXT";
  }
}

bool mode_is_mono(int mode) { return mode == PX_MODE_MONO; }

void describe(int mode, int cols, int rows, dispinfo_struct *info, dispsize_struct *size) {
  std::memset(info, 0, sizeof *info);
  // The memset above leaves the last byte zero, so a name cut at this length is still terminated.
  std::strncpy(info->name, mode_name(mode), sizeof info->name - 1);
  const bool mono = mode_is_mono(mode);
  size->cols = static_cast<short>(cols);
  size->rows = static_cast<short>(rows);
  info->mode = static_cast<short>(mode);
  // Multiplying before dividing keeps the precision: 80 columns give 347, and 25 rows give 156
  // below.
  info->xwidth = static_cast<short>(cols * 1000 / 230);
  info->yheight = static_cast<short>(rows * 1000 / 160);
  info->size = size;
  info->vseg = mono ? 0xB000 : 0xB800;
  info->rowbytes = static_cast<short>(cols * 2);
  info->planes = 1;
  info->cellbits = 16;
  info->ncolors = mono ? 2 : 16;
  info->colkind = mono ? 0 : 2;
  info->palette = nullptr;
  info->hardcursor = 1;
  static constexpr short font[12] = {0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0};
  std::memcpy(info->fontblock, font, sizeof font);
}

mouseshape_struct default_mouse_shape() {
  mouseshape_struct s{};
  s.text_screen_mask = 0x77FF;
  s.text_cursor_mask = 0x7700;
  return s;
}

void Core::reset(int mode, int cols, int rows) {
  // The description keeps a pointer to this Core's own size member, so a plain copy of a Core
  // still refers to the original's size.
  describe(mode, cols, rows, &info, &size);
  for (int i = 0; i < 256; ++i)
    attrmap[i] = static_cast<unsigned char>(i);
  cursor_type = 0;
  cell_height = mode_is_mono(mode) ? 14 : 8;
  sound_on = true;
  mouse_on = false;
  mouse_shape = default_mouse_shape();
  mouse_range = Rect{0, cols, 0, rows};
}

int control(Core &core, int code, void *in, void *out, bool *handled) {
  *handled = true;
  switch (code) {
  case DCTL_DESCRIBE:
    if (!out) return 0;
    // The copy is shallow: its size pointer still leads into core and is good only while core
    // lives.
    std::memcpy(out, &core.info, sizeof core.info);
    return 1;
  case DCTL_SET_COLOR: {
    if (!in) return 0;
    const auto *c = static_cast<const colorset_struct *>(in);
    core.attrmap[c->index] =
        static_cast<unsigned char>((c->foreground & 0x0F) | (c->background << 4));
    return 1;
  }
  case DCTL_GET_COLOR:
  case DCTL_GET_SWAPPED: {
    if (!in || !out) return 0;
    // The index is a single byte, so it cannot leave the 256-entry map. It is read before out is
    // written, so both may be the same byte.
    int a = core.attrmap[*static_cast<const unsigned char *>(in)];
    if (code == DCTL_GET_SWAPPED) a = ((a & 0x0F) << 4) | (a >> 4);
    *static_cast<unsigned char *>(out) = static_cast<unsigned char>(a);
    return 1;
  }
  // Codes with no use on a text display keep their fixed answers.
  case 6:
  case 7:
  case 13:
    return 1;
  case 8:
  case 10:
  case 11:
    return 0;
  case 9:
    return -1;
  case DCTL_FONT_BLOCK:
    if (out) {
      // The order matters: the stock block goes first, then ten bytes from in replace bytes 12 to
      // 21.
      std::memcpy(out, core.info.fontblock, sizeof core.info.fontblock);
      if (in) std::memcpy(static_cast<unsigned char *>(out) + 12, in, 10);
    }
    return 1;
  // The 0 returned for these codes is no answer; the caller must test handled before using the
  // result.
  case DCTL_ENTER:
  case DCTL_RESTORE:
  case DCTL_READ_CELLS:
  case DCTL_HIDE_MOUSE:
  case DCTL_SHOW_MOUSE:
  case DCTL_MOUSE_OFF:
  case DCTL_MOUSE_ON:
    *handled = false;
    return 0;
  default:
    return 1;
  }
}

int hard_control(dig_struct *d, Core &core, int code, void *in, void *out,
                 bool (*detect_mouse)(dig_struct *d)) {
  switch (code) {
  // Leaves the mouse range, attribute map and cursor type as they were, unlike Core::reset.
  case HCTL_START:
    core.sound_on = true;
    core.mouse_on = false;
    core.mouse_shape = default_mouse_shape();
    return 1;
  case HCTL_MOUSE_START:
    // A null detector counts as no mouse.
    core.mouse_on = detect_mouse && detect_mouse(d);
    return core.mouse_on ? 1 : 0;
  case HCTL_MOUSE_STOP:
    core.mouse_on = false;
    return 1;
  case HCTL_MOUSE_PRESENT:
    return core.mouse_on ? 1 : 0;
  case HCTL_MOUSE_RANGE:
    // A null box keeps the old range and still answers 1.
    if (in) {
      const auto *b = static_cast<const opbox *>(in);
      core.mouse_range = Rect{b->x0, b->x1, b->y0, b->y1};
    }
    return 1;
  case HCTL_MOUSE_SET_SHAPE:
    // Setting a shape needs a started mouse, while reading it back works at any time.
    if (!core.mouse_on || !in) return 0;
    core.mouse_shape = *static_cast<const mouseshape_struct *>(in);
    return 1;
  case HCTL_MOUSE_GET_SHAPE:
    if (out) *static_cast<mouseshape_struct *>(out) = core.mouse_shape;
    return 1;
  case HCTL_SOUND_ON:
    core.sound_on = true;
    return 1;
  case HCTL_SOUND_OFF:
    core.sound_on = false;
    return 1;
  case HCTL_SOUND_STATE:
    return core.sound_on ? 1 : 0;
  case HCTL_FLUSH_KEYS:
    // Without the typeahead flag or either slot nothing is drained, yet the answer is still 1.
    // Events read here are discarded.
    if (d && (d->flags & DIG_TYPEAHEAD) && d->wait_input && d->read_input) {
      moupos_struct ev{};
      // Bounded: a device that always reports input must not hang the flush.
      for (int i = 0; i < 100000 && d->wait_input(d, 0) != KEY_NONE; ++i)
        d->read_input(d, &ev);
    }
    return 1;
  case HCTL_RESIZE_HOOK: // a display that can change size answers it itself
    return 0;
  default:
    return 1;
  }
}

} // namespace px::dev
