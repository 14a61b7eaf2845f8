/* Seds: a menu shown in a window of the sed class and made editable. The sed
 * paints the menu's text and fields, keeps the current field, the cursor and
 * the scroll position, and runs the go loop that hands the keys to the
 * current field's field funcs. */
#ifndef PX_SED_H
#define PX_SED_H

#include "px_device.h"
#include "px_menu.h"
#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sed_struct sed_struct, *sed_type;

/* Special function: offered every key before the field handles it; nonzero
 * means the key was taken. Move method: places the text cursor. */
typedef int (*spc_fptr)(sed_type sed, int key);
typedef int (*move_fptr)(sed_type sed, int row, int col);

/* The sed: the window part, then the sed's own members. */
struct sed_struct {
  win_struct w;
  void *callerdata;
  short fieldno;         /* current field, -1: none */
  short fieldpos;        /* cursor position in the current field, -1: none */
  int srow, scol;        /* scroll row and column */
  field_type field;      /* current field record */
  unsigned char goflags; /* SED_LEAVE, SED_ACTIVE, SED_MOUSEHID */
  short savedcurs;
  int textrow, textcol; /* text cursor (menus edited as text) */
  menu_type menu;
  darray fields;
  sed_type outer;  /* the sed whose border shows the prompts */
  short paintmode; /* -1 normal, n one field, -2 -3 repaint kinds, -4 shadow */
  unsigned char regattr, selattr, hiregattr, hiselattr;
  short baton;
  short label;
  spc_fptr special;
  move_fptr movemethod;
};

/* Go flags. */
#define SED_LEAVE 0x01
#define SED_ACTIVE 0x02
#define SED_MOUSEHID 0x04

/* Closed mark written into a closed sed's current field. */
#define SED_CLOSED_MARK ((short)0xEB08)

/* Movement codes and results. */
#define SED_UP (-1)
#define SED_DOWN (-2)
#define SED_RIGHT (-3)
#define SED_LEFT (-4)
#define SED_MOVED 22
#define SED_STAYED 1
#define SED_REFUSED 0

/* Batons. */
#define SED_STAY (-1)
#define SED_FRESH (-21)
#define SED_ABORT (-22)

/* Bobs: a sed attached to a field of another sed (its parent). A dependent
 * bob lies inside its parent at its field, moves and scrolls with it and is
 * entered by moving onto its field; an independent bob is a window of its
 * own that its field pops up on Enter. */
#define BOB_INDEPENDENT 0
#define BOB_DEPENDENT 1
/* Bit 0 of a bob's clip flags (WCLIP_PARENT) marks it dependent; bit 1 keeps
 * an independent bob in its place when its parent moves (sed_SetTreeBobMove). */
#define BOB_NOFOLLOW 0x02

/* Exit codes: the baton with which a bob is left, and what its parent's bob
 * field does with it. */
#define BOB_LEAVE 0x460C /* left with Escape: the parent ends too */
#define BOB_UP 0x460D    /* move up from the bob's field */
#define BOB_DOWN 0x460E
#define BOB_RIGHT 0x460F
#define BOB_LEFT 0x4610
#define BOB_NEXT 0x4611 /* go to the field after the bob's field */

/* Hook events sent to the aux function (sed_SetAux). */
#define SED_PREREFRESH 1000
#define SED_POSTREFRESH 1001
#define SED_PRELEAVE 1002
#define SED_LEFTSED 1003
#define SED_PREENTER 1004
#define SED_PREEXIT 1005
#define SED_POSTEXIT 1006
#define SED_POSTENTER 1007

/* Repaint flags (WMSG_SHOW). */
#define SED_REFRESH 0x01
#define SED_SHADOW 0x02
#define SED_PAINTALL 0x04
#define SED_PAINTFIELDS 0x08
#define SED_REPAINTALL 0x0F

/* Character rectangle (inclusive). */
typedef struct crect_struct {
  short left, right, top, bottom;
} crect_struct;

