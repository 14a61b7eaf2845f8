// The sed mouse handlers sedmou_Click (a press moves the cursor to the field
// under it) and sedmou_Track (the cursor follows the pointer). Both queue the
// selection key when a press lands on a field and the miss key when it lands
// on none, so that the field functions see the press as a key.
#include "mouse_common.h"
#include "px_fields.h"

using namespace px::mouse;

namespace {

// Queues the key a press makes: the selection key on a field, the miss key
// elsewhere (a protected field counts as none).
void queue_press_key(int n) { kb_SetPending(1, n >= 0 ? KEY_SELECT : MOU_MISS); }

// Moves the cursor of the current sed to field n; false when the current
// field refused to be left.
bool go_to(sed_type s, int n) { return sed_GotoField(s, n) != SED_REFUSED; }

int click_other(sed_type s, mouse_struct *rec) {
  win_type w = &s->w;
  if (!button_down(rec)) {
    set_down(w, false);
    use(rec);
  } else if (!was_down(w)) {
    set_down(w, true);
    const int n = field_under(s, rec);
    if (n >= 0 && n != s->fieldno) w->fieldreq = static_cast<short>(n);
    queue_press_key(n);
    // Left unused: the current window gets it with code 4 and switches here.
  } else {
    use(rec);
  }
  return KEY_IGNORE;
}

int click_current(sed_type s, mouse_struct *rec) {
  win_type w = &s->w;
  if (!button_down(rec)) {
    set_down(w, false);
    return KEY_IGNORE;
  }
  if (was_down(w)) return KEY_IGNORE;
  set_down(w, true);
  use(rec);
  const int n = field_under(s, rec);
  if (n >= 0 && n != s->fieldno && !go_to(s, n)) return KEY_IGNORE;
  queue_press_key(n);
  return MOU_GOTFIELD;
}

int track_other(sed_type s, int code, mouse_struct *rec) {
  win_type w = &s->w;
  const int n = field_under(s, rec);
  if (n < 0 && code == 2) {
    if (!button_down(rec)) set_down(w, false);
    use(rec);
    return KEY_IGNORE;
  }
  if (n >= 0 && n != s->fieldno) w->fieldreq = static_cast<short>(n);
  if (is_press(w, rec)) {
    set_down(w, true);
    if (!stored_dispatch()) queue_press_key(n);
  } else if (!button_down(rec)) {
    set_down(w, false);
  }
  return KEY_IGNORE;
}

int track_current(sed_type s, mouse_struct *rec) {
  win_type w = &s->w;
  const int n = field_under(s, rec);
  bool pressed = false;
  if (is_press(w, rec)) {
    set_down(w, true);
    queue_press_key(n);
    pressed = true;
  } else if (!button_down(rec)) {
    set_down(w, false);
  }
  bool moved = false;
  if (n >= 0 && n != s->fieldno) {
    if (!go_to(s, n)) return KEY_IGNORE;
    moved = true;
  }
  if (!pressed && !moved) return KEY_IGNORE;
  use(rec);
  return MOU_GOTFIELD;
}

} // namespace

extern "C" {

int sedmou_Click(win_type win, int code, mouse_struct *rec) {
  sed_type s = sed_of(win);
  if (!s || !rec) return KEY_IGNORE;
  Seen seen(code, rec);
  if (code == 4) return switch_to_clicked(win, rec);
  if (code == 1 || code == 5) arrive(win, rec);
  if ((code == 1 || code == 2 || code == 5 || code == 6) && wheel(s, rec)) return KEY_IGNORE;
  if (rec->event == MOU_NOEVENT) return KEY_IGNORE;
  if (code == 1 || code == 2) return click_other(s, rec);
  if (code == 5 || code == 6) return click_current(s, rec);
  return KEY_IGNORE;
}

int sedmou_Track(win_type win, int code, mouse_struct *rec) {
  sed_type s = sed_of(win);
  if (!s || !rec) return KEY_IGNORE;
  Seen seen(code, rec);
  if (code == 4) return switch_to_clicked(win, rec);
  if (code == 1 || code == 5) arrive(win, rec);
  if ((code == 1 || code == 2 || code == 5 || code == 6) && wheel(s, rec)) return KEY_IGNORE;
  if (rec->event == MOU_NOEVENT) return KEY_IGNORE;
  switch (code) {
  case 1:
    if (stored_dispatch()) {
      use(rec);
      return KEY_IGNORE;
    }
    return track_other(s, 1, rec);
  case 2:
    return track_other(s, 2, rec);
  case 5:
    if (stored_dispatch() && !(kb_InputFlags() & KBF_MOUSEIN)) return KEY_IGNORE;
    return track_current(s, rec);
  case 6:
    return track_current(s, rec);
  default:
    return KEY_IGNORE;
  }
}

} // extern "C"
