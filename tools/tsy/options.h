// Command-line parsing shared by the tsy commands: positional arguments and
// options ("-o OUT", "--name ROUTINE", "--name=ROUTINE", flags such as
// "--ansi"), "--" ending the options, and the error type that every command
// throws for bad usage (exit status 2).
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsy {

// Exit statuses of the program.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Bad usage: the message is printed as "tsy: MESSAGE" with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failed operation: "tsy: MESSAGE" with status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One option a command takes. Names are given with their dashes ("-o",
// "--name"); alias is a second spelling or empty.
struct OptionSpec {
  const char *name;
  const char *alias;
  bool takes_value;
};

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values; // by the option's first name
  bool help = false;

  bool has(const std::string &name) const { return values.count(name) != 0; }
  std::string get(const std::string &name, const std::string &fallback = "") const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

// Parses argv[first..argc-1] for command cmd. "-h" and "--help" set help.
// Throws UsageError for an unknown option, a missing value or an option
// given twice.
Args parse_args(const std::string &cmd, int argc, char **argv, int first,
                const std::vector<OptionSpec> &specs);

// Checks the count of positional arguments; throws UsageError naming what is
// missing or surplus.
void need_positional(const std::string &cmd, const Args &args, size_t min, size_t max,
                     const char *what);

} // namespace tsy
