/* Compatibility header named by generated code; everything it needs is in panelix.h. */
#ifndef XSTDLIB_H
#define XSTDLIB_H
#include "panelix.h"
#endif
