// The device contract run against the memory display.
#include <stdexcept>

#include "../cp437.h"
#include "device_contract.h"
#include "px_memdisp.h"

namespace {

// Runs the shared contract suite against px::memdisp. The factory opens a display for a mode
// inside a new harness, tests draw through the harness's device record, and the reader reports the
// resulting cells and cursor. Reading, key feeding and clock setting call free functions that take
// no harness, so they act on the module's display, not on a particular record.
struct MemoryReader : px::contract::ScreenReader {
  char32_t glyph(int col, int row) override {
    return px::dev::cp437_to_unicode(px::memdisp::char_at(col, row));
  }
  int attr(int col, int row) override { return px::memdisp::attr_at(col, row); }
  bool cursor_visible() override { return px::memdisp::cursor().visible(); }
  int cursor_col() override { return px::memdisp::cursor().col; }
  int cursor_row() override { return px::memdisp::cursor().row; }
};

struct MemoryHarness : px::contract::Harness {
  dig_struct record{};
  MemoryReader reader;
  dig_struct *device() override { return &record; }
  px::contract::ScreenReader &screen() override { return reader; }
  bool feed_key(int code) override {
    px::memdisp::feed_key(code);
    return true;
  }
  bool set_clock(int hundredths) override {
    px::memdisp::set_clock(hundredths);
    return true;
  }
};

px::contract::Factory memory_factory() {
  px::contract::Factory f;
  f.name = "MemoryDisplay";
  f.open = [](int mode) -> std::unique_ptr<px::contract::Harness> {
    // A contract test that reads with no key queued is a fault of the test.
    px::memdisp::set_on_keys_ended([] { throw std::runtime_error("read with no key queued"); });
    auto h = std::make_unique<MemoryHarness>();
    // The harness must exist before the open, which takes the address of its record. Moving the
    // unique_ptr out leaves that address unchanged. A refused open destroys the harness and
    // returns null.
    if (!px::memdisp::open(&h->record, mode)) return nullptr;
    return h;
  };
  f.open_record = [](dig_struct *d, int mode) { return px::memdisp::open(d, mode); };
  f.modes = {PX_MODE_BW40, PX_MODE_CO40,  PX_MODE_BW80, PX_MODE_CO80,
             PX_MODE_MONO, PX_MODE_EGA43, PX_MODE_VGA50};
  return f;
}

} // namespace

using px::contract::DeviceContract;
INSTANTIATE_TEST_SUITE_P(Memory, DeviceContract, ::testing::Values(memory_factory()),
                         px::contract::factory_name);
