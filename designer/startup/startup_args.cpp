// The command line: options, the usage text, the demo file name made from a
// keystroke file name, and wildcard expansion of file arguments.
#include <cctype>
#include <cstring>

#include "startup_internal.h"
#include "tsy.h"

namespace tsy_startup {

const char kUsage[] =
    "\n-m monochrome mode, -43 43 line mode, -p[file] playback mode,\t\t\t\t-r[file] record "
    "mode, -d[file] demo .tsy file, [files (wildcards ok)]";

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
    std::printf("%s\n", kUsage);
    std::fflush(stdout);
    return 0;
  case Action::Unknown:
    std::fprintf(stderr, "tessary: unknown option '%s'%s\n", o.unknown.c_str(), kUsage);
    return 1;
  case Action::Run:
    break;
  }
  return 0;
}

} // namespace tsy_startup

namespace {

// A literal name may be added only when it is a plain name: no wildcards, and
// within the index's name length (a longer one would be cut to another name).
bool literal_ok(const char *name) {
  return *name && !std::strpbrk(name, "*?") && std::strlen(name) <= NINDEX_NAMEMAX;
}

void add_name(nindex list, const char *name) {
  if (std::strlen(name) > NINDEX_NAMEMAX) {
    tsy_startup::defer_message(std::string("File name too long: ") + name);
    return;
  }
  nindex_Add(list, name, nullptr);
}

} // namespace

extern "C" nindex tsy_AddFiles(nindex list, const char *pattern, int kinds, int keepdir,
                               int literal) {
  if (!list || !pattern || !*pattern) return list;
  int found = 0;
  // Only a pattern with wildcards is searched: a plain name is itself, so a
  // file whose name looks like a pattern is never taken for another.
  if (std::strpbrk(pattern, "*?")) {
    if (dir_search *s = dir_Open(pattern, kinds)) {
      dir_entry e;
      while (dir_Next(s, &e)) {
        const char *name = e.name;
        if (!keepdir) {
          const char *slash = std::strrchr(name, '/');
          if (slash) name = slash + 1;
        }
        add_name(list, name);
        ++found;
      }
      dir_Close(s);
    }
  }
  if (!found && literal) {
    const char *name = pattern;
    if (!keepdir) {
      const char *slash = std::strrchr(pattern, '/');
      if (slash) name = slash + 1;
    }
    if (literal_ok(name))
      add_name(list, name);
    else if (std::strlen(name) > NINDEX_NAMEMAX)
      tsy_startup::defer_message(std::string("File name too long: ") + name);
  }
  return list;
}
