// Shared between the screen-record reader and writer: the parts of a record
// that each window class reads and writes, the limits every record keeps,
// and the hooks through which the window classes reach this code.
#pragma once

#include "px_fields.h"
#include "px_sedwin.h"
#include "px_sfile.h"

namespace px::sfile {

// Limits of a record. The reader refuses a record outside them, and the
// writer refuses to store one (it could not be read back).
constexpr int kLineMax = SFILE_LINEMAX;   // characters of a line, newline not counted
constexpr int kChunkMax = SFILE_CHUNKMAX; // characters of a text chunk
constexpr int kMaxDepth = SFILE_MAXDEPTH; // bobs nested in bobs
constexpr int kMaxFields = MENU_MAXFIELDS;

// The parts of the class chain. in of WMSG_LOAD / WMSG_SAVE is the sfile_type.
// Each answers 1, or 0 with sf->error set.
int read_window_part(sfile_type sf, win_type win);
int read_sed_part(sfile_type sf, sed_type sed);
int read_ufunc_part(sfile_type sf, ufunc_type uf);
int write_window_part(sfile_type sf, win_type win);
int write_sed_part(sfile_type sf, sed_type sed);
int write_ufunc_part(sfile_type sf, ufunc_type uf);

// The field funcs of a field whose funcs name is unknown: the program's
// fallback, else string_funcs.
inline field_funcs_ptr fallback_funcs() {
  void *f = px_FallbackFieldFuncs();
  return f ? static_cast<field_funcs_ptr>(f) : string_funcs;
}

// Installed state (record_hooks.cpp).
void install_reader();
void install_writer();

} // namespace px::sfile

namespace px::sfile {

// Names kept in a menu's annotations (record_names.cpp): creates the three
// arrays with every slot -1 (none); false when memory ran out. ann_put
// stores a handle (-1: none).
bool make_annotations(menu_type menu);
bool ann_put(darray a, int i, int h);
// The handle in slot i, -1 for none (or no array).
int ann_get(darray a, int i);

} // namespace px::sfile
