// The window manager: start and stop, the current window, running windows,
// finding the window at a point, and the window-stack dump.
#include <cstdio>
#include <cstring>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

// Closes a list head together with every window linked behind it.
void destroy_list(win_type head) {
  if (!head) return;
  // The loop rereads head->next on each pass instead of saving the next window, since a close may
  // change the list. The head goes last because it anchors the links.
  while (head->next) {
    win_type w = head->next;
    w->listflags &= static_cast<unsigned char>(~WLF_EMPLOYED);
    wobj_Close(w);
    if (head->next == w) unlink(w); // a class that did not unlink itself
  }
  wobj_Close(head);
}

win_type make_plain(const opbox &box, win_type head) {
  return win_Open(plainwin_Class, &box, &st().deffont, head);
}

// The walk starts at child's parent, so a window does not count as its own child, and null on
// either side gives false.
bool is_child_of(win_type child, win_type parent) {
  if (!child || !parent) return false;
  for (win_type p = parent_of(child); p; p = parent_of(p))
    if (p == parent) return true;
  return false;
}

} // namespace

extern "C" {

// Returns 1 on success. On failure it undoes whatever was made and returns 0. A null bgclass means
// no background window is wanted.
int wmgr_Start(class_fptr bgclass) {
  if (!display_open()) zor_Error(0, WERR_START_NODISPLAY, 0);
  State &s = st();
  kb_start();
  // The mouse cursor stays hidden while the manager's windows are made; it
  // is shown again whether the start succeeds or fails.
  hide_mouse();
  opbox empty{0, 0, 0, 0};
  s.started = true; // windows may be opened from here on
  // Each window is made only if the one before it succeeded, so a non-null s.screen later stands
  // for all three.
  s.employed = make_plain(empty, nullptr);
  s.unemployed = s.employed ? make_plain(empty, nullptr) : nullptr;
  int cols = s.info->size->cols * s.deffont.width, rows = s.info->size->rows * s.deffont.height;
  // Ends are exclusive: 80 columns by 25 rows with a 1 by 1 font give x 0 to 80 and y 0 to 25.
  opbox full{0, static_cast<short>(cols), 0, static_cast<short>(rows)};
  if (s.unemployed) s.screen = make_plain(full, nullptr);
  if (s.screen) {
    s.employed->listflags |= WLF_EMPLOYED;
    // With no windows linked yet, the list head itself serves as the bottom.
    s.bottom = s.employed;
    s.screen->attr = 7;
    s.screen->shadow_attr = 7;
    s.screen->flags &= static_cast<unsigned char>(~WF_SNAP);
    if (bgclass) {
      s.background = win_Open(bgclass, &full, &s.deffont, s.employed);
      if (s.background) {
        s.background->listflags |= WLF_EMPLOYED;
        opbox whole = full;
        ptd_struct p{s.background, &whole, nullptr};
        wobj_Send(s.background, WMSG_ATTACHED, &p, nullptr);
      }
    }
  }
  // No background needs closing here: either the screen failed before one was tried, or opening it
  // gave null.
  if (!s.screen || (bgclass && !s.background)) {
    if (s.employed) destroy_list(s.employed);
    if (s.unemployed) destroy_list(s.unemployed);
    if (s.screen) wobj_Close(s.screen);
    s.employed = s.unemployed = s.screen = s.background = s.bottom = nullptr;
    s.started = false;
    show_mouse();
    return 0;
  }
  show_mouse();
  return 1;
}

void wmgr_Stop(void) {
  if (!display_open()) zor_Error(0, WERR_STOP_NODISPLAY, 0);
  State &s = st();
  if (!s.started) return;
  // Flags are cleared on the whole list before the first close, so shown() is already false for
  // every window while the others are being closed.
  for (win_type w = s.employed ? s.employed->next : nullptr; w; w = w->next)
    w->listflags &= static_cast<unsigned char>(~WLF_EMPLOYED);
  if (s.employed) s.employed->listflags &= static_cast<unsigned char>(~WLF_EMPLOYED);
  // Set directly rather than through wmgr_SetCurrent, so no window is sent WMSG_UNFOCUS at this
  // point.
  s.current = nullptr;
  destroy_list(s.employed);
  s.employed = nullptr;
  destroy_list(s.unemployed);
  s.unemployed = nullptr;
  if (s.screen) wobj_Close(s.screen);
  s.screen = s.background = s.bottom = s.current = s.prevcurrent = nullptr;
  s.started = false;
}

// The old window gets WMSG_UNFOCUS while s.current still names it; the new one gets WMSG_FOCUS
// once s.current has changed. A null win leaves no window current, and a null chain keeps win's
// existing gochain. Returns the old window.
win_type wmgr_SetCurrent(win_type win, win_type chain) {
  State &s = st();
  if (kb_dispatch_active()) zor_Error(0, WERR_SETCURRENT_IN_MOUSE, 0);
  win_type old = s.current;
  if (old) {
    if (!win_IsValid(old)) zor_Error(0, WERR_OLDCURRENT, 0);
    int was = 0;
    wobj_Send(old, WMSG_UNFOCUS, nullptr, &was);
    // Moving to a window inside the old one does not count as leaving it, so its handler is not
    // called. The test on the way in mirrors this for a move from a child to its parent.
    if (old->mouse && kb_running() && !is_child_of(win, old)) kb_handler(old, 9);
  }
  s.current = win;
  if (win && chain) win->gochain = chain;
  if (win) {
    if (!win_IsValid(win)) zor_Error(0, WERR_NEWCURRENT, 0);
    int wasnt = 0;
    wobj_Send(win, WMSG_FOCUS, nullptr, &wasnt);
    if (win->mouse && kb_running() && !is_child_of(old, win)) kb_handler(win, 8);
  }
  kb_refresh();
  return old;
}

// Runs win and then whatever gochain names, and returns the last run's result, or -1 if that run
// set none. A null win only sends the current window through unfocus and focus again.
int wmgr_Go(win_type win) {
  State &s = st();
  win_type saved = s.current;
  if (!win) {
    if (saved) wmgr_SetCurrent(saved, nullptr);
    return -1;
  }
  int result = -1;
  while (win) {
    require_live(win);
    s.prevcurrent = s.current;
    wmgr_SetCurrent(win, nullptr);
    aux(win, AUX_GOSTART, nullptr, nullptr);
    result = -1;
    wobj_Send(win, WMSG_RUN, nullptr, &result);
    // A closed window's gochain can't be read, so the chain ends here, but the result of its run
    // is kept.
    if (!win_IsValid(win)) break; // closed by its own run
    aux(win, AUX_GOEND, nullptr, nullptr);
    win_type next = win->gochain;
    // A link is used once. If A's run sets its gochain to B, then A and B run, B's empty link ends
    // the loop, and a later run of A does not repeat B.
    win->gochain = nullptr;
    win = next;
  }
  if (saved && !win_IsValid(saved)) saved = nullptr;
  wmgr_SetCurrent(saved, nullptr);
  return result;
}

// Clips by parents only; windows lying on top are not considered. A box of x 2 to 12 in a parent
// whose content is x 0 to 8 comes out as x 2 to 8. Returns 0 with an empty box when nothing is
// left.
int win_VisibleBox(win_type win, int shadow, opbox *out) {
  opbox b = shadow ? outer_shadow(win) : win->box;
  // The climb stops at the first window without WCLIP_PARENT, so ancestors beyond it do not clip.
  for (win_type v = win; parent_of(v) && (v->clip & WCLIP_PARENT); v = v->parent) {
    opbox pc = content(v->parent);
    if (!(opbox_Clip(&pc, &b) & OPBOX_INSIDE)) {
      if (out) *out = opbox{0, 0, 0, 0};
      return 0;
    }
  }
  if (out) *out = b;
  return !opbox_Empty(&b);
}

void win_ContentBox(win_type win, opbox *out) {
  if (win && out) *out = content(win);
}

win_type wmgr_WindowAt(int x, int y) {
  State &s = st();
  if (!s.employed) return nullptr;
  opbox pt;
  opbox_Set(&pt, x, x + 1, y, y + 1);
  // The list runs from top to bottom, so the first hit is the topmost window. Shadows are left out
  // of the test.
  for (win_type w = s.employed->next; w; w = w->next) {
    opbox b;
    if (shown(w) && win_VisibleBox(w, 0, &b) && opbox_Meets(&b, &pt)) return w;
  }
  return nullptr;
}

// Only the top left cell of win's content is tested, and the result is the topmost other shown
// window covering it.
win_type wmgr_WindowUnder(win_type win) {
  State &s = st();
  if (!s.employed || !win) return nullptr;
  opbox c = content(win);
  opbox pt;
  opbox_Set(&pt, c.x0, c.x0 + 1, c.y0, c.y0 + 1);
  for (win_type w = s.employed->next; w; w = w->next) {
    opbox b;
    if (w != win && shown(w) && win_VisibleBox(w, 0, &b) && opbox_Meets(&b, &pt)) return w;
  }
  return nullptr;
}

win_type wmgr_TopLevel(win_type win) {
  win_type found = nullptr;
  // An ancestor that is not shown does not stop the climb, so the result is the outermost shown
  // window, which may be win itself.
  for (win_type w = win; w; w = parent_of(w))
    if (shown(w)) found = w;
  return found;
}

void wmgr_Dump(FILE *fp) {
  State &s = st();
  if (!fp) return;
  std::fprintf(fp, "window stack: generation %u, display %s, current %p\n", s.generation,
               display_open() ? "open" : "closed", static_cast<void *>(s.current));
  auto one = [&](const char *list, win_type w) {
    opbox c = content(w);
    char name[40] = "";
    if (w->name >= 0) std::snprintf(name, sizeof name, " \"%s\"", name_of(w->name));
    std::fprintf(fp,
                 "  %-10s %p class %u%s box (%d,%d)-(%d,%d) content (%d,%d)-(%d,%d) shadow %dx%d "
                 "attr %02x flags %02x%s%s%s\n",
                 list, static_cast<void *>(w), w->tag, name, w->box.x0, w->box.y0, w->box.x1,
                 w->box.y1, c.x0, c.y0, c.x1, c.y1, w->shadow_w, w->shadow_h, w->attr, w->flags,
                 w->border ? " border" : "", w == s.current ? " CURRENT" : "",
                 w == s.background ? " background" : "");
  };
  // Both loops start behind the head, so the list heads are not printed.
  if (s.employed)
    for (win_type w = s.employed->next; w; w = w->next)
      one("shown", w);
  if (s.unemployed)
    for (win_type w = s.unemployed->next; w; w = w->next)
      one("not-shown", w);
}

} // extern "C"
