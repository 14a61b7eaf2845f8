// Paints one screen of a screen file on the memory display, as it stands
// before its go loop runs, and writes the display's dump:
//   corpus_paint FILE SCREEN DUMP
// The picture checks compare other renderings of the screen with it.
#include <cstdio>
#include <string>

#include "panelix.h"
#include "px_memdisp.h"

namespace {
int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }
} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: corpus_paint FILE SCREEN DUMP\n");
    return 2;
  }
  if (!disp_Init(memory_mode, nullptr)) return 1;
  sedwin_ClassInit();
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
  sfile_type sf = sfile_Open(argv[1], nullptr, nullptr, SFILE_TITLE, 1);
  win_type w = sf ? sfile_LoadScreen(sf, argv[2], 0) : nullptr;
  if (!w) {
    std::fprintf(stderr, "corpus_paint: %s: %s\n", argv[2], sf ? sfile_Error(sf) : "no file");
    if (sf) sfile_Close(sf);
    disp_Close();
    return 1;
  }
  sed_Repaint(reinterpret_cast<sed_type>(w));
  std::string dump = px::memdisp::dump();
  sed_Close(reinterpret_cast<sed_type>(w));
  sfile_Close(sf);
  disp_Close();
  FILE *f = std::fopen(argv[3], "wb");
  bool ok = f && std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
  if (f && std::fclose(f) != 0) ok = false;
  return ok ? 0 : 1;
}
