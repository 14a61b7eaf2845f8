// Placeholder definitions until the window classes land (delete this file).
#include "px_sled.h"
#include "px_sedwin.h"
extern "C" {
// Defines the user-function and sed window entry points with fixed answers: no object is opened or
// recognised, roles read as -1, and switching or setting does nothing.
ufunc_fptr ufunc_DefaultFunc = nullptr;
int ufunc_Class(void *, int, void *, void *) { return 0; }
void *ufunc_Open(ufunc_fptr, int) { return nullptr; }
ufunc_fptr ufunc_GetFunc(const void *) { return nullptr; }
int ufunc_GetValue(const void *) { return 0; }
int ufunc_GetNameHandle(const void *) { return -1; }
void ufunc_SetNameHandle(void *, int) {}
int ufunc_IsUfunc(const void *) { return 0; }
void ufunc_SetRecordHooks(ufunc_recordfptr, ufunc_recordfptr) {}
// Each message goes unchanged to the base class, so a screen opened with this class acts as a
// plain sed.
int sedwin_Class(void *cd, int msg, void *in, void *out) { return sed_Class(cd, msg, in, out); }
int sledwin_Class(void *cd, int msg, void *in, void *out) { return sled_Class(cd, msg, in, out); }
sedwin_data *sedwin_Data(sed_type) { return nullptr; }
int sedwin_GetRole(sed_type) { return -1; }
void sedwin_SwitchRole(sed_type, int) {}
int aux_Top(win_type, int, void *, void *) { return 1; }
}
