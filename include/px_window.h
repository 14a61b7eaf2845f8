/* Windows, window classes, the window manager and the display (disp_).
 *
 * A window is an object of a class: its class function answers numbered
 * messages (WMSG_*). Derived classes answer what they change and pass the rest
 * to the base class function win_Class. The window manager keeps the shown
 * windows in one z-ordered list (the employed list, top first) and repaints
 * any box of the display with the region walk wmgr_PaintRegion, which paints
 * every cell exactly once, by the window that is on top there (shadows are
 * painted by the windows they fall on, with WMSG_SHADOWPAINT).
 *
 * Coordinates are display units (one unit is one character cell on the text
 * displays). Boxes (opbox) have exclusive x1/y1. A paint request (ptd_struct)
 * carries the window and a box in the window's content coordinates: 0, 0 is
 * the top-left cell of the content, margins (borders) lie at negative
 * coordinates or beyond the content size.
 *
 * What the window layer provides for the input layer (window/kb/) and for
 * every caller above it:
 *   disp_Device()          the open display device record (NULL when closed)
 *   disp_Info()            the display description (NULL when closed)
 *   disp_IsOpen()          nonzero while the display is open
 *   wmgr_Current()         the current window
 *   wmgr_PrevCurrent()     the window that was current before the run began
 *   wmgr_WindowAt(x, y)    the topmost shown window at a display point
 *   wmgr_WindowUnder(w)    the same at w's content origin, w left out
 *   wmgr_TopLevel(w)       the shown top-level window containing w
 *   wmgr_Employed()/wmgr_Unemployed()/wmgr_Bottom()/wmgr_Screen()/
 *   wmgr_Background()      list heads and the manager's own windows
 *   wmgr_Generation()      the display generation (0 when closed)
 *   wmgr_DeviceFlags()     DIG_* flags of the open device
 *   win_IsValid(w)         w is a live window of the current generation
 *   win_VisibleBox(w, shadow, &box)  w's box as seen on the display
 *   wmgr_Dump(fp)          prints the window stack (tests, debugging)
 * The window layer calls into window/kb/ through the kb_* hooks declared in
 * px_kb.h: kb_Start at manager start, kb_Stop at close, kb_ForgetWindow when a
 * window closes, kb_MouseDispatchActive (error 1017), kb_MouseRunning,
 * kb_MarkMouseRefresh after a z-order change, move, resize or change of the
 * current window, and kb_CallMouseHandler(w, 8 or 9) in wmgr_SetCurrent. */
#ifndef PX_WINDOW_H
#define PX_WINDOW_H

#include <stdio.h>

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Types ---------------------------------------------------------------- */
typedef struct win_struct win_struct, *win_type;
struct mouse_struct; /* the mouse record of px_kb.h */

/* Class function: (class data, message, input, output) -> result (1: done).
 * The class data's first member points back to the object. WMSG_SIZES is sent
 * with NULL class data. */
typedef int (*class_fptr)(void *classdata, int msg, void *indata, void *outdata);
/* A window's aux function: (window, message, two arguments) -> result. */
typedef int (*aux_fptr)(win_type win, int msg, void *a, void *b);
/* A window's mouse handler (see px_kb.h): (window, code, record) -> key. */
typedef int (*winmouse_fptr)(win_type win, int code, struct mouse_struct *rec);
/* Outline hook: (request, window, box) -> nonzero when it drew the outline. */
typedef int (*outline_fptr)(ptd_struct *ptd, win_type win, const opbox *box);

/* A point or offset in display units (the data of WMSG_SCROLL, WMSG_MOVE,
 * WMSG_RESIZE and WMSG_SCROLLVIEW). */
typedef struct opoint {
  short x, y;
} opoint;

/* Header and leading members shared by every window-layer object (windows,
 * borders, user-function objects). */
typedef struct wobj_struct {
  class_fptr cls;     /* class function */
  void *cd;           /* class data */
  unsigned short tag; /* class identity, the object's allocation tag */
  short name;         /* handle in the window-name index, -1 when unnamed */
  aux_fptr aux;       /* aux function, NULL when none */
} wobj_struct, *wobj_type;

/* The window part. Derived classes may extend it (a struct whose first member
 * is a win_struct) and answer WMSG_SIZES with the larger size. */
