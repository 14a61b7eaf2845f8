/* Key-name table, key codes, and the keystroke file format (reader). */
#ifndef PX_KEYS_H
#define PX_KEYS_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
