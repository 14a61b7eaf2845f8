/* Border classes. A border is a window-layer object of a border class hung on
 * a window (win_SetBorder): attaching it gives the window its margins, from
 * then on it paints those margins (BMSG_PAINT, BMSG_SHADOWPAINT, sent by the
 * window's base class) and answers the mouse over them (BMSG_MOUSEIN,
 * BMSG_MOUSE, BMSG_MOUSEOUT, sent by the mouse dispatch), moving and sizing
 * the window with the features BD_MOVE, BD_RESIZE, BD_OUTLINE and BD_TOP.
 *
 * Border cells are character cells relative to the content origin: row -1 is
 * the margin row above the content, column -1 the margin column left of it;
 * with R content rows and C columns, row R and column C are the first below
 * and right of it. */
#ifndef PX_BORDER_H
#define PX_BORDER_H

#include "px_device.h"
#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The border object: the common header, then the border's attribute and
 * features. */
typedef struct bdobj_struct {
  class_fptr cls;
  void *cd;
  unsigned short tag;
  short name;
  aux_fptr aux;           /* not used by borders */
  unsigned char attr;     /* border attribute, the window's when attached */
  unsigned char features; /* BD_* */
} bdobj_struct, *bd_type;

/* Border features. */
#define BD_MOVE 0x01
#define BD_RESIZE 0x02
#define BD_OUTLINE 0x04
#define BD_TOP 0x08
#define BD_PASSMOUSE                                                                               \
  0x80 /* set while a nested screen runs: mouse events over                                        \
          the border go on to the window instead of being used */

/* Border messages (beside WMSG_INIT, WMSG_CLOSE, WMSG_SIZES and WMSG_ISA). */
#define BMSG_TITLE 22       /* in: text or NULL; copied. 0 when out of memory */
#define BMSG_GETTITLE 23    /* out: const char ** */
#define BMSG_PROMPT 24      /* in: text or NULL (at most 80 characters kept) */
#define BMSG_PAINT 32       /* in: the window's paint request */
#define BMSG_SHADOWPAINT 33 /* in: the window's paint request */
#define BMSG_RESIZED 34
#define BMSG_SCROLLED 35
#define BMSG_MOUSEIN 36 /* in: mouse_struct * */
#define BMSG_MOUSE 37
#define BMSG_MOUSEOUT 38

/* Longest prompt text a border keeps. */
#define BD_PROMPTMAX 80

/* Class identities. */
#define BID_BASE 500
#define BID_1 501
#define BID_123 502
#define BID_2 503
#define BID_BOX 504
#define BID_BOXLIGHT 505
#define BID_NULL 507
#define BID_PLAIN 508
#define BID_STD 509
#define BID_TITLE 510
#define BID_PROMPT 511
#define BID_XREF 512
#define BID_SIDEBAR 513
#define BID_MOUSE 514
#define BID_BAR 515
#define BID_HEAD 516
#define BID_MOUSE2 517

/* The base border class (500) and the sixteen border classes. */
int bd_Class(void *cd, int msg, void *in, void *out);
int bd_1(void *cd, int msg, void *in, void *out);
int bd_2(void *cd, int msg, void *in, void *out);
int bd_123(void *cd, int msg, void *in, void *out);
int bd_bar(void *cd, int msg, void *in, void *out);
int bd_box(void *cd, int msg, void *in, void *out);
int bd_boxlight(void *cd, int msg, void *in, void *out);
int bd_head(void *cd, int msg, void *in, void *out);
int bd_mouse(void *cd, int msg, void *in, void *out);
int bd_mouse2(void *cd, int msg, void *in, void *out);
int bd_null(void *cd, int msg, void *in, void *out);
int bd_plain(void *cd, int msg, void *in, void *out);
int bd_prompt(void *cd, int msg, void *in, void *out);
int bd_sidebar(void *cd, int msg, void *in, void *out);
int bd_std(void *cd, int msg, void *in, void *out);
int bd_title(void *cd, int msg, void *in, void *out);
int bd_xref(void *cd, int msg, void *in, void *out);

/* Helpers for the screen runtime. Each does nothing (and answers 1, or 0 for
 * the queries) for a window without a border. */
bd_type bd_Of(win_type win); /* the window's border object or NULL */
int bd_Send(win_type win, int msg, void *in, void *out);
int bd_SetTitle(win_type win, const char *title); /* BMSG_TITLE, repaints the border */
const char *bd_GetTitle(win_type win);
int bd_SetPrompt(win_type win, const char *prompt); /* BMSG_PROMPT */
void bd_SetFeatures(win_type win, int features);
int bd_GetFeatures(win_type win);
void bd_SetAttr(win_type win, int attr); /* repaints the border */
int bd_GetAttr(win_type win);

#ifdef __cplusplus
}
#endif

#endif
