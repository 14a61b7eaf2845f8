// The terminal display against the memory display: the same random painting
// calls (writes with and without text, clears, row and column scrolls, the
// attribute map, bright backgrounds and blink, line drawing and codes 1-31)
// go to both; the terminal's bytes go through a pseudo-terminal into libvterm,
// whose cells and colours must equal the memory display's grid.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "../cp437.h"
#include "pty_terminal_testutil.h"
#include "px_memdisp.h"
#include "terminal_display.h"

using px::term::testing::PtyTerminal;

namespace {

// Attributes keep blue in bit 0 and red in bit 2, the terminal palette the other way round, so the
// table swaps those two bits; ansi carries the intensity bit over. Attribute 0x1E has foreground
// 14, which gives 3 | 8 = 11.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int ansi(int pc) { return kAnsi[pc & 7] | (pc & 8); }

// The kinds share fields: n is the fill length, the scroll distance or, through its low four bits,
// a map value, and fill also serves the map. Only kind 0 uses text.
struct Op {
  int kind; // 0 write text, 1 write fill, 2 clear, 3 scroll rows, 4 scroll columns, 5 map
  opbox box;
  int col, row, n, attr, fill;
  std::string text;
};

// The upper bounds are exclusive and x0 and y0 stay below those of x1 and y1, so no range is empty
// and a box is never reversed, though it may lie partly or wholly off the 80x25 screen.
rc::Gen<opbox> genBox() {
  return rc::gen::exec([] {
    const short x0 = *rc::gen::inRange<short>(-5, 85), y0 = *rc::gen::inRange<short>(-3, 28);
    const short x1 = *rc::gen::inRange<short>(x0, 90), y1 = *rc::gen::inRange<short>(y0, 30);
    return opbox{x0, x1, y0, y1};
  });
}

rc::Gen<Op> genOp() {
  return rc::gen::exec([] {
    Op op;
    op.kind = *rc::gen::inRange(0, 6);
    op.box = *genBox();
    op.col = *rc::gen::inRange(-10, 90);
    op.row = *rc::gen::inRange(-2, 28);
    op.n = *rc::gen::inRange(-30, 30);
    op.attr = *rc::gen::arbitrary<uint8_t>();
    op.fill = *rc::gen::element(' ', 0xB0, 0xC4, 0xCD, 0xDB, 1, 7, 13, 27, 0x7F, 'x');
    const int len = *rc::gen::inRange(0, 100);
    for (int i = 0; i < len; ++i)
      op.text += char(*rc::gen::weightedElement<int>({{4, *rc::gen::inRange(32, 127)},
                                                      {2, *rc::gen::inRange(0xB3, 0xDB)},
                                                      {1, *rc::gen::inRange(1, 32)},
                                                      {1, *rc::gen::inRange(128, 256)}}));
    return op;
  });
}

// The box is copied because the request takes a pointer to a mutable one; both displays thus start
// from the same values.
void apply(dig_struct *d, const Op &op) {
  opbox box = op.box;
  ptd_struct req{nullptr, &box, nullptr};
  switch (op.kind) {
  case 0:
    d->write_cells(d, &req, op.col, op.row, op.text.data(), ' ', op.attr, int(op.text.size()));
    break;
  case 1:
    d->write_cells(d, &req, op.col, op.row, nullptr, op.fill, op.attr, op.n);
    break;
  case 2:
    d->clear(d, &req, op.attr);
    break;
  case 3:
    // The remainder keeps the sign of n, so rows scroll both ways by up to 7: -30 gives -6. Zero
    // occurs too.
    d->scroll_rows(d, &req, op.n % 8);
    break;
  case 4:
    d->scroll_cols(d, &req, op.n % 12);
    break;
  case 5: {
    colorset_struct set{uint8_t(op.attr), uint8_t(op.fill & 0x0F), 0, uint8_t(op.n & 0x0F)};
    d->control(d, DCTL_SET_COLOR, &set, nullptr);
    break;
  }
  }
}

} // namespace

RC_GTEST_PROP(TermVsMemory, TerminalShowsTheMemoryDisplaysGrid, ()) {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("NO_COLOR");
  const bool bright = *rc::gen::arbitrary<bool>();
  if (bright)
    setenv("PANELIX_BLINK", "bright", 1);
  else
    unsetenv("PANELIX_BLINK");
  px::term::set_exact_blanks(true);

  PtyTerminal pty(80, 25);
  pty.start_reader();
  // Both displays are closed however the case ends, so that shrinking can
  // open them again.
  struct Both {
    // Zeroed structs leave close null until an open fills it in, so the destructor can run after a
    // failed assertion between the two opens. Being declared after pty, this object is destroyed
    // first, while the terminal still exists.
    dig_struct mem{}, term{};
    ~Both() {
      if (term.close) term.close(&term);
      if (mem.close) mem.close(&mem);
      px::term::set_exact_blanks(false);
      unsetenv("PANELIX_BLINK");
    }
  } both;
  dig_struct &mem = both.mem, &term = both.term;
  RC_ASSERT(px::memdisp::open(&mem, PX_MODE_CO80) == 1);
  RC_ASSERT(px::term::open_on(&term, PX_MODE_CO80, pty.slave, pty.slave) == 1);

  // The inner length is drawn once, so the one to four frames of a case all have the same number
  // of calls, 1 to 11.
  const auto frames = *rc::gen::container<std::vector<std::vector<Op>>>(
      *rc::gen::inRange<size_t>(1, 5),
      rc::gen::container<std::vector<Op>>(*rc::gen::inRange<size_t>(1, 12), genOp()));
  std::string failure;
  for (const auto &frame : frames) {
    for (const Op &op : frame) {
      apply(&mem, op);
      apply(&term, op);
    }
    // The emulator's cells may be read only once the pending output has reached it. Checking after
    // each frame catches errors that later painting would cover.
    pty.sync();
    for (int y = 0; y < 25 && failure.empty(); ++y)
      for (int x = 0; x < 80 && failure.empty(); ++x) {
        const int ch = px::memdisp::char_at(x, y), a = px::memdisp::attr_at(x, y);
        auto v = pty.vt.at(x, y);
        // Bit 7 means either a bright background or blink. For 0x9E the bright setting expects
        // background 12 without blink, the other one background 4 with blink.
        const int bg = bright ? ansi(a >> 4) : ansi((a >> 4) & 7);
        const bool blink = !bright && (a & 0x80);
        if (v.ch != px::dev::cp437_to_unicode(uint8_t(ch)) || v.fg != ansi(a) || v.bg != bg ||
            v.blink != blink)
          failure = "cell " + std::to_string(x) + "," + std::to_string(y) + " char " +
                    std::to_string(ch) + " attr " + std::to_string(a) + " shows U+" +
                    std::to_string(uint32_t(v.ch)) + " fg " + std::to_string(v.fg) + " bg " +
                    std::to_string(v.bg) + " blink " + std::to_string(v.blink);
      }
    if (!failure.empty()) break;
  }
  if (!failure.empty()) RC_FAIL(failure);
}
