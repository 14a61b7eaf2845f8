// The display: opening and closing the device with the window manager,
// switching modes, the screen size, filling and repainting, the attribute
// map (with the monochrome map), and the drag outline.
#include <cstring>

#include "px_device.h"
#include "px_guard.hpp"
#include "px_term.h"
#include "wmgr_internal.h"

using namespace px::wm;

namespace {

dmode_fptr &last_mode() {
  static dmode_fptr m = nullptr;
  return m;
}

outline_fptr &outline_hook() {
  static outline_fptr h = nullptr;
  return h;
}

// The device asks for a window's content origin on the screen.
void origin_of(void *win, int *x, int *y) {
  auto *w = static_cast<win_type>(win);
  if (!w || !wobj_IsLive(w)) {
    *x = *y = 0;
    return;
  }
  *x = w->box.x0 + w->cbox.x0;
  *y = w->box.y0 + w->cbox.y0;
}

// The device asks where a window's cursor is (content units, baseline y).
int cursor_of(void *win, int *x, int *y) {
  auto *w = static_cast<win_type>(win);
  if (!w || !wobj_IsLive(w)) return 0;
  *x = w->cursx;
  *y = w->cursy;
  return 1;
}

// Opens the device record with a mode function and reads its description.
bool open_device(dmode_fptr mode) {
  State &s = st();
  s.dig = dig_struct{};
  // A mode function written in C++ may run out of memory in a std:: container;
  // that is a failed open, not an exception for disp_Init's C caller.
  if (!mode || !px::guard(0, [&] { return mode(&s.dig); })) return false;
  static dispinfo_struct info;
  std::memset(&info, 0, sizeof info);
  if (!s.dig.control || !s.dig.control(&s.dig, DCTL_DESCRIBE, nullptr, &info) || !info.size) {
    if (s.dig.close) s.dig.close(&s.dig);
    return false;
  }
  s.info = &info;
  s.dig_open = true;
  s.deffont = ofont_struct{info.fontblock[0], info.fontblock[1], info.fontblock[2]};
  if (s.deffont.width <= 0) s.deffont.width = 1;
  if (s.deffont.height <= 0) s.deffont.height = 1;
  s.devflags = s.dig.flags;
  return true;
}

void close_device() {
  State &s = st();
  if (!s.dig_open) return;
  s.dig.control(&s.dig, DCTL_RESTORE, nullptr, nullptr);
  if (s.dig.close) s.dig.close(&s.dig);
  s.dig_open = false;
  s.info = nullptr;
}

opbox screen_box() {
  State &s = st();
  return opbox{0, static_cast<short>(s.info->size->cols * s.deffont.width), 0,
               static_cast<short>(s.info->size->rows * s.deffont.height)};
}

void shutdown_hook() { disp_Close(); }

// The terminal changed size: reopen the display in the mode in force, which
// takes the new size, and repaint.
void resized(int, int) {
  if (last_mode()) disp_Reinit(last_mode());
}

// Hands the resize hook to the device (NULL removes it). A display that keeps
// its size answers 0 and is never asked again.
void set_resize_hook(pxterm_ResizeFn fn) {
  State &s = st();
  if (s.dig_open && s.dig.hard_control) s.dig.hard_control(&s.dig, HCTL_RESIZE_HOOK, &fn, nullptr);
}

} // namespace

