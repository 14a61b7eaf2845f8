// What terminfo says about the terminal type in $TERM: the colour count and
// the few strings and flags the terminal display looks at when it decides
// which modes to switch on and how to draw lines without UTF-8.
#pragma once
#include <string>

namespace px::term {

struct TerminfoFacts {
  bool found = false; // terminfo has an entry for $TERM
  int colors = -1;    // 0 for an entry without colours, -1 without an entry
  // Strings with their padding ($<..>) taken out; empty when absent.
  std::string smcup, rmcup;     // alternate screen on and off
  std::string acsc;             // line-drawing pairs: VT100 character, character to send
  std::string smacs, rmacs;     // line-drawing set on and off
  std::string enacs;            // makes the line-drawing set available
  std::string kmous;            // the start of a mouse report
  bool cursor_shape = false;    // Ss: DECSCUSR
  bool extended_mouse = false;  // XM: the SGR mouse form
  bool bracketed_paste = false; // BE
  bool keypad_app = false;      // smkx switches the keypad to its application mode (ESC =)
};

// The facts for $TERM, with fd as the terminal's output (terminfo takes the
// size from it); `found` is false when $TERM is unset or has no entry.
TerminfoFacts terminfo_facts(int fd);

} // namespace px::term
