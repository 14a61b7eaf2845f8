// The work file: a temporary screen file holding the templates the designer
// copies screens from. It is created exclusively (mkstemp, mode 0600) in the
// temporary directory and removed at every way out: quit, exit, SIGTERM,
// SIGHUP and a terminal hangup.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "startup_internal.h"
#include "tsy.h"

namespace {

// The path the signal handlers unlink, prepared before they are installed
// (a handler may neither allocate nor format).
char g_unlink_path[TSY_PATHMAX];
volatile sig_atomic_t g_have_path = 0;
struct sigaction g_old_term, g_old_hup;
bool g_installed = false;
bool g_atexit = false;

void remove_prepared() { // async-signal-safe
  if (g_have_path) {
    g_have_path = 0;
    unlink(g_unlink_path);
  }
}

// Removes the work file, then lets the signal take the course it had before:
// the terminal display's handler (which restores the terminal), or the
// default action.
void on_signal(int sig, siginfo_t *info, void *ctx) {
  const int saved = errno;
  remove_prepared();
  const struct sigaction &old = sig == SIGTERM ? g_old_term : g_old_hup;
  if (old.sa_flags & SA_SIGINFO) {
    if (old.sa_sigaction) old.sa_sigaction(sig, info, ctx);
  } else if (old.sa_handler == SIG_DFL) {
    sigaction(sig, &old, nullptr);
    raise(sig); // delivered, with the default action, once this returns
  } else if (old.sa_handler != SIG_IGN && old.sa_handler) {
    old.sa_handler(sig);
  }
  errno = saved;
}

// At exit (a fatal error's included) the file only goes: the objects may be
// half-changed, and the process ends anyway.
void at_exit() { remove_prepared(); }

} // namespace

namespace tsy_startup {

std::string temp_dir() {
  for (const char *var : {"TSYTMP", "TMPDIR"}) {
    const char *v = getenv(var);
    if (v && *v) return v;
  }
  return "/tmp";
}

bool create_work_file() {
  std::string dir = temp_dir();
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  std::string path = (dir == "/" ? dir : dir + "/") + "tsywork.XXXXXX";
  if (path.size() >= TSY_PATHMAX) {
    set_detail("TSY: The temporary directory's name is too long: " + dir);
    return false;
  }
  std::strcpy(tsy.workpath, path.c_str());
  int fd = mkstemp(tsy.workpath);
  if (fd < 0) {
    set_detail("TSY: Cannot create a work file in " + dir + ": " + std::strerror(errno));
    tsy.workpath[0] = '\0';
    return false;
  }
  std::strcpy(g_unlink_path, tsy.workpath);
  g_have_path = 1;
  if (!g_atexit) g_atexit = atexit(at_exit) == 0;
  const int formatted = bfile_Format(fd, SFILE_BLOCKSIZE, SFILE_TITLE);
  close(fd);
  if (formatted) tsy.work = sfile_Open(tsy.workpath, tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 0);
  if (!tsy.work) {
    set_detail(std::string("TSY: Cannot write the work file ") + tsy.workpath);
    tsy_RemoveWorkFile();
    return false;
  }
  // The templates copied in are the designer's own screens.
  sfile_SetOwnFile(tsy.work, 1);
  install_signal_handlers();
  return true;
}

void install_signal_handlers() {
  if (g_installed) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
  sa.sa_sigaction = on_signal;
  sigaction(SIGTERM, nullptr, &g_old_term);
  sigaction(SIGHUP, nullptr, &g_old_hup);
  // An ignored signal stays ignored (as under nohup).
  if (g_old_term.sa_handler != SIG_IGN) sigaction(SIGTERM, &sa, nullptr);
  if (g_old_hup.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
  g_installed = true;
}

} // namespace tsy_startup

extern "C" void tsy_RemoveWorkFile(void) {
  if (tsy.work) {
    sfile_Close(tsy.work);
    tsy.work = nullptr;
  }
  // Signals are held while the path is forgotten, so that a handler never
  // sees it half-changed.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  if (tsy.workpath[0]) unlink(tsy.workpath);
  tsy.workpath[0] = '\0';
  g_have_path = 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}
