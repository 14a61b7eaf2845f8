// Explode effects: opening effects drawn into each visible piece of a
// window's content when the window first becomes shown (WMSG_EXTRA).
#include <cstdlib>

#include "../wmgr_internal.h"
#include "px_explode.h"

using namespace px::wm;

namespace {

// The window of a class data block, with its content size in cells.
win_type window_of(void *cd, int *rows, int *cols) {
  if (!cd) return nullptr;
  auto w = static_cast<win_type>(wobj_OfClassData(cd));
  if (!w || !wobj_IsLive(w)) return nullptr;
  *rows = content_h(w) / cellh(w);
  *cols = content_w(w) / cellw(w);
  return w;
}

} // namespace

extern "C" {

int exp_std(void *cd, int msg, void *in, void *) {
  if (msg != WMSG_EXTRA || !in) return 1;
  int R = 0, C = 0;
  win_type w = window_of(cd, &R, &C);
  if (!w) return 1;
  auto *ptd = static_cast<ptd_struct *>(in);
  for (int i = 3; i <= 5; ++i) {
    ocbox b{static_cast<short>(C / i), static_cast<short>(C - C / i), static_cast<short>(R / i),
            static_cast<short>(R - R / i)};
    win_DrawBox(ptd, win_SingleBox, &b, w->attr);
    if (st().dig_open && st().dig.delay) st().dig.delay(&st().dig, 1);
    win_DrawBox(ptd, "        ", &b, w->attr);
  }
  return 1;
}

int exp_BeamMeUp(void *cd, int msg, void *in, void *) {
  if (msg != WMSG_EXTRA || !in) return 1;
  int R = 0, C = 0;
  win_type w = window_of(cd, &R, &C);
  if (!w) return 1;
  auto *ptd = static_cast<ptd_struct *>(in);
  static const char stars[5] = {'*', '!', '.', ' ', '\0'};
  for (int i = 0; i < 400; ++i) {
    int pick = std::rand() % 5;
    int colr = std::rand(), rowr = std::rand();
    // An empty content has no cell to draw in.
    if (C <= 0 || R <= 0) continue;
    char text[2] = {stars[pick], '\0'};
    win_DrawText(ptd, rowr % R, colr % C, text, w->attr, 1);
  }
  return 1;
}

} // extern "C"
