// Command-line parsing shared by the tsy commands (see options.h).
#include "options.h"

#include <cstring>

namespace tsy {

namespace {

// Turns a command's arguments into an Args. parse_args walks argv once, sorting words into
// positionals and options, and looks up each option through find_spec, which accepts either
// spelling. need_positional checks the number of positionals separately, since parse_args itself
// accepts any count.
const OptionSpec *find_spec(const std::vector<OptionSpec> &specs, const std::string &name) {
  for (const OptionSpec &s : specs)
    if (name == s.name || (s.alias && *s.alias && name == s.alias)) return &s;
  return nullptr;
}

} // namespace

Args parse_args(const std::string &cmd, int argc, char **argv, int first,
                const std::vector<OptionSpec> &specs) {
  Args args;
  bool options_end = false;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    // A lone "-" is shorter than two characters and so counts as positional.
    if (options_end || a.size() < 2 || a[0] != '-') {
      args.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      args.help = true;
      continue;
    }
    std::string name = a, value;
    bool inline_value = false;
    // Only the double-dash form is split, at its first '=': "--name=a=b" gives the value "a=b".
    if (a.rfind("--", 0) == 0) {
      size_t eq = a.find('=');
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inline_value = true;
      }
    }
    const OptionSpec *spec = find_spec(specs, name);
    if (!spec) throw UsageError(cmd + ": unknown option " + name);
    // Compared by the spec's first name, so an option and its alias together also count as twice.
    if (args.has(spec->name)) throw UsageError(cmd + ": option " + name + " given twice");
    if (spec->takes_value) {
      if (!inline_value) {
        if (i + 1 >= argc) throw UsageError(cmd + ": option " + name + " needs a value");
        value = argv[++i];
      }
      if (value.empty()) throw UsageError(cmd + ": option " + name + " needs a value");
    } else if (inline_value) {
      throw UsageError(cmd + ": option " + name + " takes no value");
    }
    // A flag is stored with an empty value, which is what makes has() true for it.
    args.values[spec->name] = value;
  }
  return args;
}

void need_positional(const std::string &cmd, const Args &args, size_t min, size_t max,
                     const char *what) {
  if (args.positional.size() < min)
    throw UsageError(cmd + ": missing " + what + " (see tsy " + cmd + " --help)");
  if (args.positional.size() > max)
    throw UsageError(cmd + ": unexpected argument " + args.positional[max]);
}

} // namespace tsy
