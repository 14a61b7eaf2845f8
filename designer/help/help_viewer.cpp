// The help viewer: a help screen's text (markup with cross references
// "@N[text]") becomes a full-display sed whose references are selectable
// fields; the user follows them, goes back through a ring of the last 21
// screens, and leaves with Esc or a click off every reference.
//
// The text comes from a file, so it goes through the library's checked
// markup reader: a damaged screen ends the viewer and never the program.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "help_index.h"
#include "px_border.h"
#include "px_fields.h"
#include "px_kb.h"
#include "px_spc.h"

using namespace tsyhelp;

extern "C" const tsy_helpcolors tsy_HelpColors = {0x13, 0x1E, 0x50, 0x13, bd_head};

namespace {

const char kPrompt[] = "Press Esc to leave help, Backspace for previous help screen.";

// What the user asked for on a help screen.
enum class Act { none, leave, back, follow };
Act g_act = Act::none;
int g_target = 0;
const std::vector<int> *g_targets = nullptr; // reference targets by field number
bool g_busy = false;

void finish(sed_type s, Act a) {
  g_act = a;
  sed_SetBaton(s, 0);
  s->goflags |= SED_LEAVE;
}

// The first shown character of a reference, upper-cased; -1 when none.
int first_char(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f) return -1;
  const char *t = field_DisplayText(f);
  while (t && *t == ' ')
    ++t;
  return t && *t ? std::toupper(static_cast<unsigned char>(*t)) : -1;
}

void ref_fenter(sed_type s) {
  sed_SetBaton(s, SED_FRESH);
  sed_SetCursorPos(s, -1);
  win_SetCursorType(&s->w, 0);
}

int ref_fexit(sed_type) { return 1; }

// The keys of a help screen with references.
void ref_fkey(sed_type s) {
  const int key = kb_Read();
  menu_type m = sed_GetMenu(s);
  const int count = m->nfields, n = sed_GetFieldNo(s);
  switch (key) {
  case KEY_NONE: // no input will come: leave rather than wait for ever
  case KEY_ESC:
  case MOU_OTHERWIN:
  case MOU_MISS: // a press on the screen off every reference
    finish(s, Act::leave);
    return;
  case KEY_BACKSPACE:
    finish(s, Act::back);
    return;
  case KEY_ENTER:
  case KEY_SELECT:
    if (n >= 0 && g_targets && n < static_cast<int>(g_targets->size())) {
      g_target = (*g_targets)[n];
      finish(s, Act::follow);
    }
    return;
  case KEY_UP:
    if (sed_MoveDir(s, SED_UP) != SED_MOVED) sed_GotoLastField(s);
    return;
  case KEY_DOWN:
    if (sed_MoveDir(s, SED_DOWN) != SED_MOVED) sed_GotoFirstField(s);
    return;
  case KEY_LEFT:
    sed_GotoField(s, n > 0 ? n - 1 : count - 1);
    return;
  case KEY_RIGHT:
    sed_GotoField(s, n + 1 < count ? n + 1 : 0);
    return;
  case KEY_HOME:
    sed_GotoFirstField(s);
    return;
  case KEY_END:
    sed_GotoLastField(s);
    return;
  default:
    break;
  }
  const int scan = (key >> 8) & 0xFF, ch = key & 0xFF;
  if (scan >= 0x45 && scan <= 0x46) return; // the library's pseudo keys
  if (ch <= ' ' || ch == 0x7F) return;
  const int want = std::toupper(ch);
  for (int i = 1; i <= count; ++i) {
    const int k = (n + i) % count;
    if (first_char(s, k) == want) {
      if (k != n) sed_GotoField(s, k);
      return;
    }
  }
}

field_funcs_struct ref_funcs[1] = {{ref_fenter, ref_fexit, ref_fkey, nullptr, nullptr, 0}};

