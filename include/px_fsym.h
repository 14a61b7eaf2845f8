/* Symbol tables: binding the names that screen files store (field kinds,
 * borders, mouse handlers, special, aux, explode and user functions, move
 * methods, window classes) to the functions and records they stand for.
 *
 * A symbol table is an array of fsyminit_struct, class by class: a class
 * header entry (FSYM_BORDER and the like), then one entry per name, and
 * FSYM_LISTEND at the end. Generated symbol-table sources are such arrays.
 * fsym_Build turns a table into the in-memory lookup (eleven named indexes,
 * one per class number) through which screen files are read and written. */
#ifndef PX_FSYM_H
#define PX_FSYM_H

#include "px_support.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One table entry: a name, a function and a data pointer, in this order.
 * A class header is "$" and the class number with both pointers null; the
 * table ends with an entry whose three members are null. Field kinds bind
 * their field funcs record through data; every other class binds func.
 * Under FSYM_VARTYPES an entry's name is two strings one after the other:
 * the variable type, its NUL, then the record name. */
typedef struct fsyminit_struct {
  const char *name;
  VOID_FPTR func;
  void *data;
} fsyminit_struct;

/* Class numbers: the index of each class in the lookup. 7 is not used. */
#define FSYMC_FIELDFUNCS 0
#define FSYMC_MOVEMETHOD 1
#define FSYMC_SPECIAL 2
#define FSYMC_VARTYPE 3
#define FSYMC_EXPLODE 4
#define FSYMC_BORDER 5
#define FSYMC_MOUSE 6
#define FSYMC_AUX 8
#define FSYMC_USER 9
#define FSYMC_CLASS 10
#define FSYM_NCLASSES 11

/* Class headers and the end of a table, as initialiser contents:
 * { FSYM_BORDER }, ... { FSYM_LISTEND } */
#define FSYM_FIELDFUNCS "$0", FNULL, FNULL
#define FSYM_MOVEMETHOD "$1", FNULL, FNULL
#define FSYM_SPECIAL "$2", FNULL, FNULL
#define FSYM_VARTYPES "$3", FNULL, FNULL
#define FSYM_EXPLODE "$4", FNULL, FNULL
#define FSYM_BORDER "$5", FNULL, FNULL
#define FSYM_MOUSE "$6", FNULL, FNULL
#define FSYM_AUX "$8", FNULL, FNULL
#define FSYM_USER "$9", FNULL, FNULL
#define FSYM_CLASS "$10", FNULL, FNULL
#define FSYM_LISTEND FNULL, FNULL, FNULL

/* The in-memory lookup: one named index per class number (NULL when the
 * table had none). Records of a function class hold the function; records
 * of class 0 hold the field funcs record and the handle of its variable
 * type in class 3 (-1 when it has none); class 3 holds names only. */
typedef struct fsym_tables {
  nindex table[FSYM_NCLASSES];
} fsym_tables;

/* Data of a record of class 0. */
typedef struct fsym_funcsdata {
  void *funcs;
  int type; /* handle in class 3, -1: no type */
} fsym_funcsdata;

/* Fills the lookup from a table (every index starts empty; when the table
 * has a FSYM_VARTYPES class, every index still missing is created empty).
 * 1, or 0 on a memory failure or a malformed table (everything freed). */
int fsym_Build(const fsyminit_struct *table, fsym_tables *lookup);
/* Frees every index and sets them to NULL. */
void fsym_Free(fsym_tables *lookup);

/* Finds a name of a function class: the function, and its handle in
 * *handle (may be NULL); NULL and -1 when the class or the name is absent. */
VOID_FPTR fsym_FindFunc(const fsym_tables *lookup, int cls, const char *name, int *handle);
/* Finds a field funcs record by name: the record, its handle and its
 * variable type's handle (either out pointer may be NULL). */
void *fsym_FindFuncs(const fsym_tables *lookup, const char *name, int *handle, int *typehandle);
/* The name a function or field funcs record is bound to, searching the
 * names in name order, the table's own names before names added with
 * fsym_Add... (so that an unknown name bound to a default never names that
 * default); NULL when none. */
const char *fsym_FuncName(const fsym_tables *lookup, int cls, VOID_FPTR fn);
const char *fsym_FuncsName(const fsym_tables *lookup, const void *funcs);
/* The name of a handle of a class, NULL when none. */
const char *fsym_NameOf(const fsym_tables *lookup, int cls, int handle);

/* 1 when the name of a handle is an unknown name (added with
 * fsym_AddUnknown...: one a screen file brought, bound to a default), 0 for
 * the table's names and the names a program added. */
int fsym_IsUnknown(const fsym_tables *lookup, int cls, int handle);

/* Adds a name (or finds it when present, keeping what it is bound to).
 * fsym_AddFuncs adds the type name to class 3 too (type may be NULL or "").
 * The class's index is created when missing. The handle, or -1 on a memory
 * failure or a name longer than NINDEX_NAMEMAX. */
int fsym_AddFunc(fsym_tables *lookup, int cls, const char *name, VOID_FPTR fn);
int fsym_AddFuncs(fsym_tables *lookup, const char *name, void *funcs, const char *type);
int fsym_AddType(fsym_tables *lookup, const char *type);
/* The same for names the lookup does not bind: kept so that they are
 * written back, bound to a default, unknown to every later look-up, and
 * never the answer of fsym_FuncName or fsym_FuncsName. A program's
 * fsym_AddFunc or fsym_AddFuncs of the same name binds it for real. */
int fsym_AddUnknownFunc(fsym_tables *lookup, int cls, const char *name, VOID_FPTR dflt);
int fsym_AddUnknownFuncs(fsym_tables *lookup, const char *name, void *funcs, const char *type);

/* The library's own table: every window class, field kind (with its
 * variable type), move method, explode function, special function, border,
 * mouse handler and aux function of the library. */
extern const fsyminit_struct fsym_LibraryTable[];

#ifdef __cplusplus
}
#endif

#endif
