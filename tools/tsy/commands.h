// The tsy commands: each runs on the arguments after its name and answers the
// exit status; usage errors and failures are thrown (options.h).
#pragma once

namespace tsy {

struct Command {
  const char *name;
  const char *synopsis; // one usage line
  const char *help;     // the text of "tsy CMD --help" after the usage line
  int (*run)(int argc, char **argv, int first);
};

int run_list(int argc, char **argv, int first);
int run_gen(int argc, char **argv, int first);
int run_sym(int argc, char **argv, int first);
int run_dump(int argc, char **argv, int first);
int run_check(int argc, char **argv, int first);
int run_show(int argc, char **argv, int first);
int run_render(int argc, char **argv, int first);
int run_pack(int argc, char **argv, int first);

// The command table (ends with a null name) and the help of one command.
extern const Command kCommands[];
const Command *find_command(const char *name);
// Prints "usage: SYNOPSIS" and the help text of a command.
int print_command_help(const Command &cmd);

} // namespace tsy
