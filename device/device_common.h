// Code shared by every implementation of the display device record.
//
// How to reuse it (the terminal display and the memory display both do):
//   - describe(mode, ...) fills the display description for a mode; mode_size
//     and mode_name give its size and name.
//   - Core holds what every text device keeps: the description, the attribute
//     map, the remembered cursor type, sound and mouse switches. control()
//     answers the display control codes that need no screen (0, 3-13 and the
//     rest); hard_control() answers the keyboard, mouse and sound codes,
//     given a mouse detector (and answers 0 to HCTL_RESIZE_HOOK, which a
//     display that can change size answers itself). GridDisplay
//     (grid_display.h) answers 1, 2, 14 and 15-18 over a cell grid, and
//     fill_record (grid_record.h) fills a device record with its slots.
//   - request_rect() and clip_run() turn a paint request into screen cells,
//     clipped to the request's box and the screen; apply them before touching
//     a cell grid (CellGrid in cell_grid.h does the rest).
//   - clear_attr() is the clear slot's colour rule; cursor_shape() gives the
//     scan lines of a cursor type; translate_key() is read-input's translation
//     of the enhanced keyboard's codes; dig_Elapsed() the clock rule.
//   - cp437.h maps the code page to Unicode and back for output and dumps.
//   - A display counts as open from a successful mode function until its
//     close slot; the mode functions refuse a second one (see mode_select.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "px_device.h"

namespace px::dev {

// A rectangle of screen cells, x1 and y1 exclusive.
struct Rect {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// A run of cells on one screen row: starts at col, skip cells of the run
// were cut at its start, count cells remain (0 when nothing is left).
struct Run {
  int col = 0, row = 0, skip = 0, count = 0;
};

// The request's box on the screen, clipped to a cols x rows screen. A NULL
// request or a NULL box stands for the whole screen (the window's origin is
// still added for a box-less request of a window).
Rect request_rect(const ptd_struct *ptd, int cols, int rows);

// A run of count cells at column col on baseline row (window content
// coordinates of the request's window), clipped to the request's box and the
// screen. The run lies on screen row (row - 1) + the window's origin row.
Run clip_run(const ptd_struct *ptd, int col, int row, int count, int cols, int rows);

// The cell a place-cursor request points at, in screen coordinates; false
// when it lies outside the request's box or the screen.
bool cursor_cell(const ptd_struct *ptd, int cols, int rows, int *col, int *row);

// The attribute of the blank that clear(colour) writes.
int clear_attr(int colour);

// Start and end scan line of cursor type for a cell of height h (8 or 14);
// false for type 0 (hidden).
bool cursor_shape(int type, int h, int *start, int *end);

// Read-input's translation of the enhanced keyboard's separate cursor block
// (low byte 0xE0 cleared) and keypad Enter (0xE00D -> 0x1C0D).
int translate_key(int code);

// Columns and rows of a mode (80 x 25 for modes it does not know).
void mode_size(int mode, int *cols, int *rows);
const char *mode_name(int mode);
bool mode_is_mono(int mode);

// The display description of a mode with the given size. size must outlive
// info (it is referenced from it).
void describe(int mode, int cols, int rows, dispinfo_struct *info, dispsize_struct *size);

// What every text device keeps besides its screen.
struct Core {
  dispinfo_struct info{};
  dispsize_struct size{};
  std::array<unsigned char, 256> attrmap{};
  int cursor_type = 0; // remembered cursor type
  int cell_height = 8; // cursor cell height in scan lines
  bool sound_on = true;
  bool mouse_on = false; // started with hard control 2, stopped with 3
  mouseshape_struct mouse_shape{};
  Rect mouse_range{};

  // Fresh state for an opened mode: identity map, cursor type 0, the
  // description, sound on, mouse off, the default mouse shape.
  void reset(int mode, int cols, int rows);
  int cols() const { return size.cols; }
  int rows() const { return size.rows; }
  int map(int attr) const { return attrmap[attr & 0xFF]; }
};

// The default mouse cursor shape (text masks 0x77FF and 0x7700).
mouseshape_struct default_mouse_shape();

// Display control codes that need no screen: 0, 3, 4, 5, 6-13 and every code
// above 18. Sets *handled to false for 1, 2, 14-18, which the caller answers.
int control(Core &core, int code, void *in, void *out, bool *handled);

// Hard control codes 0-11 and the rest. detect_mouse answers hard control 2
// (whether a mouse is there); the flush of code 11 runs through d's
// wait-input and read-input slots.
int hard_control(dig_struct *d, Core &core, int code, void *in, void *out,
                 bool (*detect_mouse)(dig_struct *d));

} // namespace px::dev
