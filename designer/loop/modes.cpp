// The designer's modes: their names, and setting the current one with its
// display in the menu bar's "mode" field (blinking while a dialog is open).
#include <cstdio>

#include "loop_internal.h"

extern "C" const char *const tsy_ModeNames[TSY_NMODES] = {
    " EDIT ", " FEDIT", " MOVE ", "RESIZE", " SEDIT", "  GO  ", " BMOVE", " BMOVE", " BCUT ",
    " BCOPY", " BDEL ", " BATTR", " LINE ", "FLDMOV", " WAIT ", "NOWAIT", " MOUSE", " BMOVE"};

namespace {
constexpr int kBlink = 0x80;
// The field's variable: a copy of the mode's name, so that a field kind
// that stores its text back never writes into the table of names.
char g_shown[16];
} // namespace

extern "C" int tsy_SetMode(int mode) {
  if (mode == TSY_NOWAIT) mode = tsy.lastmode;
  // Out of range (or a remembered mode that never was set) means EDIT.
  if (mode < 0 || mode >= TSY_NMODES || mode == TSY_NOWAIT) mode = TSY_EDITMODE;
  if (mode != TSY_WAIT) tsy.lastmode = mode;
  tsy.mode = mode;
  if (mode == TSY_EDITMODE && tsy.cur && sed_IsValid(tsy.cur)) tb_MarkBlock(tsy.cur, TB_NOBLOCK);

  sed_type bar = tsy.menubar;
  if (!bar || !sed_IsValid(bar)) return 0;
  menu_type m = sed_GetMenu(bar);
  int n = menu_FindFieldName(m, "mode");
  if (n <= 0) return n;
  field_type f = menu_GetField(m, n);
  std::snprintf(g_shown, sizeof g_shown, "%s", tsy_ModeNames[mode]);
  f->var = g_shown;
  f->flags &= static_cast<unsigned short>(~FLD_MARKED);
  if (mode == TSY_WAIT) {
    int attr = 0, sel = 0;
    sed_GetFieldColors(bar, n, &attr, &sel);
    sed_MarkField(bar, n, attr | kBlink, sel | kBlink);
  }
  sed_UpdateField(bar, n);
  return 1;
}
