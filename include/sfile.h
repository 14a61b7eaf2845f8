/* Compatibility header named by generated code; everything it needs is in panelix.h. */
#ifndef SFILE_H
#define SFILE_H
#include "panelix.h"
#endif
