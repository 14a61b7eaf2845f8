// tsy gen FILE SCREEN: the C source that builds one screen, written by the
// code generator to standard output or to a file replaced only on success.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

// The date of generated headers: SOURCE_DATE_EPOCH when set (reproducible
// output), else today (nullptr).
const struct tm *header_date(struct tm *buf) {
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return nullptr;
  char *end = nullptr;
  long long v = std::strtoll(epoch, &end, 10);
  // strtoll stops at the first character that is not part of a number, so "12x" leaves end at the
  // x and is refused, while "0" gives the start of 1970 in UTC.
  if (*end || v < 0) throw UsageError("SOURCE_DATE_EPOCH must be a number of seconds");
  time_t t = static_cast<time_t>(v);
  if (!gmtime_r(&t, buf)) throw UsageError("SOURCE_DATE_EPOCH is out of range");
  return buf;
}

// Arguments, paths and the date are checked before the screen is loaded, and the output is opened
// only once the screen and template are, so a mistake in any of them leaves no temporary file. The
// field warnings come after the commit and do not change the exit status.
int run_gen(int argc, char **argv, int first) {
  Args args = parse_args("gen", argc, argv, first,
                         {{"-o", "--output", true},
                          {"--testcode", "", false},
                          {"--ansi", "", false},
                          {"--quotenp", "", false},
                          {"--name", "", true},
                          {"--template", "", true}});
  if (args.help) return print_command_help(*find_command("gen"));
  need_positional("gen", args, 2, 2, "FILE and SCREEN");
  const std::string &path = args.positional[0];
  const std::string &screen_name = args.positional[1];

  std::string routine = args.get("--name", screen_name);
  if (!is_c_identifier(routine)) {
    if (args.has("--name")) throw UsageError("gen: --name " + routine + " is not a C identifier");
    throw UsageError("gen: the screen name \"" + screen_name +
                     "\" is not a C identifier; give the routine's name with --name");
  }
  const std::string out_path = args.get("-o");
  const std::string tmpl_path = args.get("--template");
  if (!out_path.empty() && out_path != "-") {
    if (same_file(out_path, path))
      throw UsageError("gen: the output " + out_path + " is the screen file itself");
    // same_file is false unless both paths exist, so the plain comparison also catches one missing
    // name given for both.
    if (!tmpl_path.empty() && (same_file(out_path, tmpl_path) || out_path == tmpl_path))
      throw UsageError("gen: the output " + out_path + " is the template");
  }
  // date points into this buffer or is null, so the buffer has to live until the generator has
  // run.
  struct tm date_buf;
  const struct tm *date = header_date(&date_buf);

  // Destruction runs in reverse order: the screen closes before its file, and the file before the
  // display.
  QuietDisplay display;
  ScreenFile file(path);
  LoadedScreen screen(file, screen_name, true);
  if (!screen.is_sed())
    throw Failure(path + ": \"" + screen_name + "\" is not a screen with a menu");

  FILE *tmpl = nullptr;
  if (!tmpl_path.empty()) {
    tmpl = std::fopen(tmpl_path.c_str(), "r");
    if (!tmpl) throw Failure(tmpl_path + ": the template cannot be read");
  }
  // Closes the template on every way out, including a throw from Output or after a failed
  // generation.
  struct TemplateCloser {
    FILE *fp;
    ~TemplateCloser() {
      if (fp) std::fclose(fp);
    }
  } tmpl_closer{tmpl};

  Output out(out_path);
  // ctx holds bare pointers into this string, routine and path; shown_name() returns a temporary,
  // so its result needs a name to outlive the call.
  const std::string shown = out.shown_name();
  cgen_context ctx{};
  ctx.out = out.file();
  ctx.outname = shown.c_str();
  ctx.routine = routine.c_str();
  ctx.tmpl = tmpl;
  ctx.sed = screen.sed();
  ctx.screenfile = path.c_str();
  ctx.testcode = args.has("--testcode");
  ctx.quotenp = args.has("--quotenp");
  ctx.ansi = args.has("--ansi");
  ctx.lookup = file.get()->tables;
  ctx.date = date;
  if (!cgen_Generate(&ctx)) {
    std::string why = ctx.error[0] ? ctx.error : "the generator failed";
    throw Failure(path + ": screen \"" + screen_name + "\": " + why);
  }
  out.commit();
  auto warn = [](int n, const char *what) {
    if (n > 0) std::fprintf(stderr, "tsy: warning: %d field%s %s\n", n, n == 1 ? "" : "s", what);
  };
  warn(ctx.novarname, "with a variable type but no variable name");
  warn(ctx.notype, "without a variable type");
  warn(ctx.nofuncs, "without field funcs");
  return kOk;
}

} // namespace tsy
