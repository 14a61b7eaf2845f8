// The process's hold on its terminal (see tty_session.h). Everything a signal
// handler does here is async-signal-safe: write(2) of fixed strings,
// tcsetattr(3), sigaction(2) and raise(3).
#include "tty_session.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace px::term::tty {

namespace {

// The bytes that switch the terminal's modes on and off (term_caps.h), kept
// in fixed buffers that the signal handlers can write from.
struct Bytes {
  char b[1024];
  size_t n = 0;
  void set(const std::string &s) {
    n = s.size() < sizeof b ? s.size() : 0;
    memcpy(b, s.data(), n);
  }
};
Bytes g_enter, g_leave, g_mouse_on, g_mouse_off;

volatile sig_atomic_t g_active = 0; // the terminal is ours (raw, modes on)
volatile sig_atomic_t g_raw = 0;    // raw mode and modes are on right now
volatile sig_atomic_t g_mouse = 0;
volatile sig_atomic_t g_resized = 0, g_continued = 0, g_hangup = 0;
int g_in = -1, g_out = -1;
struct termios g_saved, g_rawmode;
bool g_atexit = false;

constexpr int kCatch[] = {SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNCatch = sizeof kCatch / sizeof kCatch[0];
struct sigaction g_old[kNCatch], g_old_tstp, g_old_cont, g_old_winch, g_old_hup;
bool g_installed[kNCatch];
bool g_installed_tstp = false, g_installed_hup = false;

void put(const char *s, size_t n) { // async-signal-safe
  while (n > 0 && g_out >= 0) {
    ssize_t w = ::write(g_out, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void leave_now() { // async-signal-safe
  if (!g_raw) return;
  g_raw = 0;
  put(g_leave.b, g_leave.n);
  tcsetattr(g_in, TCSADRAIN, &g_saved);
}

void enter_now() { // async-signal-safe
  if (g_raw || !g_active) return;
  tcsetattr(g_in, TCSADRAIN, &g_rawmode);
  put(g_enter.b, g_enter.n);
  if (g_mouse) put(g_mouse_on.b, g_mouse_on.n);
  g_raw = 1;
}

void on_fatal(int sig, siginfo_t *info, void *) {
  const int saved_errno = errno;
  leave_now();
  g_active = 0;
  for (int i = 0; i < kNCatch; ++i)
    if (kCatch[i] == sig && g_installed[i]) sigaction(sig, &g_old[i], nullptr);
  // A fault repeats when the handler returns and meets the old disposition;
  // a signal that was sent is sent again.
  if (!info || info->si_code <= 0 || sig == SIGTERM || sig == SIGINT || sig == SIGQUIT) raise(sig);
  errno = saved_errno;
}

void on_tstp(int) {
  const int saved_errno = errno;
  leave_now();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine;
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  // SIGSTOP, not SIGTSTP: the kernel discards a default SIGTSTP in an
  // orphaned process group (a program started with its own session, as under
  // a pty or setsid), which would leave the terminal restored but running.
  raise(SIGSTOP); // stops here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
  enter_now();
  g_continued = 1;
  errno = saved_errno;
}

void on_cont(int) {
  const int saved_errno = errno;
  // After a stop from outside (SIGSTOP) the shell may have reset the modes.
  if (g_active) {
    g_raw = 0;
    enter_now();
  }
  g_continued = 1;
  errno = saved_errno;
}

void on_winch(int) { g_resized = 1; }
void on_hup(int) { g_hangup = 1; }

void at_exit() { end(); }

void install() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kNCatch; ++i) {
    sigaction(kCatch[i], nullptr, &g_old[i]);
    // An ignored signal stays ignored (as under nohup); the others restore
    // the terminal first and then take their old course.
    g_installed[i] = g_old[i].sa_handler != SIG_IGN;
    if (!g_installed[i]) continue;
    sa.sa_flags = SA_SIGINFO;
    sa.sa_sigaction = on_fatal;
    sigaction(kCatch[i], &sa, nullptr);
  }
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, nullptr, &g_old_tstp);
  g_installed_tstp = g_old_tstp.sa_handler != SIG_IGN;
  if (g_installed_tstp) {
    sa.sa_handler = on_tstp;
    sigaction(SIGTSTP, &sa, nullptr);
  }
  sigaction(SIGHUP, nullptr, &g_old_hup);
  g_installed_hup = g_old_hup.sa_handler != SIG_IGN;
  if (g_installed_hup) {
    sa.sa_handler = on_hup;
    sigaction(SIGHUP, &sa, nullptr);
  }
  sa.sa_handler = on_cont;
  sigaction(SIGCONT, &sa, &g_old_cont);
  sa.sa_handler = on_winch;
  sigaction(SIGWINCH, &sa, &g_old_winch);
}

void uninstall() {
  for (int i = 0; i < kNCatch; ++i)
    if (g_installed[i]) sigaction(kCatch[i], &g_old[i], nullptr), g_installed[i] = false;
  if (g_installed_tstp) sigaction(SIGTSTP, &g_old_tstp, nullptr), g_installed_tstp = false;
  if (g_installed_hup) sigaction(SIGHUP, &g_old_hup, nullptr), g_installed_hup = false;
  sigaction(SIGCONT, &g_old_cont, nullptr);
  sigaction(SIGWINCH, &g_old_winch, nullptr);
}

sigset_t held_signals() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH, SIGTERM, SIGINT, SIGQUIT, SIGHUP})
    sigaddset(&s, sig);
  return s;
}

} // namespace

