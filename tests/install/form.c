/* A small bordered form built through the installed library's C calls: one
 * string field, run once, its variable printed afterwards. The install test
 * builds it against an installed copy of libpanelix and runs it on the
 * memory display. */
#include <stdio.h>

#include "panelix.h"

static char name[21] = "";

int main(void) {
  menu_type menu;
  sed_type sed;
  int baton;

  if (!disp_Init(def_ModeText, FNULL)) {
    fprintf(stderr, "form: the display cannot be opened\n");
    return 1;
  }
  sedwin_ClassInit();

  menu = menu_Open();
  menu_Printf(menu, "@p[0,1]Name:\n");
  menu_Printf(menu, "@p[0,7]@f[@[20,#]]", name, string_funcs);
  menu_Flush(menu);

  sed = sed_Open(menu);
  sed_SetBorder(sed, bd_std);
  sed_SetPosition(sed, 2, 4);
  sed_SetHeight(sed, 1);
  sed_SetWidth(sed, 28);
  sed_Repaint(sed);
  baton = sed_Go(sed);

  printf("baton %d\nname [%s]\n", baton, name);
  fflush(stdout);
  /* The display closes with the form still shown, so its dump has the border. */
  disp_Close();
  return 0;
}
