// The terminfo lookup (kept apart: <term.h> defines many short macro names).
#include "terminfo_facts.h"

#include <curses.h>
#include <term.h>

namespace px::term {

namespace {

std::string str_cap(const char *name) {
  const char *s = tigetstr(const_cast<char *>(name));
  if (!s || s == reinterpret_cast<const char *>(-1)) return {};
  std::string out;
  for (const char *p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') { // padding: a delay the terminal needs, not bytes
      const char *end = p + 2;
      while (*end && *end != '>')
        ++end;
      if (*end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool has_cap(const char *name) {
  const char *s = tigetstr(const_cast<char *>(name));
  return s && s != reinterpret_cast<const char *>(-1) && *s;
}

} // namespace

// The terminal entry that setupterm made, given back (and the caller's put
// back in force) however the lookup ends, a failed allocation included.
class TermEntry {
public:
  explicit TermEntry(TERMINAL *saved) : saved_(saved) {}
  ~TermEntry() {
    TERMINAL *mine = cur_term;
    set_curterm(saved_);
    if (mine && mine != saved_) del_curterm(mine);
  }
  TermEntry(const TermEntry &) = delete;
  TermEntry &operator=(const TermEntry &) = delete;

private:
  TERMINAL *saved_;
};

TerminfoFacts terminfo_facts(int fd) {
  TerminfoFacts f;
  int err = 0;
  TERMINAL *saved = cur_term;
  if (setupterm(nullptr, fd, &err) != OK) {
    set_curterm(saved);
    return f;
  }
  const TermEntry entry(saved);
  f.found = true;
  f.colors = tigetnum(const_cast<char *>("colors"));
  if (f.colors < 0) f.colors = 0; // an entry without colours
  f.smcup = str_cap("smcup");
  f.rmcup = str_cap("rmcup");
  f.acsc = str_cap("acsc");
  f.smacs = str_cap("smacs");
  f.rmacs = str_cap("rmacs");
  f.enacs = str_cap("enacs");
  f.kmous = str_cap("kmous");
  f.cursor_shape = has_cap("Ss");
  f.extended_mouse = has_cap("XM");
  f.bracketed_paste = has_cap("BE");
  f.keypad_app = str_cap("smkx").find("\x1b=") != std::string::npos;
  return f;
}

} // namespace px::term
