// The device contract: one parametrised test suite that every implementation
// of the display device record must pass. An implementation's test file
// includes this header once and instantiates the suite with a Factory:
//
//   INSTANTIATE_TEST_SUITE_P(Memory, DeviceContract,
//                            ::testing::Values(my_factory()), px::contract::factory_name);
//
// The factory opens the display in a mode and hands the test a Harness: the
// open record, a ScreenReader that reads what the screen shows (the memory
// grid, or a terminal emulator fed with the device's output), and a way to
// queue keys. The tests only use attributes below 0x80 and ASCII text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../cp437.h"
#include "px_device.h"
#include "px_keys.h"

namespace px::contract {

// Reads the screen as it is shown.
struct ScreenReader {
  virtual ~ScreenReader() = default;
  // Brings the reader up to date with everything the device painted so far
  // (a terminal display flushes, and its output is fed to the emulator).
  virtual void sync() {}
  virtual char32_t glyph(int col, int row) = 0; // Unicode; a blank is U' '
  virtual int attr(int col, int row) = 0;       // attribute byte, background << 4 | foreground
  virtual bool cursor_visible() = 0;
  virtual int cursor_col() = 0;
  virtual int cursor_row() = 0;
};

// One open display under test.
struct Harness {
  virtual ~Harness() = default;
  virtual dig_struct *device() = 0;
  virtual ScreenReader &screen() = 0;
  // Makes a key reach the device's input slots; false when this harness
  // cannot produce that code.
  virtual bool feed_key(int code) = 0;
  // Sets the device clock to a reading; false when it runs on real time.
  virtual bool set_clock(int) { return false; }
  // Closes the display (control 2 and the close slot, as disp_Close does).
  virtual void close() {
    dig_struct *d = device();
    if (d && d->close) {
      d->control(d, DCTL_RESTORE, nullptr, nullptr);
      d->close(d);
    }
  }
};

struct Factory {
  std::string name;
  // Opens the display in a mode; nullptr when it cannot.
  std::function<std::unique_ptr<Harness>(int mode)> open;
  // The implementation's own open function, tried on a second record while
  // one display is open.
  std::function<int(dig_struct *, int mode)> open_record;
  // The modes it can open here, with their sizes.
  std::vector<int> modes;
};

inline void PrintTo(const Factory &f, std::ostream *os) { *os << f.name; }

inline std::string factory_name(const ::testing::TestParamInfo<Factory> &info) {
  return info.param.name;
}

// ---- Helpers ---------------------------------------------------------------

// A fake window whose content origin the origin hook reports.
struct FakeWindow {
  int x, y;
};

inline void fake_origin(void *win, int *x, int *y) {
  auto *w = static_cast<FakeWindow *>(win);
  *x = w->x;
  *y = w->y;
}

// Installs the fake origin hook for the life of the object.
struct OriginHookScope {
  dig_OriginFn old;
  OriginHookScope() : old(dig_SetOriginHook(fake_origin)) {}
  ~OriginHookScope() { dig_SetOriginHook(old); }
};

class DeviceContract : public ::testing::TestWithParam<Factory> {
protected:
  void SetUp() override {
    h = GetParam().open(PX_MODE_CO80);
    ASSERT_TRUE(h) << "the display did not open";
    d = h->device();
    ASSERT_NE(d, nullptr);
    dispinfo_struct info{};
    ASSERT_EQ(d->control(d, DCTL_DESCRIBE, nullptr, &info), 1);
    cols = info.size->cols;
    rows = info.size->rows;
    // A known screen: blanks with attribute 7.
    opbox all{0, static_cast<short>(cols), 0, static_cast<short>(rows)};
    ptd_struct whole{nullptr, &all, nullptr};
    d->clear(d, &whole, 0x70);
  }
  void TearDown() override {
    if (h) h->close();
    h.reset();
  }

