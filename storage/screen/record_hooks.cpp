// Connects the screen-record reader and writer to the window classes: the
// base window class, the sed classes and user-function objects answer
// WMSG_LOAD and WMSG_SAVE through the handlers installed here. The reader and
// the writer are installed separately, so a program that only loads screens
// never calls the writing code (and the other way round).
#include "record_internal.h"

namespace {

bool g_reader = false, g_writer = false;

int window_handler(void *cd, int msg, void *in, void *) {
  auto *sf = static_cast<sfile_type>(in);
  auto *win = static_cast<win_type>(wobj_OfClassData(cd));
  if (!sf || !win) return 0;
  if (msg == WMSG_LOAD && g_reader) return px::sfile::read_window_part(sf, win);
  if (msg == WMSG_SAVE && g_writer) return px::sfile::write_window_part(sf, win);
  return 0;
}

// The sed part follows the window part, which the base class reads first.
int sed_load(sed_type sed, void *in, void *out) {
  if (!g_reader || !in) return 0;
  if (!win_Class(sed->w.cd, WMSG_LOAD, in, out)) return 0;
  return px::sfile::read_sed_part(static_cast<sfile_type>(in), sed);
}
int sed_save(sed_type sed, void *in, void *out) {
  if (!g_writer || !in) return 0;
  if (!win_Class(sed->w.cd, WMSG_SAVE, in, out)) return 0;
  return px::sfile::write_sed_part(static_cast<sfile_type>(in), sed);
}

int ufunc_load(void *uf, void *in, void *) {
  return g_reader && in ? px::sfile::read_ufunc_part(static_cast<sfile_type>(in),
                                                     static_cast<ufunc_type>(uf))
                        : 0;
}
int ufunc_save(void *uf, void *in, void *) {
  return g_writer && in ? px::sfile::write_ufunc_part(static_cast<sfile_type>(in),
                                                      static_cast<ufunc_type>(uf))
                        : 0;
}

void install_hooks() {
  win_SetRecordHandler(window_handler);
  sed_SetRecordHooks(sed_load, sed_save);
  ufunc_SetRecordHooks(ufunc_load, ufunc_save);
}

} // namespace

namespace px::sfile {

void install_reader() {
  g_reader = true;
  install_hooks();
}
void install_writer() {
  g_writer = true;
  install_hooks();
}

} // namespace px::sfile

extern "C" {
void sfile_InstallReader(void) { px::sfile::install_reader(); }
void sfile_InstallWriter(void) { px::sfile::install_writer(); }
}
