// What the start-up files share among themselves: the parsed command line,
// the work file's temporary directory and signal set-up, and the detail line
// printed under a start-up failure's message.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tsy_startup {

// What the command line asks for.
enum class Action {
  Run,     // start the designer
  Usage,   // "?" or "-?" first: the usage text, exit 0
  Help,    // -h / --help: the usage text and a newline, exit 0
  Unknown, // an option the program does not know: message, usage, exit 1
};

struct Options {
  Action action = Action::Run;
  std::string unknown; // the unknown option as given
  bool mono = false, big = false, playback = false;
  bool cfg_given = false;
  std::string cfgname = "tsy.zor";
  std::string demo;               // "" when none (derived from the keystroke file)
  std::string keyfile;            // "" when none
  std::vector<std::string> files; // file arguments in command-line order
};

// The usage text printed for '?', and the fuller one of -h and --help (also
// after an unknown option).
extern const char kUsage[];
extern const char kHelp[];

// Parses the arguments (argv[1] .. argv[argc-1]); never fails. Options are
// "-" and a letter in either case; only the second character counts, the
// rest of the argument is the name for -c, -d, -p and -r ("-c NAME" and
// "-d NAME" take the next argument when the rest is empty). An argument that
// does not begin with "-" is a file argument (absolute paths included).
Options parse(int argc, char **argv);

// The demo file name made from a keystroke file name: the name part's
// extension (from its first ".") becomes ".tsy", or ".tsy" is appended.
std::string demo_name(const std::string &keyfile);

// Prints the usage or the unknown-option message for a non-Run action and
// returns the exit status (0 or 1).
int print_action(const Options &o);

// The temporary directory of the work file: TSYTMP (a directory, with or
// without a trailing "/"), else $TMPDIR, else /tmp.
std::string temp_dir();

// Creates the work file (mkstemp, mode 0600) in temp_dir() as an empty
// screen file and opens it into tsy.work; prepares the path the signal
// handlers remove. False (with detail() set) on failure.
bool create_work_file();
// The SIGTERM/SIGHUP handlers that remove the work file (once it exists)
// before the signal takes its old course; installed before the display
// opens, so that the terminal display's handlers hand signals on to them.
void install_signal_handlers();

// A second line under a start-up failure's message ("" for none).
void set_detail(const std::string &text);
const std::string &detail();

// Messages to show on the status line once it is up (refused paths, a
// playback file that did not open).
void defer_message(const std::string &text);
void show_deferred_messages();

// The keystroke stream opened for -p or -r (NULL: none), opened before the
// display so that a failure is reported on standard error (and deferred to
// the status line). Only a regular file is used: a FIFO, device or folder
// is refused without waiting for it.
FILE *open_keyfile(const Options &o);

// Opens the file arguments (screen files and text files); the number of
// arguments that counted as loaded.
int open_file_arguments(const Options &o);

} // namespace tsy_startup
