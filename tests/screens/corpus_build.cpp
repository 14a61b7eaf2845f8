// Builds the screen corpus: corpus_build DIR writes DIR/corpus.tsy (every
// corpus screen), DIR/corpus.list (one line per screen: name, 1 when its
// generated program is compared with the loaded screen else 0, key script
// file or "-"), DIR/keys/NAME.keys, DIR/pictures/NAME.dump (the memory
// display's dump of the screen as built) and DIR/corpus_known.tsy (the
// screens of the list marked 1, which name only what the library has). Runs headless on the memory
// display.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "px_memdisp.h"
#include "tests/screens/corpus_screens.h"

namespace {

int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

bool write_file(const std::string &path, const std::string &text) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corpus_build DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::string file = dir + "/corpus.tsy";
  mkdir(dir.c_str(), 0777);
  mkdir((dir + "/keys").c_str(), 0777);
  mkdir((dir + "/pictures").c_str(), 0777);
  std::remove(file.c_str());

  if (!disp_Init(memory_mode, nullptr)) {
    std::fprintf(stderr, "corpus_build: the memory display does not open\n");
    return 1;
  }
  sedwin_ClassInit();
  sfile_type sf = sfile_Open(file.c_str(), nullptr, nullptr, SFILE_TITLE, 0);
  if (!sf) {
    disp_Close();
    std::fprintf(stderr, "corpus_build: cannot create %s\n", file.c_str());
    return 1;
  }
  corpus::Builder b(sf);
  bool ok = b.build_all();
  sfile_Close(sf);
  disp_Close();
  if (!ok) {
    std::fprintf(stderr, "corpus_build: %s\n", b.error().c_str());
    return 1;
  }

  for (const auto &[name, dump] : b.pictures())
    if (!write_file(dir + "/pictures/" + name + ".dump", dump)) {
      std::fprintf(stderr, "corpus_build: cannot write the picture of %s\n", name.c_str());
      return 1;
    }
  // The screens that name only what the library has, copied into a file of
  // their own (the symbol table of a file is refused for names that are not
  // C identifiers, and unknown names would not link).
  {
    std::string known = dir + "/corpus_known.tsy";
    std::remove(known.c_str());
    bfile_type from = bfile_Open(file.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 1);
    bfile_type to = bfile_Open(known.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    bool copied = from && to;
    for (const corpus::ScreenInfo &s : b.screens()) {
      if (!copied || !s.two_paths) continue;
      std::string rec;
      char buf[4096];
      int n;
      copied = bfile_OpenBlock(from, s.name.c_str(), BFILE_TAG_SCREEN);
      while (copied && (n = bfile_Read(from, buf, sizeof buf)) > 0)
        rec.append(buf, n);
      copied = copied && bfile_OpenBlock(to, s.name.c_str(), BFILE_TAG_SCREEN) &&
               bfile_Write(to, rec.data(), static_cast<int>(rec.size()));
    }
    if (from) bfile_Close(from);
    if (to) bfile_Close(to);
    if (!copied) {
      std::fprintf(stderr, "corpus_build: cannot write %s\n", known.c_str());
      return 1;
    }
  }
  std::string list;
  for (const corpus::ScreenInfo &s : b.screens()) {
    std::string keys = "-";
    if (s.two_paths) {
      keys = dir + "/keys/" + s.name + ".keys";
      if (!write_file(keys, s.keys + "\n")) {
        std::fprintf(stderr, "corpus_build: cannot write %s\n", keys.c_str());
        return 1;
      }
    }
    list += s.name + " " + (s.two_paths ? "1" : "0") + " " + keys + "\n";
  }
  if (!write_file(dir + "/corpus.list", list)) {
    std::fprintf(stderr, "corpus_build: cannot write the list\n");
    return 1;
  }
  std::printf("corpus_build: %zu screens in %s\n", b.screens().size(), file.c_str());
  return 0;
}
