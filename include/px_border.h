/* Border classes. */
#ifndef PX_BORDER_H
#define PX_BORDER_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
