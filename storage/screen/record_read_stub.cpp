// Placeholder definitions until the record reader lands (delete this file).
#include "record_internal.h"
namespace px::sfile {
int read_window_part(sfile_type, win_type) { return 0; }
int read_sed_part(sfile_type, sed_type) { return 0; }
int read_ufunc_part(sfile_type, ufunc_type) { return 0; }
}
extern "C" {
sfile_type sfile_Open(const char *, const fsyminit_struct *, fsym_tables *, const char *, int) { return nullptr; }
void sfile_Close(sfile_type) {}
void sfile_SetOwnFile(sfile_type, int) {}
win_type sfile_LoadScreen(sfile_type, const char *, int) { return nullptr; }
win_type sfile_ReadWindow(sfile_type, const char *, int, int) { return nullptr; }
// A null handle is accepted, so a caller whose open returned null can still ask for a message.
// With a handle the caller gets the text held there, not a copy.
const char *sfile_Error(sfile_type sf) { return sf ? sf->error : "no screen file"; }
int sfile_ScanRecord(const char *, long, sfile_LineFn, void *, char *, int) { return 1; }
const char *sfile_FuncNameOf(const fsym_tables *, win_type, int) { return nullptr; }
// A null out pointer stands for a name the caller does not want. The ones passed are set to null,
// so no caller goes on to read an uninitialised pointer.
void sfile_GetFieldNames(const fsym_tables *, menu_type, int, const char **a, const char **b, const char **c) { if (a) *a = nullptr; if (b) *b = nullptr; if (c) *c = nullptr; }
int sfile_SetFieldNames(fsym_tables *, menu_type, int, const char *, const char *, const char *) { return 0; }
}
