// What the terminal display may ask of the terminal it runs on: the modes it
// switches on, the colours it uses and how glyphs go out. Judged from a small
// table of terminal families (by $TERM) and terminfo's entry; a TERM of no
// known family gets the conservative xterm subset, narrowed by terminfo.
#pragma once
#include <cstdint>
#include <string>

#include "narrow_glyphs.h"
#include "terminfo_facts.h"

namespace px::term {

enum class MouseForm : uint8_t {
  none,
  clicks, // ?1000: presses and releases in the X10 form
  all,    // ?1003 and ?1006: all motion in the SGR form
};

struct TermCaps {
  std::string alt_on, alt_off;    // the alternate screen; empty: the normal screen
  bool meta_esc = false;          // ?1036: Alt sends Esc
  bool modify_other_keys = false; // >4;2m: Ctrl and Alt keys reported apart
  bool kitty_keys = false;        // >1u pushed, <u popped: the kitty disambiguate mode
  bool bracketed_paste = false;   // ?2004
  bool keypad_app = false;        // DECKPAM: the keypad sends ESC O sequences, not characters
  MouseForm mouse = MouseForm::none;
  bool cursor_shape = false; // DECSCUSR
  int colors = -1;           // terminfo's count; -1 when unknown (taken as 16 or more)
  GlyphSet glyphs = GlyphSet::utf8;
  std::string acsc, smacs, rmacs, enacs; // the line-drawing set, for GlyphSet::acs
};

// The bytes that switch the modes on and off: entering (alternate screen,
// autowrap, cursor hidden, the line-drawing set made available, Alt as Esc,
// modifyOtherKeys, the kitty mode pushed, bracketed paste, the application
// keypad, pen reset),
// leaving (each undone in reverse, the terminal's own pen, character set,
// cursor shape and cursor, the normal screen), and mouse reporting.
struct ModeStrings {
  std::string enter, leave, mouse_on, mouse_off;
};
ModeStrings mode_strings(const TermCaps &c);

// term is $TERM (null when unset); under_tmux tells tmux apart from screen
// when it runs with TERM=screen; utf8 is whether the locale's character set
// is UTF-8.
TermCaps caps_for(const char *term, bool under_tmux, const TerminfoFacts &ti, bool utf8);

// The same for this process: $TERM, $TMUX, terminfo on fd and the locale.
TermCaps detect_caps(int fd);

// Whether the character set of the locale the environment names
// (LC_ALL, LC_CTYPE, LANG) is UTF-8. The program's own locale is left as
// it was.
bool locale_is_utf8();

} // namespace px::term
