// Instructions per typed digit in a long field (long_funcs) and a money
// field (money_funcs), against a floor: a plain loop that does the same edit
// with strtol and snprintf (read the shown number, check it, format it
// right-aligned again). Keys go through the memory display and the sed's go
// loop, so the figure includes reading each key, the field's key function
// and repainting the field.
//
// Each case runs in a child of this program under
//   valgrind --tool=callgrind --collect-atstart=no
// which counts only the typing (CALLGRIND_TOGGLE_COLLECT around it); the
// script is fed to the display before counting starts. The script types the
// digits 1-8 and then a blank (which clears the field), kGroups times.
//
//   build/bench/bench_number_typing          (also part of `make bench`)
//   build/bench/bench_number_typing --child long|money|floor   (one case)
#include <valgrind/callgrind.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "panelix.h"
#include "px_memdisp.h"

namespace {

constexpr int kGroups = 200;
constexpr int kDigitsPerGroup = 8;
constexpr int kWidth = 12;

volatile long sink;

int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

int run_field(field_funcs_struct *funcs) {
  if (disp_Init(mem_mode, nullptr) != 1) return 1;
  long var = 0;
  menu_type m = menu_Open();
  menu_Printf(m, "@f[############]", &var, funcs);
  menu_Flush(m);
  sed_type sed = sed_Open(m);
  sed_Repaint(sed);
  std::string script;
  for (int g = 0; g < kGroups; ++g)
    script += "12345678 ";
  script += "{ENTER}";
  std::string errors;
  px::memdisp::feed_script(script, &errors);
  CALLGRIND_TOGGLE_COLLECT;
  sed_Go(sed);
  CALLGRIND_TOGGLE_COLLECT;
  sink = var;
  sed_Close(sed);
  disp_Close();
  return 0;
}

// The same edits done the plain way: the text read with strtol, the digit
// appended, the range checked, the text formatted again.
int run_floor() {
  char record[kWidth + 1];
  std::snprintf(record, sizeof record, "%*ld", kWidth, 0L);
  std::string keys;
  for (int g = 0; g < kGroups; ++g)
    keys += "12345678 ";
  CALLGRIND_TOGGLE_COLLECT;
  for (char k : keys) {
    errno = 0;
    long v = std::strtol(record, nullptr, 10);
    if (k == ' ') {
      v = 0;
    } else if (v <= (LONG_MAX - 9) / 10) {
      v = v * 10 + (k - '0');
    }
    if (errno != ERANGE) std::snprintf(record, sizeof record, "%*ld", kWidth, v);
  }
  CALLGRIND_TOGGLE_COLLECT;
  sink = std::strtol(record, nullptr, 10);
  return 0;
}

long callgrind_total(const char *self, const char *which) {
  std::string out = "/tmp/px_number_typing." + std::string(which) + ".cg";
  std::string cmd = std::string("valgrind --tool=callgrind --collect-atstart=no ") +
                    "--callgrind-out-file=" + out + " " + self + " --child " + which +
                    " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream in(out);
  long total = -1;
  for (std::string l; std::getline(in, l);)
    if (l.rfind("totals:", 0) == 0 || (total < 0 && l.rfind("summary:", 0) == 0))
      total = std::atol(l.c_str() + l.find(':') + 1);
  std::remove(out.c_str());
  return total;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    if (std::strcmp(argv[2], "long") == 0) return run_field(long_funcs);
    if (std::strcmp(argv[2], "money") == 0) return run_field(money_funcs);
    return run_floor();
  }
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
    std::printf("number typing: valgrind not found, nothing measured\n");
    return 0;
  }
  const double digits = kGroups * kDigitsPerGroup;
  long floor = callgrind_total(argv[0], "floor");
  std::printf("number typing, %d digits in groups of %d (each group then cleared), "
              "%d-position field\n",
              kGroups * kDigitsPerGroup, kDigitsPerGroup, kWidth);
  std::printf("  %-34s %8.0f instructions a digit\n", "floor (strtol, check, snprintf)",
              floor / digits);
  for (const char *which : {"long", "money"}) {
    long total = callgrind_total(argv[0], which);
    std::printf("  %-34s %8.0f instructions a digit   %5.1f x floor\n",
                (std::string(which) + " field").c_str(), total / digits,
                floor > 0 ? static_cast<double>(total) / floor : 0.0);
  }
  return 0;
}