extern "C" {

int disp_Init(dmode_fptr mode, class_fptr bgclass) {
  State &s = st();
  if (s.dig_open || s.closing) return 0;
  if (!open_device(mode)) return 0;
  unsigned short &n = open_count();
  if (++n == 0) n = 1;
  s.generation = n;
  dig_SetOriginHook(origin_of);
  dig_SetCursorHook(cursor_of);
  zor_SetShutdown(shutdown_hook);
  if (!wmgr_Start(bgclass)) {
    close_device();
    s.generation = 0;
    --n;
    dig_SetOriginHook(nullptr);
    dig_SetCursorHook(nullptr);
    return 0;
  }
  last_mode() = mode;
  set_resize_hook(resized);
  disp_Repaint();
  return 1;
}

void disp_Close(void) {
  State &s = st();
  if (!s.dig_open || s.closing) return;
  s.closing = true;
  // The device is given back and the state cleared even when a class
  // function raises a fatal error while the windows are destroyed.
  struct Finish {
    ~Finish() {
      State &s = st();
      set_resize_hook(nullptr);
      close_device();
      dig_SetOriginHook(nullptr);
      dig_SetCursorHook(nullptr);
      s = State{};
    }
  } finish;
  s.dig.control(&s.dig, DCTL_MOUSE_OFF, nullptr, nullptr);
  s.dig.hard_control(&s.dig, HCTL_MOUSE_STOP, nullptr, nullptr);
  wmgr_Stop();
  kb_stop();
}

int disp_Reinit(dmode_fptr mode) {
  State &s = st();
  if (!display_open() || s.closing) return 0;
  bool mouse = kb_running();
  if (mouse) mouse_Stop();
  win_type cur = s.current;
  bool hid = cur && win_HideCursor(cur);
  opbox old = screen_box();
  close_device();
  bool ok = open_device(mode);
  if (ok) {
    last_mode() = mode;
  } else if (!last_mode() || !open_device(last_mode())) {
    // Neither the new mode nor the old one opens: nothing left to paint on.
    s.generation = 0;
    return 0;
  }
  // Recording or playback stands in for the input slots of the device just
  // opened, as it did for the old one.
  kb_Reattach();
  s.devflags = s.dig.flags;
  opbox full = screen_box();
  s.screen->box = full;
  opbox_Set(&s.screen->cbox, 0, full.x1, 0, full.y1);
  if (s.background && opbox_Equal(&s.background->box, &old)) {
    // The background covered the whole display: it keeps doing so.
    s.background->box = full;
    opbox_Set(&s.background->cbox, 0, full.x1, 0, full.y1);
  }
  disp_Repaint();
  if (hid && win_IsValid(cur)) win_ShowCursor(cur);
  if (mouse) hard_InitMouse();
  return ok ? 1 : 0;
}

int disp_Rows(void) {
  if (!display_open()) zor_Error(0, WERR_ROWS, 0);
  return st().info->size->rows * st().deffont.height / st().deffont.height;
}

int disp_Cols(void) {
  if (!display_open()) zor_Error(0, WERR_COLS, 0);
  return st().info->size->cols * st().deffont.width / st().deffont.width;
}

void disp_Fill(int attr) {
  if (!display_open()) zor_Error(0, WERR_FILL, 0);
  opbox all = screen_box();
  ptd_struct p{nullptr, &all, nullptr};
  st().dig.clear(&st().dig, &p, disp_PaintAttr(attr));
}

void disp_Repaint(void) {
  if (!display_open() || !st().started) zor_Error(0, WERR_REPAINT, 0);
  opbox all = screen_box();
  wmgr_PaintRegion(st().employed, nullptr, &all, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

void disp_SetColor(int attr, int fg, int bg) {
  if (!st().dig_open) return;
  colorset_struct c{static_cast<unsigned char>(attr), static_cast<unsigned char>(bg), 0,
                    static_cast<unsigned char>(fg)};
  st().dig.control(&st().dig, DCTL_SET_COLOR, &c, nullptr);
}

int disp_CursorAttr(int attr) {
  unsigned char in = static_cast<unsigned char>(attr), out = in;
  if (st().dig_open) st().dig.control(&st().dig, DCTL_GET_COLOR, &in, &out);
  return out;
}

int disp_PaintAttr(int attr) {
  unsigned char in = static_cast<unsigned char>(attr);
  unsigned char out = static_cast<unsigned char>(((in & 0x0F) << 4) | (in >> 4));
  if (st().dig_open) st().dig.control(&st().dig, DCTL_GET_SWAPPED, &in, &out);
  return out;
}

void disp_MonoColors(int on) {
  for (int a = 0; a < 256; ++a) {
    int b = a >> 4, f = a & 0x0F, nb = b, nf = f;
    if (on) {
      if (b % 8 == f % 8) {
        nb = 0;
        nf = 0;
      } else if (b % 8 > f % 8) {
        nb = b < 8 ? 7 : 15;
        nf = f < 8 ? 0 : 15;
      } else {
        nb = b < 8 ? 0 : 8;
        nf = f < 8 ? 7 : 15;
      }
    }
    disp_SetColor(a, nf, nb);
  }
}

outline_fptr disp_SetOutlineHook(outline_fptr fn) {
  outline_fptr old = outline_hook();
  outline_hook() = fn;
  return old;
}

} // extern "C"

namespace {

opbox snapped(win_type win, const opbox &box) {
  int cw = cellw(win), ch = cellh(win);
  opbox b = box;
  if (st().devflags & DIG_NOSNAP) return b;
  int w = b.x1 - b.x0, h = b.y1 - b.y0;
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  b.x0 = static_cast<short>(opbox_SnapDown(b.x0, cw));
  b.y0 = static_cast<short>(opbox_SnapDown(b.y0, ch));
  b.x1 = static_cast<short>(b.x0 + (w + cw - 1) / cw * cw);
  b.y1 = static_cast<short>(b.y0 + (h + ch - 1) / ch * ch);
  return b;
}

} // namespace

extern "C" {

void disp_DrawOutline(win_type win, const opbox *box) {
  State &s = st();
  if (!box || !display_open() || !s.started) return;
  opbox b = snapped(win, *box);
  if (opbox_Empty(&b)) return;
  s.dig.control(&s.dig, DCTL_MOUSE_OFF, nullptr, nullptr);
  s.dig.control(&s.dig, DCTL_HIDE_MOUSE, nullptr, nullptr);
  wmgr_PaintRegion(s.employed, nullptr, &b, WMSG_PREPARE, nullptr, WMSG_SHADOWPREPARE, nullptr);
  opbox all = screen_box();
  ptd_struct p{s.screen, &all, nullptr};
  if (!outline_hook() || !outline_hook()(&p, win, &b)) {
    ocbox c;
    ofont_struct f{0, static_cast<short>(cellw(win)), static_cast<short>(cellh(win))};
    opbox_ToCharBox(&b, &c, &f);
    win_DrawBox(&p, win_SingleBox, &c, win ? win->attr : 7);
  }
  s.dig.control(&s.dig, DCTL_SHOW_MOUSE, nullptr, nullptr);
  s.dig.control(&s.dig, DCTL_MOUSE_ON, nullptr, nullptr);
}

void disp_EraseOutline(win_type win, const opbox *box) {
  State &s = st();
  if (!box || !display_open() || !s.started) return;
  opbox b = snapped(win, *box);
  if (opbox_Empty(&b)) return;
  int cw = cellw(win), ch = cellh(win);
  opbox strips[4] = {
      {b.x0, b.x1, b.y0, static_cast<short>(b.y0 + ch)},
      {b.x0, b.x1, static_cast<short>(b.y1 - ch), b.y1},
      {b.x0, static_cast<short>(b.x0 + cw), b.y0, b.y1},
      {static_cast<short>(b.x1 - cw), b.x1, b.y0, b.y1},
  };
  for (const opbox &strip : strips)
    wmgr_PaintRegion(s.employed, nullptr, &strip, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

} // extern "C"