bool begin(int in_fd, int out_fd, const ModeStrings &modes, std::string *err) {
  if (g_active) return true;
  if (!isatty(in_fd) || tcgetattr(in_fd, &g_saved) != 0) {
    if (err)
      *err = "panelix: standard input is not a terminal; set PANELIX_DISPLAY=memory to run without "
             "one";
    return false;
  }
  g_rawmode = g_saved;
  cfmakeraw(&g_rawmode); // no echo, no signals from keys, no flow control, no CR translation
  g_rawmode.c_cc[VMIN] = 1;
  g_rawmode.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSADRAIN, &g_rawmode) != 0) {
    if (err) *err = std::string("panelix: cannot set the terminal's modes: ") + strerror(errno);
    return false;
  }
  g_enter.set(modes.enter);
  g_leave.set(modes.leave);
  g_mouse_on.set(modes.mouse_on);
  g_mouse_off.set(modes.mouse_off);
  g_in = in_fd;
  g_out = out_fd;
  g_resized = 0;
  g_continued = 0;
  g_hangup = 0;
  g_mouse = 0;
  g_active = 1;
  install();
  if (!g_atexit) {
    atexit(at_exit);
    g_atexit = true;
  }
  g_raw = 1;
  write_all(g_enter.b, g_enter.n);
  return true;
}

void end() {
  if (!g_active) return;
  sigset_t s = held_signals(), old;
  sigprocmask(SIG_BLOCK, &s, &old);
  leave_now();
  g_active = 0;
  g_mouse = 0;
  uninstall();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool active() { return g_active; }
int in_fd() { return g_in; }
int out_fd() { return g_out; }

void set_mouse(bool on) {
  if (!g_active || bool(g_mouse) == on) return;
  g_mouse = on;
  if (on)
    write_all(g_mouse_on.b, g_mouse_on.n);
  else
    write_all(g_mouse_off.b, g_mouse_off.n);
}

bool write_all(const char *p, size_t n) {
  if (g_out < 0) return false;
  sigset_t s = held_signals(), old;
  sigprocmask(SIG_BLOCK, &s, &old);
  bool ok = true;
  while (n > 0) {
    ssize_t w = ::write(g_out, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pf{g_out, POLLOUT, 0};
      ::poll(&pf, 1, 100);
      continue;
    }
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    n -= size_t(w);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

bool size_of(int fd, int *cols, int *rows) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *cols = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

bool size(int *cols, int *rows) {
  return size_of(g_out >= 0 ? g_out : 1, cols, rows) || size_of(g_in >= 0 ? g_in : 0, cols, rows);
}

bool take_resized() {
  bool r = g_resized;
  g_resized = 0;
  return r;
}
bool take_continued() {
  bool r = g_continued;
  g_continued = 0;
  return r;
}
bool take_hangup() {
  bool r = g_hangup;
  g_hangup = 0;
  return r;
}

} // namespace px::term::tty
