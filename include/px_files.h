/* File names, paths and directory search. */
#ifndef PX_FILES_H
#define PX_FILES_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