struct win_struct {
  class_fptr cls;
  void *cd;
  unsigned short tag;
  short name;
  aux_fptr aux;
  win_type parent;           /* the window this one lies inside, NULL: top level */
  unsigned char clip;        /* bit 0: clipped to the parent's content */
  short reserved;            /* -1 */
  unsigned char listflags;   /* WLF_EMPLOYED: in the employed list (or its head) */
  win_type prev, next;       /* neighbours in its list */
  opbox box;                 /* outer box on the display, border included */
  opbox cbox;                /* content box relative to box.x0, box.y0 */
  void *border;              /* border object (px_border.h), NULL when none */
  short shadow_w, shadow_h;  /* display units, 0: no shadow */
  unsigned char shadow_attr; /* bare background under a shadow (screen window) */
  ofont_struct *font;        /* the window's font record */
  unsigned char fontflags;   /* bit 0: no font */
  unsigned char attr;        /* colours, 7 after init */
  short cursx, cursy;        /* cursor x, and y of the cell's bottom, in content units */
  unsigned char cursflags;   /* WCF_HIDDEN, WCF_DRAWN */
  short curstype;            /* 5 after init */
  short curscolor;           /* the attribute map's cursor entry */
  win_type gochain;          /* window to run next when this one's run ends */
  short fieldreq;            /* field to make current at the next run, -1: none */
  winmouse_fptr mouse;       /* the window's mouse handler, NULL: none */
  unsigned char flags;       /* WF_* */
  class_fptr extra;          /* answers WMSG_EXTRA (explode effects), NULL: none */
  unsigned short generation; /* display generation when made */
  short subclass[5];         /* -1 at init, for derived classes */
};

/* Class data of the base window class; derived classes' class data begins
 * with it. */
typedef struct wincd_struct {
  win_type win;    /* back pointer */
  short focus;     /* 1 while the window is current */
  void *cursimage; /* device cursor image, NULL when the device draws it */
} wincd_struct;

/* Output of WMSG_SIZES: bytes of the object record (header included, for
 * windows the whole win_struct or the derived struct), bytes of the class
 * data, class identity. Preset to -1, -1, 0 before the class is asked. */
typedef struct wsizes_struct {
  int objsize;
  int cdsize;
  int id;
} wsizes_struct;

/* Input of WMSG_OPEN. */
typedef struct wopen_struct {
  const opbox *box;
  ofont_struct *font;
  win_type listhead; /* NULL: in no list */
} wopen_struct;

/* Output of WMSG_GETSIZE. */
typedef struct wgetsize_struct {
  win_type win;
  short x0, x1, y0, y1;
} wgetsize_struct;

/* List flags, cursor flags, window flags, clip flag. */
#define WLF_EMPLOYED 0x01
#define WCF_HIDDEN 0x01
#define WCF_DRAWN 0x02
#define WF_MOUSEDOWN 0x01 /* a button was down at the last event the handler saw */
#define WF_SNAP 0x02      /* sizes snap to whole character cells */
#define WF_INIT 0x04      /* set at init */
#define WF_AUXPAINT 0x08  /* tell the aux function of every paint */
#define WCLIP_PARENT 0x01

/* Class identities. */
#define WID_BASE 600
#define WID_BASE2 700
#define WID_BACKGROUND 601
#define WID_PLAIN 604
#define WID_TEXTLINE 607
#define WID_BORDER 500
#define WID_SED 610
#define WID_SLED 611
#define WID_USERFUNC 703

/* ---- Messages -------------------------------------------------------------
 * What the in and out pointers carry:
 *   WMSG_INIT in: the creation argument; out: the wsizes_struct
 *   WMSG_SIZES out: wsizes_struct (class data NULL)
 *   WMSG_OPEN in: wopen_struct          WMSG_ISA in: int identity
 *   painting messages (22-27, 30, 31, 33) in: ptd_struct; its data is an
 *     opoint offset for WMSG_SCROLL and an int attribute for WMSG_FILL
 *   WMSG_FOCUS, WMSG_UNFOCUS, WMSG_RUN, WMSG_GO, WMSG_CHILDQUERY out: int
 *   WMSG_SETFONT in: ofont_struct or NULL
 *   WMSG_GETSIZE out: wgetsize_struct
 *   WMSG_RESIZE in: opoint width, height; WMSG_MOVE in: opoint x, y of the
 *     content origin; WMSG_SCROLLVIEW in: opoint offset
 *   WMSG_EMPLOY in: the window to go behind itself (win_type), NULL: the top
 *   WMSG_SHOW in: int flags or NULL     WMSG_CHILDCLOSED in: the child
 * Aux arguments: AUX_MOVE and AUX_RESIZE a: opoint; AUX_PAINT and
 * AUX_SHADOWPAINT a: ptd_struct (clipped to the content). */
