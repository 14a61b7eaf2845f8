/* Screen files: screens stored by name in a block file, one screen record
 * (lines of text) per named block with tag 801.
 *
 * A record is the class line, the window part (geometry, colours, border,
 * title, mouse handler, explode function), and for seds and sleds the menu
 * part (text, fields with their names, data and nested bobs) and the sed
 * line with its function names; a user-function object stores its value and
 * function name. Functions and classes are stored by name and bound through
 * the symbol lookup (px_fsym.h) when the screen is loaded; names the lookup
 * does not know load with defaults and are written back unchanged.
 *
 * Every record is checked before anything is built from it: counts, sizes,
 * attributes, geometry, nesting depth and line lengths. A damaged record
 * fails that one load (sfile_Error says what and where); a screen that could
 * not be read back is never saved. */
#ifndef PX_SFILE_H
#define PX_SFILE_H

#include "px_bfile.h"
#include "px_fsym.h"
#include "px_sed.h"
#include "px_window.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SFILE_TITLE "TSYVER 3.2" /* title of the designer's screen files */
#define SFILE_BLOCKSIZE 500
#define SFILE_LINEMAX 1000  /* characters of one record line */
#define SFILE_CHUNKMAX 1000 /* characters of one text chunk */
#define SFILE_MAXDEPTH 20   /* bobs nested in bobs */
#define SFILE_TAG 303       /* allocation tag of the object */

/* Flags of the object. */
#define SFILE_KEEPVARS 0x02 /* set by a load that keeps the variables */
#define SFILE_OWNFILE 0x04  /* the designer's own file: names beginning "_" bind */

typedef struct sfile_struct {
  bfile_type bf;
  fsym_tables *tables; /* the lookup in use (the caller's or the shared one) */
  unsigned char flags;
  char line[SFILE_LINEMAX + 2];
  char error[256]; /* why the last operation failed, "" after a success */
  /* ---- private (the reader's) ---- */
  void *rd; /* the record being built while a load runs, NULL otherwise */
} sfile_struct, *sfile_type;

/* Opens (or, not read-only, creates with block size 500 and the title) a
 * screen file. The lookup is the caller's tables when given, else the one
 * sfile_SharedLookup(symtab) gives. NULL when the file cannot be opened or
 * is damaged, or memory ran out. */
sfile_type sfile_Open(const char *filename, const fsyminit_struct *symtab, fsym_tables *tables,
                      const char *title, int readonly);
void sfile_Close(sfile_type sf);
/* The lookup built from a symbol table (NULL: fsym_LibraryTable), one per
 * table for the life of the program, shared by every file opened with that
 * table: a loaded screen keeps its names as handles of the lookup it was read
 * with, so saving it into another file or generating its source after its
 * file is closed needs the same lookup. The table must stay where it is for
 * the life of the program (a static array). NULL when memory ran out (or
 * more than eight tables were asked for). */
fsym_tables *sfile_SharedLookup(const fsyminit_struct *symtab);
/* Names beginning with "_" are the designer's own hooks: they bind only in
 * files marked as its own; elsewhere they stay unknown names (kept). */
void sfile_SetOwnFile(sfile_type sf, int own);

/* Loads a screen: the window (a sed, a sled or another class) named after the
 * screen, or NULL (sfile_Error says why). Unless keepvars, every field gets a
 * variable in one zero-filled block kept with the menu. */
win_type sfile_LoadScreen(sfile_type sf, const char *name, int keepvars);
/* Saves a screen under name (tag 801) followed by the time line; 1 when
 * saved, 0 when refused or the write failed ("Unable to save screen." for a
 * screen whose record could not be read back). */
int sfile_SaveScreen(sfile_type sf, win_type win, const char *name);
/* Reads a class line and the record behind it at the current place of the
 * open named block; the window gets name (may be NULL). It is made at row,
 * col and then placed where its record's geometry says. NULL on failure. */
win_type sfile_ReadWindow(sfile_type sf, const char *name, int row, int col);
/* Writes the class line and the record of win at the current place. 1 or 0. */
int sfile_WriteWindow(sfile_type sf, win_type win);
/* Writes text and a newline at the current place of the named block just
 * written (settings lines behind a record). 1 or 0. */
int sfile_WriteLine(sfile_type sf, const char *text);
/* The message of the last failure, "" when the last operation succeeded. */
const char *sfile_Error(sfile_type sf);

/* Where field f of sed, which carries the dependent bob win, is written: the
 * bob's place in the menu's rows and columns (its outer corner, where the
 * runtime puts a dependent bob, from the sed's content origin plus the
 * scroll position; at least 0). A field so far out of the view that the
 * runtime keeps its bob at a fixed distance keeps its own row or column. The
 * screen writer and the C source generator both place such fields so. */
void sfile_BobPlace(sed_type sed, field_type f, win_type bob, int *row, int *col);

/* Install the record reader and writer into the window classes. Load and
 * save install them by themselves; these let a program do it beforehand. */
void sfile_InstallReader(void);
void sfile_InstallWriter(void);

/* Checks the text of one record (class line to the end of the class part,
 * with or without the time line) without building anything. Each line is
 * handed to fn (may be NULL) with its number (from 1), the nesting depth and
 * what it means. 1 when sound; 0 when damaged, with the first fault in error
 * (errsize bytes, may be NULL). */
typedef void (*sfile_LineFn)(void *ctx, int lineno, int depth, const char *line, int length,
                             const char *meaning);
int sfile_ScanRecord(const char *text, long length, sfile_LineFn fn, void *ctx, char *error,
                     int errsize);

/* ---- Names a screen keeps --------------------------------------------------
 * A loaded window keeps the handles of the names its record gave in
 * win_struct.subclass (-1: none); seds keep their move method's and special
 * function's names and each field's names in the menu's annotations
 * (px_menu.h). Writers and generators ask for names through these calls, so
 * a name the lookup does not know is written back as it was read. */
#define SFILE_SLOT_CLASS 0   /* window class (FSYMC_CLASS) */
#define SFILE_SLOT_BORDER 1  /* border (FSYMC_BORDER) */
#define SFILE_SLOT_MOUSE 2   /* mouse handler (FSYMC_MOUSE) */
#define SFILE_SLOT_EXPLODE 3 /* explode function (FSYMC_EXPLODE) */
#define SFILE_SLOT_AUX 4     /* aux function (FSYMC_AUX) */

/* The name of one of a window's functions: cls is FSYMC_CLASS, _BORDER,
 * _MOUSE, _EXPLODE, _AUX, and for seds _MOVEMETHOD and _SPECIAL. The kept
 * name while the window still has the function that name was bound to when
 * it was read, else the name the lookup binds to the function; NULL when the
 * window has no such function or it has no name. */
const char *sfile_FuncNameOf(const fsym_tables *lookup, win_type win, int cls);

/* The names of field n: its field funcs name (the kept one, else the
 * lookup's name of its funcs), its variable name and its variable type (the
 * kept ones, else the type the lookup gives its funcs). Each out pointer may
 * be NULL and gets NULL when there is no such name. */
void sfile_GetFieldNames(const fsym_tables *lookup, menu_type menu, int n, const char **funcs,
                         const char **var, const char **type);
/* Keeps names for field n (NULL or "": none), creating the annotations and
 * adding unknown funcs and type names to the lookup (bound to the field's
 * own funcs). 1, or 0 when memory ran out. */
int sfile_SetFieldNames(fsym_tables *lookup, menu_type menu, int n, const char *funcs,
                        const char *var, const char *type);

#ifdef __cplusplus
}
#endif

#endif
