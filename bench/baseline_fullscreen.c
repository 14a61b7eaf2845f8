/* The yardstick of the designer's start-up benchmark: a program that only
 * opens the display, paints one full-screen window, waits for a key and
 * closes. bench_designer_startup runs it on a pseudo-terminal beside the
 * designer; the difference is what the designer's own start-up costs. */
#include "panelix.h"

int main(void) {
  if (!disp_Init(def_ModeText, NULL)) return 1;
  menu_type menu = menu_Open();
  if (!menu) return 1;
  menu_Printf(menu, "@p[0,0]Baseline: one full-screen window");
  menu_Printf(menu, "@p[%d,0]Press any key", disp_Rows() - 3);
  menu_Flush(menu);
  sed_type sed = sed_Open(menu);
  if (!sed) return 1;
  sed_SetColors(sed, 0x1E, 0x1E, 0x1E);
  sed_SetBorder(sed, bd_box);
  sed_SetHeight(sed, disp_Rows() - 2);
  sed_SetWidth(sed, disp_Cols() - 2);
  sed_SetPosition(sed, 0, 0);
  sed_Repaint(sed);
  kb_Read();
  sed_Close(sed);
  disp_Close();
  return 0;
}
