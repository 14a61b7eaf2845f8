// The screens start-up shows and opens: the sign-on box, the placeholder of
// user functions the program does not know, the file arguments (screen files
// and text files), and the quit that undoes it all.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <set>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "startup_internal.h"
#include "tsy.h"

namespace {

// Any key ends the sign-on box.
int signon_special(sed_type sed, int key) {
  if (key == KEY_NONE || key == KEY_IGNORE) return 0;
  sed_SetBaton(sed, 0);
  sed->goflags |= SED_LEAVE;
  return 1;
}

// The part after the last "." of the name part; "" when there is none.
std::string extension(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// A screen file argument: its work set. 1 when its last screen opened.
int open_screen_file(const char *name, bool *was_blockfile) {
  *was_blockfile = false;
  if (access(name, R_OK) != 0) return 0;
  sfile_type sf = sfile_Open(name, tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 1);
  if (!sf) return 0;
  *was_blockfile = true;
  int loaded = tsy_LoadWorkSet(sf);
  sfile_Close(sf);
  return loaded;
}

// A text file argument in an editor screen. It counts as loaded when the
// file is there (read or not); a file not there yet keeps its empty editor
// screen only beside other loaded arguments. A file that is there but cannot
// be read keeps no screen: saving an empty one would write over the file.
int open_text_file(const char *name) {
  if (!scrlist_Add(tsy.work, "edit", name, nullptr)) return 0;
  sed_type ed = scrlist_Current();
  // Opened without waiting, so that a FIFO never holds start-up up; the
  // reader then refuses anything but a regular file.
  const int fd = open(name, O_RDONLY | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return 0;
  if (fd >= 0) close(fd);
  if (fd < 0 || ted_ReadFile(ed, name) < 0) {
    tsy_Message("Error reading file.", 2);
    scrlist_Close(tsy.current);
  } else {
    sed_Repaint(ed);
  }
  return 1;
}

} // namespace

namespace tsy_startup {

int open_file_arguments(const Options &o) {
  std::set<std::string> list;
  try {
    for (const std::string &f : o.files)
      tsy_AddFiles(list, f.c_str(), DIR_FILES, 1, 1);
  } catch (const std::bad_alloc &) {
    // No memory for the whole list: the names it holds are still opened.
  }
  int loaded = 0;
  for (const std::string &name : list) {
    bool blockfile = false;
    if (open_screen_file(name.c_str(), &blockfile)) {
      ++loaded;
    } else if (!blockfile && strcasecmp(extension(name).c_str(), "tsy") != 0) {
      loaded += open_text_file(name.c_str());
    }
  }
  return loaded;
}

} // namespace tsy_startup

extern "C" {

void tsy_SignOn(void) {
  menu_type menu = menu_Open();
  if (!menu) return;
  menu_Printf(menu, "\n%s\n\n%s\n\n", "                  Tessary",
              "        Screen designer for Panelix");
  menu_Printf(menu, "\t\t\t   Version %s", TSY_VERSION);
  menu_Printf(menu, "@p[10,9]@f[Press any key to continue]", NULL, gmenu_funcs);
  menu_Flush(menu);
  sed_type sed = sed_OpenClass(menu, sed_Class);
  if (!sed) {
    menu_Close(menu);
    return;
  }
  sed_SetColors(sed, 0x1E, 0x13, 0x1E);
  sed_SetBorder(sed, bd_box);
  sed_SetBorderFeature(sed, 5);
  sed_SetHeight(sed, 11);
  sed_SetWidth(sed, 44);
  sed_SetPosition(sed, (disp_Rows() - 11) / 2, (disp_Cols() - 44) / 2);
  sed_SetShadow(sed, 1);
  sed_SetShadowAttr(sed, 8);
  sed_SetMouse(sed, sedmou_GreedyClick);
  sed_SetSpecial(sed, signon_special);
  sed_Repaint(sed);
  sed_Go(sed);
  sed_Close(sed);
}

int tsy_UserPlaceholder(void *caller, int value) {
  (void)caller;
  sed_type cur = scrlist_Current();
  field_type f = cur ? sed_GetField(cur, -1) : nullptr;
  if (!f || !f->bob) return 0;
  const char *fname = fsym_NameOf(tsy.lookup, FSYMC_USER, ufunc_GetNameHandle(f->bob));
  win_type w = tsy_LoadConfigScreen(nullptr, TSY_NOUSER);
  if (!w) return 0;
  sed_type s = reinterpret_cast<sed_type>(w);
  sed_PutNameVar(s, "ufunc", fname ? fname : "");
  int n = menu_FindFieldName(sed_GetMenu(s), "idata");
  field_type idf = n >= 0 ? sed_GetField(s, n) : nullptr;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  // The value goes into the field's variable only when that is an int or a
  // string. A configuration may give the field another kind (a long, a
  // double, a date): an int copied with that kind's size would read past
  // it, so the field shows the number as its text instead.
  const int vsize = idf && idf->funcs && idf->var ? idf->funcs->vsize : 0;
  const bool by_var = vsize == FIELD_VSTRING || vsize == int(sizeof(int));
  if (vsize == FIELD_VSTRING)
    sed_PutNameVar(s, "idata", text);
  else if (by_var)
    sed_PutNameVar(s, "idata", &value);
  sed_Repaint(s);
  // After the repaint, which shows every field from its variable.
  if (idf && !by_var) sed_SetRecord(s, n, text);
  sed_Go(s);
  wobj_Close(w);
  return 0;
}

void tsy_Quit(void) {
  if (tsy.exiting) return;
  tsy.exiting = 1;
  tsy_SaveWorkSets();
  while (tsy.count > 0) {
    sed_type s = scrlist_Get(tsy.count - 1);
    darray_Put(tsy.screens, unsigned(tsy.count - 1), nullptr);
    --tsy.count;
    if (s) wobj_Close(s);
  }
  tsy.cur = nullptr;
  tsy.current = 0;
  for (sed_type *s : {&tsy.status, &tsy.menubar}) {
    if (*s) {
      for (win_type &slot : tsy.cache)
        if (slot == reinterpret_cast<win_type>(*s)) slot = nullptr;
      wobj_Close(*s);
      *s = nullptr;
    }
  }
  tsy_RemoveWorkFile();
  if (tsy.keyfile) {
    if (disp_IsOpen()) kb_Record(nullptr, KB_RECOFF, 0);
    std::fclose(tsy.keyfile);
    tsy.keyfile = nullptr;
  }
}

} // extern "C"
