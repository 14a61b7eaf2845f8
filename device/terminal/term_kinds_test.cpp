// The terminal display on terminals other than a 16-colour UTF-8 xterm, on a
// pseudo-terminal read by libvterm: TERM=xterm (8 colours), the Linux console
// and a locale that is not UTF-8. Frames, bright text, the mouse and the
// cursor go out; libvterm must know every sequence (but for xterm's own
// keyboard modes on xterm), show the boxes as lines and bright text as bold
// in the base colour, and be back to normal after close.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pty_terminal_testutil.h"
#include "terminal_display.h"

using px::term::testing::PtyTerminal;
using px::term::testing::unknown_dec_modes;

namespace {

struct Kind {
  const char *term, *lc_all;
  bool utf8;
  bool xterm_modes; // xterm's keyboard modes, which libvterm ignores, are sent
};

// The box rows as the window layer's double and single borders write them.
constexpr const char *kDouble[] = {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"};
constexpr const char *kSingle[] = {"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"};
// What the boxes show: the double one as itself in UTF-8, else as single lines.
constexpr const char32_t *kDoubleShown[] = {U"╔══╗", U"║  ║", U"╚══╝"};
constexpr const char32_t *kSingleShown[] = {U"┌──┐", U"│  │", U"└──┘"};

void put(dig_struct &d, int col, int row, const char *text, int attr) {
  d.write_cells(&d, nullptr, col, row + 1, text, ' ', attr, int(strlen(text)));
}

} // namespace

TEST(TermKinds, XtermLinuxConsoleAndPlainLocale) {
  const Kind kinds[] = {
      {"xterm", "C.UTF-8", true, true},
      {"linux", "C.UTF-8", true, false},
      {"xterm", "C", false, true},
      {"linux", "C", false, false},
  };
  unsetenv("NO_COLOR");
  unsetenv("PANELIX_BLINK");
  for (const Kind &k : kinds) {
    SCOPED_TRACE(std::string("TERM=") + k.term + " LC_ALL=" + k.lc_all);
    setenv("TERM", k.term, 1);
    setenv("LC_ALL", k.lc_all, 1);
    PtyTerminal pty(80, 25);
    ASSERT_TRUE(pty.ok());
    pty.start_reader();
    dig_struct d{};
    ASSERT_EQ(px::term::open_on(&d, PX_MODE_CO80, pty.slave, pty.slave), 1);
    d.hard_control(&d, HCTL_MOUSE_START, nullptr, nullptr);
    for (int r = 0; r < 3; ++r) {
      put(d, 2, 1 + r, kDouble[r], 0x1F);
      put(d, 10, 1 + r, kSingle[r], 0x1F);
    }
    put(d, 0, 7, "Hi", 0x1E); // yellow on blue
    put(d, 2, 7, "lo", 0x16); // brown on blue
    put(d, 4, 7, "\x84", 0x07);
    ptd_struct *none = nullptr;
    d.place_cursor(&d, none, 2);
    pty.sync();

    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pty.vt.at(2 + x, 1 + r).ch, k.utf8 ? kDoubleShown[r][x] : kSingleShown[r][x])
            << "double box row " << r << " col " << x;
        EXPECT_EQ(pty.vt.at(10 + x, 1 + r).ch, kSingleShown[r][x])
            << "single box row " << r << " col " << x;
      }
    EXPECT_EQ(pty.vt.at(11, 1).ch, U'─');
    EXPECT_EQ(pty.vt.at(4, 7).ch, k.utf8 ? U'ä' : U'?');
    // Eight colours: bright is bold in the base colour, and ends with it.
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(pty.vt.at(x, 7).fg, 3);
      EXPECT_TRUE(pty.vt.at(x, 7).bold);
      EXPECT_EQ(pty.vt.at(x, 7).bg, 4);
      EXPECT_EQ(pty.vt.at(2 + x, 7).fg, 3);
      EXPECT_FALSE(pty.vt.at(2 + x, 7).bold);
    }
    EXPECT_NE(pty.vt.mouse, 0);

    d.control(&d, DCTL_RESTORE, nullptr, nullptr);
    d.close(&d);
    pty.sync();
    EXPECT_FALSE(pty.vt.altscreen);
    EXPECT_EQ(pty.vt.mouse, 0);
    EXPECT_TRUE(pty.vt.cursor_visible);
    // Out of the line-drawing set again: plain text is plain.
    pty.vt.feed("\x1b[Hq");
    EXPECT_EQ(pty.vt.at(0, 0).ch, U'q');

    std::vector<std::string> unknown = pty.vt.unknown;
    std::vector<int> modes = unknown_dec_modes(pty.all);
    if (k.xterm_modes) {
      // modifyOtherKeys and Alt as Esc: xterm's, ignored by libvterm.
      std::erase(unknown, "CSI >4;2m");
      std::erase(unknown, "CSI >4m");
      std::erase(modes, 1036);
    }
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
    EXPECT_TRUE(modes.empty()) << ::testing::PrintToString(modes);
    if (!k.utf8) {
      const bool ascii = std::all_of(pty.all.begin(), pty.all.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      EXPECT_TRUE(ascii) << "no UTF-8 without a UTF-8 locale";
    }
  }
  unsetenv("LC_ALL");
  setenv("TERM", "xterm-256color", 1);
}
