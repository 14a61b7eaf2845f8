// tsy list FILE: one line per screen (name, class, size, field count) and per
// block of the designer's own ("_" names), aligned in columns.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

// Loads the screens of a file one at a time and gathers their rows as text, then measures the
// columns and prints, so standard output stays empty until the last block is done. Blocks that are
// not screens are not loaded and show their tag instead. A screen that fails costs its row and
// turns the status to kFailed, while the rest are still listed.
int run_list(int argc, char **argv, int first) {
  Args args = parse_args("list", argc, argv, first, {});
  if (args.help) return print_command_help(*find_command("list"));
  need_positional("list", args, 1, 1, "FILE");

  QuietDisplay display;
  ScreenFile file(args.positional[0]);
  struct Row {
    std::string name, cls, size, fields;
  };
  std::vector<Row> rows;
  int status = kOk;
  for (const std::string &name : file.names()) {
    if (!is_screen_name(name)) {
      rows.push_back(
          {name, "block", "tag " + std::to_string(bfile_Tag(file.get()->bf, name.c_str())), ""});
      continue;
    }
    try {
      LoadedScreen screen(file, name, true);
      const char *cls = sfile_FuncNameOf(file.get()->tables, screen.win(), FSYMC_CLASS);
      int r = 0, c = 0;
      win_GetSize(screen.win(), &r, &c);
      std::string fields;
      if (screen.is_sed()) {
        int n = menu_FieldCount(sed_GetMenu(screen.sed()));
        fields = std::to_string(n) + (n == 1 ? " field" : " fields");
      }
      // The row copies cls into a string of its own before the screen closes at the end of this
      // block.
      rows.push_back(
          {name, cls ? cls : "?", std::to_string(r) + " x " + std::to_string(c), fields});
    } catch (const Failure &e) {
      std::fprintf(stderr, "tsy: %s\n", e.what());
      status = kFailed;
    }
  }
  size_t w[3] = {0, 0, 0};
  for (const Row &r : rows) {
    w[0] = std::max(w[0], r.name.size());
    w[1] = std::max(w[1], r.cls.size());
    w[2] = std::max(w[2], r.size.size());
  }
  for (const Row &r : rows) {
    // With names "a" and "menu", w[0] is 4: "a" gets 4 - 1 + 2 = 5 blanks and "menu" gets 2.
    std::string line = r.name + std::string(w[0] - r.name.size() + 2, ' ') + r.cls +
                       std::string(w[1] - r.cls.size() + 2, ' ') + r.size;
    if (!r.fields.empty()) line += std::string(w[2] - r.size.size() + 2, ' ') + r.fields;
    std::printf("%s\n", line.c_str());
  }
  return status;
}

} // namespace tsy
