/* Compatibility header named by generated code; screen files (px_sfile.h) come with panelix.h. */
#ifndef SFILE_H
#define SFILE_H
#include "panelix.h"
#endif
