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

void print_line(int lineno, int depth, const std::string &text, const char *meaning) {
  std::string indent(static_cast<size_t>(depth < 0 ? 0 : depth) * 2, ' ');
  std::string shown = shown_text(text.data(), text.size());
  if (meaning && *meaning)
    std::printf("%5d  %s%s [%s]\n", lineno, indent.c_str(), meaning, shown.c_str());
  else
    std::printf("%5d  %s[%s]\n", lineno, indent.c_str(), shown.c_str());
}

// The physical lines of a block's bytes (a last line without its newline
// counts too).
std::vector<std::string> lines_of(const std::string &bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A block that holds no screen record: its lines, numbered.
void print_plain(const std::string &bytes) {
  int lineno = 0;
  for (const std::string &l : lines_of(bytes))
    print_line(++lineno, 0, l, "");
}

struct Told {
  int depth;
  std::string text, meaning;
};

void collect(void *ctx, int lineno, int depth, const char *line, int length, const char *meaning) {
  auto *told = static_cast<std::vector<std::pair<int, Told>> *>(ctx);
  told->push_back({lineno,
                   {depth, std::string(line, length < 0 ? 0 : static_cast<size_t>(length)),
                    meaning ? meaning : ""}});
}

// Prints one record; false when it is damaged (the fault on both outputs).
// The checker tells every line but the characters of text chunks: those are
// the lines between the lines it told, and the start of a told line that
// holds more than what it told (a chunk not ending in a line end).
bool dump_record(const std::string &path, const std::string &name, const std::string &bytes) {
  char error[256] = "";
  std::vector<std::pair<int, Told>> told;
  const int sound = sfile_ScanRecord(bytes.data(), static_cast<long>(bytes.size()), collect, &told,
                                     error, sizeof error);
  const std::vector<std::string> lines = lines_of(bytes);
  int next = 1, depth = 0;
  for (const auto &[lineno, t] : told) {
    for (; next < lineno && next <= static_cast<int>(lines.size()); ++next)
      print_line(next, depth, lines[static_cast<size_t>(next - 1)], "text");
    if (lineno >= 1 && lineno <= static_cast<int>(lines.size())) {
      const std::string &whole = lines[static_cast<size_t>(lineno - 1)];
      if (whole.size() > t.text.size() && whole.ends_with(t.text))
        print_line(lineno, depth, whole.substr(0, whole.size() - t.text.size()), "text");
    }
    depth = t.depth;
    print_line(lineno, depth, t.text, t.meaning.c_str());
    next = lineno + 1;
  }
  if (sound) return true;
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
