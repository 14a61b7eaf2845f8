// The interfaces through which the text buffer reaches menus and seds. The
// screen runtime registers them; the text buffer knows nothing else of those
// records.
#include "textbuf_internal.h"

namespace {
tb_menuhooks g_menu{};
tb_sedhooks g_sed{};
} // namespace

namespace tb {

const tb_menuhooks &menu_hooks() { return g_menu; }
const tb_sedhooks &sed_hooks() { return g_sed; }

textbuf menu_buffer(void *menu, int err) {
  if (!g_menu.buffer) return nullptr;
  textbuf t = g_menu.buffer(menu);
  if (!t) zor_Error(kFatalClass, err, 0);
  return t;
}

} // namespace tb

extern "C" {

void tb_SetMenuHooks(const tb_menuhooks *hooks) { g_menu = hooks ? *hooks : tb_menuhooks{}; }
void tb_SetSedHooks(const tb_sedhooks *hooks) { g_sed = hooks ? *hooks : tb_sedhooks{}; }

} // extern "C"
