// Set-up shared by the screen-file fuzz targets: block files in memory, the
// memory display open once, and screens of unknown classes loaded as the
// designer's sed class; and closing whatever a load gave back.
#pragma once

#include "panelix.h"
#include "px_memdisp.h"
#include "px_sedwin.h"
#include "px_sfile.h"
#include "storage/testing/bfile_testio.h"

#include <cstdlib>

namespace screenfuzz {

inline void init() {
  px::bfile::set_io(bftest::MemFiles::table());
  px::memdisp::force();
  px::memdisp::set_on_keys_ended([] {});
  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
}

// Paints a loaded sed once (painting reads everything the load built), then
// closes the window.
inline void close_window(win_type w) {
  if (!w) return;
  if (wobj_IsA(w, WID_SED)) sed_Repaint(reinterpret_cast<sed_type>(w));
  wobj_Close(w);
}

} // namespace screenfuzz
