// Placeholder definitions until the symbol lookup lands (delete this file).
#include "px_fsym.h"
extern "C" {
// Lets callers link and run against a lookup that holds no names: a build reports success and
// leaves the index slots null, searches answer null and set the handle outputs they are given to
// -1, and additions answer -1, as for a name that cannot be stored.
const fsyminit_struct fsym_LibraryTable[] = {{FSYM_LISTEND}};
int fsym_Build(const fsyminit_struct *, fsym_tables *l) { *l = {}; return 1; }
void fsym_Free(fsym_tables *l) { *l = {}; }
VOID_FPTR fsym_FindFunc(const fsym_tables *, int, const char *, int *h) { if (h) *h = -1; return nullptr; }
void *fsym_FindFuncs(const fsym_tables *, const char *, int *h, int *t) { if (h) *h = -1; if (t) *t = -1; return nullptr; }
const char *fsym_FuncName(const fsym_tables *, int, VOID_FPTR) { return nullptr; }
const char *fsym_FuncsName(const fsym_tables *, const void *) { return nullptr; }
const char *fsym_NameOf(const fsym_tables *, int, int) { return nullptr; }
int fsym_AddFunc(fsym_tables *, int, const char *, VOID_FPTR) { return -1; }
int fsym_AddFuncs(fsym_tables *, const char *, void *, const char *) { return -1; }
int fsym_AddType(fsym_tables *, const char *) { return -1; }
}