#define WMSG_INIT 0
#define WMSG_CLOSE 1
#define WMSG_SIZES 2
#define WMSG_OPEN 3
#define WMSG_LOAD 4
#define WMSG_SAVE 5
#define WMSG_ISA 6
#define WMSG_ATTACHED 22
#define WMSG_PAINT 23
#define WMSG_PREPARE 24
#define WMSG_SHADOWPAINT 25
#define WMSG_SHADOWPREPARE 26
#define WMSG_CURSOR 27
#define WMSG_FOCUS 28
#define WMSG_UNFOCUS 29
#define WMSG_SCROLL 30
#define WMSG_FILL 31
#define WMSG_SETFONT 32
#define WMSG_EXTRA 33
#define WMSG_GETSIZE 34
#define WMSG_SCROLLVIEW 35
#define WMSG_RESIZE 36
#define WMSG_MOVE 37
#define WMSG_EMPLOY 38
#define WMSG_UNEMPLOY 39
#define WMSG_CHILDCLOSED 41
#define WMSG_RUN 42
#define WMSG_GO 46
#define WMSG_SHOW 47
#define WMSG_FIELDAREA 48
#define WMSG_ENTER 49
#define WMSG_GOFIELD 52
#define WMSG_CHILDQUERY 53

/* Border messages the window layer sends to a window's border object. */
#define WBMSG_PAINT 32
#define WBMSG_SHADOWPAINT 33
#define WBMSG_RESIZED 34

/* Aux messages. */
#define AUX_ATTACH 1
#define AUX_DETACH 2
#define AUX_GOSTART 500
#define AUX_GOEND 501
#define AUX_MOVE 502
#define AUX_RESIZE 503
#define AUX_MOUSEFRAME 504
#define AUX_PAINT 505
#define AUX_SHADOWPAINT 506
#define AUX_RUN 507

/* Class-0 error numbers of the window layer (zor_Error(0, n, extra)). */
#define WERR_DEVREC_NODISPLAY 1001 /* device record asked for with the display closed */
#define WERR_START_NODISPLAY 1002  /* wmgr_Start with the display closed */
#define WERR_STOP_NODISPLAY 1003   /* wmgr_Stop with the display closed */
#define WERR_NODISPLAY_OPEN 1004   /* window made with the display closed */
#define WERR_PAINT_NODISPLAY 1005
#define WERR_PAINT_NOMANAGER 1006
#define WERR_ROWS 1009
#define WERR_COLS 1010
#define WERR_FILL 1011
#define WERR_REPAINT 1012
#define WERR_OLDCURRENT 1015
#define WERR_NEWCURRENT 1016
#define WERR_SETCURRENT_IN_MOUSE 1017
#define WERR_CLOSE_STALE 1018 /* also: any call handed a closed or stale window */
#define WERR_PARENT_STALE 1019
#define WERR_SIZES_CD 1020
#define WERR_SIZES_OBJ 1021
#define WERR_SIZES_ID 1022

/* ---- Classes -------------------------------------------------------------- */
int win_Class(void *cd, int msg, void *in, void *out);      /* base, 600/700 */
int bgwin_Class(void *cd, int msg, void *in, void *out);    /* background, 601 */
int plainwin_Class(void *cd, int msg, void *in, void *out); /* plain, 604 */
int linewin_Class(void *cd, int msg, void *in, void *out);  /* text line, 607 */

/* The text-line window's extended window part: the text it shows (not
 * copied; the owner keeps it alive). */
typedef struct linewin_struct {
  win_struct w;
  const char *text;
} linewin_struct;
void linewin_SetText(win_type win, const char *text);

/* The screen-record reader and writer answer WMSG_LOAD and WMSG_SAVE for the
 * base window class; the storage layer installs them here. The handler gets
 * the class function's arguments; without one the base answers 0. */
class_fptr win_SetRecordHandler(class_fptr fn); /* returns the old */

/* ---- Objects -------------------------------------------------------------- */
void *wobj_Open(class_fptr cls, void *arg);
void wobj_Close(void *obj);
/* Sends a message to an object's class function with its class data. */
int wobj_Send(void *obj, int msg, void *in, void *out);
/* Nonzero when the object is live (made by wobj_Open and not closed). */
int wobj_IsLive(const void *obj);
/* The object of a class data block (its back pointer). */
#define wobj_OfClassData(cd) (*(void **)(cd))
/* Is-a test: nonzero when the object's class answers WMSG_ISA for id. */
int wobj_IsA(void *obj, int id);

