/* Keyboard and mouse input: the one key reader (pending keys, then input
 * through the device's read-input slot, with mouse events dispatched to the
 * window under the mouse on the way), the key test with a time limit, the
 * mouse reads and waits used by mouse handlers, and recording and playback of
 * all input through a keystroke file.
 *
 * For the window manager (window/):
 *   kb_Start()                 at manager start: no key pending, no stored event
 *   kb_Stop()                  at disp_Close: forget all input state (mouse off)
 *   kb_ForgetWindow(w)         when a window closes: drop every reference to it
 *   kb_MouseDispatchActive()   nonzero while the mouse dispatch runs (error 1017)
 *   kb_MouseRunning()          nonzero between hard_InitMouse and mouse_Stop
 *   kb_MarkMouseRefresh()      after a z-order change, move, resize or change of
 *                              the current window (does nothing without a mouse)
 *   kb_CallMouseHandler(w, c)  runs w's mouse handler with code 8 or 9
 *   kb_Reattach()              after disp_Reinit reopened the device */
#ifndef PX_KB_H
#define PX_KB_H

#include <stdio.h>

#include "px_device.h"
#include "px_keys.h"
#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Pseudo-key codes of the input layer --------------------------------- */
/* KEY_IGNORE (0x4603, nothing for the caller) comes from px_keys.h. */
#define MOU_HERE 0x4604    /* a mouse event was read for the window asked about */
#define MOU_DOUBLE 0x4606  /* a second press within the double-click time */
#define MOU_TIMEOUT 0x4607 /* a mouse wait ran out of time */

/* Event flags value meaning "no event"; a handler sets it to use an event up. */
#define MOU_NOEVENT ((short)0xF000)
/* Nonzero when the event flags say a button is down. */
#define MOU_BUTTONDOWN(f) ((((f) | ((f) << 1)) & 0x54) != 0)

/* Mouse record state flags. */
#define MOU_OUTSIDE 0x01    /* the point lies outside the content (over the border) */
#define MOU_CURRENT 0x02    /* the window is the current window */
#define MOU_OUTSIDEBOX 0x04 /* the point lies outside the box (capture window) */

/* The window-relative form of a mouse event. */
typedef struct mouse_struct {
  short x, y;          /* relative to the window's content origin, display units */
  short event;         /* event flags; MOU_NOEVENT once used */
  win_type win;        /* the window the record is for */
  unsigned char state; /* MOU_OUTSIDE, MOU_CURRENT, MOU_OUTSIDEBOX */
} mouse_struct;

/* A window's mouse handler is a winmouse_fptr (px_window.h): (window, code 1-9,
 * record) -> key or KEY_IGNORE. Codes: 1 the mouse comes over a window that is
 * not current, 2 a further event there, 3 it leaves; 4 an event another window
 * left unused, offered to the current window; 5, 6, 7 as 1, 2, 3 for the
 * current window; 8, 9 the window becomes, stops being current. */

/* Input flags (kb_InputFlags). */
#define KBF_DISPATCH 0x01 /* the mouse dispatch is running */
#define KBF_REFRESH 0x02  /* the mouse state must be refreshed */
#define KBF_MOUSEIN 0x04  /* the last input came from the mouse */
#define KBF_STORED 0x08   /* the mouse dispatch runs for the stored event */

/* ---- Key reader ----------------------------------------------------------- */
int kb_Read(void);
int kb_Ready(int time); /* hundredths; 0 at once, -1 no limit */
void kb_Flush(void);

/* Pending-key words (0: first, 1: second); KEY_IGNORE when empty. */
void kb_SetPending(int word, int key);
int kb_Pending(int word);
unsigned kb_InputFlags(void);

/* ---- Recording and playback ----------------------------------------------- */
#define KB_RECOFF 0
#define KB_RECORD 1
#define KB_PLAYBACK 2
/* mode 1 records all input into the open file, mode 2 plays it back, mode 0
 * stops and gives the device its own input slots back. The display must be
 * open (error 1007). pace: hundredths between played-back events. */
void kb_Record(FILE *file, int mode, int pace);
int kb_RecordMode(void); /* 0, 1 or 2 */
/* After disp_Reinit opened the device again: recording or playback stands in
 * for the new device record's input slots too. */
void kb_Reattach(void);

/* ---- Mouse ---------------------------------------------------------------- */
int hard_InitMouse(void);
void mouse_Stop(void);
int mouse_Read(win_type win, mouse_struct *rec);
int mouse_WaitHeld(win_type win, mouse_struct *rec, int time);
int mouse_WaitDouble(win_type win, mouse_struct *rec);

/* For mouse handlers: whether a button is down in the record's event (0
 * once the event was used), whether one was down at the last event the
 * window's handler saw (WF_MOUSEDOWN), and keeping that state. */
int mouse_ButtonDown(const mouse_struct *rec);
int mouse_WasDown(win_type win);
void mouse_SetDown(win_type win, int down);

/* The mouse dispatch: hands one event to the windows it concerns and returns
 * the key their handlers make of it, or KEY_IGNORE. */
int wmgr_MouseEvent(moupos_struct *event, int stored);

/* The window that gets the events outside it (NULL: none); returns the old. */
win_type mouse_SetCapture(win_type win);
win_type mouse_Capture(void);
/* The dispatch's record of the event being dispatched and of the one before. */
const mouse_struct *mouse_CurrentRecord(void);
const mouse_struct *mouse_LastRecord(void);
/* Double-click time in hundredths (30) and motion threshold (one cell). */
void mouse_SetDoubleTime(int hundredths);
int mouse_DoubleTime(void);
void mouse_SetThreshold(int units);
int mouse_Threshold(void);

/* ---- Hooks for the window manager ------------------------------------------ */
void kb_Start(void);
void kb_Stop(void);
void kb_ForgetWindow(win_type win);
int kb_MouseDispatchActive(void);
int kb_MouseRunning(void);
void kb_MarkMouseRefresh(void);
int kb_CallMouseHandler(win_type win, int code);

#ifdef __cplusplus
}
#endif

#endif
