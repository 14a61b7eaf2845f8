/* Text buffer: chunk list, line marks, blocks. */
#ifndef PX_TEXTBUF_H
#define PX_TEXTBUF_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