  ScreenReader &screen() {
    h->screen().sync();
    return h->screen();
  }
  // What the screen shows at a run of cells, as UTF-8.
  std::string shown(int col, int row, int width) {
    ScreenReader &s = screen();
    std::string out;
    for (int x = col; x < col + width; ++x)
      px::dev::append_utf8(out, s.glyph(x, row));
    return out;
  }
  std::vector<int> shown_attrs(int col, int row, int width) {
    ScreenReader &s = screen();
    std::vector<int> out;
    for (int x = col; x < col + width; ++x)
      out.push_back(s.attr(x, row));
    return out;
  }
  // Writes text on the screen itself (NULL window), one row per string.
  void put_rows(int col, int row, const std::vector<std::string> &lines, int attr = 0x07) {
    opbox all{0, static_cast<short>(cols), 0, static_cast<short>(rows)};
    ptd_struct whole{nullptr, &all, nullptr};
    for (size_t i = 0; i < lines.size(); ++i)
      d->write_cells(d, &whole, col, row + static_cast<int>(i) + 1, lines[i].data(), ' ', attr,
                     static_cast<int>(lines[i].size()));
  }
  std::vector<std::string> shown_rows(int col, int row, int width, int height) {
    std::vector<std::string> out;
    for (int y = row; y < row + height; ++y)
      out.push_back(shown(col, y, width));
    return out;
  }