// The mouse handler of a help screen without references, which shows while
// the viewer reads keys itself: a fresh press anywhere on it leaves help.
// Every event is used, so none reaches the screen under it.
int plain_mouse(win_type w, int code, mouse_struct *rec) {
  if (!w || !rec || code == 4 || code > 7 || rec->event == MOU_NOEVENT) return KEY_IGNORE;
  const bool down = mouse_ButtonDown(rec) != 0;
  const bool press = down && !mouse_WasDown(w) && !(kb_InputFlags() & KBF_STORED);
  mouse_SetDown(w, down);
  rec->event = MOU_NOEVENT;
  return press ? MOU_OTHERWIN : KEY_IGNORE;
}

// Markup for a reference's text as a field template: every character shown
// as it is.
std::string as_template(const std::string &text) {
  std::string t;
  for (char c : text) {
    if (c == '#' || c == '@' || c == ']')
      t += '@';
    else if (c == '%')
      t += '%';
    t += c;
  }
  return t;
}

// A reference's target: an optional "-" and digits. False for anything else.
bool parse_target(const std::string &s, int &out) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  errno = 0;
  long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) v = v < 0 ? INT_MIN : INT_MAX;
  out = static_cast<int>(v);
  return true;
}

// Builds the menu of a help text. False when the text is damaged.
bool build(menu_type m, const char *text, std::vector<int> &targets) {
  std::string plain;
  auto flush = [&]() {
    if (plain.empty()) return true;
    int made = -1;
    const int r = menu_ReadMarkup(m, plain.c_str(), nullptr, nullptr, &made);
    plain.clear();
    return r == 0 && made < 0;
  };
  for (size_t i = 0; text[i];) {
    const char c = text[i];
    if (c != '@') {
      plain += c;
      ++i;
      continue;
    }
    const char next = text[i + 1];
    if (next == '@') {
      plain += "@@";
      i += 2;
      continue;
    }
    if (next == '[' || next == 'c' || next == 'p' || next == 0) {
      // A construct of the markup itself: copied whole, up to its "]".
      plain += c;
      ++i;
      while (text[i] && text[i] != ']') {
        if (text[i] == '@' && text[i + 1]) plain += text[i++];
        plain += text[i++];
      }
      if (text[i]) plain += text[i++];
      continue;
    }
    // A reference: the target up to "[", the shown text up to "]".
    size_t j = i + 1;
    std::string number, shown;
    while (text[j] && text[j] != '[' && text[j] != '\n')
      number += text[j++];
    if (text[j] != '[') return false;
    ++j;
    while (text[j] && text[j] != ']' && text[j] != '\n') {
      if (text[j] == '@' && text[j + 1] && text[j + 1] != '\n') ++j;
      shown += text[j++];
    }
    if (text[j] != ']') return false;
    int target = 0;
    if (!parse_target(number, target) || !flush()) return false;
    int made = -1;
    const std::string field = "@f[" + as_template(shown) + "]";
    if (menu_ReadMarkup(m, field.c_str(), nullptr, ref_funcs, &made) != 0 || made < 0) return false;
    if (static_cast<size_t>(made) >= targets.size())
      targets.resize(static_cast<size_t>(made) + 1, 0);
    targets[static_cast<size_t>(made)] = target;
    i = j + 1;
  }
  return flush();
}