/* ---- Windows -------------------------------------------------------------- */
win_type win_Open(class_fptr cls, const opbox *box, ofont_struct *font, win_type listhead);
win_type win_OpenChar(class_fptr cls, const ocbox *cbox);
int win_SetBorder(win_type win, class_fptr bdclass);
void win_SetAux(win_type win, aux_fptr aux);
int win_Aux(win_type win, int msg, void *a, void *b); /* 1 when no aux */
void win_Move(win_type win, int x, int y);
void win_MoveChar(win_type win, int row, int col);
void win_Resize(win_type win, int width, int height);
void win_SetMargins(win_type win, int top, int left, int bottom, int right);
void win_SetShadow(win_type win, int n);
void win_SetAttr(win_type win, int attr);
void win_Paint(win_type win, int msg, void *data, int smsg, void *sdata);
void win_PaintBox(win_type win, const opbox *box, int msg, void *data, int smsg, void *sdata);
/* Repaints rows and columns of the content with WMSG_PAINT/WMSG_SHADOWPAINT. */
void win_PaintCharBox(win_type win, const ocbox *cbox);
/* Repaints the outer box with its shadow (WMSG_PAINT/WMSG_SHADOWPAINT). */
void win_PaintOuter(win_type win);
void win_Scroll(win_type win, int cols, int rows);
void win_ScrollBox(win_type win, const opbox *box, int cols, int rows);
int win_HideCursor(win_type win);
int win_ShowCursor(win_type win);
void win_SetCursor(win_type win, int x, int y);
void win_SetCursorType(win_type win, int type);
void win_SetCursorAttr(win_type win, int attr);
int win_SetName(win_type win, const char *name);
void win_ClearName(win_type win);
win_type win_FindByName(const char *name);
win_type win_Root(win_type win);
int win_Go(win_type win);
/* Employ behind another window (NULL: the top of its list), unemploy, show. */
void win_Employ(win_type win, win_type behind);
void win_Unemploy(win_type win);
void win_Show(win_type win);
int win_IsShown(win_type win);
int win_IsValid(win_type win);
/* The window's box as seen on the display: cut by the content of each parent
 * with clipping; with shadow, extended by the shadow. 0 when cut away. */
int win_VisibleBox(win_type win, int shadow, opbox *out);
/* Content area on the display (box corner plus content box). */
void win_ContentBox(win_type win, opbox *out);

/* Queries: row and column of the content origin, rows and columns of the
 * content (0 for objects that are not windows); margins in display units and
 * in cells, result 1 when the window has a border object. */
void win_GetPosition(win_type win, int *row, int *col);
void win_GetSize(win_type win, int *rows, int *cols);
int win_GetMargins(win_type win, int *left, int *top, int *right, int *bottom);
int win_GetCharMargins(win_type win, int *left, int *top, int *right, int *bottom);
int win_GetAttr(win_type win);
/* Cell width and height of the window's font (the default font without one). */
int win_CellWidth(win_type win);
int win_CellHeight(win_type win);

/* ---- Text and lines (into a paint request) ------------------------------- */
int win_DrawText(ptd_struct *ptd, int row, int col, const char *text, int attr, int width);
int win_DrawTextLines(ptd_struct *ptd, int row, int col, const char *text, int attr, int width);
/* boxset: eight characters top-left, top, top-right, right side,
 * bottom-right, bottom, bottom-left, left side. */
void win_DrawBox(ptd_struct *ptd, const char *boxset, const ocbox *cbox, int attr);
/* three: start, middle, end. The line is one row high or one column wide. */
void win_DrawLine(ptd_struct *ptd, const char *three, const ocbox *line, int attr);
extern const char win_SingleBox[9]; /* 218 196 191 179 217 196 192 179 */

/* ---- Window manager ------------------------------------------------------- */
int wmgr_Start(class_fptr bgclass);
void wmgr_Stop(void);
int wmgr_PaintRegion(win_type start, win_type stop, const opbox *box, int msg, void *data, int smsg,
                     void *sdata);
