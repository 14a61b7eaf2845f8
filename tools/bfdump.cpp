// bfdump: lists a block file (header, directory with tags, chains and sizes,
// free list), prints the bytes of a named block, and checks the file's
// integrity. The file is read whole and taken apart without trusting it, so
// damaged files can be inspected too.
//
//   bfdump FILE            header, directory, free list, then the check
//   bfdump -c FILE         the check only
//   bfdump -L FILE         gives lost blocks back to the free list, then checks
//   bfdump FILE NAME       the bytes of the named block on standard output
//   bfdump -r FILE NAME    the same, raw even when standard output is a terminal
//
// Lost blocks are blocks that no chain reaches and that are not on the free
// list, as a process killed while writing leaves them: wasted space, with no
// data at risk. The check reports them apart from damage.
//
// Exit status: 0 sound, 1 damaged (or the name is missing), 2 unreadable or
// usage, 3 sound but with lost blocks.
#include "px_bfile.h"
#include "storage/bfile_image.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace px::bfile;

namespace {

int usage() {
  std::fprintf(stderr, "usage: bfdump [-c] FILE      list (-c: only check) the file\n"
                       "       bfdump -L FILE        give lost blocks back to the free list\n"
                       "       bfdump [-r] FILE NAME print a named block (-r: raw on a terminal)\n"
                       "exit status: 0 sound, 1 damaged or no such name, 2 unreadable or usage,\n"
                       "             3 sound but with lost blocks (blocks in no chain)\n");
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
  size_t lost = 0;
  for (const Problem &p : img.problems)
    lost += p.leak;
  const size_t damage = img.problems.size() - lost;
  const int v = verdict(img.problems);
  if (v == BFILE_SOUND) {
    std::printf("check: sound\n");
    return v;
  }
  if (damage)
    std::printf("check: damaged, %zu problem%s\n", damage, damage == 1 ? "" : "s");
  else
    std::printf("check: sound, but with lost blocks (bfdump -L gives them back)\n");
  for (const Problem &p : img.problems)
    if (!p.leak) std::printf("  %s\n", p.text.c_str());
  for (const Problem &p : img.problems)
    if (p.leak) std::printf("  lost: %s\n", p.text.c_str());
  return v;
}

// Gives the lost blocks back when the file is otherwise sound.
int reclaim(const std::string &path, Image &img) {
  int v = verdict(img.problems);
  if (v == BFILE_DAMAGED) {
    report_check(img);
    std::fprintf(stderr, "bfdump: %s is damaged; nothing was changed\n", escape(path).c_str());
    return v;
  }
  if (v == BFILE_LOST) {
    // Block size 0: the open never creates a file that went missing meanwhile.
    bfile_type bf = bfile_Open(path.c_str(), 0, nullptr, 0);
    int n = bf ? bfile_Reclaim(bf) : -1;
    if (bf) bfile_Close(bf);
    if (n < 0) {
      std::fprintf(stderr, "bfdump: cannot give the lost blocks of %s back\n",
                   escape(path).c_str());
      return BFILE_DAMAGED;
    }
    std::printf("reclaimed: %d block%s\n", n, n == 1 ? "" : "s");
    Image again;
    std::string err;
    if (!load_image(path, again, err)) {
      std::fprintf(stderr, "bfdump: %s\n", err.c_str());
      return 2;
    }
    analyse(again);
    return report_check(again);
  }
  return report_check(img);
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
  bool check_only = false, raw = false, give_back = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
    if (std::strcmp(argv[i], "-c") == 0)
      check_only = true;
    else if (std::strcmp(argv[i], "-r") == 0)
      raw = true;
    else if (std::strcmp(argv[i], "-L") == 0)
      give_back = true;
    else if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    } else
      return usage();
  }
  int rest = argc - i;
  if (rest < 1 || rest > 2 || ((check_only || give_back) && rest != 1) || (raw && give_back))
    return usage();
  std::string path = argv[i];
  Image img;
  std::string err;
  if (!load_image(path, img, err)) {
    std::fprintf(stderr, "bfdump: %s\n", err.c_str());
    return 2;
  }
  analyse(img);
  if (give_back) return reclaim(path, img);
  if (rest == 2) return dump(img, argv[i + 1], raw);
  if (!check_only) list(path, img);
  return report_check(img);
}