  std::unique_ptr<Harness> h;
  dig_struct *d = nullptr;
  int cols = 0, rows = 0;
};

// ---- Modes and opening -----------------------------------------------------

TEST_P(DeviceContract, DescriptionOfEveryMode) {
  h->close();
  h.reset();
  for (int mode : GetParam().modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    auto hm = GetParam().open(mode);
    ASSERT_TRUE(hm);
    dig_struct *dm = hm->device();
    dispinfo_struct info{};
    ASSERT_EQ(dm->control(dm, DCTL_DESCRIBE, nullptr, &info), 1);
    const int c = (mode == PX_MODE_BW40 || mode == PX_MODE_CO40) ? 40 : 80;
    const int r = mode == PX_MODE_EGA43 ? 43 : mode == PX_MODE_VGA50 ? 50 : 25;
    const char *name = c == 40                ? "IBM PC 40 COL TEXT"
                       : mode == PX_MODE_MONO ? "IBM PC MDA TEXT"
                       : r == 43              ? "IBM PC EGA 43 LINE"
                       : r == 50              ? "IBM PC VGA 50 LINE"
                                              : "IBM PC CGA TEXT";
    const bool mono = mode == PX_MODE_MONO;
    EXPECT_STREQ(info.name, name);
    EXPECT_EQ(info.mode, mode);
    ASSERT_NE(info.size, nullptr);
    EXPECT_EQ(info.size->cols, c);
    EXPECT_EQ(info.size->rows, r);
    EXPECT_EQ(info.xwidth, c * 1000 / 230);
    EXPECT_EQ(info.yheight, r * 1000 / 160);
    EXPECT_EQ(info.vseg, mono ? 0xB000 : 0xB800);
    EXPECT_EQ(info.rowbytes, c * 2);
    EXPECT_EQ(info.planes, 1);
    EXPECT_EQ(info.cellbits, 16);
    EXPECT_EQ(info.ncolors, mono ? 2 : 16);
    EXPECT_EQ(info.colkind, mono ? 0 : 2);
    EXPECT_EQ(info.hardcursor, 1);
    const short font[12] = {0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(info.fontblock, font, sizeof font), 0);
    EXPECT_EQ(dm->flags & (DIG_SCROLLROWS | DIG_SCROLLCOLS | DIG_NOSNAP | DIG_TYPEAHEAD),
              DIG_SCROLLROWS | DIG_SCROLLCOLS | DIG_TYPEAHEAD);
    EXPECT_EQ(dm->res0, 0);
    EXPECT_EQ(dm->res1, 0);
    for (auto g : dm->graphics)
      EXPECT_EQ(g(dm, 0, nullptr, nullptr), 0);
    hm->close();
  }
}

TEST_P(DeviceContract, SecondOpenFailsUntilTheFirstCloses) {
  dig_struct other{};
  EXPECT_EQ(GetParam().open_record(&other, PX_MODE_CO80), 0);
  h->close();
  h.reset();
  h = GetParam().open(PX_MODE_CO80);
  EXPECT_TRUE(h) << "a display must open again after close";
  if (h) d = h->device();
}

// ---- Painting ----------------------------------------------------------------

TEST_P(DeviceContract, WriteCellsClipsToTheBoxAndTheScreen) {
  OriginHookScope hook;
  FakeWindow win{10, 5}; // content origin at screen column 10, row 5
  struct Case {
    const char *what;
    opbox box; // in window content coordinates
    int col, row;
    const char *text; // nullptr: fill with '#'
    int count;
    int screen_col, screen_row; // where to look
    const char *expected;       // 12 cells from there
  } cases[] = {
      {"inside", {0, 20, 0, 5}, 2, 1, "hello", 5, 10, 5, "  hello     "},
      {"cut at the left edge takes text from the skipped place",
       {3, 20, 0, 5},
       0,
       2,
       "abcdefg",
       7,
       10,
       6,
       "   defg     "},
      {"cut at the right edge", {0, 4, 0, 5}, 1, 3, "abcdefg", 7, 10, 7, " abc        "},
      {"row above the box writes nothing", {0, 20, 1, 5}, 0, 1, "zzz", 3, 10, 5, "  hello     "},
      {"row below the box writes nothing", {0, 20, 0, 2}, 0, 3, "zzz", 3, 10, 7, " abc        "},
      {"fill character", {0, 20, 0, 5}, 1, 4, nullptr, 4, 10, 8, " ####       "},
      {"count 0 writes nothing", {0, 20, 0, 5}, 0, 5, "abc", 0, 10, 9, "            "},
      {"negative count writes nothing", {0, 20, 0, 5}, 0, 5, "abc", -3, 10, 9, "            "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    opbox box = c.box;
    ptd_struct req{&win, &box, nullptr};
    d->write_cells(d, &req, c.col, c.row, c.text, '#', 0x07, c.count);
    EXPECT_EQ(shown(c.screen_col, c.screen_row, 12), c.expected);
  }
  // Off the screen's edges: a run that starts left of column 0 and one that
  // runs past the last column.
  FakeWindow edge{-3, 0};
  opbox big{-100, 200, -100, 200};
  ptd_struct req{&edge, &big, nullptr};
  d->write_cells(d, &req, 0, 12, "ABCDEF", ' ', 0x07, 6);
  EXPECT_EQ(shown(0, 11, 4), "DEF ");
  d->write_cells(d, &req, cols + 3 - 2, 12, "WXYZ", ' ', 0x07, 4);
  EXPECT_EQ(shown(cols - 3, 11, 3), " WX");
  d->write_cells(d, &req, 0, 0, "QQ", ' ', 0x07, 2);        // above the screen
  d->write_cells(d, &req, 0, rows + 1, "QQ", ' ', 0x07, 2); // below it
  EXPECT_EQ(shown(0, 0, 4), "    ");
  EXPECT_EQ(shown(0, rows - 1, 4), "    ");
}

TEST_P(DeviceContract, AttributeMapCodes3To5) {
  colorset_struct set{0x17, 0x04, 0, 0x0E};
  EXPECT_EQ(d->control(d, DCTL_SET_COLOR, &set, nullptr), 1);
  unsigned char index = 0x17, out = 0;
  EXPECT_EQ(d->control(d, DCTL_GET_COLOR, &index, &out), 1);
  EXPECT_EQ(out, 0x4E);
  EXPECT_EQ(d->control(d, DCTL_GET_SWAPPED, &index, &out), 1);
  EXPECT_EQ(out, 0xE4);
  index = 0x21; // untouched entries stay the identity
  d->control(d, DCTL_GET_COLOR, &index, &out);
  EXPECT_EQ(out, 0x21);
  put_rows(0, 0, {"ab"}, 0x17);
  put_rows(2, 0, {"cd"}, 0x21);
  EXPECT_EQ(shown_attrs(0, 0, 4), (std::vector<int>{0x4E, 0x4E, 0x21, 0x21}));
  // A foreground above 15 keeps its low nibble only.
  colorset_struct wide{0x30, 0x01, 0, 0x1A};
  d->control(d, DCTL_SET_COLOR, &wide, nullptr);
  index = 0x30;
  d->control(d, DCTL_GET_COLOR, &index, &out);
  EXPECT_EQ(out, 0x1A);
}

TEST_P(DeviceContract, ClearUsesTheColourRule) {
  struct Case {
    int colour, attr;
  } cases[] = {
      {0x70, 0x07}, // nibbles swapped
      {0x42, 0x24}, {0x31, 0x13},
      {0x77, 0x7F}, // foreground equals the colour's low three bits: intensity
      {0x33, 0x3B}, {0x00, 0x08},
      {0x11, 0x11}, // ... but not for foreground 1
  };
  OriginHookScope hook;
  FakeWindow win{4, 2};
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.colour);
    opbox box{1, 4, static_cast<short>(row), static_cast<short>(row + 1)};
    ptd_struct req{&win, &box, nullptr};
    put_rows(0, 2 + row, {"xxxxxxxxxx"});
    d->clear(d, &req, c.colour);
    EXPECT_EQ(shown(4, 2 + row, 6), "x   xx");
    EXPECT_EQ(shown_attrs(4, 2 + row, 6), (std::vector<int>{7, c.attr, c.attr, c.attr, 7, 7}));
    ++row;
  }
  // A box partly off the screen clears what is on it.
  FakeWindow corner{cols - 2, rows - 1};
  opbox over{0, 10, 0, 10};
  ptd_struct req{&corner, &over, nullptr};
  put_rows(cols - 3, rows - 1, {"yyy"});
  d->clear(d, &req, 0x70);
  EXPECT_EQ(shown(cols - 3, rows - 1, 3), "y  ");
}