win_type wmgr_SetCurrent(win_type win, win_type chain);
win_type wmgr_Current(void);
win_type wmgr_PrevCurrent(void);
int wmgr_Go(win_type win);
win_type wmgr_WindowAt(int x, int y);
win_type wmgr_WindowUnder(win_type win);
win_type wmgr_TopLevel(win_type win);
win_type wmgr_Employed(void);   /* head of the employed list */
win_type wmgr_Unemployed(void); /* head of the unemployed list */
win_type wmgr_Bottom(void);     /* bottom window of the employed list */
win_type wmgr_Screen(void);
win_type wmgr_Background(void);
unsigned short wmgr_Generation(void);
unsigned char wmgr_DeviceFlags(void);
void wmgr_Dump(FILE *fp);
/* Counters of device painting calls since the last reset (tests, benchmarks). */
typedef struct wmgr_stats {
  long pieces;      /* region pieces painted by a window or the background */
  long paint_calls; /* WMSG_PAINT/WMSG_SHADOWPAINT requests sent by the walk */
  long cells;       /* display units painted by those requests and the background */
} wmgr_stats;
void wmgr_GetStats(wmgr_stats *out);
void wmgr_ResetStats(void);

/* ---- Display -------------------------------------------------------------- */
int disp_Init(dmode_fptr mode, class_fptr bgclass);
void disp_Close(void);
int disp_Reinit(dmode_fptr mode);
int disp_IsOpen(void);
dig_struct *disp_Device(void);
dispinfo_struct *disp_Info(void);
int disp_Rows(void);
int disp_Cols(void);
void disp_Fill(int attr);
void disp_Repaint(void);
void disp_SetColor(int attr, int fg, int bg);
int disp_CursorAttr(int attr);
int disp_PaintAttr(int attr);
void disp_MonoColors(int on);
void disp_DrawOutline(win_type win, const opbox *box);
void disp_EraseOutline(win_type win, const opbox *box);
outline_fptr disp_SetOutlineHook(outline_fptr fn); /* returns the old */
/* The default font record of the open display (cell 1 x 1 on text displays). */
ofont_struct *disp_DefaultFont(void);
/* The display's 24-byte font block (12 shorts: the default font record, then
 * the device's font words) in a new block of tag 120, freed with mem_Free;
 * NULL when memory runs out. Error 1001 when the display is closed. */
short *disp_FontBlock(void);

/* ---- Geometry --------------------------------------------------------------- */
/* Side flags of the clip functions. */
#define OPBOX_RIGHT 1
#define OPBOX_TOP 2
#define OPBOX_LEFT 4
#define OPBOX_BOTTOM 8
#define OPBOX_INSIDE 16
/* Directions of opbox_Gap. */
#define OPBOX_GAPUP (-1)
#define OPBOX_GAPDOWN (-2)
#define OPBOX_GAPRIGHT (-3)
#define OPBOX_GAPLEFT (-4)

int opbox_Width(const opbox *b);
int opbox_Height(const opbox *b);
opbox *opbox_Copy(opbox *to, const opbox *from);
opbox *opbox_Set(opbox *b, int x0, int x1, int y0, int y1);
opbox *opbox_Trans(opbox *b, int dx, int dy);
int opbox_Empty(const opbox *b);
int opbox_Equal(const opbox *a, const opbox *b);
int opbox_Meets(const opbox *a, const opbox *b); /* both non-empty and overlapping */
/* Clamps every coordinate of box into clip; returns side flags where box
 * reached outside, plus OPBOX_INSIDE when anything is left, 0 when box lies
 * wholly on one side. */
int opbox_Clip(const opbox *clip, opbox *box);
int opbox_ClipSize(int width, int height, opbox *box);
/* Keeps the rows (or columns) that a scroll by n brings into view: n > 0 the
 * last n, n < 0 the first -n; 0 when nothing is left. */
int opbox_ScrollRows(opbox *box, int n);
int opbox_ScrollCols(opbox *box, int n);
/* Distance from a to b in direction dir (OPBOX_GAP*), -1 when they do not
 * overlap across that direction or b does not lie that way. */
int opbox_Gap(const opbox *a, const opbox *b, int dir);
/* Clips a run of count cells of cell width cw starting at x, baseline y, to
 * box: cuts at the right edge, skips cells left of the left edge; count 0
 * when the baseline's cell lies outside the box's rows. Returns the count. */
int opbox_ClipRun(const opbox *box, int *x, int y, int *count, int cw);
/* Character box <-> box with a font (NULL: the default font). */
opbox *ocbox_ToBox(const ocbox *c, opbox *b, const ofont_struct *font);
ocbox *opbox_ToCharBox(const opbox *b, ocbox *c, const ofont_struct *font);
/* Rounds a position down to a multiple of the cell size. */
int opbox_SnapDown(int v, int cell);

#ifdef __cplusplus
}
#endif

#endif
