// The terminal families and how their capabilities are judged (see
// term_caps.h).
#include "term_caps.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <strings.h>

#include <cstring>

namespace px::term {

namespace {

enum class Alt : uint8_t {
  dec,      // ?1049h and ?1049l
  terminfo, // terminfo's smcup and rmcup, when the entry has them
};

struct Family {
  const char *name; // TERM is this name, or starts with it and '-' or '.'
  Alt alt;
  bool meta_esc, modify_other_keys, kitty_keys, bracketed_paste;
  MouseForm mouse;
  bool cursor_shape;
  bool keypad_app; // ESC = on entering, ESC > on leaving
};

constexpr MouseForm kAll = MouseForm::all;

// In the order they are matched: a name that starts another comes after it.
constexpr Family kFamilies[] = {
    // name        alt          1036   >4;2m  >1u    ?2004  mouse  DECSCUSR DECKPAM
    {"xterm-kitty", Alt::dec, false, false, true, true, kAll, true, true},
    {"kitty", Alt::dec, false, false, true, true, kAll, true, true},
    {"foot", Alt::dec, true, false, true, true, kAll, true, true},
    {"alacritty", Alt::dec, false, false, true, true, kAll, true, true},
    {"wezterm", Alt::dec, false, true, true, true, kAll, true, true},
    {"tmux", Alt::dec, false, true, false, true, kAll, true, true},
    {"screen", Alt::dec, false, false, false, false, kAll, false, true},
    {"rxvt", Alt::dec, false, false, false, true, kAll, true, true},
    {"vte", Alt::dec, false, false, false, true, kAll, true, true},
    {"gnome", Alt::dec, false, false, false, true, kAll, true, true},
    {"konsole", Alt::dec, false, false, false, true, kAll, true, true},
    {"xterm", Alt::dec, true, true, false, true, kAll, true, true},
    // The Linux console: none of xterm's keyboard modes, clicks only, and the
    // keypad left numeric (its application keypad sends ESC O S for the minus
    // key and ESC O l for the plus key, which read as F4 and a comma).
    {"linux", Alt::terminfo, false, false, false, false, MouseForm::clicks, false, false},
};

// Any other TERM: the part of xterm's modes that most terminals take; what
// terminfo knows of the terminal narrows it (see caps_for).
constexpr Family kUnknown = {"", Alt::terminfo, false, false, false, true, kAll, false, false};

bool is_family(const char *term, const char *name) {
  const size_t n = std::strlen(name);
  return std::strncmp(term, name, n) == 0 && (term[n] == 0 || term[n] == '-' || term[n] == '.');
}

const Family *family_of(const char *term) {
  if (!term) return nullptr;
  for (const Family &f : kFamilies)
    if (is_family(term, f.name)) return &f;
  return nullptr;
}

bool names_utf8(const char *s) {
  if (!s) return false;
  for (const char *p = s; *p; ++p)
    if (strncasecmp(p, "utf-8", 5) == 0 || strncasecmp(p, "utf8", 4) == 0) return true;
  return false;
}

} // namespace

TermCaps caps_for(const char *term, bool under_tmux, const TerminfoFacts &ti, bool utf8) {
  const Family *known = family_of(term);
  // tmux without its own terminfo entry runs as TERM=screen.
  if (known && under_tmux && std::strcmp(known->name, "screen") == 0) known = family_of("tmux");
  const Family &f = known ? *known : kUnknown;
  TermCaps c;
  c.meta_esc = f.meta_esc;
  c.modify_other_keys = f.modify_other_keys;
  c.kitty_keys = f.kitty_keys;
  c.bracketed_paste = f.bracketed_paste;
  c.mouse = f.mouse;
  c.cursor_shape = f.cursor_shape;
  c.keypad_app = f.keypad_app;
  if (f.alt == Alt::dec || (!known && !ti.found)) {
    c.alt_on = "\x1b[?1049h";
    c.alt_off = "\x1b[?1049l";
  } else if (!ti.smcup.empty()) {
    c.alt_on = ti.smcup;
    c.alt_off = ti.rmcup;
  }
  if (!known && ti.found) {
    c.bracketed_paste = ti.bracketed_paste;
    c.cursor_shape = ti.cursor_shape;
    c.keypad_app = ti.keypad_app;
    if (ti.extended_mouse || ti.kmous.rfind("\x1b[<", 0) == 0)
      c.mouse = MouseForm::all;
    else
      c.mouse = ti.kmous.empty() ? MouseForm::none : MouseForm::clicks;
  }
  c.colors = ti.found ? ti.colors : -1;
  if (utf8)
    c.glyphs = GlyphSet::utf8;
  else if (!ti.acsc.empty() && !ti.smacs.empty() && !ti.rmacs.empty())
    c.glyphs = GlyphSet::acs;
  else
    c.glyphs = GlyphSet::ascii;
  if (c.glyphs == GlyphSet::acs) {
    c.acsc = ti.acsc;
    c.smacs = ti.smacs;
    c.rmacs = ti.rmacs;
    c.enacs = ti.enacs;
  }
  return c;
}

ModeStrings mode_strings(const TermCaps &c) {
  // terminfo's strings are short; a longer one is taken as absent, so that
  // the whole fits the fixed buffers the signal handlers write from.
  auto ti = [](const std::string &s) { return s.size() <= 64 ? s : std::string(); };
  ModeStrings m;
  m.enter = ti(c.alt_on) + "\x1b[?7h\x1b[?25l";
  if (c.glyphs == GlyphSet::acs) m.enter += ti(c.enacs);
  if (c.meta_esc) m.enter += "\x1b[?1036h";
  if (c.modify_other_keys) m.enter += "\x1b[>4;2m";
  if (c.kitty_keys) m.enter += "\x1b[>1u";
  if (c.bracketed_paste) m.enter += "\x1b[?2004h";
  if (c.keypad_app) m.enter += "\x1b=";
  m.enter += "\x1b[0m";
  switch (c.mouse) {
  case MouseForm::none:
    break;
  case MouseForm::clicks:
    m.mouse_on = "\x1b[?1000h";
    m.mouse_off = "\x1b[?1000l";
    break;
  case MouseForm::all:
    m.mouse_on = "\x1b[?1003h\x1b[?1006h";
    m.mouse_off = "\x1b[?1006l\x1b[?1003l";
    break;
  }
  m.leave = m.mouse_off;
  if (c.keypad_app) m.leave += "\x1b>";
  if (c.bracketed_paste) m.leave += "\x1b[?2004l";
  if (c.kitty_keys) m.leave += "\x1b[<u";
  if (c.modify_other_keys) m.leave += "\x1b[>4m";
  if (c.meta_esc) m.leave += "\x1b[?1036l";
  m.leave += "\x1b[0m";
  if (c.glyphs == GlyphSet::acs) m.leave += ti(c.rmacs);
  if (c.cursor_shape) m.leave += "\x1b[0 q";
  m.leave += "\x1b[?25h" + ti(c.alt_off);
  return m;
}

bool locale_is_utf8() {
  const char *now = setlocale(LC_CTYPE, nullptr);
  const std::string saved = now ? now : "C";
  bool utf8;
  if (setlocale(LC_CTYPE, "")) {
    utf8 = names_utf8(nl_langinfo(CODESET));
  } else {
    // The locale named is not installed: go by its name.
    const char *name = nullptr;
    for (const char *var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char *v = getenv(var);
      if (v && *v) {
        name = v;
        break;
      }
    }
    utf8 = names_utf8(name);
  }
  setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

TermCaps detect_caps(int fd) {
  const char *tmux = getenv("TMUX");
  return caps_for(getenv("TERM"), tmux && *tmux, terminfo_facts(fd), locale_is_utf8());
}

} // namespace px::term
