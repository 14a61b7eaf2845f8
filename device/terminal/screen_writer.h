// The diffing writer: turns the composed cell grid into the fewest bytes that
// bring the terminal from what it shows now to that grid. It keeps its own copy
// of the terminal's cells, cursor position and pen (SGR state), and picks per
// step the cheapest cursor move, attribute change, or rewrite of unchanged
// cells, and lets the terminal move rows that scrolled. Output is a fixed
// ECMA-48/xterm subset: CUP, CHA, VPA, CUU/CUD/CUF/CUB, CR, LF, EL, ED,
// DECSTBM with SU/SD, SGR 0/1/4/5/7/22/24/25/27/30-37/39/40-47/49/90-97/100-107,
// DECTCEM and DECSCUSR. Every character goes out as the UTF-8 glyph of its
// CP437 byte, so no cell can send a control sequence.
#pragma once
#include <cstdint>
#include <string>

#include "device/terminal/cell_grid.h"

namespace px::term {

// The look of an attribute byte on the terminal.
struct Pen {
  int8_t fg = -1, bg = -1; // 0-15 PC colour, -1 the terminal's default
  bool bold = false, ul = false, rev = false, blink = false;
  bool operator==(const Pen &) const = default;
};

struct WriterOptions {
  bool mono = false;         // two colours: bold, underline, reverse and blink only
  bool blink_bright = false; // attribute bit 7 is a bright background, not blink
  // Blanks get their full pen too (normally a blank is drawn with any
  // foreground, since none shows): for read-back tests of attributes.
  bool exact_blanks = false;
};

// Maps an attribute byte to its pen: PC colour n is ANSI {0,4,2,6,1,5,3,7}[n&7]
// with n&8 bright; bit 7 blinks over the low three background bits, or gives
// the bright background with blink_bright.
Pen pen_of(uint8_t attr, const WriterOptions &o);

struct CursorWant {
  bool visible = false;
  int col = 0, row = 0;
  int shape = 0; // DECSCUSR parameter, 0: the terminal's default
};

class ScreenWriter {
public:
  // The terminal is cols x rows and its content is unknown.
  void reset(int cols, int rows, const WriterOptions &o);
  // Forget what the terminal shows (after a stop, a resize or foreign output):
  // the next frame repaints everything.
  void invalidate();
  // Appends the bytes that make the terminal show `want` (clipped to the
  // terminal; cells beyond `want` are blank) and place the cursor.
  void frame(const Grid &want, const CursorWant &cursor, std::string &out);
  // A one-line notice shown on the last terminal row while `want` is larger
  // than the terminal (empty: none).
  void set_clip_notice(std::string cp437_text) { notice_ = std::move(cp437_text); }

  int cols() const { return shown_.cols; }
  int rows() const { return shown_.rows; }
  const WriterOptions &options() const { return opt_; }

private:
  struct Look;
  void paint_row(int y, const Grid &want, std::string &out);
  void put_cell(const Cell &c, std::string &out);
  size_t rewrite_cost(const Grid &v, int y, int from, int to);
  void move_to(int x, int y, std::string &out);
  void set_pen(const Pen &p, std::string &out);
  void clear_screen(const Grid &want, std::string &out);
  void scroll_band(const Grid &want, std::string &out);
  bool same_look(const Cell &a, const Cell &b) const;
  bool blank(uint8_t ch) const { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }
  bool loose(uint8_t ch) const { return blank(ch) && !opt_.exact_blanks; }
  bool pen_fits(const Cell &c) const;
  Pen pen_for(const Cell &c) const;
  std::string pen_change(const Pen &to) const;
  std::string move_string(int x, int y) const;

  WriterOptions opt_;
  Pen pens_[256];
  Grid shown_;
  bool shown_valid_ = false;
  int cx_ = -1, cy_ = -1; // -1: unknown
  Pen pen_;
  bool pen_known_ = false;
  int cur_visible_ = -1, cur_shape_ = -1; // -1: unknown
  std::string notice_;
};

} // namespace px::term
