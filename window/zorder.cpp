// Z-order: employing a window behind another (or on top), unemploying it,
// showing it, and closing it. Only the parts whose visibility changes are
// repainted.
#include "wmgr_internal.h"

using namespace px::wm;

namespace px::wm {

namespace {

// Some shown window from `from` down to (not including) `until` whose box
// with shadow meets q.
win_type first_meeting(win_type from, win_type until, const opbox &q) {
  for (win_type v = from; v && v != until; v = v->next) {
    if (!shown(v)) continue;
    opbox vb;
    if (win_VisibleBox(v, 1, &vb) && opbox_Meets(&vb, &q)) return v;
  }
  return nullptr;
}

bool lies_below(win_type x, win_type w) {
  for (win_type v = w->next; v; v = v->next)
    if (v == x) return true;
  return false;
}

} // namespace

int base_employ(win_type w, win_type x) {
  State &s = st();
  if (!s.started) return 1;
  if (!x) {
    x = list_head_of(w);
    if (!x) x = s.employed;
  }
  bool was_shown = shown(w);
  // Already there. (A window opened into the employed list but never shown
  // still has to be shown behind a shown window.)
  if (w == x || (w->prev == x && (was_shown || !(x->listflags & WLF_EMPLOYED)))) return 1;
  if (!(x->listflags & WLF_EMPLOYED)) {
    // Behind a window that is not shown: only the list changes.
    if (was_shown) wobj_Send(w, WMSG_UNEMPLOY, nullptr, nullptr);
    if (w->prev || list_head_of(w)) unlink(w);
    link_after(x, w);
    return 1;
  }
  hide_mouse();
  opbox q = outer_shadow(w);
  opbox cont = content(w);
  bool moving_down = was_shown && lies_below(x, w);
  win_type found = nullptr;
  bool over_content = false, over_q = false;
  if (moving_down) {
    // Windows from w's next down to x now come above w.
    win_type until = x->next;
    over_content = first_meeting(w->next, until, cont) != nullptr;
    over_q = first_meeting(w->next, until, q) != nullptr;
    if (over_content)
      wmgr_PaintRegion(w, nullptr, &cont, WMSG_PREPARE, nullptr, WMSG_SHADOWPREPARE, nullptr);
  } else {
    found = first_meeting(x->next, w, q);
    if (found) wmgr_PaintRegion(x->next, w, &q, WMSG_PREPARE, nullptr, WMSG_SHADOWPREPARE, nullptr);
  }
  win_type former_next = w->next;
  if (w->prev || list_head_of(w)) unlink(w);
  link_after(x, w);
  if (moving_down) {
    // The windows that came above w paint over it and their shadows fall on
    // it, so w repaints too; what lies below w does not change.
    if (over_q)
      wmgr_PaintRegion(former_next, w->next, &q, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  } else if (was_shown) {
    if (found) wmgr_PaintRegion(w, nullptr, &q, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  } else {
    w->listflags |= WLF_EMPLOYED;
    if (w->extra) wmgr_PaintRegion(w, w->next, &cont, WMSG_EXTRA, nullptr, WMSG_EXTRA, nullptr);
    wmgr_PaintRegion(w, nullptr, &q, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  }
  show_mouse();
  kb_refresh();
  return 1;
}

int base_unemploy(win_type w) {
  State &s = st();
  if (!shown(w) || !s.started) return 1;
  hide_mouse();
  opbox cont = content(w);
  wmgr_PaintRegion(w, nullptr, &cont, WMSG_PREPARE, nullptr, WMSG_SHADOWPREPARE, nullptr);
  win_type former_next = w->next;
  unlink(w);
  w->listflags &= static_cast<unsigned char>(~WLF_EMPLOYED);
  link_after(s.unemployed, w);
  opbox q = outer_shadow(w);
  wmgr_PaintRegion(former_next, nullptr, &q, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  show_mouse();
  kb_refresh();
  return 1;
}

int base_show(win_type w, const int *flags) {
  State &s = st();
  if (!s.started) return 1;
  if (shown(w)) {
    opbox q = (flags && !(*flags & 2)) ? outer(w) : outer_shadow(w);
    wmgr_PaintRegion(w, nullptr, &q, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  } else if (!(flags && *flags == 1)) {
    wobj_Send(w, WMSG_EMPLOY, s.employed, nullptr);
  }
  return 1;
}

int base_close(win_type w) {
  State &s = st();
  if (w->generation == 0 || w->generation != s.generation) zor_Error(0, WERR_CLOSE_STALE, 0);
  if (shown(w)) wobj_Send(w, WMSG_UNEMPLOY, nullptr, nullptr);
  if (w->prev || w->next) unlink(w);
  if (s.current == w) s.current = nullptr;
  if (s.background == w) s.background = nullptr;
  if (s.prevcurrent == w) s.prevcurrent = nullptr;
  kb_forget(w);
  if (w->border) {
    void *b = w->border;
    w->border = nullptr;
    if (wobj_IsLive(b)) wobj_Close(b);
  }
  wobj_Send(w, WMSG_SETFONT, nullptr, nullptr);
  w->generation = 0;
  if (w->parent) {
    win_type p = w->parent;
    auto it = live().find(p);
    if (it == live().end() || p->generation != s.generation) zor_Error(0, WERR_PARENT_STALE, 0);
    wobj_Send(p, WMSG_CHILDCLOSED, w, nullptr);
  }
  return 1;
}

} // namespace px::wm
