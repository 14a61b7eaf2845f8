// Emergency dumps: a screen of the list written to a new file in the current
// directory, "NNerr.tsy" for a screen (a block file holding it under its
// name) or "NNerr.txt" for a text file, NN the first number not yet taken.
//
// The dump is written whole in a private folder first and only then given
// its name, by a rename that never replaces an existing file; so a dump name
// holds a complete dump or nothing, and no file is ever overwritten.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "state_internal.h"

namespace {

constexpr int kMaxNumber = 99999;

// Gives from the name to: 0, or -1 with errno (EEXIST when to exists).
int publish(const char *from, const char *to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  // No such rename on this file system: a link fails on an existing name too.
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

bool write_text(sed_type sed, const char *path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  FILE *f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    return false;
  }
  // join: the text's own lines, not the editor's wrapping.
  bool ok = ted_Write(sed, f, 1) >= 0 && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  return std::fclose(f) == 0 && ok;
}

bool write_screen(sed_type sed, const char *path) {
  fsym_tables *lookup = tsy.lookup ? tsy.lookup : sfile_SharedLookup(tsy_SymbolTable());
  sfile_type sf = sfile_Open(path, tsy_SymbolTable(), lookup, SFILE_TITLE, 0);
  if (!sf) return false;
  // The screen's own settings are what a file keeps; the design settings
  // come back afterwards, as a save does.
  sedwin_SwitchRole(sed, SWITCH_TEST | SWITCH_SETTINGS);
  bool ok = sfile_SaveScreen(sf, &sed->w, statepart::record_name(sed)) == 1;
  sedwin_SwitchRole(sed, SWITCH_SETTINGS);
  sfile_Close(sf);
  return ok;
}

} // namespace

extern "C" {

int tsy_DumpScreen(sed_type sed, char *name, size_t namesize) {
  if (name && namesize) *name = '\0';
  sedwin_data *d = sedwin_Data(sed);
  if (!d) return 0;
  const bool text = (d->flags & SEDWIN_TEXTFILE) != 0;
  char folder[] = "./.tsydump.XXXXXX";
  if (!::mkdtemp(folder)) return 0;
  char tmp[sizeof folder + 16];
  std::snprintf(tmp, sizeof tmp, "%s/dump", folder);
  int done = 0;
  if (text ? write_text(sed, tmp) : write_screen(sed, tmp)) {
    char final[32];
    for (int n = 0; n <= kMaxNumber; ++n) {
      std::snprintf(final, sizeof final, "%d%s", n, text ? "err.txt" : "err.tsy");
      if (publish(tmp, final) == 0) {
        done = 1;
        break;
      }
      if (errno != EEXIST) break;
    }
    if (done && name && namesize) std::snprintf(name, namesize, "%s", final);
  }
  ::unlink(tmp);
  ::rmdir(folder);
  return done;
}

int tsy_DumpModified(void) {
  statepart::ListGuard guard;
  int dumped = 0;
  for (int i = 0; i < tsy.count; ++i) {
    sed_type s = scrlist_Get(i);
    char name[32];
    if (tsy_IsModified(s) && tsy_DumpScreen(s, name, sizeof name)) ++dumped;
  }
  return dumped;
}

} // extern "C"
