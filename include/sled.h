/* Compatibility header named by generated code; everything it needs is in panelix.h. */
#ifndef SLED_H
#define SLED_H
#include "panelix.h"
#endif
