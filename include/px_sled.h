/* Sleds: scrolling list editors. A sled is a sed of the sled class (611)
 * whose menu holds one template row of fields, repeated for every visible
 * row. The values of all list rows live in one element store per column
 * (the column's field funcs give the element size); as the list scrolls, the
 * visible fields are pointed at the rows they show. Rows past the end of the
 * list show blank, protected fields. */
#ifndef PX_SLED_H
#define PX_SLED_H

#include "px_sed.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Row and column flags. */
#define SLED_PROTECT 0x01
#define SLED_MARK 0x02

/* Allocation tag of the blank variable shown past the end of the list. */
#define SLED_TAG_BLANK 1019

/* Opens a sled on menu: its first row of fields is copied into the rows below
 * it until there are rows field rows, a window of the sled class is opened and
 * the list set up with one row. spc, when given, becomes the special function.
 * NULL when memory runs out. */
sed_type sled_Open(menu_type menu, int rows, spc_fptr spc);
/* (Re)builds the column stores and flags: one zero row, top row 0. 1, or 0
 * when memory ran out (the sled then has no list). */
int sled_SetupList(sed_type sled);
/* Moves the top row by rows (limited to the list); 1 done, 0 cannot move. */
int sled_Scroll(sed_type sled, int rows);
/* Moves the cursor by rows list rows, scrolling as needed and skipping
 * protected rows: SED_MOVED, SED_STAYED, or SED_REFUSED when the current
 * field refused to be left. */
int sled_Move(sed_type sled, int rows);
/* The value of a column in a list row, NULL past the end. */
void *sled_GetElement(sed_type sled, int col, int row);
/* Stores a value (element size bytes; for string columns a NUL-ended string
 * cut to the column's size); rows past the end are added first. 1, or 0. */
int sled_PutElement(sed_type sled, int col, int row, const void *value);
/* Inserts n zero rows before row at / deletes n rows from at. 1, or 0. */
int sled_InsertRows(sed_type sled, int at, int n);
int sled_DeleteRows(sed_type sled, int at, int n);
/* Sets (set nonzero) or clears SLED_PROTECT and SLED_MARK bits of a list row
 * or a column and refreshes the fields. 1, or 0. */
int sled_SetRowFlag(sed_type sled, int row, int set, int bits);
int sled_SetColFlag(sed_type sled, int col, int set, int bits);
/* The colours of marked rows and columns (the current field's: selattr). */
void sled_GetMarkColors(sed_type sled, int *attr, int *selattr);
void sled_SetMarkColors(sed_type sled, int attr, int selattr);
/* Frees the stores, the flags and the blank variable; the fields are left
 * pointing at nothing. */
void sled_FreeList(sed_type sled);
int sled_GetRowCount(sed_type sled);
int sled_GetTopRow(sed_type sled);
/* The class sled_Open uses (NULL: sled_Class); sedwin_ClassInit makes it
 * sledwin_Class. It must be sled_Class or a class built on it. */
void sled_SetDefaultClass(class_fptr cls);
/* The sled window class (611). */
int sled_Class(void *cd, int msg, void *in, void *out);
/* 1 when sed is a live sled. */
int sled_IsSled(sed_type sed);

#ifdef __cplusplus
}
#endif

#endif
