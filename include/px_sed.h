/* Seds: screens bound to menus, painting, the go loop. */
#ifndef PX_SED_H
#define PX_SED_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
