/* Explode effects. */
#ifndef PX_EXPLODE_H
#define PX_EXPLODE_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
