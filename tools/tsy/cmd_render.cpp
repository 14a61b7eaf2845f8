// tsy render FILE SCREEN --svg|--html: paints a screen on the memory display
// (opened here, no terminal) and writes a picture of its cells.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "common.h"
#include "options.h"
#include "picture.h"

namespace tsy {

namespace {

// Paints one screen on a memory display, copies the cells into a grid and turns that into SVG or
// HTML text. The picture is finished, and the screen, file and display closed, before the output
// is opened, so a failed load or paint leaves no output behind. Row and column counts pass through
// one range check.
int count_option(const Args &args, const char *name, int fallback, int max) {
  if (!args.has(name)) return fallback;
  const std::string v = args.get(name);
  char *end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // "30x" leaves end at the x; a number too big for long comes back as LONG_MAX and fails the
  // upper limit.
  if (v.empty() || *end || n < 1 || n > max)
    throw UsageError(std::string("render: ") + name + " must be a number from 1 to " +
                     std::to_string(max));
  return static_cast<int>(n);
}

} // namespace

int run_render(int argc, char **argv, int first) {
  Args args = parse_args("render", argc, argv, first,
                         {{"--svg", "", false},
                          {"--html", "", false},
                          {"-o", "--output", true},
                          {"--rows", "", true},
                          {"--cols", "", true}});
  if (args.help) return print_command_help(*find_command("render"));
  need_positional("render", args, 2, 2, "FILE and SCREEN");
  // Equal answers mean that both or neither were given.
  if (args.has("--svg") == args.has("--html"))
    throw UsageError("render: give one of --svg and --html");
  const int rows = count_option(args, "--rows", 25, 50);
  const int cols = count_option(args, "--cols", 80, 80);
  const std::string &path = args.positional[0];
  const std::string &name = args.positional[1];
  const std::string out_path = args.get("-o");
  if (!out_path.empty() && same_file(out_path, path))
    throw UsageError("render: the output " + out_path + " is the screen file itself");

  std::string picture;
  {
    QuietDisplay display(rows);
    ScreenFile file(path);
    LoadedScreen screen(file, name, false);
    if (screen.is_sed())
      sed_Repaint(screen.sed());
    else
      win_Show(screen.win());
    // The display may have more rows than asked for: --rows 30 opens the 43-row mode, yet 30 is
    // passed here.
    Grid grid = grab_memory_display(rows, cols);
    picture = args.has("--svg") ? picture_svg(grid, name) : picture_html(grid, name);
  }
  Output out(out_path);
  // A short write sets the stream's error flag, which commit() tests.
  std::fwrite(picture.data(), 1, picture.size(), out.file());
  out.commit();
  return kOk;
}

} // namespace tsy