/* Class data of the sed class. */
typedef struct sedcd_struct {
  wincd_struct base;
  short closing;
  int rowlimit; /* fields at or below this row are not painted, -1: none */
} sedcd_struct;

/* ---- Classes ----------------------------------------------------------------- */
int sed_Class(void *cd, int msg, void *in, void *out);
/* Makes sedwin_Class the class sed_Open uses and sledwin_Class the class
 * sled_Open uses (px_sedwin.h). */
void sedwin_ClassInit(void);
void sed_SetDefaultClass(class_fptr cls); /* NULL: the plain sed class */

/* ---- Life ------------------------------------------------------------------- */
sed_type sed_Open(menu_type menu);
sed_type sed_OpenClass(menu_type menu, class_fptr cls);
void sed_Close(sed_type sed);
int sed_IsValid(sed_type sed);
void sed_Repaint(sed_type sed);
void sed_RepaintFlags(sed_type sed, int flags);
int sed_Go(sed_type sed);

/* ---- Setters ----------------------------------------------------------------- */
void sed_SetColors(sed_type sed, int regular, int background, int selected);
void sed_SetHiColors(sed_type sed, int hiregular, int hiselected);
void sed_MarkField(sed_type sed, int n, int attr, int selattr);
void sed_SetHeight(sed_type sed, int rows);
void sed_SetWidth(sed_type sed, int cols);
void sed_SetPosition(sed_type sed, int row, int col);
void sed_SetBorder(sed_type sed, class_fptr border);
void sed_SetBorderColor(sed_type sed, int attr);
void sed_SetBorderTitle(sed_type sed, const char *title);
void sed_SetBorderFeature(sed_type sed, int features);
void sed_SetShadow(sed_type sed, int n);
void sed_SetShadowAttr(sed_type sed, int attr);
void sed_SetExplode(sed_type sed, class_fptr fn);
void sed_SetMouse(sed_type sed, winmouse_fptr fn);
void sed_SetSpecial(sed_type sed, spc_fptr fn);
void sed_SetAux(sed_type sed, aux_fptr fn);
void sed_SetLabel(sed_type sed, int label);
void sed_SetBaton(sed_type sed, int baton);
void sed_SetOuter(sed_type sed, sed_type outer);
void sed_SetMove(sed_type sed, move_fptr fn);
/* The move method a sed starts with: the text cursor to the nearest existing
 * position of the menu's text. */
int sed_DefaultMove(sed_type sed, int row, int col);
void sed_SetCallerData(sed_type sed, void *data);
void sed_SetRowLimit(sed_type sed, int row);

/* ---- Queries ------------------------------------------------------------------ */
menu_type sed_GetMenu(sed_type sed);
int sed_GetBaton(sed_type sed);
int sed_GetLabel(sed_type sed);
int sed_GetFieldNo(sed_type sed);
int sed_GetFieldPos(sed_type sed);
field_type sed_GetField(sed_type sed, int n); /* n -1: the current field */
char *sed_GetRecord(sed_type sed, int n);
void *sed_GetVar(sed_type sed, int n);
void *sed_GetData(sed_type sed, int n, int i);
int sed_GetScrollRow(sed_type sed);
int sed_GetScrollCol(sed_type sed);
int sed_IsActive(sed_type sed);
sed_type sed_GetOuter(sed_type sed);
spc_fptr sed_GetSpecial(sed_type sed);
void *sed_GetCallerData(sed_type sed);
void sed_GetColors(sed_type sed, int *regular, int *background, int *selected);
void sed_GetHiColors(sed_type sed, int *hiregular, int *hiselected);
void sed_GetFieldColors(sed_type sed, int n, int *attr, int *selattr);
void sed_GetPosition(sed_type sed, int *row, int *col);
int sed_GetHeight(sed_type sed);
int sed_GetWidth(sed_type sed);
int sed_GetFieldRow(sed_type sed, int n);
int sed_GetFieldCol(sed_type sed, int n);
int sed_GetOrientation(sed_type sed); /* 2 across, 1 down */

