/* Explode effects: extra handlers (see win_struct.extra) that draw an opening
 * effect into a window's visible content the moment it first becomes shown.
 * They act on WMSG_EXTRA only and answer every other message with 1. */
#ifndef PX_EXPLODE_H
#define PX_EXPLODE_H

#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Three single-line frames from the centre outward, each drawn and erased. */
int exp_std(void *cd, int msg, void *in, void *out);
/* 400 random characters of "*!. " and NUL at random cells. */
int exp_BeamMeUp(void *cd, int msg, void *in, void *out);

#ifdef __cplusplus
}
#endif

#endif
