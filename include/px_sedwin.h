/* Window classes of screens read from files: sedwin_Class and sledwin_Class
 * (the sed and sled classes with a designer role and the settings a screen
 * needs to switch between being designed and being tested), and
 * ufunc_Class, a small object that a field carries as its bob so that
 * selecting the field calls a user function with a number.
 *
 * Applications meet these classes as the default class of the screens they
 * load (sedwin_ClassInit makes sedwin_Class the class sed_Open uses) and
 * through ufunc_Open in generated code. The roles and the saved settings are
 * the designer's. */
#ifndef PX_SEDWIN_H
#define PX_SEDWIN_H

#include "px_sed.h"
#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- User-function objects ------------------------------------------------ */
/* A user function: (the caller's argument, the object's value) -> result. */
typedef int (*ufunc_fptr)(void *caller, int value);

/* The object part: the leading members of the window part, then the handle
 * of the function's name in the user-function class of the symbol lookup
 * (-1 when not known). */
typedef struct ufunc_struct {
  class_fptr cls;
  void *cd;
  unsigned short tag;
  short name;
  aux_fptr aux;
  win_type parent;
  unsigned char clip;
  short reserved;
  short fname;
} ufunc_struct, *ufunc_type;

/* Class data: back pointer, the function and the value. */
typedef struct ufunccd_struct {
  void *obj;
  ufunc_fptr func;
  short value;
} ufunccd_struct;

int ufunc_Class(void *cd, int msg, void *in, void *out); /* identity 703, also 700 */
/* A user-function object holding fn (may be NULL) and value; NULL when memory
 * ran out. Pass it as the bob of a field ("b" flag of the field markup). */
void *ufunc_Open(ufunc_fptr fn, int value);
/* What an object holds (NULL / 0 / -1 for anything that is not one). */
ufunc_fptr ufunc_GetFunc(const void *uf);
int ufunc_GetValue(const void *uf);
int ufunc_GetNameHandle(const void *uf);
void ufunc_SetNameHandle(void *uf, int handle);
int ufunc_IsUfunc(const void *obj);
/* The function that a screen file's unknown user-function names are bound
 * to (NULL at start). */
extern ufunc_fptr ufunc_DefaultFunc;

/* WMSG_OPEN takes a ufunc_info (the function and the value) as input.
 * WMSG_GO: in is the caller's argument, out an int that gets the result.
 * Message 123: out is a ufunc_info. */
#define UMSG_INFO 123
typedef struct ufunc_info {
  ufunc_fptr func;
  int value;
} ufunc_info;

/* The screen-record code answers WMSG_LOAD and WMSG_SAVE for user-function
 * objects through these hooks (in and out as sent). */
typedef int (*ufunc_recordfptr)(void *uf, void *in, void *out);
void ufunc_SetRecordHooks(ufunc_recordfptr load, ufunc_recordfptr save);

/* ---- Sed window classes ------------------------------------------------------ */
int sedwin_Class(void *cd, int msg, void *in, void *out);  /* identity 610 */
int sledwin_Class(void *cd, int msg, void *in, void *out); /* identity 611 */

/* Roles of a screen. */
#define SEDWIN_DESIGN 0 /* under design */
#define SEDWIN_TEST 1   /* being tested */
#define SEDWIN_DIALOG 2 /* an ordinary screen (the role after init) */
#define SEDWIN_PROMPT 4 /* the designer's mouse prompt line */

/* Messages of the sed window classes. */
#define WMSG_ROLE 43         /* answers the role (also into out, an int, when given) */
#define WMSG_SWITCHROLE 44   /* in: int flags (SWITCH_*) */
#define WMSG_SAVESETTINGS 45 /* the screen's own settings into the designer data */
#define SWITCH_TEST 0x01     /* bit 0: into test mode; clear: back to design */
#define SWITCH_SETTINGS 0x04 /* bit 2: settings only (before a save) */

/* Flags of the designer data. */
#define SEDWIN_INSERT 0x01   /* saved insert mode */
#define SEDWIN_MODIFIED 0x02 /* changed since last saved */
#define SEDWIN_TEXTFILE 0x04 /* a text-file screen */
#define SEDWIN_WASDESIGN 0x08

