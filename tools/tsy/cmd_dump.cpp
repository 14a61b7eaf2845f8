// tsy dump FILE [SCREEN] [--raw]: every line of a screen record with its
// number and what it means (nested bobs indented), or the record's bytes
// unchanged; without SCREEN every block of the file.
#include <cstdio>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

namespace {

struct Block {
  std::string name;
  int tag;
};

std::vector<Block> block_names(const std::string &path) {
  bfile_type bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, nullptr, 1);
  if (!bf) throw Failure(path + ": cannot be opened as a block file (tsy check tells more)");
  std::vector<Block> names;
  for (int i = 0, n = bfile_NameCount(bf); i < n; ++i)
    if (const char *name = bfile_NameAt(bf, i)) names.push_back({name, bfile_Tag(bf, name)});
  bfile_Close(bf);
  return names;
}

void print_line(void *, int lineno, int depth, const char *line, int length, const char *meaning) {
  std::string indent(static_cast<size_t>(depth < 0 ? 0 : depth) * 2, ' ');
  std::string text = shown_text(line, length < 0 ? 0 : static_cast<size_t>(length));
  if (meaning && *meaning)
    std::printf("%5d  %s%s [%s]\n", lineno, indent.c_str(), meaning, text.c_str());
  else
    std::printf("%5d  %s[%s]\n", lineno, indent.c_str(), text.c_str());
}

// A block that holds no screen record: its lines, numbered.
void print_plain(const std::string &bytes) {
  int lineno = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    print_line(nullptr, ++lineno, 0, bytes.data() + start, static_cast<int>(end - start), "");
    start = end + 1;
  }
}

// Prints one record; false when it is damaged (the fault on both outputs).
bool dump_record(const std::string &path, const std::string &name, const std::string &bytes) {
  char error[256] = "";
  if (sfile_ScanRecord(bytes.data(), static_cast<long>(bytes.size()), print_line, nullptr, error,
                       sizeof error))
    return true;
  std::printf("       damaged: %s\n", error);
  std::fflush(stdout);
  std::fprintf(stderr, "tsy: %s: screen \"%s\": %s\n", path.c_str(), name.c_str(), error);
  return false;
}

} // namespace

int run_dump(int argc, char **argv, int first) {
  Args args = parse_args("dump", argc, argv, first, {{"--raw", "", false}});
  if (args.help) return print_command_help(*find_command("dump"));
  need_positional("dump", args, 1, 2, "FILE");
  const std::string &path = args.positional[0];
  if (args.has("--raw") && args.positional.size() < 2)
    throw UsageError("dump: --raw needs a SCREEN");
  std::vector<Block> names = block_names(path);

  if (args.positional.size() == 2) {
    const std::string &name = args.positional[1];
    bool found = false;
    for (const Block &b : names)
      found = found || b.name == name;
    if (!found) throw Failure(path + ": no screen named \"" + name + "\"");
    std::string bytes = read_block(path, name);
    if (args.has("--raw")) {
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      return std::fflush(stdout) == 0 ? kOk : kFailed;
    }
    if (!is_screen_name(name)) {
      print_plain(bytes);
      return kOk;
    }
    return dump_record(path, name, bytes) ? kOk : kFailed;
  }

  int status = kOk;
  bool first_block = true;
  for (const Block &b : names) {
    const std::string &name = b.name;
    std::string bytes = read_block(path, name);
    std::printf("%s== %s (tag %d, %zu bytes)\n", first_block ? "" : "\n", name.c_str(), b.tag,
                bytes.size());
    first_block = false;
    if (!is_screen_name(name))
      print_plain(bytes);
    else if (!dump_record(path, name, bytes))
      status = kFailed;
  }
  return status;
}

} // namespace tsy