TEST_P(DeviceContract, ScrollRowsAndColumns) {
  const std::vector<std::string> start = {"a0a1a2", "b0b1b2", "c0c1c2", "d0d1d2"};
  opbox box{1, 5, 1, 5}; // columns 1-4, rows 1-4 of the screen
  ptd_struct req{nullptr, &box, nullptr};
  struct Case {
    const char *what;
    bool rows;
    int n;
    std::vector<std::string> expected; // rows 1-4, columns 0-5
  } cases[] = {
      {"up 1", true, 1, {"a0b1b2", "b0c1c2", "c0d1d2", "d0d1d2"}},
      {"down 2", true, -2, {"a0a1a2", "b0b1b2", "c0a1a2", "d0b1b2"}},
      {"up by the height: nothing", true, 4, start},
      {"down by more than the height: nothing", true, -7, start},
      {"zero: nothing", true, 0, start},
      {"left 1", false, 1, {"aa1aa2", "bb1bb2", "cc1cc2", "dd1dd2"}},
      {"right 1", false, -1, {"a00a12", "b00b12", "c00c12", "d00d12"}},
      {"right 3", false, -3, {"a0a102", "b0b102", "c0c102", "d0d102"}},
      {"left by the width: nothing", false, 4, start},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    put_rows(0, 1, start);
    if (c.rows)
      d->scroll_rows(d, &req, c.n);
    else
      d->scroll_cols(d, &req, c.n);
    EXPECT_EQ(shown_rows(0, 1, 6, 4), c.expected);
  }
}

