// tsy check FILE: the block file's integrity, then every screen's record
// (checked line by line without building anything) and a trial load of it.
// One line per problem; exit status 0 when sound, 1 when damaged.
#include <cstdio>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

namespace {

// Passed to bfile_Check as its untyped context: the callback receives only a message, so the path
// to print before it has to travel here.
struct Report {
  std::string path;
  int lines = 0;
};

void report_block_problem(void *ctx, const char *message) {
  auto *r = static_cast<Report *>(ctx);
  std::printf("%s: %s\n", r->path.c_str(), message);
  ++r->lines;
}

} // namespace

int run_check(int argc, char **argv, int first) {
  Args args = parse_args("check", argc, argv, first, {});
  // Help is answered before the FILE count is checked, so asking for it without a file is no usage
  // error.
  if (args.help) return print_command_help(*find_command("check"));
  need_positional("check", args, 1, 1, "FILE");
  const std::string &path = args.positional[0];

  Report report{path};
  const int verdict = bfile_Check(path.c_str(), report_block_problem, &report);
  if (verdict < 0) throw Failure(path + ": cannot be read as a block file");
  // Damage ends the run before any screen is opened; BFILE_LOST goes on and only adds a note to
  // the last line.
  if (verdict == BFILE_DAMAGED) {
    std::printf("%s: damaged block file\n", path.c_str());
    return kFailed;
  }

  int damaged = 0, screens = 0;
  // Declared before the file and the loaded screens, so it is destroyed after them.
  QuietDisplay display;
  ScreenFile file(path);
  for (const std::string &name : file.names()) {
    if (!is_screen_name(name)) continue;
    ++screens;
    std::string bytes;
    try {
      bytes = read_block(path, name);
    } catch (const Failure &e) {
      std::printf("%s\n", e.what());
      ++damaged;
      // Each failing step counts its screen once and skips the later steps, so damaged never
      // exceeds screens and one bad record does not hide the next.
      continue;
    }
    char error[256] = "";
    if (!sfile_ScanRecord(bytes.data(), static_cast<long>(bytes.size()), nullptr, nullptr, error,
                          sizeof error)) {
      std::printf("%s: screen \"%s\": %s\n", path.c_str(), name.c_str(), error);
      ++damaged;
      continue;
    }
    try {
      // Only the constructor's throw matters here; the screen is released at the end of this
      // block, before the next one loads.
      LoadedScreen screen(file, name, false);
    } catch (const Failure &e) {
      std::printf("%s\n", e.what());
      ++damaged;
    }
  }
  if (damaged) {
    std::printf("%s: %d of %d screen%s damaged\n", path.c_str(), damaged, screens,
                screens == 1 ? "" : "s");
    return kFailed;
  }
  std::printf("%s: sound, %d screen%s%s\n", path.c_str(), screens, screens == 1 ? "" : "s",
              verdict == BFILE_LOST ? " (lost blocks: bfdump -L gives them back)" : "");
  return kOk;
}

} // namespace tsy