// Opens help screen n as a sed, painted over the display; nullptr when it
// cannot be read or its text is damaged.
sed_type open_screen(Index &ix, int n, std::vector<int> &targets) {
  if (!read_screen(ix, n)) return nullptr;
  menu_type m = menu_Open();
  if (!m) return nullptr;
  targets.clear();
  bool ok;
  try {
    ok = build(m, ix.text, targets);
  } catch (const std::bad_alloc &) {
    ok = false;
  }
  if (!ok) {
    menu_Close(m);
    return nullptr;
  }
  menu_Flush(m);
  sed_type s = sed_Open(m);
  if (!s) {
    menu_Close(m);
    return nullptr;
  }
  const tsy_helpcolors plain = {0x07, 0x0F, 0x70, 0x07, nullptr};
  const tsy_helpcolors &c = ix.has_colors ? ix.colors : plain;
  sed_SetColors(s, c.a1, c.a2, c.a3);
  sed_SetMouse(s, m->nfields > 0 ? sedmou_GreedyTrack : plain_mouse);
  if (c.border_func) {
    sed_SetBorder(s, c.border_func);
    sed_SetBorderColor(s, c.border);
    sed_SetBorderTitle(s, ix.title);
    // A press on the frame is a click off every reference too: the border
    // hands it on to the screen's mouse handler.
    sed_SetBorderFeature(s, bd_GetFeatures(&s->w) | BD_PASSMOUSE);
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  win_GetCharMargins(&s->w, &left, &top, &right, &bottom);
  const int rows = disp_Rows() - top - bottom, cols = disp_Cols() - left - right;
  sed_SetHeight(s, rows > 0 ? rows : 1);
  sed_SetWidth(s, cols > 0 ? cols : 1);
  sed_SetPosition(s, 0, 0);
  return s;
}

} // namespace

bool tsyhelp::screen_is_sound(Index &ix, int n, std::vector<int> *targets) {
  if (!read_screen(ix, n)) return false;
  menu_type m = menu_Open();
  if (!m) return false;
  std::vector<int> t;
  bool ok;
  try {
    ok = build(m, ix.text, t);
  } catch (const std::bad_alloc &) {
    ok = false;
  }
  menu_Close(m);
  if (targets) *targets = t;
  return ok;
}

namespace {

// The ring of screens to go back to: at most kHistorySlots - 1 numbers.
struct History {
  int slot[kHistorySlots] = {};
  int head = 0, tail = 0;
  void push(int n) {
    slot[head] = n;
    head = (head + 1) % kHistorySlots;
    if (head == tail) tail = (tail + 1) % kHistorySlots;
  }
  bool pop(int &n) {
    if (head == tail) return false;
    head = (head + kHistorySlots - 1) % kHistorySlots;
    n = slot[head];
    return true;
  }
};

// Runs a shown help screen until the user asks for something.
Act run(sed_type s, const std::vector<int> &targets) {
  g_act = Act::none;
  if (sed_GetMenu(s)->nfields == 0) {
    // Nothing to select: only Esc and Backspace mean anything.
    for (;;) {
      const int key = kb_Read();
      if (key == KEY_ESC || key == KEY_NONE || key == MOU_OTHERWIN) return Act::leave;
      if (key == KEY_BACKSPACE) return Act::back;
    }
  }
  g_targets = &targets;
  while (g_act == Act::none) {
    sed_Go(s);
    if (g_act == Act::none) g_act = Act::leave; // the sed ended some other way
  }
  g_targets = nullptr;
  return g_act;
}

} // namespace

extern "C" int tsy_Help(int chapter, int paragraph) {
  Index *ix = current();
  if (!ix || g_busy || !disp_IsOpen()) return 0;
  int n = lookup(*ix, chapter, paragraph);
  if (n < 1) return 0;
  g_busy = true;
  History history;
  std::vector<int> targets;
  sed_type shown = nullptr;
  int result = 0;
  sed_type s = open_screen(*ix, n, targets);
  while (s) {
    sed_Repaint(s);
    if (shown) sed_Close(shown);
    shown = s;
    s = nullptr;
    result = 1;
    sed_Prompt(shown, kPrompt);
    int next = 0;
    while (next == 0) {
      Act a = run(shown, targets);
      if (a == Act::follow && g_target < 0) {
        if (g_target != -1) continue; // no meaning: stay
        a = Act::back;
      }
      if (a == Act::leave || (a == Act::follow && g_target == 0)) {
        next = -1;
      } else if (a == Act::back) {
        int back = 0;
        if (history.pop(back)) next = back;
      } else {
        history.push(n);
        next = g_target;
      }
    }
    if (next < 0) break;
    n = next;
    s = open_screen(*ix, n, targets);
  }
  if (shown) sed_Close(shown);
  g_busy = false;
  if (result && ix->display) ix->display();
  return result;
}
