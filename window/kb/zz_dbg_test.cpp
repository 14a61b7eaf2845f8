/*
 * Opens one window on the test display, feeds a mouse movement over it, and prints the window
 * stack, the window found there and the event read back.
 */
#include "window/kb/kb_testutil.h"
using namespace px; using namespace px::kbtest;
class Dbg : public DisplayTest {};
TEST_F(Dbg, X) {
  win_type a = open_window(10, 5, 10, 5);
  a->mouse = log_handler;
  ASSERT_EQ(hard_InitMouse(), 1);
  printf("started %d\n", memdisp::mouse_started());
  wmgr_Dump(stdout);
  printf("at %p a=%p\n", (void*)wmgr_WindowAt(12,6), (void*)a);
  memdisp::feed_mouse(12, 6, MOU_MOVED);
  moupos_struct ev{};
  int k = disp_Device()->read_input(disp_Device(), &ev);
  printf("k=%x ev %d %d %d\n", k, ev.x, ev.y, ev.event);
}
