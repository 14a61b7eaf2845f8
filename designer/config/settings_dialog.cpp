// The settings dialog (the configuration screen "global" run as a dialog)
// and saving the settings: into the configuration file when it can be
// written, else into a copy of the whole file in the user's configuration
// folder, which then becomes the configuration file in use (and which the
// file search finds first from then on).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config_internal.h"
#include "px_sedwin.h"

namespace {

bool exists(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Creates every missing folder of dir (mode 0700: the settings are the
// user's own).
bool make_dirs(const std::string &dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    struct stat st;
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool copy_bytes(const char *from, int to) {
  int in = open(from, O_RDONLY);
  if (in < 0) return false;
  char buf[8192];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  close(in);
  return ok;
}

void show_cfgpath(sed_type settings) {
  int n = menu_FindFieldName(sed_GetMenu(settings), "cfgpath");
  field_type f = n >= 0 ? sed_GetField(settings, n) : nullptr;
  if (f && f->funcs && f->funcs->senter) f->funcs->senter(settings, n);
}

// The configuration file cannot be written: copy it whole under a temporary
// name beside the copy's place, save the settings into that, and only then
// rename it into place, so the copy is complete or absent.
int save_into_copy(sed_type settings) {
  char copy[TSY_PATHMAX];
  const char *slash = std::strrchr(tsy.cfgpath, '/');
  const char *base = slash ? slash + 1 : tsy.cfgpath;
  if (!*base || !tsy_SettingsCopyPath(base, copy, sizeof copy)) return 0;
  if (std::strcmp(copy, tsy.cfgpath) == 0) return 0; // the copy itself is read-only
  std::string dir(copy, static_cast<size_t>(std::strrchr(copy, '/') - copy));
  if (!make_dirs(dir)) return 0;
  std::string temp = dir + "/." + std::string(std::strrchr(copy, '/') + 1) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return 0;
  bool ok = copy_bytes(tsy.cfgpath, fd);
  ok = close(fd) == 0 && ok;
  if (ok) {
    sfile_type sf = sfile_Open(temp.c_str(), tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 0);
    if (sf) sfile_SetOwnFile(sf, 1);
    ok = sf && tsy_SaveSettings(sf, settings);
    if (sf) sfile_Close(sf);
  }
  if (!ok || std::rename(temp.c_str(), copy) != 0) {
    unlink(temp.c_str());
    return 0;
  }
  std::memcpy(tsy.cfgpath, copy, std::strlen(copy) + 1);
  show_cfgpath(settings);
  return 1;
}

void resize_after_big() {
  const int rows = disp_Rows(), cols = disp_Cols();
  if (tsy.status && sed_IsValid(tsy.status)) {
    sed_SetPosition(tsy.status, rows - 1, 0);
    sed_SetWidth(tsy.status, cols);
  }
  if (tsy.menubar && sed_IsValid(tsy.menubar)) sed_SetWidth(tsy.menubar, cols);
}

} // namespace

extern "C" {

int tsy_StoreSettings(void) {
  sed_type settings = tsy.settings;
  if (!settings || !exists(tsy.cfgpath)) return 0;
  if (sfile_type sf = tsy_OpenConfig(0)) {
    int r = tsy_SaveSettings(sf, settings);
    sfile_Close(sf);
    return r;
  }
  return save_into_copy(settings);
}

int tsy_SettingsDialog(void) {
  if (!exists(tsy.cfgpath)) return 0;
  sfile_type sf = tsy_OpenConfig(0);
  const bool writable = sf != nullptr;
  if (!sf) sf = tsy_OpenConfig(1);
  if (!sf) return 0;
  sed_type st = tsy.settings;
  if (!st || !sed_IsValid(st)) {
    win_type w = tsy_LoadConfigScreen(sf, TSY_GLOBAL);
    st = w && wobj_IsA(w, WID_SED) ? reinterpret_cast<sed_type>(w) : nullptr;
  }
  if (!st) {
    sfile_Close(sf);
    return 0;
  }
  const int oldbig = *tsy_Setting("*big");
  sed_GotoFirstField(st);
  sed_Repaint(st);
  const int result = sed_Go(st);
  const int last = sed_GetFieldNo(st);
  win_Unemploy(&st->w);
  if (result > 0) {
    const int big = *tsy_Setting("*big");
    if (big != oldbig && pc_EgaPresent()) {
      if (!big || !disp_Reinit(pc_ModeEGA43)) disp_Reinit(def_ModeText);
      resize_after_big();
    }
    disp_MonoColors(*tsy_Setting("*mono") ? 1 : 0);
    for (int i = 0; i < tsy.count; ++i) {
      sed_type s = scrlist_Get(i);
      if (!s || !sed_IsValid(s)) continue;
      tsy_ApplyEditSettings(s);
      sedwin_data *dz = sedwin_Data(s);
      if (dz && (dz->flags & SEDWIN_TEXTFILE) && sed_GetHeight(s) != disp_Rows() - 2) {
        sed_SetHeight(s, disp_Rows() - 2);
        sed_SetWidth(s, disp_Cols());
      }
    }
    disp_Repaint();
    const int save = menu_FindFieldName(sed_GetMenu(st), "save");
    if (save >= 0 && (last == save || result == save + 1)) {
      if (writable)
        tsy_SaveSettings(sf, st);
      else
        save_into_copy(st);
    }
  }
  sfile_Close(sf);
  return result > 0 ? 1 : 0;
}

} // extern "C"
