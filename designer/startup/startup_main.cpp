// The program: from the command line to the main loop and back. tsy_Main
// opens the display and the library's hooks, tsy_ParseArgs turns the command
// line into the first screens, and the start-up failure messages.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "startup_internal.h"
#include "tsy.h"

namespace tsy_startup {

namespace {
std::string g_detail;
std::vector<std::string> g_deferred;
} // namespace

void set_detail(const std::string &text) { g_detail = text; }
const std::string &detail() { return g_detail; }

void defer_message(const std::string &text) { g_deferred.push_back(text); }

void show_deferred_messages() {
  for (const std::string &m : g_deferred)
    tsy_Message(m.c_str(), 1);
  g_deferred.clear();
}

FILE *open_keyfile(const Options &o) {
  if (o.keyfile.empty()) return nullptr;
  const char *what = o.playback ? "playback" : "recording";
  const char *path = o.keyfile.c_str();
  auto refuse = [&](const char *why, bool unusable) -> FILE * {
    std::fprintf(stderr, "tessary: cannot %s the %s file %s: %s\n", unusable ? "use" : "open", what,
                 path, why);
    defer_message(std::string(unusable     ? "Unable to use "
                              : o.playback ? "Unable to open "
                                           : "Unable to create ") +
                  what + " file " + o.keyfile);
    return nullptr;
  };
  // Opened without waiting, so that a FIFO with nobody at its other end
  // never holds start-up up (for writing it then fails with ENXIO); only a
  // regular file is taken. A recording starts a new file, emptied once it
  // is known to be one; a playback only reads its file.
  const int fd = open(
      path, (o.playback ? O_RDONLY : O_WRONLY | O_CREAT) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    return err == ENXIO ? refuse("not a regular file", true) : refuse(std::strerror(err), false);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return refuse("not a regular file", true);
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (!o.playback && ftruncate(fd, 0) != 0)) {
    const int err = errno;
    close(fd);
    return refuse(std::strerror(err), false);
  }
  FILE *f = fdopen(fd, o.playback ? "r" : "w");
  if (!f) {
    const int err = errno;
    close(fd);
    return refuse(std::strerror(err), false);
  }
  return f;
}

} // namespace tsy_startup

using namespace tsy_startup;

namespace {

// The keystroke stream opened by tsy_Main before the display (so that its
// failure reaches standard error); tsy_ParseArgs takes it over.
FILE *g_keyfile = nullptr;
bool g_keyfile_tried = false;

// The hangup hook: the terminal is gone. Modified work goes to dump files,
// the work file goes; the terminal code then exits with its own status.
void on_hangup() {
  if (tsy.exiting) {
    tsy_RemoveWorkFile();
    return;
  }
  tsy.exiting = 1;
  tsy_DumpModified();
  tsy_RemoveWorkFile();
  if (tsy.keyfile) std::fflush(tsy.keyfile);
}

// Ends start-up with a failure: the display closed, the message (and its
// detail line) on standard output, the exit status of start-up failures.
int fail(int code) {
  disp_Close();
  tsy_RemoveWorkFile();
  std::printf("%s\n", tsy_StartupMessage(code));
  if (!detail().empty()) std::printf("%s\n", detail().c_str());
  std::fflush(stdout);
  return PX_EXIT_STARTUP;
}

} // namespace

extern "C" {

__attribute__((weak)) field_funcs_struct *tsy_PlaceholderFuncs(void) { return string_funcs; }

const char *tsy_StartupMessage(int code) {
  switch (code) {
  case 1:
    return "TSY: Not enough memory.";
  case 2:
    return "TSY: Unable to find 'tsy.zor' configuration file.";
  case 3:
    return "TSY: Unable to initialize.";
  case 4:
    return "TSY: Unable to use temporary file.";
  default:
    return "TSY: Unable to initialize.";
  }
}

int tsy_Main(int argc, char **argv) {
  // Ctrl-C and Ctrl-Break never end the designer: the terminal display turns
  // Ctrl-C into a key, and a signal from outside is ignored.
  signal(SIGINT, SIG_IGN);
  Options o = parse(argc, argv);
  if (o.action != Action::Run) return print_action(o);
  g_keyfile = open_keyfile(o);
  g_keyfile_tried = true;

  // Before the display: the terminal display puts its own handlers in front
  // of these every time it opens (again, as for 43 lines) and hands the
  // signal on to them, so the work file goes whatever the display does.
  install_signal_handlers();
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "tessary: unable to open the display\n");
    if (g_keyfile) std::fclose(g_keyfile);
    return PX_EXIT_STARTUP;
  }
  hard_InitMouse();
  sedwin_ClassInit();
  px_SetFallbackFieldFuncs(tsy_PlaceholderFuncs());
  tsy_SetProgramPath(argc > 0 ? argv[0] : nullptr);
  mem_SetLowMemoryHandler(tsy_LowMemory);
  px_SetKeyHook(tsy_KeyHook);
  pxterm_SetHangupHook(on_hangup);

  int status = tsy_ParseArgs(argc, argv, "tsy.zor", "tsy.hlp");
  if (status >= 0) return status;
  tsy_MainLoop();
  // A main loop that ended without the quit still leaves nothing behind.
  if (!tsy.exiting) tsy_Quit();
  disp_Close();
  tsy_HelpFree();
  return 0;
}

int tsy_ParseArgs(int argc, char **argv, const char *cfgname, const char *helpname) {
  Options o = parse(argc, argv);
  if (o.action != Action::Run) {
    disp_Close();
    return print_action(o);
  }
  if (!o.cfg_given && cfgname) o.cfgname = cfgname;
  sfile_InstallReader();
  sfile_InstallWriter();

  // Monochrome when the display shows two colours or fewer.
  dispinfo_struct *info = disp_Info();
  if (info && info->ncolors <= 2) o.mono = true;

  for (const std::string *p : {&o.cfgname, &o.demo, &o.keyfile})
    if (p->size() >= TSY_PATHMAX) {
      set_detail("TSY: File name too long: " + p->substr(0, 60) + "...");
      return fail(3);
    }

  FILE *keys = g_keyfile_tried ? g_keyfile : open_keyfile(o);
  g_keyfile = nullptr;
  if (keys) kb_Record(keys, o.playback ? KB_PLAYBACK : KB_RECORD, 1);

  int code = tsy_Init(o.big, o.mono, o.cfgname.c_str(), helpname ? helpname : "tsy.hlp",
                      o.demo.empty() ? nullptr : o.demo.c_str());
  if (code) {
    if (keys) {
      kb_Record(nullptr, KB_RECOFF, 0);
      std::fclose(keys);
    }
    return fail(code);
  }
  tsy.keyfile = keys;
  if (keys && o.playback) tsy.flags2 |= TSY_F2_PLAYBACK;

  if (tsy.menubar) sed_Repaint(tsy.menubar);
  tsy_Message("", 0);

  int loaded = open_file_arguments(o);
  tsy_SetMode(TSY_EDITMODE);
  if (!loaded) {
    // Editor screens made for missing text files go; the list ends with the
    // blank design screen alone.
    for (int n = tsy.count; n > 1; --n)
      scrlist_Close(0);
    scrlist_Close(0);
  }
  tsy_RestingText(scrlist_Current());
  show_deferred_messages();
  if (!loaded) tsy_SignOn();
  return -1;
}

} // extern "C"
