// sedmou_Framer: the mouse handler of menu bars and their pull-down menus,
// seds nested through their parents. The outermost one is the framer root
// (clip flag bit 2): while it is current it keeps the mouse, a press outside
// it ends the menu, and the pointer moving over the items with the button
// down (or after a press) moves the selection bar along. The bar on a
// framer's current field is the sed's active bit: set it is shown, clear it
// is hidden.
#include "mouse_common.h"
#include "px_fields.h"

using namespace px::mouse;

namespace {

constexpr unsigned char kClipRoot = 0x04; // the framer root
constexpr unsigned char kClipHold = 0x08; // a stored event waits for the buttons to come up

bool bar_shown(sed_type s) { return (s->goflags & SED_ACTIVE) != 0; }

// Shows or hides the bar and repaints the current field when it changed.
void set_bar(sed_type s, bool on) {
  if (bar_shown(s) == on) return;
  s->goflags =
      static_cast<unsigned char>(on ? (s->goflags | SED_ACTIVE) : (s->goflags & ~SED_ACTIVE));
  if (s->fieldno >= 0) sed_RepaintField(s, s->fieldno);
}

// The bar on the first field.
void bar_on_first(sed_type s) {
  set_bar(s, true);
  sed_GotoFirstField(s);
}

sed_type current_sed() { return sed_of(wmgr_Current()); }

// At codes 1 and 8: a sed that is no framer's part yet becomes the root when
// none of its parents is one.
void find_root(sed_type s) {
  if (s->w.clip & kClipRoot) return;
  for (win_type p = s->w.parent; p && win_IsValid(p); p = p->parent)
    if (p->clip & kClipRoot) return;
  s->w.clip |= kClipRoot;
}

// Reads mouse events until no button is down.
void wait_buttons_up(win_type w) {
  mouse_struct r{};
  while (mouse_Read(w, &r) == MOU_HERE && button_down(&r)) {
  }
  set_down(w, false);
}

bool inside_content(const mouse_struct *rec) {
  return !(rec->state & (MOU_OUTSIDE | MOU_OUTSIDEBOX));
}

bool is_ancestor_or_self(win_type outer, win_type w) {
  for (win_type p = w; p && win_IsValid(p); p = p->parent)
    if (p == outer) return true;
  return false;
}

// The step every framer shares.
int common(sed_type s, int code, mouse_struct *rec, bool newsel = false) {
  win_type w = &s->w;
  const bool down = button_down(rec);
  switch (code) {
  case 1:
    if (stored_dispatch()) {
      use(rec);
      return KEY_IGNORE;
    }
    [[fallthrough]];
  case 2:
    if (down) {
      set_down(w, true);
      const int n = field_under(s, rec);
      if (n >= 0 && n != s->fieldno) w->fieldreq = static_cast<short>(n);
    } else {
      set_down(w, false);
      use(rec);
    }
    return KEY_IGNORE;
  case 4:
    return switch_to_clicked(w, rec);
  case 5: {
    const mouse_struct *cur = mouse_CurrentRecord(), *last = mouse_LastRecord();
    const bool arrived = cur->win != last->win || ((cur->state ^ last->state) & MOU_CURRENT);
    if (arrived) {
      if (down)
        mouse_SetCapture(w);
      else if (!bar_shown(s))
        bar_on_first(s);
    }
    return common(s, 6, rec, arrived);
  }
  case 6:
    if (down) {
      const bool press = !was_down(w);
      if (press) mouse_SetCapture(w);
      const int n = field_under(s, rec);
      int r = KEY_IGNORE;
      if (n < 0) {
        set_bar(s, false);
      } else if (n != s->fieldno || newsel || press) {
        set_down(w, true);
        set_bar(s, true);
        if (n != s->fieldno && sed_GotoField(s, n) == SED_MOVED) r = MOU_GOTFIELD;
        // A press on the bar's current item selects it as a press on any
        // other item does (otherwise a click on the first item of a bar
        // would never open its pull-down).
        else if (press && n == s->fieldno && (w->clip & kClipRoot))
          r = MOU_GOTFIELD;
      } else {
        set_bar(s, true);
      }
      set_down(w, true);
      use(rec);
      return r;
    }
    if (was_down(w)) {
      set_down(w, false);
      use(rec);
      if (bar_shown(s)) {
        kb_SetPending(1, KEY_SELECT);
        return MOU_GOTFIELD;
      }
      bar_on_first(s);
      w->gochain = w;
      return MOU_OTHERWIN;
    }
    return KEY_IGNORE;
  default:
    return KEY_IGNORE;
  }
}

int nested(sed_type s, int code, mouse_struct *rec) {
  win_type w = &s->w;
  switch (code) {
  case 1:
  case 2:
    if (w->parent && w->parent == wmgr_Current()) {
      use(rec);
      return KEY_ENTER; // the pull-down under the pointer takes the selection
    }
    [[fallthrough]];
  case 3:
    use(rec);
    return KEY_IGNORE;
  case 4:
    return MOU_OTHERWIN;
  case 5:
    if (button_down(rec)) {
      if (stored_dispatch() && (w->clip & kClipHold)) {
        wait_buttons_up(w);
        return KEY_IGNORE;
      }
      set_down(w, true);
      set_bar(s, false);
    } else {
      set_down(w, false);
    }
    [[fallthrough]];
  case 6: {
    win_type saved = mouse_Capture();
    const int r = common(s, 6, rec);
    mouse_SetCapture(saved);
    return r;
  }
  default:
    return KEY_IGNORE;
  }
}

int root_outside(sed_type s, int code, mouse_struct *rec) {
  win_type w = &s->w;
  const bool down = button_down(rec);
  switch (code) {
  case 1:
    if (down && stored_dispatch()) {
      wait_buttons_up(w);
      use(rec);
      return KEY_IGNORE;
    }
    [[fallthrough]];
  case 2:
    if (down != was_down(w)) {
      use(rec);
      return MOU_OTHERWIN;
    }
    if (down)
      if (sed_type c = current_sed()) set_bar(c, false);
    use(rec);
    return KEY_IGNORE;
  case 5:
  case 6: {
    // Only for an event read from the mouse now, not the stored one.
    if (stored_dispatch()) return KEY_IGNORE;
    if (w->clip & kClipHold) return MOU_OTHERWIN;
    if (code != 5 && down == was_down(w)) return KEY_IGNORE;
    set_down(w, down);
    field_type f = sed_GetField(s, -1);
    sed_type bob = f ? f->bob : nullptr;
    if (!bob || !wobj_IsLive(bob) || wobj_IsA(bob, WID_USERFUNC) ||
        !(bob->w.listflags & WLF_EMPLOYED))
      return MOU_OTHERWIN;
    return down ? KEY_IGNORE : MOU_RELEASE;
  }
  default:
    return KEY_IGNORE;
  }
}

int root_inside(sed_type s, int code, mouse_struct *rec) {
  win_type w = &s->w;
  const bool down = button_down(rec);
  switch (code) {
  case 1:
  case 2:
    if (!is_ancestor_or_self(w, wmgr_Current())) return common(s, code, rec);
    if (!stored_dispatch()) {
      if (down && (!was_down(w) || field_under(s, rec) != s->fieldno)) {
        set_down(w, true);
        use(rec);
        return MOU_OTHERWIN;
      }
      if (!down)
        if (sed_type c = current_sed(); c && !bar_shown(c)) bar_on_first(c);
    }
    use(rec);
    return KEY_IGNORE;
  case 5:
  case 6: {
    if (!down && !bar_shown(s)) {
      set_down(w, false);
      return MOU_OTHERWIN;
    }
    const bool before = bar_shown(s);
    const int r = common(s, code, rec);
    if (r == MOU_GOTFIELD) {
      kb_SetPending(1, KEY_IGNORE);
      return down ? KEY_SELECT : MOU_RELEASE;
    }
    if (before && !bar_shown(s)) return MOU_MISS;
    return KEY_IGNORE;
  }
  case 8:
    // Becoming current with no button down, the root cannot be in a press:
    // a bit left from a press released in a pull-down would take the next
    // press for a release.
    if (!button_down(rec)) set_down(w, false);
    mouse_SetCapture(w);
    return KEY_IGNORE;
  case 9:
    // A root that stops being current keeps the mouse no longer.
    if (mouse_Capture() == w) mouse_SetCapture(nullptr);
    return KEY_IGNORE;
  default:
    return KEY_IGNORE;
  }
}

} // namespace

extern "C" {

int sedmou_Framer(win_type win, int code, mouse_struct *rec) {
  sed_type s = sed_of(win);
  if (!s || !rec) return KEY_IGNORE;
  Seen seen(code, rec);
  if (code == 1 || code == 8) find_root(s);
  if ((code == 1 || code == 2 || code == 5 || code == 6) && wheel(s, rec)) return KEY_IGNORE;
  if (code != 8 && code != 9 && rec->event == MOU_NOEVENT) return KEY_IGNORE;
  if (!(win->clip & kClipRoot)) return nested(s, code, rec);
  if (code != 4 && code != 8 && code != 9 && !inside_content(rec))
    return root_outside(s, code, rec);
  return root_inside(s, code, rec);
}

} // extern "C"
