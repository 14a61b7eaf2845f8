// The dialog hooks the designer's table names whose dialogs are not written
// yet: the special functions behave as the list popup's special function,
// the aux functions let every event pass.
#include "tsy.h"

extern "C" {

int _spc_FieldEdit(sed_type sed, int key) { return _spc_ListPopup(sed, key); }
int _spc_FileBox(sed_type sed, int key) { return _spc_ListPopup(sed, key); }

int _aux_FieldBox(win_type, int, void *, void *) { return 1; }
int _aux_FileBox(win_type, int, void *, void *) { return 1; }
int _aux_EditBox(win_type, int, void *, void *) { return 1; }
int _aux_CodeBox(win_type, int, void *, void *) { return 1; }
int _aux_SymBox(win_type, int, void *, void *) { return 1; }

} // extern "C"