/* The designer data behind the sed or sled class data. */
typedef struct sedwin_data {
  winmouse_fptr mouse; /* the screen's own settings, kept while under design */
  move_fptr move;
  spc_fptr special;
  aux_fptr aux;
  short bdfeatures;
  unsigned char tabfill, eolfill;
  short tabsize;
  int textrow, textcol;
  short role;
  short curfield; /* the field the designer last moved to, -1: none */
  unsigned char flags;
  short filename, screenname; /* designer handles, -1 after init */
} sedwin_data;

typedef struct sedwincd_struct {
  sedcd_struct sed;
  sedwin_data dz;
} sedwincd_struct;

/* The designer data of a screen of these classes, NULL for any other. */
sedwin_data *sedwin_Data(sed_type sed);
int sedwin_GetRole(sed_type sed); /* -1 for other classes */
/* Switch role: message 44 to the screen, then up its parents (each parent's
 * designer current field -1 for a test, the child's field otherwise). */
void sedwin_SwitchRole(sed_type sed, int flags);

/* ---- The designer's part -------------------------------------------------------
 * What running by role and switching role need from the designer, installed
 * with sedwin_SetDesigner (the record is copied). Every member may be 0/NULL:
 * with no designer, role 1 runs the ordinary go loop and role 0 a design loop
 * that reads keys until Esc. */
#define SEDWIN_MODE_EDIT 0 /* designer modes the classes set */
#define SEDWIN_MODE_GO 5
#define SEDWIN_DF_PROMPTLINE 0x40 /* designer flags: the mouse prompt line is loaded */
#define SEDWIN_DF2_IGNORED 0x04   /* second flag byte: KEY_IGNORE was queued for a run */
#define SEDWIN_MENUKEYS 81        /* entries of the menu bar's key table */

typedef struct sedwin_designer {
  /* One pass of the design loop: reads and handles keys, sets SED_LEAVE in
   * the sed's goflags to end the loop (the baton is the run's result). NULL:
   * a key is read; Esc ends the loop with baton 0, other keys are ignored. */
  void (*step)(sed_type sed);
  move_fptr move;             /* move method under design; NULL: sed_DefaultMove */
  winmouse_fptr mouse;        /* mouse handler under design; NULL: sedmou_Design */
  short bdfeatures;           /* border features under design (BD_MOVE|BD_RESIZE|BD_OUTLINE) */
  unsigned char insert;       /* nonzero: insert mode under design */
  unsigned char tabfill;      /* tab and line-end characters shown under design */
  unsigned char eolfill;      /*   (16 and 17 to see them, or blanks) */
  short tabsize;              /* tab size under design; 0: left as it is */
  char fill;                  /* what fields show under design; 0: '#' */
  sed_type menubar;           /* the designer's menu bar, NULL: none */
  const int *menukeys;        /* SEDWIN_MENUKEYS keys by menu-bar baton; 0 or KEY_NONE: none */
  unsigned char *flags;       /* designer flags (SEDWIN_DF_*), NULL: kept here */
  unsigned char *flags2;      /* second flag byte (SEDWIN_DF2_*), NULL: kept here */
  void (*close_prompt)(void); /* destroys the mouse prompt line */
  void (*set_current)(sed_type sed); /* sed becomes the designer's current screen */
  /* win is a screen of the list: it becomes the list's current one; 1, or 0
   * when win is not in the list. */
  int (*select)(win_type win);
  int (*get_mode)(void); /* the designer's mode (SEDWIN_MODE_*) */
  void (*set_mode)(int mode);
} sedwin_designer;

/* Installs the designer's part (copied); NULL: none. */
void sedwin_SetDesigner(const sedwin_designer *d);

/* The mouse handler of a screen under design: a press puts the text cursor
 * at the pressed cell (through the move method) and queues KEY_SELECT; a
 * click on another window (code 4) switches the parents of a screen under
 * design to test mode and names the window reached as the one to run next
 * (MOU_OTHERWIN). */
int sedmou_Design(win_type win, int code, struct mouse_struct *rec);

/* Makes sedwin_Class the class of new seds (sed_Open) and sledwin_Class that
 * of new sleds (sled_Open). The sed classes'
 * scroll-view handling and the borders' mouse handling are always on. The
 * default class of loaded screens is the application's to set
 * (px_SetDefaultWindowClass). Generated main programs call it after disp_Init. */
void sedwin_ClassInit(void);

/* aux_Top: at the start of a run (AUX_GOSTART) brings its window to the top;
 * 1 for every code. */
int aux_Top(win_type win, int msg, void *a, void *b);

#ifdef __cplusplus
}
#endif

#endif
