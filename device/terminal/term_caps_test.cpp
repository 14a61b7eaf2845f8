// Which modes, colours and glyphs the terminal display uses on which
// terminal: the family table with terminfo's say, the bytes that switch the
// modes on and off, the locale check, and the one-byte glyphs of terminals
// without UTF-8.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <string>

#include "narrow_glyphs.h"
#include "term_caps.h"

using namespace px::term;

namespace {

TerminfoFacts no_entry() { return TerminfoFacts{}; }

TerminfoFacts entry(const char *smcup, const char *kmous, bool ss = false, bool xm = false,
                    bool be = false) {
  TerminfoFacts f;
  f.found = true;
  f.colors = 8;
  f.smcup = smcup;
  f.rmcup = *smcup ? "RMCUP" : "";
  f.kmous = kmous;
  f.cursor_shape = ss;
  f.extended_mouse = xm;
  f.bracketed_paste = be;
  return f;
}

} // namespace

TEST(TermCaps, ModesByTerminal) {
  const TerminfoFacts xterm_ti = entry("\x1b[?1049h\x1b[22;0;0t", "\x1b[<", true, true, true);
  const TerminfoFacts linux_ti = entry("", "\x1b[M");
  struct Case {
    const char *term;
    bool tmux;
    TerminfoFacts ti;
    const char *alt; // the alternate screen's "on" bytes; "" none
    bool meta, mok, kitty, paste;
    MouseForm mouse;
    bool shape;
  } cases[] = {
      {"xterm", false, xterm_ti, "\x1b[?1049h", true, true, false, true, MouseForm::all, true},
      {"xterm-256color", false, no_entry(), "\x1b[?1049h", true, true, false, true, MouseForm::all,
       true},
      {"xterm-kitty", false, no_entry(), "\x1b[?1049h", false, false, true, true, MouseForm::all,
       true},
      {"foot", false, no_entry(), "\x1b[?1049h", true, false, true, true, MouseForm::all, true},
      {"wezterm", false, no_entry(), "\x1b[?1049h", false, true, true, true, MouseForm::all, true},
      {"tmux-256color", false, no_entry(), "\x1b[?1049h", false, true, false, true, MouseForm::all,
       true},
      // tmux without its own entry runs as screen; $TMUX tells it apart.
      {"screen-256color", true, no_entry(), "\x1b[?1049h", false, true, false, true, MouseForm::all,
       true},
      {"screen.xterm-256color", false, no_entry(), "\x1b[?1049h", false, false, false, false,
       MouseForm::all, false},
      {"rxvt-unicode-256color", false, no_entry(), "\x1b[?1049h", false, false, false, true,
       MouseForm::all, true},
      // The Linux console: none of xterm's keyboard modes, clicks only, and
      // the alternate screen only as terminfo gives it.
      {"linux", false, linux_ti, "", false, false, false, false, MouseForm::clicks, false},
      {"linux", false, entry("SMCUP", "\x1b[M"), "SMCUP", false, false, false, false,
       MouseForm::clicks, false},
      // Unknown: the conservative xterm subset, narrowed by terminfo.
      {"putty", false, no_entry(), "\x1b[?1049h", false, false, false, true, MouseForm::all, false},
      {"xtermish", false, no_entry(), "\x1b[?1049h", false, false, false, true, MouseForm::all,
       false},
      {nullptr, false, no_entry(), "\x1b[?1049h", false, false, false, true, MouseForm::all, false},
      {"vt100", false, entry("", ""), "", false, false, false, false, MouseForm::none, false},
      {"odd", false, entry("SMCUP", "\x1b[M"), "SMCUP", false, false, false, false,
       MouseForm::clicks, false},
      {"odd", false, entry("", "", true, true, true), "", false, false, false, true, MouseForm::all,
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    const TermCaps k = caps_for(c.term, c.tmux, c.ti, true);
    EXPECT_EQ(k.alt_on, c.alt);
    EXPECT_EQ(k.alt_off.empty(), !*c.alt);
    EXPECT_EQ(k.meta_esc, c.meta);
    EXPECT_EQ(k.modify_other_keys, c.mok);
    EXPECT_EQ(k.kitty_keys, c.kitty);
    EXPECT_EQ(k.bracketed_paste, c.paste);
    EXPECT_EQ(k.mouse, c.mouse);
    EXPECT_EQ(k.cursor_shape, c.shape);
  }
}

// The application keypad: on in the families that send ESC O for it, never
// on the Linux console (whose application keypad sends F-key sequences for
// the grey keys), and for other terminals as terminfo's smkx says.
TEST(TermCaps, ApplicationKeypadByTerminal) {
  TerminfoFacts smkx = entry("", "");
  smkx.keypad_app = true;
  struct Case {
    const char *term;
    TerminfoFacts ti;
    bool keypad;
  } cases[] = {
      {"xterm-256color", no_entry(), true},
      {"tmux-256color", no_entry(), true},
      {"screen", no_entry(), true},
      {"linux", smkx, false},
      {"odd", smkx, true},
      {"vt100", entry("", ""), false},
      {"putty", no_entry(), false},
  };
  for (const Case &c : cases) {
    const ModeStrings m = mode_strings(caps_for(c.term, false, c.ti, true));
    EXPECT_EQ(m.enter.find("\x1b=") != std::string::npos, c.keypad) << c.term;
    EXPECT_EQ(m.leave.find("\x1b>") != std::string::npos, c.keypad) << c.term;
  }
}

TEST(TermCaps, GlyphsFollowTheLocaleAndTerminfo) {
  TerminfoFacts ti = entry("", "");
  ti.acsc = "lqkx";
  ti.smacs = "\x0e";
  ti.rmacs = "\x0f";
  ti.enacs = "\x1b)0";
  EXPECT_EQ(caps_for("linux", false, ti, true).glyphs, GlyphSet::utf8);
  const TermCaps acs = caps_for("linux", false, ti, false);
  EXPECT_EQ(acs.glyphs, GlyphSet::acs);
  EXPECT_EQ(acs.acsc, "lqkx");
  // The line-drawing set is made available on entering and left on leaving.
  const ModeStrings m = mode_strings(acs);
  EXPECT_NE(m.enter.find("\x1b)0"), std::string::npos);
  EXPECT_NE(m.leave.find('\x0f'), std::string::npos);
  ti.smacs.clear();
  EXPECT_EQ(caps_for("linux", false, ti, false).glyphs, GlyphSet::ascii);
  EXPECT_EQ(caps_for("putty", false, no_entry(), false).glyphs, GlyphSet::ascii);
}

// The bytes on xterm are those the display always sent there, less the
// kitty keyboard mode, plus the application keypad (so that the grey minus
// and plus keys arrive as keys), which leaving undoes first after the mouse.
TEST(TermCaps, ModeStringsOnXtermAndTheLinuxConsole) {
  const ModeStrings x = mode_strings(caps_for("xterm-256color", false, no_entry(), true));
  EXPECT_EQ(x.enter, "\x1b[?1049h\x1b[?7h\x1b[?25l\x1b[?1036h\x1b[>4;2m\x1b[?2004h\x1b=\x1b[0m");
  EXPECT_EQ(x.leave, "\x1b[?1006l\x1b[?1003l\x1b>\x1b[?2004l\x1b[>4m\x1b[?1036l\x1b[0m\x1b[0 q"
                     "\x1b[?25h\x1b[?1049l");
  EXPECT_EQ(x.mouse_on, "\x1b[?1003h\x1b[?1006h");
  const ModeStrings l = mode_strings(caps_for("linux", false, entry("", "\x1b[M"), true));
  EXPECT_EQ(l.enter, "\x1b[?7h\x1b[?25l\x1b[0m");
  EXPECT_EQ(l.leave, "\x1b[?1000l\x1b[0m\x1b[?25h");
  EXPECT_EQ(l.mouse_on, "\x1b[?1000h");
  const ModeStrings none = mode_strings(caps_for("vt100", false, entry("", ""), true));
  EXPECT_TRUE(none.mouse_on.empty());
  EXPECT_TRUE(none.mouse_off.empty());
}

TEST(TermCaps, LocaleCheckLeavesTheProgramsLocale) {
  struct Case {
    const char *lc_all;
    bool utf8;
  } cases[] = {
      {"C", false},
      {"POSIX", false},
      {"C.UTF-8", true},
      {"xx_YY.UTF-8", true}, // not installed: judged by its name
      {"xx_YY.ISO-8859-1", false},
  };
  ASSERT_TRUE(setlocale(LC_CTYPE, "C"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lc_all);
    setenv("LC_ALL", c.lc_all, 1);
    EXPECT_EQ(locale_is_utf8(), c.utf8);
    EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
  }
  unsetenv("LC_ALL");
}

TEST(NarrowGlyphs, LinesShadesAndArrowsByWhatAcscHas) {
  const std::string xterm_acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  const std::string linux_acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  NarrowGlyph x[256], l[256], none[256];
  narrow_glyphs(xterm_acsc, x);
  narrow_glyphs(linux_acsc, l);
  narrow_glyphs("", none);
  struct Case {
    unsigned char cp437;
    NarrowGlyph xterm, linux_console, ascii;
  } cases[] = {
      {'A', {'A', false}, {'A', false}, {'A', false}},
      {0xDA, {'l', true}, {'l', true}, {'+', false}},   // single corner
      {0xC9, {'l', true}, {'l', true}, {'+', false}},   // double corner as single
      {0xD5, {'l', true}, {'l', true}, {'+', false}},   // mixed corner
      {0xCD, {'q', true}, {'q', true}, {'-', false}},   // double horizontal
      {0xBA, {'x', true}, {'x', true}, {'|', false}},   // double vertical
      {0xCE, {'n', true}, {'n', true}, {'+', false}},   // double cross
      {0xB9, {'u', true}, {'u', true}, {'+', false}},   // double right tee
      {0xB0, {'a', true}, {'h', true}, {'#', false}},   // light shade: board where there is one
      {0xB2, {'a', true}, {'a', true}, {'#', false}},   // dark shade
      {0xDB, {'#', false}, {'0', true}, {'#', false}},  // full block
      {0x1B, {'<', false}, {',', true}, {'<', false}},  // arrow left
      {0x18, {'^', false}, {'-', true}, {'^', false}},  // arrow up
      {0x84, {'?', false}, {'?', false}, {'?', false}}, // a-umlaut
      {0x01, {'?', false}, {'?', false}, {'?', false}}, // smiley
      {0xDF, {'?', false}, {'?', false}, {'?', false}}, // upper half block
      {0xFF, {' ', false}, {' ', false}, {' ', false}}, // the blank
      {0x00, {' ', false}, {' ', false}, {' ', false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.cp437));
    EXPECT_EQ(x[c.cp437].byte, c.xterm.byte);
    EXPECT_EQ(x[c.cp437].acs, c.xterm.acs);
    EXPECT_EQ(l[c.cp437].byte, c.linux_console.byte);
    EXPECT_EQ(l[c.cp437].acs, c.linux_console.acs);
    EXPECT_EQ(none[c.cp437].byte, c.ascii.byte);
    EXPECT_EQ(none[c.cp437].acs, c.ascii.acs);
  }
  // Every byte is printable ASCII: no glyph can send a control code.
  for (int b = 0; b < 256; ++b)
    EXPECT_TRUE(x[b].byte >= 0x20 && x[b].byte < 0x7F) << b;
  // An acsc that would map to a control byte is not used.
  NarrowGlyph bad[256];
  narrow_glyphs("l\x1bq\x7f", bad);
  EXPECT_EQ(bad[0xDA].byte, '+');
  EXPECT_EQ(bad[0xC4].byte, '-');
}
