/* Keyboard and mouse input: kb_, mouse_, recording and playback. */
#ifndef PX_KB_H
#define PX_KB_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