/* ---- Bobs ----------------------------------------------------------------------
 * Makes sed a bob of the given mode (BOB_DEPENDENT or BOB_INDEPENDENT) and
 * returns it, to be passed to the "b" flag of a field in its parent's markup. */
sed_type sed_CreateBob(sed_type sed, int mode);

/* ---- Settings for a sed and every sed among its bobs ------------------------
 * Each setting goes to the bobs first (recursively), then to the sed. */
void sed_SetTreeFuncs(sed_type sed, struct field_funcs_struct *funcs); /* every field */
void sed_SetTreeMouse(sed_type sed, winmouse_fptr fn);
void sed_SetTreeSpecial(sed_type sed, spc_fptr fn);
void sed_SetTreeBobMove(sed_type sed, int follow); /* 0 sets clip flag bit 1 */
void sed_SetTreeShadow(sed_type sed, int n);
void sed_SetTreeHiColors(sed_type sed, int hiregular, int hiselected);

/* ---- Screen records ---------------------------------------------------------
 * The storage module installs the readers and writers of screen records that
 * answer WMSG_LOAD and WMSG_SAVE for the sed class (in and out as sent). */
typedef int (*sed_recordfptr)(sed_type sed, void *in, void *out);
void sed_SetRecordHooks(sed_recordfptr load, sed_recordfptr save);

/* ---- Fields by name ------------------------------------------------------------ */
int sed_GotoNameField(sed_type sed, const char *name);
void *sed_GetNameVar(sed_type sed, const char *name);
int sed_SetNameVar(sed_type sed, const char *name, void *var);
int sed_PutNameVar(sed_type sed, const char *name, const void *value);

/* ---- Field painting and the cursor ---------------------------------------------- */
void sed_RepaintField(sed_type sed, int n);
void sed_UpdateField(sed_type sed, int n);              /* variable to record, then repaint */
void sed_SetRecord(sed_type sed, int n, const char *s); /* record from a string, repaint */
void sed_PlaceCursor(sed_type sed);
void sed_SetCursorPos(sed_type sed, int pos); /* unchecked form used by field funcs */
void sed_MakeCurrent(sed_type sed, int n);
void sed_ScrollToField(sed_type sed, int n);
void sed_Scroll(sed_type sed, int rows, int cols);
void sed_MoveField(sed_type sed, int n, int row, int col);
void sed_SwapFields(sed_type sed, int n, int m);
void sed_StoreAll(sed_type sed);
void sed_Prompt(sed_type sed, const char *text); /* the outer sed's border prompt */

/* ---- Navigation ------------------------------------------------------------------ */
int sed_GotoField(sed_type sed, int n);
int sed_GotoFirstField(sed_type sed);
int sed_GotoLastField(sed_type sed);
int sed_GotoNextField(sed_type sed);
int sed_GotoPrevField(sed_type sed);
int sed_MoveDir(sed_type sed, int dir);
int sed_GotoFieldUp(sed_type sed);
int sed_GotoFieldDown(sed_type sed);
int sed_GotoFieldLeft(sed_type sed);
int sed_GotoFieldRight(sed_type sed);
int sed_PageDown(sed_type sed);
int sed_PageUp(sed_type sed);
int sed_ScrollDown(sed_type sed, int n);
int sed_ScrollUp(sed_type sed, int n);
int sed_ScrollRight(sed_type sed, int n);
int sed_ScrollLeft(sed_type sed, int n);
int sed_IncChar(sed_type sed);
int sed_DecChar(sed_type sed);
int sed_Home(sed_type sed);
int sed_End(sed_type sed);
int sed_SetFieldPos(sed_type sed, int pos); /* checked form */
int sed_HotKeySearch(sed_type sed, int key);
int sed_FindFieldInArea(sed_type sed, const crect_struct *area, int dir, int takeprotected);
int sed_EnterArea(sed_type sed, const crect_struct *area, int dir);
int sed_ExitField(sed_type sed);

#ifdef __cplusplus
}
#endif

#endif
