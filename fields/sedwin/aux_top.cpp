// aux_Top: an aux function that brings its window to the top when a run of
// it starts.
#include "px_sedwin.h"

extern "C" int aux_Top(win_type win, int msg, void *, void *) {
  if (msg == AUX_GOSTART && win) wobj_Send(win, WMSG_EMPLOY, nullptr, nullptr);
  return 1;
}
