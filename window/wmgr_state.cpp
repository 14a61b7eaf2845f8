// The window manager's state record, the registry of live objects, the list
// helpers and the small accessors other layers use.
#include <cstring>

#include "wmgr_internal.h"

namespace px::wm {

// The record is built on the first call, so it can be used from any other static initialiser
// without depending on link order.
State &st() {
  static State s;
  return s;
}

unsigned short &open_count() {
  static unsigned short n = 0;
  return n;
}

// Maps each object's address to the generation it was opened in. wobj_Open adds entries and
// wobj_Close erases them. A lookup compares addresses only, so a stale pointer can be tested
// without being dereferenced.
std::unordered_map<const void *, unsigned short> &live() {
  static std::unordered_map<const void *, unsigned short> m;
  return m;
}

bool display_open() {
  State &s = st();
  if (s.generation == 0 || !s.dig_open || !s.info || !s.info->size) return false;
  return s.info->size->cols >= 1 && s.info->size->rows >= 1;
}

// Raises err unless w was registered in the current generation. An entry left from an earlier
// generation fails too, and generation 0 makes every window fail.
void require_live(win_type w, int err) {
  auto it = live().find(w);
  if (it == live().end() || it->second != st().generation || st().generation == 0)
    zor_Error(0, err, 0);
}

// The default font is used when w is null, has no font or has bit 0 of fontflags set. A width of
// zero or less becomes 1, so the result can be used as a divisor.
int cellw(win_type w) {
  const ofont_struct *f = (w && w->font && !(w->fontflags & 1)) ? w->font : &st().deffont;
  return f->width > 0 ? f->width : 1;
}

int cellh(win_type w) {
  const ofont_struct *f = (w && w->font && !(w->fontflags & 1)) ? w->font : &st().deffont;
  return f->height > 0 ? f->height : 1;
}

opbox outer(win_type w) { return w->box; }

// The shadow extends only the right and bottom edges: x1 = 50 with shadow_w = 2 gives 52, while x0
// stays put.
opbox outer_shadow(win_type w) {
  opbox b = w->box;
  b.x1 = static_cast<short>(b.x1 + w->shadow_w);
  b.y1 = static_cast<short>(b.y1 + w->shadow_h);
  return b;
}

// Both corners of cbox are offsets from the box's top left. With box.x0 = 10, a cbox running from
// 1 to 38 gives 11 to 48.
opbox content(win_type w) {
  opbox b;
  b.x0 = static_cast<short>(w->box.x0 + w->cbox.x0);
  b.x1 = static_cast<short>(w->box.x0 + w->cbox.x1);
  b.y0 = static_cast<short>(w->box.y0 + w->cbox.y0);
  b.y1 = static_cast<short>(w->box.y0 + w->cbox.y1);
  return b;
}

void unlink(win_type w) {
  if (w->prev) w->prev->next = w->next;
  if (w->next) w->next->prev = w->prev;
  // This must come before the links are cleared, because the new bottom is read from w->prev.
  if (st().bottom == w) st().bottom = w->prev;
  w->prev = w->next = nullptr;
}

// w must already be out of any list, since its old neighbours are not updated here.
void link_after(win_type head, win_type w) {
  w->prev = head;
  w->next = head->next;
  if (head->next) head->next->prev = w;
  head->next = w;
  fix_bottom();
}

// Returns null when w is itself a head or is in no list; base_employ then falls back to the
// employed list.
win_type list_head_of(win_type w) {
  win_type h = w;
  while (h && h->prev)
    h = h->prev;
  return h == w ? nullptr : h;
}

void fix_bottom() {
  State &s = st();
  if (!s.employed) return;
  win_type b = s.employed;
  while (b->next)
    b = b->next;
  s.bottom = b;
}

void hide_mouse() {
  if (st().dig_open && st().dig.control)
    st().dig.control(&st().dig, DCTL_HIDE_MOUSE, nullptr, nullptr);
}

void show_mouse() {
  if (st().dig_open && st().dig.control)
    st().dig.control(&st().dig, DCTL_SHOW_MOUSE, nullptr, nullptr);
}

int aux(win_type w, int msg, void *a, void *b) { return w->aux ? w->aux(w, msg, a, b) : 1; }

void count_piece() { ++st().stats.pieces; }

void kb_start() { kb_Start(); }
void kb_stop() { kb_Stop(); }
void kb_forget(win_type w) { kb_ForgetWindow(w); }
bool kb_dispatch_active() { return kb_MouseDispatchActive() != 0; }
bool kb_running() { return kb_MouseRunning() != 0; }
void kb_refresh() {
  if (kb_running()) kb_MarkMouseRefresh();
}
void kb_handler(win_type w, int code) {
  if (w && w->mouse) kb_CallMouseHandler(w, code);
}

} // namespace px::wm

using namespace px::wm;

extern "C" {

int disp_IsOpen(void) { return display_open(); }
dig_struct *disp_Device(void) { return st().dig_open ? &st().dig : nullptr; }
dispinfo_struct *disp_Info(void) { return st().dig_open ? st().info : nullptr; }
ofont_struct *disp_DefaultFont(void) { return &st().deffont; }
win_type wmgr_Current(void) { return st().current; }
win_type wmgr_PrevCurrent(void) { return st().prevcurrent; }
win_type wmgr_Employed(void) { return st().employed; }
win_type wmgr_Unemployed(void) { return st().unemployed; }
win_type wmgr_Bottom(void) { return st().bottom; }
win_type wmgr_Screen(void) { return st().screen; }
win_type wmgr_Background(void) { return st().background; }
unsigned short wmgr_Generation(void) { return st().generation; }
unsigned char wmgr_DeviceFlags(void) { return st().devflags; }
void wmgr_GetStats(wmgr_stats *out) { *out = st().stats; }
void wmgr_ResetStats(void) { st().stats = wmgr_stats{}; }

// Checks presence only, so an object from an earlier generation still counts here, though
// win_IsValid rejects it.
int wobj_IsLive(const void *obj) { return obj && live().count(obj) != 0; }

int win_IsValid(win_type win) {
  if (!win) return 0;
  auto it = live().find(win);
  // The window's own field is read only after the registry has matched. base_close zeroes that
  // field, so a closing window turns invalid before its entry is erased.
  return it != live().end() && st().generation != 0 && it->second == st().generation &&
         win->generation == st().generation;
}

int win_IsShown(win_type win) { return win_IsValid(win) && shown(win); }

} // extern "C"
