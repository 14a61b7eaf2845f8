// bfdump: lists a block file (header, directory with tags, chains and sizes,
// free list), prints the bytes of a named block, and checks the file's
// integrity. The file is read whole and taken apart without trusting it, so
// damaged files can be inspected too.
//
//   bfdump FILE            header, directory, free list, then the check
//   bfdump -c FILE         the check only
//   bfdump FILE NAME       the bytes of the named block on standard output
//   bfdump -r FILE NAME    the same, raw even when standard output is a terminal
//
// Exit status: 0 sound, 1 damaged (or the name is missing), 2 unreadable or usage.
#include "storage/bfile_image.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace px::bfile;

namespace {

int usage() {
  std::fprintf(stderr, "usage: bfdump [-c] FILE\n       bfdump [-r] FILE NAME\n");
  return 2;
}

// "1-3 7 9-12": a chain in short form.
std::string chain_text(const std::vector<int> &blocks) {
  std::string out;
  for (size_t i = 0; i < blocks.size();) {
    size_t j = i;
    while (j + 1 < blocks.size() && blocks[j + 1] == blocks[j] + 1)
      ++j;
    if (!out.empty()) out += ' ';
    out += std::to_string(blocks[i]);
    if (j > i) out += (j == i + 1 ? " " : "-") + std::to_string(blocks[j]);
    i = j + 1;
  }
  return out.empty() ? "-" : out;
}

int report_check(const Image &img) {
  if (img.problems.empty()) {
    std::printf("check: sound\n");
    return 0;
  }
  std::printf("check: %zu problem%s\n", img.problems.size(), img.problems.size() == 1 ? "" : "s");
  for (const Problem &p : img.problems)
    std::printf("  %s\n", p.text.c_str());
  return 1;
}

void list(const std::string &path, const Image &img) {
  std::printf("file: %s (%zu bytes)\n", escape(path).c_str(), img.bytes.size());
  if (!img.header_ok) return;
  std::printf("title: \"%s\"\n", escape(img.title).c_str());
  std::printf("block size: %d  free list head: %d  blocks: %zu\n", img.blocksize, img.freehead,
              img.blocks.size());
  std::printf("directory: %zu bytes in blocks %s\n", size_t(img.directory.bytes),
              chain_text(img.directory.blocks).c_str());
  std::printf("  %-24s %6s %6s %8s  %s\n", "name", "tag", "first", "bytes", "chain");
  for (const Chain &c : img.entries)
    std::printf("  %-24s %6d %6d %8ld  %s%s\n", escape(c.name).c_str(), c.tag, c.first, c.bytes,
                chain_text(c.blocks).c_str(), c.complete ? "" : " (broken)");
  std::printf("free list: %zu blocks: %s%s\n", img.freelist.blocks.size(),
              chain_text(img.freelist.blocks).c_str(), img.freelist.complete ? "" : " (broken)");
}

int dump(const Image &img, const std::string &name, bool raw) {
  for (const Chain &c : img.entries) {
    if (c.name != name) continue;
    std::string bytes = chain_bytes(img, c);
    // Bytes from a file may hold terminal controls: escape them for a terminal.
    if (!raw && isatty(STDOUT_FILENO)) {
      std::string shown;
      size_t at = 0;
      while (at < bytes.size()) {
        size_t nl = bytes.find('\n', at);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        shown += escape(bytes.substr(at, end - at));
        if (nl != std::string::npos) shown += '\n';
        at = end + 1;
      }
      bytes = shown;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (!c.complete) {
      std::fprintf(stderr,
                   "bfdump: the chain of %s is damaged; only its readable part was printed\n",
                   c.label.c_str());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "bfdump: no block named \"%s\"\n", escape(name).c_str());
  return 1;
}

} // namespace

int main(int argc, char **argv) {
  bool check_only = false, raw = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
    if (std::strcmp(argv[i], "-c") == 0)
      check_only = true;
    else if (std::strcmp(argv[i], "-r") == 0)
      raw = true;
    else if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    } else
      return usage();
  }
  int rest = argc - i;
  if (rest < 1 || rest > 2 || (check_only && rest != 1)) return usage();
  std::string path = argv[i];
  Image img;
  std::string err;
  if (!load_image(path, img, err)) {
    std::fprintf(stderr, "bfdump: %s\n", err.c_str());
    return 2;
  }
  analyse(img);
  if (rest == 2) return dump(img, argv[i + 1], raw);
  if (!check_only) list(path, img);
  return report_check(img);
}
