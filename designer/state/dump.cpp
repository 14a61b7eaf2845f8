// Emergency dumps: a screen of the list written to a new file, "NNerr.tsy"
// for a screen (a block file holding it under its name) or "NNerr.txt" for a
// text file, NN the first number not yet taken in the folder. The folder is
// the current directory; where no dump can be made there (a read-only or
// removed folder, a full disk) it is $HOME, and then the work file's folder
// (the temporary directory), so that a hangup in a read-only folder still
// keeps the modified screens.
//
// The dump is written whole in a private folder first and only then given
// its name, by a rename that never replaces an existing file; so a dump name
// holds a complete dump or nothing, and no file is ever overwritten.
//
// Nothing here allocates beyond what the writers do: the low-memory handler
// dumps when memory has run out. Paths are built on the stack.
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

// Writes the dump into the folder dir ("." for the current directory) under
// the first free number; true when it is there whole, its path in name.
bool dump_into(sed_type sed, bool text, const char *dir, char *name, size_t namesize) {
  // In the current directory the name alone, as the user sees it there.
  const char *prefix = std::strcmp(dir, ".") == 0 ? "" : dir;
  const char *sep = !*prefix || std::strcmp(dir, "/") == 0 ? "" : "/";
  char folder[TSY_PATHMAX + 32];
  char tmp[sizeof folder + 8];
  char final[sizeof folder];
  const int len = std::snprintf(folder, sizeof folder, "%s%s.tsydump.XXXXXX", prefix, sep);
  if (len < 0 || size_t(len) >= sizeof folder || !::mkdtemp(folder)) return false;
  std::snprintf(tmp, sizeof tmp, "%s/dump", folder);
  bool done = false;
  if (text ? write_text(sed, tmp) : write_screen(sed, tmp)) {
    for (int n = 0; n <= kMaxNumber && !done; ++n) {
      const int m = std::snprintf(final, sizeof final, "%s%s%d%s", prefix, sep, n,
                                  text ? "err.txt" : "err.tsy");
      if (m < 0 || size_t(m) >= sizeof final) break;
      done = publish(tmp, final) == 0;
      if (!done && errno != EEXIST) break;
    }
    if (done && name && namesize) std::snprintf(name, namesize, "%s", final);
  }
  ::unlink(tmp);
  ::rmdir(folder);
  return done;
}

// The i-th folder a dump is tried in, into out without trailing "/"s: the
// current directory, $HOME, then the work file's folder (without a work
// file, the temporary directory it would be in: TSYTMP, TMPDIR, /tmp).
// False for a folder that is not there to try (unset, or too long).
bool dump_folder(int i, char (&out)[TSY_PATHMAX]) {
  const char *dir = nullptr;
  size_t len = 0;
  if (i == 0) {
    dir = ".";
  } else if (i == 1) {
    dir = std::getenv("HOME");
  } else if (const char *slash = std::strrchr(tsy.workpath, '/')) {
    dir = tsy.workpath;
    len = slash == dir ? 1 : size_t(slash - dir);
  } else if (!tsy.workpath[0]) {
    for (const char *var : {"TSYTMP", "TMPDIR"})
      if (const char *v = std::getenv(var); !dir && v && *v) dir = v;
    if (!dir) dir = "/tmp";
  }
  // (A work file named without a folder is in the current directory.)
  if (!dir) return false;
  if (!len) len = std::strlen(dir);
  while (len > 1 && dir[len - 1] == '/')
    --len;
  if (len == 0 || len >= sizeof out) return false;
  std::memcpy(out, dir, len);
  out[len] = '\0';
  return true;
}

} // namespace

extern "C" {

int tsy_DumpScreen(sed_type sed, char *name, size_t namesize) {
  if (name && namesize) *name = '\0';
  sedwin_data *d = sedwin_Data(sed);
  if (!d) return 0;
  const bool text = (d->flags & SEDWIN_TEXTFILE) != 0;
  char dir[TSY_PATHMAX];
  for (int i = 0; i < 3; ++i)
    if (dump_folder(i, dir) && dump_into(sed, text, dir, name, namesize)) return 1;
  return 0;
}

int tsy_DumpModified(void) {
  statepart::ListGuard guard;
  int dumped = 0;
  for (int i = 0; i < tsy.count; ++i) {
    sed_type s = scrlist_Get(i);
    if (tsy_IsModified(s) && tsy_DumpScreen(s, nullptr, 0)) ++dumped;
  }
  return dumped;
}

} // extern "C"
