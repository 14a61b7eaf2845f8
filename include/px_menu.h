/* Menus and the field markup language. */
#ifndef PX_MENU_H
#define PX_MENU_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
