/* Mouse handlers and special functions for seds.
 *
 * Mouse handlers (install with sed_SetMouse) are called by the mouse dispatch
 * with a code 1-9 and the window-relative mouse record (px_kb.h); they move
 * the cursor between fields and turn presses into keys for the field
 * functions:
 *   sedmou_Click        a press moves the cursor to the field under it
 *   sedmou_Track        the cursor follows the mouse while a button is held
 *   sedmou_GreedyClick  as sedmou_Click, but the sed keeps the mouse while it
 *   sedmou_GreedyTrack  is current: a press outside it answers MOU_OTHERWIN
 *   sedmou_Framer       menu bars and their pull-down menus
 * Every handler turns a wheel turn over a sed into a scroll of its rows (over
 * a sled, a move in its list).
 *
 * Special functions (install with sed_SetSpecial) are offered every key
 * before the field handles it and answer 1 when they took it:
 *   spc_Abort           Esc leaves with baton SED_ABORT
 *   spc_Embed           for a sed used as a bob: the edge keys leave it with
 *                       the exit code of their direction
 *   spc_EmbedTed        the same for a text editor used as a bob
 *   spc_Sled            for sleds: the cursor keys move through the list,
 *                       leaving a sled used as a bob at its ends; grey plus
 *                       and minus insert and delete rows
 *   inter_field_grid    Esc, Tab, Shift-Tab, Enter and the arrows move
 *                       between fields as in a grid */
#ifndef PX_SPC_H
#define PX_SPC_H

#include "px_kb.h"
#include "px_sed.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Keys made by the mouse handlers (KEY_SELECT 0x4605, queued when a press
 * lands on a field, is in px_fields.h). */
#define MOU_GOTFIELD                                                                               \
  0x4608                    /* the mouse moved the cursor to a field (or pressed the current one)  \
                             */
#define MOU_OTHERWIN 0x4609 /* a press on another window, or outside a greedy sed */
#define MOU_MISS 0x460A     /* queued when a press lands on no field */
#define MOU_RELEASE 0x460B  /* the framer's selection by releasing the button */

/* Rows a wheel turn scrolls a sed by (a sled moves this many list rows). */
#define MOU_WHEELROWS 3

int sedmou_Click(win_type win, int code, mouse_struct *rec);
int sedmou_Track(win_type win, int code, mouse_struct *rec);
int sedmou_GreedyClick(win_type win, int code, mouse_struct *rec);
int sedmou_GreedyTrack(win_type win, int code, mouse_struct *rec);
/* Menu bars and pull-down menus: the outermost sed of a framer (its root)
 * keeps the mouse while current; the selection bar follows the pointer with
 * a button down. Answers KEY_SELECT (chosen with the button down), MOU_RELEASE
 * (chosen by releasing it), MOU_MISS (the bar left the items), MOU_OTHERWIN (a
 * press outside), or KEY_ENTER (a press on a pull-down of the current bar). */
int sedmou_Framer(win_type win, int code, mouse_struct *rec);

int spc_Abort(sed_type sed, int key);
int spc_Embed(sed_type sed, int key);
/* For a text editor used as a dependent bob: Shift-Tab, Tab, Enter, Up and
 * Down are left to the editor; Ctrl-PgDn and Ctrl-PgUp leave it with BOB_DOWN
 * and BOB_UP; every other key as spc_Embed. */
int spc_EmbedTed(sed_type sed, int key);
int spc_Sled(sed_type sed, int key);
int inter_field_grid(sed_type sed, int key);

#ifdef __cplusplus
}
#endif

#endif
