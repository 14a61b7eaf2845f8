// The cost of one typed character in a field of a full 80x25 form: the bytes
// the program writes to the terminal for it, and the instructions it runs
// for it (callgrind), for the library's form on the terminal display and for
// the same form built with ncurses' form library (forms_ncurses.c), against
// the wide libraries (forms_ncurses) and the narrow ones
// (forms_ncurses_narrow).
//
// Each program runs on a pseudo-terminal (no real terminal needed) whose far
// side is this harness: it feeds everything the program writes into libvterm,
// waits for the first paint, then types one key at a time into the first
// field and waits until the screen shows it (and for a quiet moment) before
// the next, so that every byte is counted against the key that caused it.
// The first key of a freshly entered field replaces its value; the keys
// after it are appended. At the end the screen is checked against the text
// typed.
//
// Instructions: the programs dump callgrind's counters each time they read a
// key (CALLGRIND_DUMP_STATS, a no-op outside valgrind), so one dump holds one
// key: acting on it, the repaint, the write to the terminal, and decoding the
// next key. The harness runs each program under
//   valgrind --tool=callgrind
// and reads the totals of the dumps.
//
//   build/bench/bench_forms_keystroke              (also part of `make bench`)
//   PX_BENCH_NO_CALLGRIND=1 build/bench/bench_forms_keystroke   (bytes only)
//
// With --child it is the library's side itself (run on the pseudo-terminal).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "device/terminal/vterm_screen_testutil.h"
#include "panelix.h"

namespace {

using namespace px::bench;

constexpr int PER_ROW = 3;
constexpr int kCol[PER_ROW] = {9, 40, 55};
constexpr int kWidth[PER_ROW] = {24, 8, 24};
constexpr int kLabelCol[PER_ROW] = {0, 34, 49};

// What is typed into the first field: the first key replaces the field's
// value, the other 20 are appended.
constexpr const char kTyped[] = "Jane Q Public-Stanley";
constexpr int kKeys = sizeof kTyped - 1;

// ---- The library's side --------------------------------------------------------

char g_vars[H * PER_ROW][32];

// Called with every key the fields read, before they act on it.
int dump_per_key(sed_type, int) {
  CALLGRIND_DUMP_STATS;
  return 0;
}

int child_main() {
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "forms_keystroke: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();

  menu_type menu = menu_Open();
  char line[160];
  for (int r = 0; r < H; ++r) {
    std::snprintf(line, sizeof line, "@p[%d,%d]%02d Name:@p[%d,%d]Code:@p[%d,%d]Note:\n", r,
                  kLabelCol[0], r + 1, r, kLabelCol[1], r, kLabelCol[2]);
    menu_Printf(menu, line);
  }
  for (int r = 0; r < H; ++r)
    for (int i = 0; i < PER_ROW; ++i) {
      char *v = g_vars[r * PER_ROW + i];
      if (i == 0)
        std::snprintf(v, 32, "Customer %02d", r + 1);
      else if (i == 1)
        std::snprintf(v, 32, "C-%05d", r + 1);
      else
        std::snprintf(v, 32, "Note for row %02d", r + 1);
      std::snprintf(line, sizeof line, "@p[%d,%d]@f[@[%d,#]]", r, kCol[i], kWidth[i]);
      menu_Printf(menu, line, v, string_funcs);
    }
  menu_Flush(menu);

  sed_type sed = sed_Open(menu);
  sed_SetColors(sed, 0x3f, 0x17, 0x70);
  sed_SetPosition(sed, 0, 0);
  sed_SetHeight(sed, H);
  sed_SetWidth(sed, W);
  sed_SetSpecial(sed, dump_per_key);
  sed_Repaint(sed);
  sed_Go(sed);
  sed_Close(sed);
  disp_Close();
  return 0;
}

// ---- The harness ------------------------------------------------------------------

struct Run {
  bool ok = false;
  std::string why;
  size_t paint = 0;          // bytes of the first paint
  std::vector<size_t> bytes; // per typed key
  std::string sample;        // the bytes of the last appended key
  long paint_instr = 0;      // start-up and the first paint (callgrind runs)
  std::vector<long> instr;   // per typed key, from the dumps (callgrind runs)
};

// The field text after key k has been typed (k from 0).
std::string field_after(int k) {
  std::string s(kTyped, size_t(k + 1));
  s.resize(size_t(kWidth[0]), ' ');
  return s;
}

// The totals of callgrind dump files base.1, base.2, ... in order.
std::vector<long> dump_totals(const std::string &base) {
  std::vector<long> out;
  for (int i = 1;; ++i) {
    std::ifstream in(base + "." + std::to_string(i));
    if (!in) break;
    long total = -1;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("totals:", 0) == 0 || (total < 0 && l.rfind("summary:", 0) == 0))
        total = std::atol(l.c_str() + l.find(':') + 1);
    out.push_back(total);
  }
  return out;
}

