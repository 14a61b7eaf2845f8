// The device contract run against the terminal display: the display writes
// to a pseudo-terminal, and what the test reads back is what libvterm shows
// after taking in those bytes.
#include <stdlib.h>

#include "../contract/device_contract.h"
#include "pty_terminal_testutil.h"
#include "terminal_display.h"

namespace {

using px::term::testing::PtyTerminal;

int g_slave = -1; // the terminal of the display the suite has open

// PC colour of an ANSI palette index.
int pc_colour(int idx) {
  static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return idx < 0 ? -1 : kPc[idx & 7] | (idx & 8);
}

struct TermReader : px::contract::ScreenReader {
  PtyTerminal *pty;
  explicit TermReader(PtyTerminal *p) : pty(p) {}
  void sync() override { pty->sync(); }
  char32_t glyph(int col, int row) override { return pty->vt.at(col, row).ch; }
  int attr(int col, int row) override {
    auto c = pty->vt.at(col, row);
    return pc_colour(c.fg) | pc_colour(c.bg) << 4 | (c.blink ? 0x80 : 0);
  }
  bool cursor_visible() override { return pty->vt.cursor_visible; }
  int cursor_col() override { return pty->vt.cursor_col(); }
  int cursor_row() override { return pty->vt.cursor_row(); }
};

struct TermHarness : px::contract::Harness {
  PtyTerminal pty{80, 25};
  TermReader reader{&pty};
  dig_struct record{};
  dig_struct *device() override { return &record; }
  px::contract::ScreenReader &screen() override { return reader; }
  bool feed_key(int code) override {
    std::string b = px::term::testing::xterm_bytes(code);
    if (b.empty()) return false;
    pty.type(b);
    return true;
  }
  ~TermHarness() override { close(); }
  void close() override {
    if (record.close) px::contract::Harness::close();
    record.close = nullptr;
  }
};

px::contract::Factory terminal_factory() {
  px::contract::Factory f;
  f.name = "TerminalDisplay";
  f.open = [](int mode) -> std::unique_ptr<px::contract::Harness> {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("NO_COLOR");
    unsetenv("PANELIX_BLINK");
    px::term::set_exact_blanks(true);
    auto h = std::make_unique<TermHarness>();
    if (!h->pty.ok()) return nullptr;
    h->pty.start_reader();
    if (!px::term::open_on(&h->record, mode, h->pty.slave, h->pty.slave)) return nullptr;
    g_slave = h->pty.slave;
    return h;
  };
  f.open_record = [](dig_struct *d, int mode) {
    return px::term::open_on(d, mode, g_slave, g_slave);
  };
  // An 80x25 terminal: the 43- and 50-line modes need a taller one.
  f.modes = {PX_MODE_BW40, PX_MODE_CO40, PX_MODE_BW80, PX_MODE_CO80, PX_MODE_MONO};
  return f;
}

} // namespace

using px::contract::DeviceContract;
INSTANTIATE_TEST_SUITE_P(Terminal, DeviceContract, ::testing::Values(terminal_factory()),
                         px::contract::factory_name);
