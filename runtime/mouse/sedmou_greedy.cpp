// The greedy sed mouse handlers: sedmou_Click and sedmou_Track inside the
// sed's box (its border included), but while the sed is current it is the
// capture window, so it sees every event; a press outside it answers
// MOU_OTHERWIN, so that the sed can end when the user clicks elsewhere.
#include "mouse_common.h"

using namespace px::mouse;

namespace {

// What an event outside the sed means: a press gives MOU_OTHERWIN.
int outside_rule(win_type w, const mouse_struct *rec) {
  if (rec->event == MOU_NOEVENT) return KEY_IGNORE;
  if (is_press(w, rec)) {
    set_down(w, true);
    return MOU_OTHERWIN;
  }
  if (!button_down(rec)) set_down(w, false);
  return KEY_IGNORE;
}

int greedy(winmouse_fptr plain, win_type w, int code, mouse_struct *rec) {
  if (!sed_of(w) || !rec) return KEY_IGNORE;
  Seen seen(code, rec);
  switch (code) {
  case 8:
    mouse_SetCapture(w);
    return KEY_IGNORE;
  case 9:
    // The sed no longer keeps the mouse once another window is current.
    if (mouse_Capture() == w) mouse_SetCapture(nullptr);
    return KEY_IGNORE;
  case 1:
  case 2:
  case 3:
    if (!mouse_Capture()) {
      use(rec);
      return KEY_IGNORE;
    }
    if (inside_box(rec)) return plain(w, code, rec);
    {
      const int r = outside_rule(w, rec);
      use(rec);
      return r;
    }
  case 4:
    return plain(w, code, rec);
  case 5:
    arrive(w, rec);
    code = 6;
    [[fallthrough]];
  case 6:
  case 7:
    if (inside_box(rec)) return plain(w, code, rec);
    return outside_rule(w, rec);
  default:
    return KEY_IGNORE;
  }
}

} // namespace

extern "C" {

int sedmou_GreedyClick(win_type win, int code, mouse_struct *rec) {
  return greedy(sedmou_Click, win, code, rec);
}

int sedmou_GreedyTrack(win_type win, int code, mouse_struct *rec) {
  return greedy(sedmou_Track, win, code, rec);
}

} // extern "C"
