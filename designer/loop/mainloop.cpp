// The designer's main loop: runs the current screen of the screen list
// until a top-level command ends the run, acts on the command, and brings
// the current screen back up in EDIT.
#include "loop_internal.h"

extern "C" void tsy_MainLoop(void) {
  for (;;) {
    sed_type cur = tsy.cur;
    if (!cur || !sed_IsValid(cur)) {
      // Nothing left to run: end as a quit does rather than spin.
      tsy_Quit();
      return;
    }
    int baton = win_Go(&cur->w);
    switch (baton) {
    case KEY_CTRL_Q:
      tsy_Quit();
      return;
    case KEY_CTRL_Y:
      scrlist_Close(tsy.current);
      break;
    case KEY_CTRL_O: // the new-screen dialog: arrives with the screen-file commands
      break;
    case KEY_CTRL_J: // the screen load dialog: arrives with the screen-file commands
      break;
    case KEY_FN3: // the screen list dialog: arrives with the screen-file commands
      break;
    case KEY_FN6: // the text file load dialog: arrives with the screen-file commands
      break;
    case TSY_CMD_UNEMBED: // the former bob field goes with the bob commands
      break;
    default:
      break;
    }
    if (tsy.cur && sed_IsValid(tsy.cur)) {
      win_Employ(&tsy.cur->w, nullptr);
      tsy_ShowPosition(tsy.cur);
      tsy_SetMode(TSY_EDITMODE);
    }
  }
}
