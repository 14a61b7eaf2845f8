/* Menus and the field markup language.
 *
 * A menu is the content of one screen: the lines of its text buffer with their
 * attributes and the input fields placed over them. Menus are built with
 * menu_Open and the at-sign markup of menu_Printf, then handed to sed_Open.
 * The field markup writer (menu_GetFieldMarkup) turns a field back into the
 * markup that rebuilds it. */
#ifndef PX_MENU_H
#define PX_MENU_H

#include <stdarg.h>

#include "px_device.h"
#include "px_errors.h"
#include "px_support.h"
#include "px_textbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

struct sed_struct;
struct field_funcs_struct;

/* The field funcs record: what a field kind does (see px_fields.h). */
typedef void (*fenter_fptr)(struct sed_struct *sed);
typedef int (*fexit_fptr)(struct sed_struct *sed);
typedef void (*fkey_fptr)(struct sed_struct *sed);
typedef void (*senter_fptr)(struct sed_struct *sed, int fieldno);
typedef void (*sexit_fptr)(struct sed_struct *sed, int fieldno);

typedef struct field_funcs_struct {
  fenter_fptr fenter;
  fexit_fptr fexit;
  fkey_fptr fkey;
  senter_fptr senter;
  sexit_fptr sexit;
  short vsize; /* variable size; FIELD_VSTRING, FIELD_VTED, 0 */
} field_funcs_struct, *field_funcs_ptr;

#define FIELD_VSTRING (-15) /* a string of writable count + 1 characters */
#define FIELD_VTED (-14)    /* a text-editor string */

/* ---- Allocation tags ------------------------------------------------------ */
#define MENU_TAG_FIELD 1000   /* field record */
#define MENU_TAG_MENU 1001    /* menu record */
#define MENU_TAG_SCRATCH 1002 /* markup scratch buffer */
#define MENU_TAG_STATE 1003   /* markup state */
#define MENU_TAG_COPY 1016    /* work buffer of a field copy */
#define MENU_TAG_VARS 1020    /* variables block of a loaded screen */

/* Closed mark written into a closed menu's text rows, width and field count. */
#define MENU_CLOSED_MARK ((short)0xFDD5)

/* Writable template positions are held as this character code. */
#define FLD_WRITABLE 2

/* Field flags. */
#define FLD_PROTECTED 0x0001
#define FLD_MARKED 0x0002
#define FLD_HILITE 0x0008
#define FLD_HIPOS_SHIFT 4
#define FLD_HIPOS_MASK 0x00F0

/* The field record: one block, the head followed by the positions array (when
 * not every template character is writable), the data array, the record and
 * the merged text. */
typedef struct field_struct {
  short *positions; /* template positions of the writable characters, NULL: all */
  short tlen;       /* template length */
  short wcount;     /* writable count, the length of the value */
  char *record;     /* the value: wcount characters plus NUL */
  char *merged;     /* template with the record shown, NULL when all writable */
  struct field_funcs_struct *funcs;
  void *var;              /* the application variable */
  struct sed_struct *bob; /* an attached sed, or NULL */
  short name;             /* handle in the menu's field names, -1: none */
  short datacount;        /* data pointers, at least 1 */
  void **data;
  short row, col;
  unsigned char markattr, markselattr;
  short prev, next; /* neighbouring fields in the row, -1 at the ends */
  short place;      /* 0 for the leftmost field of its row */
  short width;      /* display width */
  short hoffset;    /* first template position shown */
  unsigned short flags;
} field_struct, *field_type;

/* The menu record. */
typedef struct menu_struct {
  int textrows;            /* text lines (at least 1) */
  int width;               /* widest line and right edge of every field */
  unsigned char flags;     /* MENU_DIRTY */
  int fixheight, fixwidth; /* virtual area when not -1 */
  textbuf tb;
  darray fields; /* field records by number (pointers) */
  short nfields;
  darray rowindex; /* 16-bit per row: 1 + leftmost field, 0: none */
  darray boblist;  /* 16-bit field numbers of fields with a bob */
  short nbobs;
  int fieldrows;  /* 1 + the lowest row holding a field */
  nindex names;   /* field names, data: 16-bit field number */
  nindex strings; /* pool of texts */
  void *vars;     /* variables block of a loaded screen, or NULL */
  struct sed_struct *owner;
  short calls;        /* menu_Printf calls made */
  int currow, curcol; /* markup cursor */
  unsigned char attr, padattr;
  char *scratch;
  short scratchcap;
  void *mstate;                        /* markup state, NULL after menu_Flush */
  darray ann_funcs, ann_var, ann_type; /* designer annotations, NULL when not designed */
} menu_struct, *menu_type;

