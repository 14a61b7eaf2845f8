// The cost of one typed character in a field of a full 80x25 form, in
// terminal bytes and in instructions, for a Panelix form and for an
// ncurses-forms program doing the same. The driver runs each form as a child
// on a pseudo terminal, types characters into it and counts the bytes that
// come back; with valgrind installed it runs each again under callgrind,
// collecting only from the first typed key to the Escape that ends the form.
//
//   bench_markup_typing            the comparison
//   bench_markup_typing panelix    the Panelix form (run by the driver)
//   bench_markup_typing curses     the ncurses-forms program (run by the driver)
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "panelix.h"

// The few ncurses and form calls the comparison program uses, declared here
// because curses.h and form.h take names the Panelix headers use as well.
extern "C" {
struct _win_st;
struct fieldnode;
struct formnode;
extern _win_st *stdscr;
_win_st *initscr(void);
int cbreak(void);
int noecho(void);
int keypad(_win_st *, bool);
int set_escdelay(int);
int start_color(void);
int init_pair(short, short, short);
int bkgd(unsigned);
int mvprintw(int, int, const char *, ...);
int attron(int);
int attroff(int);
int refresh(void);
int getch(void);
int endwin(void);
fieldnode *new_field(int, int, int, int, int, int);
int set_field_back(fieldnode *, unsigned);
formnode *new_form(fieldnode **);
int post_form(formnode *);
int form_driver(formnode *, int);
int unpost_form(formnode *);
int free_form(formnode *);
int free_field(fieldnode *);
}

namespace {

constexpr unsigned color_pair(int n) { return static_cast<unsigned>(n) << 8; }
constexpr short kBlack = 0, kBlue = 4, kWhite = 7;

constexpr int kTyped = 20; // characters typed per run

// ---- The two forms ------------------------------------------------------------

char g_values[48][31];

// Instructions are collected from the first typed key to the Escape, but not
// while the program waits for the next key: only the work of handling keys.
bool g_collecting = false;
void collect(bool on) {
  if (on != g_collecting) CALLGRIND_TOGGLE_COLLECT;
  g_collecting = on;
}

int (*g_wait)(dig_struct *, int) = nullptr;
int waiting(dig_struct *d, int limit) {
  bool was = g_collecting;
  collect(false);
  int r = g_wait(d, limit);
  collect(was);
  return r;
}

int count_keys(sed_type, int key) {
  static int seen = 0;
  if (seen++ == 0) {
    CALLGRIND_START_INSTRUMENTATION;
    collect(true);
  }
  if (key == KEY_ESC) {
    collect(false);
    CALLGRIND_DUMP_STATS;
  }
  return 0;
}

int panelix_form() {
  if (!disp_Init(def_ModeText, FNULL)) return 1;
  g_wait = disp_Device()->wait_input;
  disp_Device()->wait_input = waiting;
  menu_type menu = menu_Open();
  for (int r = 0; r < 24; ++r) {
    menu_Printf(menu, "@p[%d,0]Field %02d:@p[%d,10]@f[@[28,#]]", r, 2 * r, r, g_values[2 * r],
                string_funcs);
    menu_Printf(menu, "@p[%d,40]Field %02d:@p[%d,50]@f[@[28,#]]", r, 2 * r + 1, r,
                g_values[2 * r + 1], string_funcs);
  }
  menu_Printf(menu, "@p[24,0]@a[0x70]Type, Escape to leave");
  menu_Flush(menu);
  sed_type sed = sed_Open(menu);
  sed_SetColors(sed, 0x1f, 0x17, 0x70);
  sed_SetSpecial(sed, count_keys);
  sed_Repaint(sed);
  sed_Go(sed);
  sed_Close(sed);
  disp_Close();
  return 0;
}

int curses_form() {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, true);
  set_escdelay(25);
  start_color();
  init_pair(1, kWhite, kBlue);
  init_pair(2, kBlack, kWhite);
  bkgd(color_pair(1));
  std::vector<fieldnode *> fields;
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 2; ++c) {
      fieldnode *f = new_field(1, 28, r, 40 * c + 10, 0, 0);
      set_field_back(f, color_pair(2));
      fields.push_back(f);
    }
  fields.push_back(nullptr);
  formnode *form = new_form(fields.data());
  post_form(form);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 2; ++c)
      mvprintw(r, 40 * c, "Field %02d:", 2 * r + c);
  attron(static_cast<int>(color_pair(2)));
  mvprintw(24, 0, "Type, Escape to leave");
  attroff(static_cast<int>(color_pair(2)));
  refresh();
  int seen = 0;
  for (;;) {
    bool was = g_collecting;
    collect(false);
    int ch = getch();
    collect(was);
    if (seen++ == 0) {
      CALLGRIND_START_INSTRUMENTATION;
      collect(true);
    }
    if (ch == 27) {
      collect(false);
      CALLGRIND_DUMP_STATS;
      break;
    }
    form_driver(form, ch);
    refresh();
  }
  unpost_form(form);
  free_form(form);
  for (fieldnode *f : fields)
    if (f) free_field(f);
  endwin();
  return 0;
}

