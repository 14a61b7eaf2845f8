/* Field funcs records and the field kinds. */
#ifndef PX_FIELDS_H
#define PX_FIELDS_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
