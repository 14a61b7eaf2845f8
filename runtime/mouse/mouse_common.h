// Pieces the sed mouse handlers share: reading a mouse record (button state,
// the field under the pointer), the handler's button-down bit, switching to a
// clicked window, and the wheel.
#pragma once

#include "px_kb.h"
#include "px_sed.h"
#include "px_spc.h"

namespace px::mouse {

// The sed a handler was called for, or null when the window is not a live sed.
sed_type sed_of(win_type w);

inline bool button_down(const mouse_struct *rec) { return mouse_ButtonDown(rec) != 0; }
inline bool was_down(win_type w) { return mouse_WasDown(w) != 0; }
inline void set_down(win_type w, bool on) { mouse_SetDown(w, on); }
inline void use(mouse_struct *rec) { rec->event = MOU_NOEVENT; }
// A press: a button is down now and was not at the last event the handler saw.
inline bool is_press(win_type w, const mouse_struct *rec) {
  return button_down(rec) && !was_down(w);
}
inline bool stored_dispatch() { return (kb_InputFlags() & KBF_STORED) != 0; }

// Whether a button was down at the last event a handler saw, kept across
// windows: a pointer that arrives at a window with the button already held
// (dragged in) is not pressing there, while a press that arrives with the
// pointer (a report without a move before it) is.
extern bool g_held;

// Codes 1 and 5 (the pointer arrives): the button-down bit as a press would
// find it.
inline void arrive(win_type w, const mouse_struct *rec) { set_down(w, button_down(rec) && g_held); }

// Notes the button state of an arriving or further event when the handler
// returns.
class Seen {
public:
  Seen(int code, const mouse_struct *rec)
      : note_(code == 1 || code == 2 || code == 5 || code == 6), held_(button_down(rec)) {}
  ~Seen() {
    if (note_) g_held = held_;
  }
  Seen(const Seen &) = delete;
  Seen &operator=(const Seen &) = delete;

private:
  bool note_, held_;
};

// The unprotected field under the pointer: its number, -1 when there is none,
// -2 when only a protected field lies there. Over the border there is none.
int field_under(sed_type s, const mouse_struct *rec);

// Code 4 of every handler: the clicked window goes to its field request and
// each parent above it to the field that carries it. A window of another
// tree runs next (the go chain of this one's root); MOU_OTHERWIN. A click
// into a bob of the running sed has moved its cursor: MOU_GOTFIELD. Within
// the same tree otherwise, the bobs between the running sed and the window
// holding the click are to end: MOU_OTHERWIN.
int switch_to_clicked(win_type self, mouse_struct *rec);

// A wheel turn in rec scrolls the sed (a sled moves in its list) and uses the
// event; true when rec was a wheel turn.
bool wheel(sed_type s, mouse_struct *rec);

// The point lies within the window's box, its border included.
bool inside_box(const mouse_struct *rec);

} // namespace px::mouse
