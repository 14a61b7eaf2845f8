/* Compatibility header named by generated code; the C library (stdlib.h) and panelix.h. */
#ifndef XSTDLIB_H
#define XSTDLIB_H
#include <stdlib.h>

#include "panelix.h"
#endif
