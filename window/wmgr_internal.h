// Window manager state and helpers shared by the window layer's own files.
#pragma once

#include <unordered_map>

#include "px_kb.h"
#include "px_support.h"
#include "px_window.h"

namespace px::wm {

// Allocation tags of the window layer's own blocks.
constexpr unsigned TAG_NAMEINDEX = 109;
constexpr unsigned TAG_DEVREC = 120; // a record the display device fills

// Everything the window manager knows about the open display.
struct State {
  unsigned short generation = 0; // 0 while closed
  bool started = false;          // wmgr_Start succeeded
  bool closing = false;          // disp_Close under way
  win_type screen = nullptr;
  win_type background = nullptr;
  win_type current = nullptr;
  win_type prevcurrent = nullptr;
  win_type employed = nullptr;   // head of the employed list
  win_type unemployed = nullptr; // head of the unemployed list
  win_type bottom = nullptr;     // bottom window of the employed list
  dig_struct dig{};              // the device record
  bool dig_open = false;
  dispinfo_struct *info = nullptr; // the display description (device owned)
  ofont_struct deffont{0, 1, 1};
  unsigned char devflags = 0;
  wmgr_stats stats{};
  int walk_depth = 0;
};

State &st();

// Count of display opens; survives disp_Close so generations never repeat.
unsigned short &open_count();

// Registry of live objects with the generation they were made in.
std::unordered_map<const void *, unsigned short> &live();

// The window a window lies inside, while that is still a live object. A
// parent closed before its child no longer clips or contains it (the child's
// own close reports the stale parent, error 1019); its freed memory is never
// read.
inline win_type parent_of(win_type w) {
  return w && w->parent && live().count(w->parent) ? w->parent : nullptr;
}

// Checks used by every window call.
bool display_open();
void require_live(win_type w, int err = WERR_CLOSE_STALE);
inline bool shown(win_type w) { return w && (w->listflags & WLF_EMPLOYED) && w != st().employed; }

// Cell size of a window's font (the default font without one).
int cellw(win_type w);
int cellh(win_type w);
inline int content_w(win_type w) { return w->cbox.x1 - w->cbox.x0; }
inline int content_h(win_type w) { return w->cbox.y1 - w->cbox.y0; }

// Display boxes of a window: outer box, outer box with shadow, content area.
opbox outer(win_type w);
opbox outer_shadow(win_type w);
opbox content(win_type w);

// List handling.
void unlink(win_type w);
void link_after(win_type head, win_type w);
win_type list_head_of(win_type w);
void fix_bottom();

// Mouse cursor brackets around painting (device control codes 15/16).
void hide_mouse();
void show_mouse();

// Sends the window's aux function a message when it has one (1 otherwise).
int aux(win_type w, int msg, void *a, void *b);

// Base behaviours used by the class functions.
int base_paint(win_type w, int msg, ptd_struct *ptd);
int base_prepare(win_type w, ptd_struct *ptd);
int base_scroll(win_type w, ptd_struct *ptd);
int base_fill(win_type w, ptd_struct *ptd);
int base_employ(win_type w, win_type behind);
int base_unemploy(win_type w);
int base_move(win_type w, int x, int y);
int base_resize(win_type w, int width, int height);
int base_show(win_type w, const int *flags);
int base_close(win_type w);
int base_setfont(win_type w, ofont_struct *font);

// Cursor cell of a window in content coordinates.
opbox cursor_cell(win_type w);

// Name of a handle in the window-name index ("" when none).
const char *name_of(int handle);

// Painting counter hooks (tests and benchmarks).
void count_piece();

// The kb_* hooks of the input layer, called only when it is linked in.
void kb_start();
void kb_stop();
void kb_forget(win_type w);
bool kb_dispatch_active();
bool kb_running();
void kb_refresh();
void kb_handler(win_type w, int code);

} // namespace px::wm
