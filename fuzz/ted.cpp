// Fuzz target for the text editor: a file read into a ted, edited with the
// keys the input chooses, and written out again. Reading and writing must
// never crash, leak or trip a sanitizer; a ted editing a string variable must
// never write past it and must leave it ended by a NUL; and without wrapping,
// the written text read back and written again gives the same bytes.
//
// Input: byte 0 the settings, bytes 1-2 the length of the file part (little
// endian, cut to what is there and to 4096), then the file part, then the
// keys. The keys may grow a file's text to 12,000 characters.
//   settings bit 0: ted_Past instead of ted_Follow
//            bit 1: the file through ted_ReadFile (a temporary file) instead
//                   of ted_Read on a memory stream
//            bits 2-3: no wrapping, or wrapping at 8, 20 or 60 columns
//            bit 4: a tab size of 3 instead of 8
//            bit 5: the ted edits a 48-byte string variable (the file part is
//                   its start value) instead of a file
//            bit 6: written with join set (wrapped lines not ended)
// Each key byte is a key from the table below, or from 0xC0 up three bytes
// for a mouse event (see demo_events.h). The table holds letters, blanks,
// accented and line-drawing characters, the moving keys, block marking, cut,
// copy and paste, and Alt-S and Alt-R, whose dialogs and "Replace?" question
// take the keys that follow (letters, Enter, y, n, g). When the keys are
// used up, Escapes close a dialog, end a replace run and leave the ted.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_events.h"
#include "panelix.h"
#include "px_memdisp.h"

namespace {

constexpr int kKeys[] = {
    'a',           'b',       'x',           ' ',           'y',           'n',
    'g',           'G',       'a',           'b',           0x82 /* e */,  0xC4 /* line */,
    '\t',          KEY_ENTER, KEY_TAB,       KEY_BACKSPACE, KEY_DEL,       KEY_INS,
    KEY_LEFT,      KEY_RIGHT, KEY_UP,        KEY_DOWN,      KEY_HOME,      KEY_END,
    KEY_PGUP,      KEY_PGDN,  KEY_CTRL_HOME, KEY_CTRL_END,  KEY_CTRL_PGUP, KEY_CTRL_PGDN,
    KEY_ALT_M,     KEY_ALT_C, KEY_GREYMINUS, KEY_GREYPLUS,  KEY_ALT_S,     KEY_ALT_R,
    KEY_CTRL_LEFT, KEY_ENTER, KEY_RIGHT,     KEY_DOWN};
constexpr int kNKeys = sizeof kKeys / sizeof kKeys[0];

constexpr size_t kVarSize = 48;
// The most characters a file's text may grow to by the keys (pasting a block
// again and again doubles it): edits far into one long line rescan the line
// from its start, so an unbounded text makes an input slow without finding
// more.
constexpr long kTextLimit = 12000;
constexpr size_t kFileMax = 4096;
struct Variable {
  char value[kVarSize];
  unsigned char guard[16];
};

// The temporary file of the ReadFile path, made once and reused.
const char *temp_path() {
  static std::string path = [] {
    char name[] = "/tmp/px_fuzz_ted_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path.c_str();
}

// The text written to memory; ok false when the write failed.
struct Written {
  std::string bytes;
  bool ok;
};

Written write_text(sed_type sed, int join) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  if (!f) std::abort();
  long n = ted_Write(sed, f, join);
  std::fclose(f);
  Written w{std::string(buf ? buf : "", len), n >= 0};
  std::free(buf);
  if (w.ok && static_cast<size_t>(n) != len) std::abort(); // the count is the bytes written
  return w;
}

bool read_text(sed_type sed, const std::string &bytes) {
  // A memory stream cannot be empty: an empty text comes from an empty file.
  FILE *f = bytes.empty() ? std::tmpfile()
                          : fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
  if (!f) std::abort();
  long n = ted_Read(sed, f);
  std::fclose(f);
  return n >= 0;
}

sed_type open_ted(void *var, int settings) {
  menu_type menu = menu_Open();
  menu_Printf(menu, "@f[]", var, ted_funcs);
  menu_Flush(menu);
  sed_type sed = sed_Open(menu);
  sed_SetBorder(sed, bd_std);
  sed_SetPosition(sed, 1, 1);
  sed_SetHeight(sed, 12);
  sed_SetWidth(sed, 50);
  sed_SetMouse(sed, sedmou_Ted);
  static constexpr int kWrap[4] = {TB_NOWRAP, 8, 20, 60};
  ted_SetWrapWidth(sed, kWrap[(settings >> 2) & 3]);
  ted_SetTabSize(sed, (settings & 0x10) ? 3 : 8);
  ted_SetMoveMethod(sed, (settings & 1) ? ted_Past : ted_Follow);
  if (var) ted_SetMaxSize(sed, kVarSize);
  return sed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool init = [] {
    px::fuzzdemo::init();
    return true;
  }();
  (void)init;
  if (size < 3 || size > 8192) return 0;
  const int settings = data[0];
  size_t flen = data[1] | (size_t(data[2]) << 8);
  if (flen > size - 3) flen = size - 3;
  if (flen > kFileMax) flen = kFileMax;
  const std::string file(reinterpret_cast<const char *>(data + 3), flen);
  const uint8_t *keys = data + 3 + flen;
  const size_t nkeys = size - 3 - flen;
  const bool with_var = settings & 0x20;

  Variable var;
  std::memset(&var, 0xA5, sizeof var);
  if (with_var) {
    size_t n = std::min(file.size(), kVarSize - 1);
    std::memcpy(var.value, file.data(), n);
    var.value[n] = '\0';
  }

  if (!disp_Init(def_ModeText, FNULL)) std::abort();
  hard_InitMouse();
  sedwin_ClassInit();
  sed_type sed = open_ted(with_var ? var.value : nullptr, settings);

  if (!with_var) {
    if (settings & 2) {
      FILE *f = std::fopen(temp_path(), "wb");
      if (!f) std::abort();
      std::fwrite(file.data(), 1, file.size(), f);
      std::fclose(f);
      if (ted_ReadFile(sed, temp_path()) < 0) std::abort();
    } else if (!read_text(sed, file)) {
      std::abort();
    }
    ted_SetMaxSize(sed, kTextLimit);
  }

  px::fuzzdemo::feed(keys, nkeys, kKeys, kNKeys);
  px::fuzzdemo::g_esc_sent = 0;
  sed_Repaint(sed);
  sed_Go(sed);

  const int join = (settings & 0x40) ? 1 : 0;
  Written first = write_text(sed, join);
  if (!first.ok) std::abort();
  // Without wrapping, the written bytes read back are the same text.
  if (((settings >> 2) & 3) == 0 && !with_var) {
    if (!read_text(sed, first.bytes)) std::abort();
    Written again = write_text(sed, join);
    if (!again.ok || again.bytes != first.bytes) std::abort();
  }
  sed_Close(sed);
  disp_Close();

  if (with_var) {
    for (unsigned char g : var.guard)
      if (g != 0xA5) std::abort();
    if (!std::memchr(var.value, '\0', kVarSize)) std::abort();
  }
  return 0;
}
