// Finding the designer's files: a name along a path variable, the whole
// search of the configuration and help files, the program's own directory,
// and where a settings copy goes when the configuration file is read-only.
// A found file is given by its canonical path (absolute, without "." or ".."
// steps or symbolic links), so that the user reads where it really is. A
// candidate path that does not fit the caller's buffer is skipped, never
// cut, so a shortened path can never name some other file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "config_internal.h"
#include "tsy.h"

namespace {

char g_progdir[TSY_PATHMAX]; // the program's directory with a trailing "/", "" when unknown

// whether the configuration file was named without a folder, so that the
// settings copy is looked for first and a save may go there
bool g_bare_config = true;

// A file the designer can read: a regular file. A FIFO would hang the open
// and a device of that name is no data file; neither may hide the real one.
bool readable(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

// Copies s into buf when it fits whole.
bool put(const std::string &s, char *buf, size_t size) {
  if (s.size() + 1 > size) return false;
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return true;
}

// When path names a readable file, copies its canonical path into buf, or
// the path as given when only that fits (a link can lead somewhere longer).
bool take(const std::string &path, char *buf, size_t size) {
  if (!readable(path)) return false;
  if (char *real = realpath(path.c_str(), nullptr)) {
    const bool fits = put(real, buf, size);
    std::free(real);
    if (fits) return true;
  }
  return put(path, buf, size);
}

// dir and name joined with one "/"; an empty dir is the current directory.
std::string joined(const std::string &dir, const char *name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Tries each entry of a list separated by ':' or ';'.
bool along(const char *list, const char *name, char *buf, size_t size) {
  if (!list) return false;
  std::string entries(list);
  size_t start = 0;
  for (;;) {
    size_t end = entries.find_first_of(":;", start);
    std::string dir = entries.substr(start, end == std::string::npos ? end : end - start);
    if (take(joined(dir, name), buf, size)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

const char *base_name(const char *name) {
  const char *slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

void set_dir_of(const char *path) {
  g_progdir[0] = 0;
  const char *slash = path ? std::strrchr(path, '/') : nullptr;
  if (!slash) return;
  size_t n = static_cast<size_t>(slash - path) + 1;
  if (n >= sizeof g_progdir) return;
  std::memcpy(g_progdir, path, n);
  g_progdir[n] = 0;
}

} // namespace

void cfg_SetProgramDir(const char *dir) {
  g_progdir[0] = 0;
  if (!dir || !*dir) return;
  std::string d = joined(dir, "");
  if (d.size() < sizeof g_progdir) std::memcpy(g_progdir, d.c_str(), d.size() + 1);
}

const char *cfg_ProgramDir(void) { return g_progdir; }

void cfg_SetConfigName(const char *name) { g_bare_config = !name || !std::strchr(name, '/'); }

bool cfg_CopyIsRead(void) { return g_bare_config; }

extern "C" {

int tsy_FindFile(const char *envvar, const char *name, char *buf, size_t size) {
  if (!name || !*name || !buf || size == 0) return 0;
  if (take(name, buf, size)) return 1;
  return envvar && along(std::getenv(envvar), name, buf, size) ? 1 : 0;
}

int tsy_FindDataFile(const char *name, int config, char *buf, size_t size) {
  if (!name || !*name || !buf || size == 0) return 0;
  if (config) {
    // A name with a folder is the file the user asked for, copy or not.
    cfg_SetConfigName(name);
    char copy[TSY_PATHMAX];
    if (g_bare_config && tsy_SettingsCopyPath(name, copy, sizeof copy) && take(copy, buf, size))
      return 1;
  }
  if (tsy_FindFile("TSYPATH", name, buf, size) || tsy_FindFile("PATH", name, buf, size)) return 1;
  if (*g_progdir) {
    if (take(joined(g_progdir, name), buf, size)) return 1;
    if (take(joined(std::string(g_progdir) + "../share/tessary", name), buf, size)) return 1;
  }
#ifdef TSY_DATADIR
  if (take(joined(TSY_DATADIR, name), buf, size)) return 1;
#endif
  return 0;
}

void tsy_SetProgramPath(const char *argv0) {
  char exe[TSY_PATHMAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    set_dir_of(exe);
    if (*g_progdir) return;
  }
  set_dir_of(argv0);
}

int tsy_SettingsCopyPath(const char *name, char *buf, size_t size) {
  if (!name || !*name || !buf || size == 0) return 0;
  std::string dir;
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  if (xdg && xdg[0] == '/')
    dir = xdg;
  else if (home && *home)
    dir = joined(home, ".config");
  else
    return 0;
  std::string path = joined(joined(dir, "tessary"), base_name(name));
  if (path.size() + 1 > size) return 0;
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return 1;
}

} // extern "C"