TEST_P(DeviceContract, PlaceCursorTypes) {
  OriginHookScope hook;
  FakeWindow win{20, 10};
  opbox cell{3, 4, 2, 3}; // the cursor cell: content column 3, row 2
  ptd_struct req{&win, &cell, nullptr};
  d->place_cursor(d, &req, 5);
  ScreenReader &s = screen();
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_col(), 23);
  EXPECT_EQ(s.cursor_row(), 12);
  for (int type : {1, 2, 3, 4, 5, 9}) {
    SCOPED_TRACE(type);
    d->place_cursor(d, &req, type);
    EXPECT_TRUE(screen().cursor_visible());
  }
  // Type 0 hides the cursor without moving it.
  opbox elsewhere{0, 1, 0, 1};
  ptd_struct other{&win, &elsewhere, nullptr};
  d->place_cursor(d, &other, 0);
  EXPECT_FALSE(screen().cursor_visible());
  d->place_cursor(d, &req, 5);
  EXPECT_EQ(screen().cursor_col(), 23);
  EXPECT_EQ(screen().cursor_row(), 12);
  // A cell off the screen changes nothing.
  FakeWindow off{cols + 5, 0};
  ptd_struct gone{&off, &elsewhere, nullptr};
  d->place_cursor(d, &gone, 0);
  EXPECT_TRUE(screen().cursor_visible());
  EXPECT_EQ(screen().cursor_col(), 23);
}

TEST_P(DeviceContract, ReadCellsBack) {
  colorset_struct set{0x1F, 0x02, 0, 0x05};
  d->control(d, DCTL_SET_COLOR, &set, nullptr);
  put_rows(5, 3, {"read me"}, 0x1F); // mapped to 0x25
  opbox box{7, 40, 0, 25};           // cuts the first two cells of the run
  ptd_struct req{nullptr, &box, nullptr};
  char chars[16];
  unsigned char attrs[16];
  std::memset(chars, '?', sizeof chars);
  std::memset(attrs, 0xEE, sizeof attrs);
  readcells_struct rc{&req, 5, 4, chars, attrs, 7};
  EXPECT_EQ(d->control(d, DCTL_READ_CELLS, &rc, nullptr), 1);
  EXPECT_EQ(std::string(chars, 8), "??ad me?");
  EXPECT_EQ(attrs[1], 0xEE);
  for (int i = 2; i < 7; ++i)
    EXPECT_EQ(attrs[i], 0x25) << i;
  EXPECT_EQ(attrs[7], 0xEE);
  // Without either buffer nothing is read.
  std::memset(chars, '?', sizeof chars);
  readcells_struct none{&req, 5, 4, chars, nullptr, 7};
  EXPECT_EQ(d->control(d, DCTL_READ_CELLS, &none, nullptr), 1);
  EXPECT_EQ(chars[2], '?');
  // At most 132 cells.
  std::vector<char> many(200, '?');
  std::vector<unsigned char> many_attrs(200, 0xEE);
  readcells_struct big{nullptr, 0, 4, many.data(), many_attrs.data(), 200};
  d->control(d, DCTL_READ_CELLS, &big, nullptr);
  if (cols > 132) {
    EXPECT_EQ(many[132], '?');
  }
  EXPECT_EQ(many[cols - 1], ' ');
  EXPECT_EQ(many[199], '?');
}

// ---- Control codes -------------------------------------------------------------

