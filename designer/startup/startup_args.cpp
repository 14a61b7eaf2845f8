// The command line: options, the usage text, the demo file name made from a
// keystroke file name, and wildcard expansion of file arguments.
#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "startup_internal.h"
#include "tsy.h"

namespace tsy_startup {

const char kUsage[] =
    "\n-m monochrome mode, -43 43 line mode, -p[file] playback mode,\t\t\t\t-r[file] record "
    "mode, -d[file] demo .tsy file, [files (wildcards ok)]";

const char kHelp[] =
    "usage: tessary [-m] [-43] [-c CONFIG] [-d DEMO] [-pFILE | -rFILE] [FILE...]\n"
    "Designs text-mode data-entry screens. A screen file (.tsy) opens the screens it\n"
    "had open when last left; any other file opens in a text editor screen.\n"
    "\n"
    "  -m           monochrome display\n"
    "  -43          43-line display\n"
    "  -c CONFIG    the configuration file instead of tsy.zor\n"
    "  -d DEMO      the screen file whose screens Ctrl-F10 shows\n"
    "  -pFILE       play the keys recorded in FILE back\n"
    "  -rFILE       record every key into FILE\n"
    "  -h, --help   this text\n"
    "\n"
    "tsy.zor and tsy.hlp are looked for along TSYPATH and PATH, beside the program\n"
    "and in its share/tessary folder; the work file goes to TSYTMP, TMPDIR or /tmp.\n";

Options parse(int argc, char **argv) {
  Options o;
  if (argc > 1 && argv[1] && (argv[1][0] == '?' || (argv[1][0] == '-' && argv[1][1] == '?'))) {
    o.action = Action::Usage;
    return o;
  }
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (!a) continue;
    if (a[0] != '-') {
      o.files.emplace_back(a);
      continue;
    }
    if (std::strcmp(a, "--help") == 0) {
      o.action = Action::Help;
      return o;
    }
    const char *rest = a[1] ? a + 2 : a + 1;
    // -c and -d need a name: "-c NAME" takes the next argument, as most
    // programs do, besides the attached "-cNAME".
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(a[1])));
    if ((letter == 'c' || letter == 'd') && !*rest && i + 1 < argc && argv[i + 1]) rest = argv[++i];
    switch (std::tolower(static_cast<unsigned char>(a[1]))) {
    case '4':
      o.big = true;
      break;
    case 'c':
      o.cfgname = rest;
      o.cfg_given = true;
      break;
    case 'd':
      o.demo = rest;
      break;
    case 'm':
      o.mono = true;
      break;
    case 'p':
      o.playback = true;
      o.keyfile = rest;
      break;
    case 'r':
      o.playback = false;
      o.keyfile = rest;
      break;
    case 'h':
      o.action = Action::Help;
      return o;
    default:
      o.action = Action::Unknown;
      o.unknown = a;
      return o;
    }
  }
  if (!o.keyfile.empty() && o.demo.empty()) o.demo = demo_name(o.keyfile);
  return o;
}

std::string demo_name(const std::string &keyfile) {
  const size_t slash = keyfile.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = keyfile.find('.', start);
  return (dot == std::string::npos ? keyfile : keyfile.substr(0, dot)) + ".tsy";
}

int print_action(const Options &o) {
  switch (o.action) {
  case Action::Usage:
    std::fputs(kUsage, stdout);
    std::fflush(stdout);
    return 0;
  case Action::Help:
    std::fputs(kHelp, stdout);
    std::fflush(stdout);
    return 0;
  case Action::Unknown:
    std::fprintf(stderr, "tessary: unknown option '%s'\n%s", o.unknown.c_str(), kHelp);
    return 1;
  case Action::Run:
    break;
  }
  return 0;
}

} // namespace tsy_startup

namespace {

// A name the designer can keep: shorter than TSY_PATHMAX (every path buffer
// holds it whole). A longer one is refused with a message, never cut.
bool fits(const char *name) {
  if (std::strlen(name) < TSY_PATHMAX) return true;
  tsy_startup::defer_message(std::string("File name too long: ") + std::string(name, 60) + "...");
  return false;
}

const char *without_dir(const char *name, int keepdir) {
  const char *slash = keepdir ? nullptr : std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

// 1 when name was not in the list yet.
int add_name(std::set<std::string> &list, const char *name) {
  return fits(name) && list.insert(name).second ? 1 : 0;
}

} // namespace

int tsy_AddFiles(std::set<std::string> &list, const char *pattern, int kinds, int keepdir,
                 int literal) {
  if (!pattern || !*pattern) return 0;
  int added = 0;
  bool found = false;
  // Only a pattern with wildcards is searched: a plain name is itself, so a
  // file whose name looks like a pattern is never taken for another.
  if (std::strpbrk(pattern, "*?") && fits(pattern)) {
    if (dir_search *s = dir_Open(pattern, kinds)) {
      dir_entry e;
      while (dir_Next(s, &e)) {
        added += add_name(list, without_dir(e.name, keepdir));
        found = true;
      }
      dir_Close(s);
    }
  }
  // A plain name not there yet is a file to be made; a pattern that matched
  // nothing names no file.
  if (!found && literal && !std::strpbrk(pattern, "*?")) {
    const char *name = without_dir(pattern, keepdir);
    if (*name) added += add_name(list, name);
  }
  return added;
}
