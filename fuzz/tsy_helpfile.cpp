// Fuzz target: the bytes are a help file. The index is built from them and
// help is asked for a few chapters and paragraphs (some from the bytes: any
// chapter from 0 to 70, or one far outside the index's range), with
// keys fed to the memory display so that the viewer runs, follows references,
// goes back and ends when the keys run out. Nothing may crash or exit.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "designer/tsy.h"
#include "px_keys.h"
#include "px_memdisp.h"
#include "px_window.h"

namespace {

int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }
void no_display() {}

// A chapter from one byte: 0 to 70 (every chapter the designer asks for, and
// some past them), else a number no index holds, negative or huge.
int chapter_of(uint8_t b) {
  static const int outside[] = {-1, -2, 71, 99, 1000, 32767, -32768, INT_MAX, INT_MIN};
  return b <= 70 ? b : outside[static_cast<size_t>(b - 71) % std::size(outside)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!disp_Init(mem_mode, nullptr)) return 0;
  // When the keys run out the viewer reads "no input" and leaves.
  px::memdisp::set_on_keys_ended([] {});
  FILE *fp = std::tmpfile();
  if (!fp) {
    disp_Close();
    return 0;
  }
  if (size) std::fwrite(data, 1, size, fp);
  std::rewind(fp);
  const size_t textsize = size && (data[0] & 1) ? 64 : TSY_HELPTEXT;
  if (tsy_HelpInit(fp, no_display, textsize,
                   (size > 1 && (data[1] & 1)) ? nullptr : &tsy_HelpColors) != 0) {
    std::fclose(fp);
  } else {
    const int keys[] = {KEY_ENTER,     KEY_RIGHT, KEY_ENTER, KEY_DOWN,      'a',     KEY_ENTER,
                        KEY_BACKSPACE, KEY_UP,    KEY_ENTER, KEY_BACKSPACE, KEY_END, KEY_ENTER};
    const int asks[][2] = {{1, 0},
                           {2, 1},
                           {size > 2 ? chapter_of(data[2]) : 3, size > 3 ? data[3] % 8 : 0},
                           {size > 4 ? chapter_of(data[4]) : 69, size > 5 ? data[5] % 12 - 1 : 0}};
    for (const auto &a : asks) {
      for (int k : keys)
        px::memdisp::feed_key(k);
      tsy_Help(a[0], a[1]);
      px::memdisp::clear_input();
    }
    tsy_HelpFree();
  }
  px::memdisp::set_on_keys_ended(nullptr);
  disp_Close();
  return 0;
}
