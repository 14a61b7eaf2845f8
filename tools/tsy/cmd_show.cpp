// tsy show FILE SCREEN: runs a screen on the display (the terminal, or the
// memory display under PANELIX_DISPLAY=memory), then prints its fields'
// variables on standard output (see variables.h for the format).
#include <cstdio>

#include "commands.h"
#include "common.h"
#include "options.h"
#include "variables.h"

namespace tsy {

namespace {

// The display opened the way a generated program opens it.
struct ProgramDisplay {
  ProgramDisplay() {
    if (!disp_Init(def_ModeText, nullptr)) throw Failure("the display cannot be opened");
    hard_InitMouse();
    init_screen_classes();
  }
  ~ProgramDisplay() {
    if (disp_IsOpen()) disp_Close();
  }
};

} // namespace

int run_show(int argc, char **argv, int first) {
  Args args = parse_args("show", argc, argv, first, {});
  if (args.help) return print_command_help(*find_command("show"));
  need_positional("show", args, 2, 2, "FILE and SCREEN");
  const std::string &path = args.positional[0];
  const std::string &name = args.positional[1];

  std::string output;
  {
    // The file and the name are checked before the display takes the
    // terminal, so that their errors need no display.
    ScreenFile file(path);
    if (!bfile_Exists(file.get()->bf, name.c_str()))
      throw Failure(path + ": no screen named \"" + name + "\"");
    ProgramDisplay display;
    LoadedScreen screen(file, name, false);
    if (!screen.is_sed()) throw Failure(path + ": \"" + name + "\" is not a screen with a menu");
    sed_Repaint(screen.sed());
    sed_Go(screen.sed());
    // The values are gathered while the screen exists and printed once the
    // display is closed, so that they never land on the screen.
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    if (!mem) throw Failure("out of memory");
    print_variables(mem, file.get()->tables, screen.sed());
    std::fclose(mem);
    output.assign(buf, len);
    std::free(buf);
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  return std::fflush(stdout) == 0 ? kOk : kFailed;
}

} // namespace tsy