#define MENU_DIRTY 0x01

/* Designer annotations. ann_funcs holds the screen's own function names
 * first (1 move method, 2 special function) and field n's funcs name at
 * MENU_ANN_FIELDBASE + n; ann_var (handles in the menu's strings) and
 * ann_type hold field n's names at n. The funcs and type handles are those
 * of the symbol lookup, shared by every menu. */
#define MENU_ANN_FIELDBASE 4

/* Forms of the field markup writer. */
#define MARKUP_STORAGE 0
#define MARKUP_SOURCE 1

/* ---- Building ------------------------------------------------------------- */
menu_type menu_Open(void);
int menu_Printf(menu_type menu, const char *format, ...);
int menu_VPrintf(menu_type menu, const char *format, va_list ap);
void menu_Flush(menu_type menu);
void menu_Close(menu_type menu);

/* Checked reader for markup that comes from outside the program (screen
 * files, help texts, imports). Same grammar as menu_Printf, but no printf
 * arguments: only "%%" is allowed, the "d" and "b" field flags are refused,
 * at most one field per call, every number is range-checked. The field (when
 * one is made) gets the variable and funcs given and its number goes to
 * *fieldno (-1 when none was made). Returns 0, or the error number that
 * menu_Printf would end the program with: the field being read when the
 * error came is not made, but text written and a field completed before it
 * stay (a second field in one call is error 74). -1 when memory ran out. */
int menu_ReadMarkup(menu_type menu, const char *markup, void *var, struct field_funcs_struct *funcs,
                    int *fieldno);

/* A menu holds at most MENU_MAXFIELDS fields (field numbers are 16-bit and
 * the row index holds 1 + the number); a further field is refused as when
 * memory runs out: menu_Printf answers 0, menu_ReadMarkup -1. */
#define MENU_MAXFIELDS 32767

/* The field markup writer: buffer must hold 2 * template length + 80
 * characters (menu_FieldMarkupSize). row or col -1: the field's own. */
char *menu_GetFieldMarkup(menu_type menu, int n, char *buffer, int row, int col, int form);
int menu_FieldMarkupSize(menu_type menu, int n);

/* ---- Queries and operations ------------------------------------------------ */
int menu_IsValid(menu_type menu);
field_type menu_GetField(menu_type menu, int n);
int menu_FieldCount(menu_type menu);
int menu_GetRows(menu_type menu); /* max(text rows, field rows), extent recomputed */
int menu_GetWidth(menu_type menu);
int menu_FieldAbove(menu_type menu, int n);
int menu_FieldBelow(menu_type menu, int n);
int menu_FieldLeft(menu_type menu, int n);
int menu_FieldRight(menu_type menu, int n);
int menu_FindFieldName(menu_type menu, const char *name);
const char *menu_GetFieldName(menu_type menu, int n); /* NULL when unnamed */
int menu_NameField(menu_type menu, int n, const char *name);
int menu_MoveField(menu_type menu, int n, int row, int col);
int menu_SwapFields(menu_type menu, int n, int m);
int menu_DeleteField(menu_type menu, int n);
int menu_DeleteRows(menu_type menu, int start, int count);
void menu_MarkField(menu_type menu, int n, int attr, int selattr);
int menu_CopyField(menu_type to, int row, int col, menu_type from, int n);
void menu_RecalcExtent(menu_type menu);
void menu_SetFixedSize(menu_type menu, int rows, int cols);
int menu_FieldRowOf(menu_type menu, int row); /* leftmost field of a row, -1 */

/* Field record operations (text of the value). */
void field_SetRecord(field_type f, const char *s);
void field_SetChar(field_type f, int pos, int ch);
void field_InsertChar(field_type f, int pos, int ch);
void field_DeleteChar(field_type f, int pos);
const char *field_DisplayText(field_type f);  /* merged text, or the record */
int field_TemplatePos(field_type f, int pos); /* template column of a value index */
int field_HiPos(field_type f);                /* highlighted position, -1: none */
int field_HotChar(field_type f);              /* hot key character, -1: none */

#ifdef __cplusplus
}
#endif

#endif