// ---- The driver -------------------------------------------------------------------

// Reads what the child writes until it is quiet for `quiet` milliseconds.
long drain(int fd, int quiet) {
  long n = 0;
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, quiet) <= 0) return n;
    ssize_t k = read(fd, buf, sizeof buf);
    if (k <= 0) return n;
    n += k;
  }
}

struct Result {
  long paint = 0;
  std::vector<long> per_key;
  bool ok = false;
};

Result run_child(const std::string &self, const char *mode, const std::vector<std::string> &prefix,
                 int quiet) {
  Result r;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int fd;
  pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid < 0) return r;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("PANELIX_DISPLAY");
    std::vector<char *> argv;
    for (const std::string &s : prefix)
      argv.push_back(const_cast<char *>(s.c_str()));
    argv.push_back(const_cast<char *>(self.c_str()));
    argv.push_back(const_cast<char *>(mode));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  r.paint = drain(fd, quiet * 4);
  for (int i = 0; i < kTyped; ++i) {
    char c = static_cast<char>('a' + i % 26);
    if (write(fd, &c, 1) != 1) break;
    r.per_key.push_back(drain(fd, quiet));
  }
  char esc = 27;
  if (write(fd, &esc, 1) == 1) drain(fd, quiet * 4);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// The figures of the dump the program asked for (the file's first part).
long callgrind_ir(const std::string &file) {
  std::ifstream in(file + ".1");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
      return std::atol(line.c_str() + line.find(':') + 1);
  return -1;
}

void report(const char *name, const Result &r, long ir) {
  if (!r.ok || r.per_key.empty()) {
    std::printf("%-14s did not run\n", name);
    return;
  }
  long first = r.per_key.front(), rest = 0;
  for (size_t i = 1; i < r.per_key.size(); ++i)
    rest += r.per_key[i];
  double mean = r.per_key.size() > 1 ? double(rest) / double(r.per_key.size() - 1) : 0;
  std::printf("%-14s first paint %6ld B   first key %4ld B   later keys %6.1f B/key", name, r.paint,
              first, mean);
  if (ir > 0) std::printf("   %9.0f instructions/key", double(ir) / kTyped);
  std::printf("\n");
}

int driver() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  bool valgrind = std::system("command -v valgrind >/dev/null 2>&1") == 0;
  const char *modes[] = {"panelix", "curses"};
  const char *names[] = {"Panelix", "ncurses forms"};
  for (int i = 0; i < 2; ++i) {
    Result r = run_child(self, modes[i], {}, 60);
    long ir = -1;
    if (valgrind) {
      std::string out = "/tmp/bench_typing_" + std::to_string(getpid()) + "_" + modes[i] + ".cg";
      Result v = run_child(self, modes[i],
                           {"valgrind", "--tool=callgrind", "--collect-atstart=no",
                            "--callgrind-out-file=" + out, "-q"},
                           600);
      if (v.ok) ir = callgrind_ir(out);
      std::remove(out.c_str());
      std::remove((out + ".1").c_str());
    }
    report(names[i], r, ir);
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "panelix") == 0) return panelix_form();
  if (argc > 1 && std::strcmp(argv[1], "curses") == 0) return curses_form();
  return driver();
}