Run measure(std::vector<std::string> argv, bool callgrind, const std::string &tmp,
            const std::string &tag) {
  Run run;
  const std::string base = tmp + "/" + tag + ".cg";
  if (callgrind)
    argv.insert(argv.begin(), {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + base,
                               "--log-file=" + tmp + "/" + tag + ".vg.log"});
  // Under valgrind everything is some 50 times slower: wait longer.
  const int quiet = callgrind ? 400 : 100, limit = callgrind ? 120000 : 10000;
  Session s(argv, tmp + "/" + tag + ".stderr");
  if (!s.ok()) {
    run.why = "no pseudo-terminal";
    return run;
  }
  // The first paint is done when the last row shows its prompts and the
  // cursor stands at the start of the first field.
  auto painted = [&] {
    return s.text(H - 1, kLabelCol[2], 5) == "Note:" && s.text(0, kCol[0], 11) == "Customer 01" &&
           s.vt.cursor_row() == 0 && s.vt.cursor_col() == kCol[0];
  };
  if (!s.settle(painted, callgrind ? 1000 : 300, limit)) {
    run.why = "the form was not painted:\n" + s.text(0, 0, W) + "\n" + s.text(H - 1, 0, W);
    return run;
  }
  run.paint = s.got.size();
  for (int k = 0; k < kKeys; ++k) {
    const size_t before = s.got.size();
    s.type(kTyped[k]);
    auto shown = [&] {
      return s.text(0, kCol[0], kWidth[0]) == field_after(k) && s.vt.cursor_row() == 0 &&
             s.vt.cursor_col() == kCol[0] + k + 1;
    };
    if (!s.settle(shown, quiet, limit)) {
      run.why = "key " + std::to_string(k) + " did not show: [" + s.text(0, kCol[0], kWidth[0]) +
                "] cursor " + std::to_string(s.vt.cursor_row()) + "," +
                std::to_string(s.vt.cursor_col());
      return run;
    }
    run.bytes.push_back(s.got.size() - before);
    if (k == kKeys - 1) run.sample = s.got.substr(before);
  }
  // The rest of the form is as it was.
  if (s.text(1, kCol[0], 11) != "Customer 02" || s.text(H - 1, kLabelCol[0], 8) != "25 Name:") {
    run.why = "the form changed elsewhere";
    return run;
  }
  // Down closes the last key's dump, so that it does not take in the wait
  // that a lone Esc needs; then Esc ends the form. Down is sent as a
  // terminal in application cursor mode (which ncurses asks for) sends it.
  for (char c : std::string("\x1bOB"))
    s.type(c);
  s.settle([] { return true; }, quiet, limit);
  s.type('\x1b');
  const int rc = s.finish(limit);
  if (rc != 0) {
    run.why = "the program ended with " + std::to_string(rc);
    return run;
  }
  if (callgrind) {
    // Dump 1 is the start and the first paint; dump k + 2 holds key k.
    const std::vector<long> d = dump_totals(base);
    if (d.size() < size_t(kKeys) + 2) {
      run.why = "callgrind wrote " + std::to_string(d.size()) + " dumps, not " +
                std::to_string(kKeys + 2) + " (see " + tmp + ")";
      return run;
    }
    run.paint_instr = d[0];
    run.instr.assign(d.begin() + 1, d.begin() + 1 + kKeys);
  }
  run.ok = true;
  return run;
}

