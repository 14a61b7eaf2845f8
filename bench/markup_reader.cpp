// Speed of the markup reader against snprintf of the same text: a full 80x25
// screen of text with numbers (menu_Printf with conversions, and the checked
// reader on the expanded text), and a form of 24 fields. Prints the time per
// screen and the ratio to snprintf formatting the same characters.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "px_menu.h"

namespace {

field_funcs_struct funcs[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, -15}};
char var[64];
volatile int sink;

template <typename F> double ns_per_call(F &&f, int reps) {
  std::vector<double> runs;
  for (int r = 0; r < 7; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
      f();
    auto t1 = std::chrono::steady_clock::now();
    runs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / reps);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

const char *kRow = "Row %02d: the quick brown fox jumps over the lazy dog, %5d items %6.2f\n";

void report(const char *what, double markup, double printf_ns) {
  std::printf("%-44s %9.0f ns   snprintf %8.0f ns   ratio %5.1f\n", what, markup, printf_ns,
              markup / printf_ns);
}

} // namespace

int main() {
  const int reps = 2000;
  // 25 rows of text with conversions.
  double text_markup = ns_per_call(
      [] {
        menu_type m = menu_Open();
        for (int r = 0; r < 25; ++r)
          menu_Printf(m, kRow, r, r * 37, r * 1.25);
        menu_Close(m);
      },
      reps);
  double text_printf = ns_per_call(
      [] {
        char buf[128];
        int n = 0;
        for (int r = 0; r < 25; ++r)
          n += std::snprintf(buf, sizeof buf, kRow, r, r * 37, r * 1.25);
        sink = n;
      },
      reps * 10);
  report("menu_Printf, 25 rows of text", text_markup, text_printf);

  // The same text through the checked reader (no conversions left).
  std::vector<std::string> rows;
  for (int r = 0; r < 25; ++r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, kRow, r, r * 37, r * 1.25);
    rows.push_back(buf);
  }
  double text_checked = ns_per_call(
      [&] {
        menu_type m = menu_Open();
        for (auto &s : rows)
          menu_ReadMarkup(m, s.c_str(), nullptr, nullptr, nullptr);
        menu_Close(m);
      },
      reps);
  report("menu_ReadMarkup, the same 25 rows", text_checked, text_printf);

  // A form: 24 rows with a label and a field each.
  const char *kField = "@p[%d,2]Field %02d:@p[%d,14]@fd[@[40,#]]";
  double form_markup = ns_per_call(
      [&] {
        menu_type m = menu_Open();
        for (int r = 0; r < 24; ++r)
          menu_Printf(m, kField, r, r, r, var, funcs, "prompt");
        menu_Close(m);
      },
      reps);
  double form_printf = ns_per_call(
      [] {
        char buf[128];
        int n = 0;
        for (int r = 0; r < 24; ++r)
          n += std::snprintf(buf, sizeof buf, "@p[%d,2]Field %02d:@p[%d,14]@fd[@[40,#]]", r, r, r);
        sink = n;
      },
      reps * 10);
  report("menu_Printf, a form of 24 fields", form_markup, form_printf);
  return 0;
}
