// The settings dialog (the configuration screen "global" run as a dialog)
// and saving the settings: into a whole new copy of the configuration file
// renamed over it when it can be written, else into a copy of the whole
// file in the user's configuration folder, which then becomes the
// configuration file in use (and which the file search finds first from
// then on when the configuration is named without a folder). A failed save
// from the dialog is reported on the status line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Why the last save failed, "" for no reason of its own (the message then
// says only that the settings were not saved).
std::string g_why;

int refuse(const std::string &why) {
  g_why = why;
  return 0;
}

// Makes sure what was written to path is on the disk before it is renamed
// into place.
bool synced(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

enum class Whole { saved, failed, no_temp };

// Copies the configuration file whole under a temporary name in the folder
// of target, saves the settings into that copy, and only then renames it
// over target, so target holds the old file or the new one, never a
// "global" block cut short. The copy gets mode.
Whole save_whole(sed_type settings, const std::string &target, mode_t mode) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return Whole::no_temp;
  bool ok = fchmod(fd, mode) == 0;
  ok = copy_bytes(tsy.cfgpath, fd) && ok;
  ok = close(fd) == 0 && ok;
  if (ok) {
    sfile_type sf = sfile_Open(temp.c_str(), tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 0);
    if (sf) sfile_SetOwnFile(sf, 1);
    ok = sf && tsy_SaveSettings(sf, settings);
    if (sf) sfile_Close(sf);
  }
  if (!ok || !synced(temp) || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return Whole::failed;
  }
  return Whole::saved;
}

// The configuration file can be written: the settings go into a whole new
// copy renamed over it (through any link, onto the file itself). A folder
// where no file can be made leaves the update in place, which the block
// file keeps sound in its structure.
int save_here(sed_type settings) {
  std::string target = tsy.cfgpath;
  if (char *real = realpath(tsy.cfgpath, nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return 0;
  switch (save_whole(settings, target, st.st_mode & 07777)) {
  case Whole::saved:
    return 1;
  case Whole::failed:
    return 0;
  case Whole::no_temp:
    break;
  }
  sfile_type sf = tsy_OpenConfig(0);
  if (!sf) return 0;
  const int r = tsy_SaveSettings(sf, settings);
  sfile_Close(sf);
  return r;
}

// The configuration file cannot be written: the settings go into a copy of
// it in the user's configuration folder, made complete before it takes its
// name. Only a configuration named without a folder reads that copy at the
// next start, so one named with a folder is not saved at all.
int save_into_copy(sed_type settings) {
  const std::string unwritable =
      std::string("Unable to save settings: ") + tsy.cfgpath + " cannot be written.";
  if (!cfg_CopyIsRead()) return refuse(unwritable);
  char copy[TSY_PATHMAX];
  const char *slash = std::strrchr(tsy.cfgpath, '/');
  const char *base = slash ? slash + 1 : tsy.cfgpath;
  if (!*base || !tsy_SettingsCopyPath(base, copy, sizeof copy)) return 0;
  if (std::strcmp(copy, tsy.cfgpath) == 0) return refuse(unwritable); // the copy is read-only
  std::string dir(copy, static_cast<size_t>(std::strrchr(copy, '/') - copy));
  if (!make_dirs(dir)) return 0;
  if (save_whole(settings, copy, 0600) != Whole::saved) return 0;
  std::memcpy(tsy.cfgpath, copy, std::strlen(copy) + 1);
  show_cfgpath(settings);
  return 1;
}

int store(sed_type settings) {
  g_why.clear();
  if (!settings || !sed_IsValid(settings) || !exists(tsy.cfgpath)) return 0;
  return access(tsy.cfgpath, W_OK) == 0 ? save_here(settings) : save_into_copy(settings);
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

int tsy_StoreSettings(void) { return store(tsy.settings); }

int tsy_SettingsDialog(void) {
  if (!exists(tsy.cfgpath)) return 0;
  sed_type st = tsy.settings;
  if (!st || !sed_IsValid(st)) {
    sfile_type sf = tsy_OpenConfig(1);
    if (!sf) return 0;
    win_type w = tsy_LoadConfigScreen(sf, TSY_GLOBAL);
    sfile_Close(sf);
    st = w && wobj_IsA(w, WID_SED) ? reinterpret_cast<sed_type>(w) : nullptr;
  }
  if (!st) return 0;
  const int oldbig = *tsy_Setting("*big");
  sed_GotoFirstField(st);
  sed_Repaint(st);
  const int result = sed_Go(st);
  const int last = sed_GetFieldNo(st);
  win_Unemploy(&st->w);
  if (result > 0) {
    const int big = *tsy_Setting("*big");
    if (big != oldbig && pc_EgaPresent()) {
      // A mode that does not open leaves the display in the one it had.
      disp_Reinit(big ? pc_ModeEGA43 : def_ModeText);
      resize_after_big();
    }
    disp_MonoColors(*tsy_Setting("*mono") ? 1 : 0);
    for (int i = 0; i < tsy.count; ++i) {
      sed_type s = scrlist_Get(i);
      if (!s || !sed_IsValid(s)) continue;
      // The low-memory handler must not close the screen being changed.
      sed_type old = tsy_SetBusy(s);
      tsy_ApplyEditSettings(s);
      sedwin_data *dz = sedwin_Data(s);
      if (dz && (dz->flags & SEDWIN_TEXTFILE) && sed_GetHeight(s) != disp_Rows() - 2) {
        sed_SetHeight(s, disp_Rows() - 2);
        sed_SetWidth(s, disp_Cols());
      }
      tsy_SetBusy(old);
    }
    disp_Repaint();
    const int save = menu_FindFieldName(sed_GetMenu(st), "save");
    if (save >= 0 && (last == save || result == save + 1) && !store(st))
      tsy_Message(g_why.empty() ? "Unable to save settings." : g_why.c_str(), 2);
  }
  return result > 0 ? 1 : 0;
}

} // extern "C"