std::string escaped(const std::string &s) {
  std::string out;
  char b[8];
  for (unsigned char c : s) {
    if (c == 0x1b)
      out += "\\e";
    else if (c >= 0x20 && c < 0x7f)
      out += char(c);
    else {
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  return out;
}

template <class T> T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T() : v[v.size() / 2];
}

void report(const char *name, const Run &r) {
  if (!r.ok) {
    std::printf("%-22s FAILED: %s\n", name, r.why.c_str());
    return;
  }
  std::vector<size_t> rest(r.bytes.begin() + 1, r.bytes.end());
  std::printf("%-22s %8zu %10zu %10zu %5zu-%-5zu", name, r.paint, r.bytes[0], median(rest),
              *std::min_element(rest.begin(), rest.end()),
              *std::max_element(rest.begin(), rest.end()));
  if (!r.instr.empty()) {
    std::vector<long> irest(r.instr.begin() + 1, r.instr.end());
    std::printf(" %12ld %10ld %10ld %8ld-%-8ld", r.paint_instr, r.instr[0], median(irest),
                *std::min_element(irest.begin(), irest.end()),
                *std::max_element(irest.begin(), irest.end()));
  }
  std::printf("\n");
  if (std::getenv("PX_BENCH_VERBOSE")) {
    std::printf("  bytes per key:");
    for (size_t n : r.bytes)
      std::printf(" %zu", n);
    std::printf("\n");
    if (!r.instr.empty()) {
      std::printf("  instructions per key:");
      for (long n : r.instr)
        std::printf(" %ld", n);
      std::printf("\n");
    }
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child_main();

  const std::string dir = self_dir();
  const std::vector<std::string> ours = {dir + "/bench_forms_keystroke", "--child"};
  const std::vector<std::string> wide = {dir + "/forms_ncurses"};
  const std::vector<std::string> narrow = {dir + "/forms_ncurses_narrow"};
  char tmpl[] = "/tmp/px-forms-bench-XXXXXX";
  const char *t = mkdtemp(tmpl);
  if (!t) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string tmp = t;
  const bool cg = !std::getenv("PX_BENCH_NO_CALLGRIND") && have_valgrind();

  std::printf("One typed character in the first field of a full 80x25 form (75 filled fields),\n"
              "TERM=xterm-256color; bytes written to the terminal%s.\n"
              "first = the first key, which replaces the field's value; then = each of the %d "
              "keys appended after it (median, min-max).\n\n",
              cg ? " and instructions (callgrind)" : "", kKeys - 1);
  std::printf("%-22s %8s %10s %10s %11s", "program", "paint B", "first B", "then B", "min-max");
  if (cg) std::printf(" %12s %10s %10s %17s", "paint Ir", "first Ir", "then Ir", "min-max");
  std::printf("\n");

  Run a = measure(ours, cg, tmp, "panelix");
  report("panelix terminal", a);
  Run b = measure(wide, cg, tmp, "ncursesw");
  report("ncursesw forms", b);
  Run c = measure(narrow, cg, tmp, "ncurses");
  report("ncurses forms", c);
  const bool all_ok = a.ok && b.ok && c.ok;
  if (all_ok) {
    std::printf("\nbytes of one appended key:\n  panelix:  %s\n  ncursesw: %s\n  ncurses:  %s\n",
                escaped(a.sample).c_str(), escaped(b.sample).c_str(), escaped(c.sample).c_str());
    auto appended = [](const std::vector<size_t> &v) {
      return double(median(std::vector<size_t>(v.begin() + 1, v.end())));
    };
    auto appended_instr = [](const std::vector<long> &v) {
      return double(median(std::vector<long>(v.begin() + 1, v.end())));
    };
    for (const Run *r : {&b, &c}) {
      std::printf("ratio panelix/%s, appended key: bytes %.2f", r == &b ? "ncursesw" : "ncurses",
                  appended(a.bytes) / appended(r->bytes));
      if (cg)
        std::printf(", instructions %.2f", appended_instr(a.instr) / appended_instr(r->instr));
      std::printf("\n");
    }
  }
  if (all_ok && !std::getenv("PX_BENCH_KEEP"))
    (void)!std::system(("rm -rf '" + tmp + "'").c_str());
  else
    std::printf("logs and dumps kept in %s\n", tmp.c_str());
  return all_ok ? 0 : 1;
}
