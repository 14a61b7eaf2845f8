// Records the display device fills on request: the 24-byte font block (the
// default font and cell size the window layer works in) as a block of the
// caller's own.
#include "wmgr_internal.h"

extern "C" {

short *disp_FontBlock(void) {
  using namespace px::wm;
  if (!display_open()) zor_Error(0, WERR_DEVREC_NODISPLAY, 0);
  auto *block = static_cast<short *>(mem_Calloc(TAG_DEVREC, 12, sizeof(short)));
  if (!block) return nullptr;
  dig_struct *d = &st().dig;
  d->control(d, DCTL_FONT_BLOCK, nullptr, block);
  return block;
}

} // extern "C"