TEST_P(DeviceContract, FixedControlAnswers) {
  struct Case {
    int code, result;
  } cases[] = {{6, 1}, {7, 1}, {13, 1}, {8, 0}, {10, 0}, {11, 0}, {9, -1}, {99, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(d->control(d, c.code, nullptr, nullptr), c.result) << c.code;
  unsigned char block[24];
  const unsigned char in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(d->control(d, DCTL_FONT_BLOCK, const_cast<unsigned char *>(in), block), 1);
  const short font[6] = {0, 1, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, font, 12), 0);
  EXPECT_EQ(std::memcmp(block + 12, in, 10), 0);
  // Mouse cursor brackets are always accepted.
  for (int code : {DCTL_HIDE_MOUSE, DCTL_SHOW_MOUSE, DCTL_MOUSE_OFF, DCTL_MOUSE_ON})
    EXPECT_EQ(d->control(d, code, nullptr, nullptr), 1) << code;
}

TEST_P(DeviceContract, HardControlSoundAndMouseShape) {
  EXPECT_EQ(d->hard_control(d, HCTL_SOUND_STATE, nullptr, nullptr), 1);
  d->hard_control(d, HCTL_SOUND_OFF, nullptr, nullptr);
  EXPECT_EQ(d->hard_control(d, HCTL_SOUND_STATE, nullptr, nullptr), 0);
  d->sound(d, 1000, 5); // returns at once with sound off
  d->hard_control(d, HCTL_SOUND_ON, nullptr, nullptr);
  EXPECT_EQ(d->hard_control(d, HCTL_SOUND_STATE, nullptr, nullptr), 1);
  mouseshape_struct shape{};
  EXPECT_EQ(d->hard_control(d, HCTL_MOUSE_GET_SHAPE, nullptr, &shape), 1);
  EXPECT_EQ(shape.text_screen_mask, 0x77FF);
  EXPECT_EQ(shape.text_cursor_mask, 0x7700);
  opbox range{0, static_cast<short>(cols), 0, static_cast<short>(rows)};
  EXPECT_EQ(d->hard_control(d, HCTL_MOUSE_RANGE, &range, nullptr), 1);
  d->hard_control(d, HCTL_MOUSE_STOP, nullptr, nullptr); // mouse off: a shape cannot be set
  EXPECT_EQ(d->hard_control(d, HCTL_MOUSE_PRESENT, nullptr, nullptr), 0);
  EXPECT_EQ(d->hard_control(d, HCTL_MOUSE_SET_SHAPE, &shape, nullptr), 0);
  EXPECT_EQ(d->hard_control(d, 42, nullptr, nullptr), 1);
}

// ---- Input and time ------------------------------------------------------------

TEST_P(DeviceContract, WaitAndReadInput) {
  EXPECT_EQ(d->wait_input(d, 0), KEY_NONE);
  const int key = 0x1E61; // 'a' with its scan code
  if (!h->feed_key(key)) GTEST_SKIP() << "this harness cannot feed keys";
  EXPECT_EQ(d->wait_input(d, 100), key); // arrives within a second
  EXPECT_EQ(d->wait_input(d, 0), key);   // waiting is not reading
  moupos_struct ev{};
  EXPECT_EQ(d->read_input(d, &ev), key);
  EXPECT_EQ(d->wait_input(d, 0), KEY_NONE);
  // Two keys in a row arrive in order.
  ASSERT_TRUE(h->feed_key(KEY_FN1));
  ASSERT_TRUE(h->feed_key(KEY_ENTER));
  EXPECT_EQ(d->wait_input(d, 100), KEY_FN1);
  EXPECT_EQ(d->read_input(d, &ev), KEY_FN1);
  EXPECT_EQ(d->wait_input(d, 100), KEY_ENTER);
  EXPECT_EQ(d->read_input(d, &ev), KEY_ENTER);
}

TEST_P(DeviceContract, FlushThrowsTypeAheadAway) {
  if (!h->feed_key(0x1E61) || !h->feed_key(0x3062)) GTEST_SKIP() << "this harness cannot feed keys";
  ASSERT_EQ(d->wait_input(d, 100), 0x1E61);
  EXPECT_EQ(d->hard_control(d, HCTL_FLUSH_KEYS, nullptr, nullptr), 1);
  EXPECT_EQ(d->wait_input(d, 0), KEY_NONE);
}

TEST_P(DeviceContract, ClockAndElapsedAcrossTheTenMinuteWrap) {
  struct Case {
    int from, to, elapsed;
  } cases[] = {{0, 0, 0}, {100, 250, 150}, {59990, 10, 20}, {59999, 0, 1}, {30000, 29999, 59999}};
  for (const Case &c : cases)
    EXPECT_EQ(dig_Elapsed(c.from, c.to), c.elapsed) << c.from << "->" << c.to;
  const int a = d->clock(d);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 60000);
  if (h->set_clock(59990)) {
    d->delay(d, 20);
    EXPECT_EQ(d->clock(d), 10);
    EXPECT_EQ(dig_Elapsed(59990, d->clock(d)), 20);
  } else {
    d->delay(d, 3);
    EXPECT_GE(dig_Elapsed(a, d->clock(d)), 3);
  }
}

} // namespace px::contract
