// The diffing writer: turns the composed cell grid into the fewest bytes that
// bring the terminal from what it shows now to that grid. It keeps its own copy
// of the terminal's cells, cursor position and pen (SGR state), and picks per
// step the cheapest cursor move, attribute change, or rewrite of unchanged
// cells, and lets the terminal move rows that scrolled. Output is a fixed
// ECMA-48/xterm subset: CUP, CHA, VPA, CUU/CUD/CUF/CUB, CR, LF, EL, ED,
// DECSTBM with SU/SD, SGR 0/1/4/5/7/22/24/25/27/30-37/39/40-47/49/90-97/100-107,
// DECTCEM and DECSCUSR. Every character goes out as the UTF-8 glyph of its
// CP437 byte, so no cell can send a control sequence. On an 8-colour terminal
// a bright foreground is bold with the base colour (SGR 1;3x) and a bright
// background the base one, never 90-97 or 100-107; without UTF-8 every cell
// is one byte, ASCII or the line-drawing set (narrow_glyphs.h).
//
// A frame from the device layer's CellGrid examines only the rows the grid
// marked as touched since the writer's previous frame from it; every other
// row already shows what it holds. The output is byte for byte the output of
// a frame that compares the whole grid.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cell_grid.h"
#include "narrow_glyphs.h"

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
  bool colors8 = false;     // eight colours: bright foregrounds as bold, no bright backgrounds
  bool cursor_shape = true; // the terminal takes DECSCUSR
  GlyphSet glyphs = GlyphSet::utf8;
  std::string acsc, smacs, rmacs; // the line-drawing set, for GlyphSet::acs
};

// Maps an attribute byte to its pen: PC colour n is ANSI {0,4,2,6,1,5,3,7}[n&7]
// with n&8 bright; bit 7 blinks over the low three background bits, or gives
// the bright background with blink_bright. With colors8 the colours keep
// their low three bits and a bright foreground sets bold.
Pen pen_of(uint8_t attr, const WriterOptions &o);

struct CursorWant {
  bool visible = false;
  int col = 0, row = 0;
  int shape = 0; // DECSCUSR parameter, 0: the terminal's default
};

// What the last frame had to look at, for tests and benchmarks.
struct FrameStats {
  int rows_loaded = 0;      // rows copied from the grid into the frame's target
  int rows_compared = 0;    // rows compared with what the terminal shows
  bool band_search = false; // the search for rows that moved together ran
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
  // The same from a cell grid, looking only at the rows it marked since this
  // writer's previous frame from it (all rows after a reset, a notice change,
  // a frame from anything else, a resize of the grid, or when its marks were
  // taken by someone else). Takes the grid's marks.
  void frame(px::dev::CellGrid &want, const CursorWant &cursor, std::string &out);
  // A one-line notice shown on the last terminal row while `want` is larger
  // than the terminal (empty: none).
  void set_clip_notice(std::string cp437_text) {
    if (cp437_text != notice_) target_valid_ = false;
    notice_ = std::move(cp437_text);
  }

  int cols() const { return shown_.cols; }
  int rows() const { return shown_.rows; }
  const WriterOptions &options() const { return opt_; }
  const FrameStats &last_frame() const { return stats_; }

private:
  void load_row(int y, const Cell *src, int n);
  bool notice_shown() const;
  void compose(const CursorWant &cursor, std::string &out);
  bool band_may_pay() const;
  void paint_row(int y, const Grid &want, std::string &out);
  void put_cell(const Cell &c, std::string &out);
  size_t glyph_bytes(uint8_t ch, int &acs) const;
  size_t rewrite_cost(const Grid &v, int y, int from, int to);
  void move_to(int x, int y, std::string &out);
  void set_pen(const Pen &p, std::string &out);
  void clear_screen(const Grid &want, std::string &out);
  bool scroll_band(const Grid &want, std::string &out);
  bool same_look(const Cell &a, const Cell &b) const;
  bool blank(uint8_t ch) const { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }
  bool loose(uint8_t ch) const { return blank(ch) && !opt_.exact_blanks; }
  bool pen_fits(const Cell &c) const;
  Pen pen_for(const Cell &c) const;
  std::string pen_change(const Pen &to) const;
  std::string move_string(int x, int y) const;

  WriterOptions opt_;
  Pen pens_[256];
  NarrowGlyph narrow_[256];
  int acs_ = -1; // the line-drawing set is on (1) or off (0); -1: unknown
  Grid shown_;
  bool shown_valid_ = false;
  int cx_ = -1, cy_ = -1; // -1: unknown
  Pen pen_;
  bool pen_known_ = false;
  int cur_visible_ = -1, cur_shape_ = -1; // -1: unknown
  std::string notice_;

  // The frame's target at the terminal's size (the wanted grid clipped or
  // padded with blanks, the notice on the last row): kept between frames so
  // that a frame from a cell grid copies only the rows it marked.
  Grid target_;
  bool target_valid_ = false;
  unsigned long target_gen_ = 0; // mark generation of the grid it came from; 0: none
  int src_cols_ = -1, src_rows_ = -1;
  bool src_clipped_ = false;        // the source is larger than the terminal
  std::vector<unsigned char> todo_; // rows of this frame that may differ
  FrameStats stats_;
};

} // namespace px::term
