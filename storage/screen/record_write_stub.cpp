// Placeholder definitions until the record writer lands (delete this file).
#include "record_internal.h"
namespace px::sfile {
int write_window_part(sfile_type, win_type) { return 0; }
int write_sed_part(sfile_type, sed_type) { return 0; }
int write_ufunc_part(sfile_type, ufunc_type) { return 0; }
}
extern "C" {
int sfile_SaveScreen(sfile_type, win_type, const char *) { return 0; }
int sfile_WriteWindow(sfile_type, win_type) { return 0; }
int sfile_WriteLine(sfile_type, const char *) { return 0; }
}
