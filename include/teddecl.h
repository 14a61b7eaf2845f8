/* Compatibility header named by generated code; everything it needs is in panelix.h. */
#ifndef TEDDECL_H
#define TEDDECL_H
#include "panelix.h"
#endif
