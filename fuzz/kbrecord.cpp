// Fuzz target: playing any keystroke file back through the key reader, with
// the mouse running over framed windows that move, size and scroll, never
// crashes, never hangs, and ends when the file and the real input run out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "px_border.h"
#include "px_kb.h"
#include "px_memdisp.h"
#include "px_window.h"

namespace {

// A window that scrolls over 30 rows and 60 columns, so that scroll bars move.
int g_top = 0, g_left = 0;
int scroller(void *cd, int msg, void *in, void *out) {
  auto w = cd ? static_cast<win_type>(wobj_OfClassData(cd)) : nullptr;
  if (msg == WMSG_GETSIZE && w) {
    auto *g = static_cast<wgetsize_struct *>(out);
    g->win = w;
    g->x0 = static_cast<short>(-g_left);
    g->x1 = static_cast<short>(60 - g_left);
    g->y0 = static_cast<short>(-g_top);
    g->y1 = static_cast<short>(30 - g_top);
    return 1;
  }
  if (msg == WMSG_SCROLLVIEW && w && in) {
    auto *d = static_cast<opoint *>(in);
    g_top = (g_top + d->y + 300) % 25;
    g_left = (g_left + d->x + 600) % 50;
    bd_Send(w, BMSG_SCROLLED, nullptr, nullptr);
    return 1;
  }
  return bgwin_Class(cd, msg, in, out);
}

int handler(win_type, int code, mouse_struct *rec) {
  if (code == 6 && MOU_BUTTONDOWN(rec->event)) return 0x4609;
  return KEY_IGNORE;
}

win_type framed(class_fptr cls, class_fptr border, short l, short t, short r, short b, int feat) {
  ocbox c{l, r, t, b};
  win_type w = win_OpenChar(cls, &c);
  if (!w) return nullptr;
  win_SetBorder(w, border);
  bd_SetFeatures(w, feat);
  bd_SetTitle(w, "Fuzz");
  w->mouse = handler;
  win_Employ(w, wmgr_Employed());
  return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool once = [] {
    px::memdisp::force(true);
    px::memdisp::set_on_keys_ended([] {});
    return true;
  }();
  (void)once;
  if (!disp_Init(def_ModeText, nullptr)) std::abort();
  px::memdisp::clear_input();
  g_top = g_left = 0;
  framed(scroller, bd_mouse2, 5, 3, 30, 12, BD_MOVE | BD_RESIZE | BD_TOP);
  framed(bgwin_Class, bd_std, 20, 8, 50, 15, BD_MOVE | BD_OUTLINE);
  framed(scroller, bd_sidebar, 40, 2, 60, 20, 0);
  hard_InitMouse();
  std::FILE *f = std::tmpfile();
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::rewind(f);
  kb_Record(f, KB_PLAYBACK, 1);
  // Every read takes at least one byte of the file or ends it; then the real
  // input, which is empty, answers KEY_NONE.
  size_t reads = 0;
  while (kb_Read() != KEY_NONE)
    if (++reads > 2 * size + 16) std::abort();
  kb_Record(nullptr, KB_RECOFF, 0);
  std::fclose(f);
  disp_Close();
  return 0;
}
