/* Block file: named streams in one disk file. */
#ifndef PX_BFILE_H
#define PX_BFILE_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
