/* Compatibility header named by generated code; everything it needs is in panelix.h. */
#ifndef MSYS_H
#define MSYS_H
#include "panelix.h"
#endif
