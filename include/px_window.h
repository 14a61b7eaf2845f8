/* Windows, window classes, the window manager and the display (disp_). */
#ifndef PX_WINDOW_H
#define PX_WINDOW_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
