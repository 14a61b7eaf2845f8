// tsy: the command-line tool for screen files. It lists, checks and dumps the
// screens a file holds, shows and renders them, and writes the C source of a
// screen or the symbol table of a file, and packs record files into a screen
// file (see tsy.1 and docs/tsy.md).
#include <cstdio>
#include <cstring>
#include <new>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

// Routes a command line to one of the tool's commands. The lookup, the general help and the help
// of one command all read kCommands, so a new row makes a command known to all three. main
// installs the fatal trap, calls run and turns exceptions into a message and an exit status, which
// lets a command report trouble by throwing UsageError or Failure. The row of null pointers must
// stay last, because the loops over the table stop at a null name.
const Command kCommands[] = {
    {"list", "tsy list FILE",
     "Lists the screens of FILE, one line each: name, class, size (rows x cols) and\n"
     "field count. Blocks whose names begin with \"_\" are listed as blocks.\n",
     run_list},
    {"gen",
     "tsy gen FILE SCREEN [-o OUT] [--testcode] [--ansi] [--quotenp] [--name ROUTINE] "
     "[--template T]",
     "Writes the C source that builds SCREEN (standard output by default).\n"
     "  -o OUT          write to OUT (replaced only when the whole source was written)\n"
     "  --testcode      add main and a static variable per field variable\n"
     "  --ansi          prototype-style parameter list\n"
     "  --quotenp       non-printing characters as octal escapes\n"
     "  --name ROUTINE  name of the generated function (default: the screen name)\n"
     "  --template T    copy T in place of the includes\n"
     "Fields without variable name, type or field funcs are reported as warnings.\n",
     run_gen},
    {"sym", "tsy sym FILE [-o OUT] [--name TABLE]",
     "Writes the symbol table source binding every name the screens of FILE use.\n"
     "  -o OUT        write to OUT (replaced only when the whole table was written)\n"
     "  --name TABLE  name of the array (default: the file's base name + \"_syms\",\n"
     "                or tsy_symtab when that is no C identifier)\n",
     run_sym},
    {"dump", "tsy dump FILE [SCREEN] [--raw]",
     "Prints every line of the screen's record with its number and what it means,\n"
     "nested bobs indented; without SCREEN every block of the file.\n"
     "  --raw  the record's bytes unchanged (SCREEN required)\n",
     run_dump},
    {"check", "tsy check FILE",
     "Checks the block file, then every screen's record and a trial load of it;\n"
     "one line per problem. Exit status 0 sound, 1 damaged.\n",
     run_check},
    {"show", "tsy show FILE SCREEN",
     "Runs SCREEN on the display, then prints each field's variable as\n"
     "\"name = value\" (the field's name, or \"field N\"). Headless with\n"
     "PANELIX_DISPLAY=memory, PANELIX_KEYS and PANELIX_SCREEN.\n",
     run_show},
    {"render", "tsy render FILE SCREEN --svg|--html [-o OUT] [--rows N --cols N]",
     "Paints SCREEN on the memory display and writes a picture of the cells.\n"
     "  --svg | --html  the picture's format\n"
     "  -o OUT          write to OUT (default standard output)\n"
     "  --rows N        rows of the picture (1-50; the display has 25, 43 or 50)\n"
     "  --cols N        columns of the picture (1-80)\n",
     run_render},
    {"pack", "tsy pack OUT FILE...",
     "Builds a new screen file OUT with one block per FILE, in the order given:\n"
     "the block is named after FILE's base name without its extension, has tag\n"
     "801 and holds FILE's bytes unchanged (a screen record, maybe followed by\n"
     "the time line and further lines). Each FILE's record is checked first; a\n"
     "damaged record or two FILEs giving one name leave OUT as it was. The same\n"
     "FILEs always give the same bytes.\n",
     run_pack},
    {nullptr, nullptr, nullptr, nullptr},
};

// Matches the whole name, so "ge" does not find "gen". Returns null without a message when nothing
// matches, leaving the wording of the error to the caller.
const Command *find_command(const char *name) {
  for (const Command *c = kCommands; c->name; ++c)
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

// Returns kOk so that a caller can hand the result straight back as the exit status.
int print_command_help(const Command &cmd) {
  std::printf("usage: %s\n\n%s", cmd.synopsis, cmd.help);
  return kOk;
}

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when the
// command is missing. In the second case run drops the returned kOk and gives kUsage.
int print_help(FILE *fp) {
  std::fprintf(fp, "usage: tsy COMMAND [ARGS]   (tsy COMMAND --help for one command)\n\n");
  for (const Command *c = kCommands; c->name; ++c)
    std::fprintf(fp, "  %s\n", c->synopsis);
  std::fprintf(fp, "\nexit status: 0 done, 1 the operation failed or the file is damaged,\n"
                   "             2 bad usage\n");
  return kOk;
}

int run(int argc, char **argv) {
  // Must come before argv[1] is used as a string: without arguments it is the null pointer that
  // ends argv.
  if (argc < 2) {
    print_help(stderr);
    return kUsage;
  }
  const char *name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
      std::strcmp(name, "help") == 0) {
    // "tsy help gen" prints the same text as "tsy gen --help" is meant to describe: the synopsis
    // and help of one row. Words after the command's name are ignored here.
    if (argc > 2) {
      if (const Command *c = find_command(argv[2])) return print_command_help(*c);
      throw UsageError(std::string("unknown command ") + argv[2]);
    }
    return print_help(stdout);
  }
  const Command *cmd = find_command(name);
  if (!cmd) {
    // A leading dash only changes the wording; both cases end as a usage error with status 2.
    if (name[0] == '-') throw UsageError(std::string("unknown option ") + name);
    throw UsageError(std::string("unknown command ") + name + " (tsy --help lists them)");
  }
  // The command's own arguments begin at index 2: in "tsy list FILE", argv[2] is FILE.
  return cmd->run(argc, argv, 2);
}

} // namespace
} // namespace tsy

int main(int argc, char **argv) {
  // Comes before run, so that the trap is in place for everything a command does.
  tsy::install_fatal_trap();
  try {
    // The first handler that fits wins, so the one for std::exception has to stay last. Placed
    // first, it would also catch UsageError and turn status 2 into 1.
    return tsy::run(argc, argv);
  } catch (const tsy::UsageError &e) {
    std::fprintf(stderr, "tsy: %s\n", e.what());
    return tsy::kUsage;
  } catch (const tsy::Failure &e) {
    std::fprintf(stderr, "tsy: %s\n", e.what());
    return tsy::kFailed;
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "tsy: out of memory\n");
    return tsy::kFailed;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "tsy: %s\n", e.what());
    return tsy::kFailed;
  }
}
