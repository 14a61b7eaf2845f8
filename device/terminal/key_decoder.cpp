// Terminal input decoder (see key_decoder.h).
#include "key_decoder.h"

#include <cstring>

#include "cp437_utf8.h"
#include "px_keys.h"

namespace px::term {

namespace {

// US-keyboard scan codes of the printable ASCII characters 0x20-0x7E.
constexpr uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34,
    0x35,                                                       //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                   // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // A-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                               // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // a-z
    0x1A, 0x2B, 0x1B, 0x29,                                           // {|}~
};

int scan_of(int ch) { return ch >= 0x20 && ch < 0x7F ? kScan[ch - 0x20] : 0; }

// Named keys and their codes plain, with Shift, with Ctrl and with Alt (the
// enhanced keyboard's codes; Shift with a grey key reads as the plain key,
// the shift state tells it apart).
enum Named {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Center,
  NamedCount
};
constexpr uint8_t kNamed[NamedCount][4] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4D, 0x4D, 0x74, 0x9D},
    {0x4B, 0x4B, 0x73, 0x9B}, {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3}, {0x4C, 0x4C, 0x8F, 0x4C},
};

uint16_t named_key(int k, uint8_t mods) {
  int col = mods & kModAlt ? 3 : mods & kModCtrl ? 2 : mods & kModShift ? 1 : 0;
  return uint16_t(kNamed[k][col] << 8);
}

// xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Super, 32 Meta).
uint8_t mods_of(long m) {
  if (m < 2 || m > 256) return 0;
  long b = m - 1;
  return uint8_t((b & 1 ? kModShift : 0) | (b & 34 ? kModAlt : 0) | (b & 4 ? kModCtrl : 0));
}

InputEvent key(size_t consumed, uint16_t code, uint8_t mods) {
  InputEvent e;
  e.kind = InputEvent::Key;
  e.consumed = consumed;
  e.key = code;
  e.mods = mods;
  return e;
}
InputEvent ignore(size_t consumed) {
  InputEvent e;
  e.kind = InputEvent::Ignore;
  e.consumed = consumed;
  return e;
}
InputEvent need_more() { return InputEvent{}; }

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot
// start one.
int utf8_len(uint8_t b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Decodes a UTF-8 character; -1: invalid, 0: incomplete.
int utf8_decode(const uint8_t *p, size_t n, char32_t &cp) {
  int len = utf8_len(p[0]);
  if (len == 0) return -1;
  if (size_t(len) > n) {
    for (size_t i = 1; i < n; ++i)
      if ((p[i] & 0xC0) != 0x80) return -1;
    return 0;
  }
  char32_t c = len == 1 ? p[0] : len == 2 ? p[0] & 0x1F : len == 3 ? p[0] & 0x0F : p[0] & 0x07;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    c = (c << 6) | (p[i] & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  cp = c;
  return len;
}

// A control byte as typed: Ctrl with a letter or symbol, or Tab, Enter,
// Backspace and Esc.
uint16_t control_key(uint8_t b) {
  switch (b) {
  case 0x00:
    return KEY_CTRL_2;
  case 0x08:
  case 0x7F:
    return KEY_BACKSPACE;
  case 0x09:
    return KEY_TAB;
  case 0x0D:
    return KEY_ENTER;
  case 0x1B:
    return KEY_ESC;
  case 0x1C:
    return KEY_CTRL_BS;
  case 0x1D:
    return 0x1B1D; // Ctrl-], which has no name of its own
  case 0x1E:
    return KEY_CTRL_6;
  case 0x1F:
    return KEY_CTRL_HYPHEN;
  default:
    return uint16_t(scan_of('a' + b - 1) << 8 | b);
  }
}

// Whether a control byte is typed with Ctrl held (Ctrl-letters, Ctrl-2, Ctrl-6,
// Ctrl-\ and the like), so that the shift state shows Ctrl; Tab, Enter, Esc
// and the two Backspace bytes are keys of their own.
bool typed_with_ctrl(uint8_t b) {
  switch (b) {
  case 0x08:
  case 0x09:
  case 0x0D:
  case 0x1B:
  case 0x7F:
    return false;
  default:
    return b < 0x20;
  }
}

// The keypad's digits 0-9 and their PC scan codes (the digits the keypad
// types with Num Lock on: the character with the key's own scan code).
constexpr uint8_t kPadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// A keypad key of the application keypad, by the final byte of its ESC O
// (or CSI 1;m) sequence: its PC code plain, with Ctrl and with Alt (the
// enhanced keyboard's codes for the grey keys; Shift reads as the plain key,
// the shift state tells it apart). A code 0 with Ctrl or Alt means "as a
// typed character with those modifiers".
struct PadKey {
  uint8_t final;
  uint16_t plain, ctrl, alt;
};
constexpr PadKey kPadKeys[] = {
    {'m', KEY_GREYMINUS, 0x8E00, 0x4A00}, // -
    {'k', KEY_GREYPLUS, 0x9000, 0x4E00},  // +
    {'j', KEY_PRTSC, 0x9600, 0x3700},     // * (the PC's grey star shares PrtSc's code)
    {'o', 0x352F, 0x9500, 0xA400},        // /
    {'M', KEY_ENTER, 0x1C0A, 0x1C00},     // Enter, as Enter with the same modifiers
    {'X', 0x0D3D, 0, 0},                  // =, which the PC keypad has not: as typed
    {'l', 0x332C, 0, 0},                  // , (VT100 keypad)
    {'n', 0x532E, 0x532E, 0x532E},        // .
};

// The key of an application keypad sequence's final byte, 0 when the final
// names no keypad key. The digits and the point type their characters
// whatever the modifiers, so that the keypad keeps typing numbers.
uint16_t keypad_key(uint8_t f, uint8_t mods) {
  if (f >= 'p' && f <= 'y') return uint16_t(kPadScan[f - 'p'] << 8 | ('0' + f - 'p'));
  for (const PadKey &k : kPadKeys) {
    if (k.final != f) continue;
    const uint16_t with = mods & kModAlt ? k.alt : mods & kModCtrl ? k.ctrl : k.plain;
    return with ? with : char_key(k.plain & 0xFF, mods);
  }
  return 0;
}

// The key a Unicode key code with modifiers stands for (CSI u and
// CSI 27;m;c~ report keys so); 0 when there is none.
uint16_t unicode_key(long cp, uint8_t mods) {
  switch (cp) {
  case 9:
    return mods & kModAlt ? 0xA500 : mods & kModCtrl ? 0x9400 : mods & kModShift ? 0x0F00 : 0x0F09;
  case 13:
  case 57414: // Enter and keypad Enter
    return mods & kModAlt ? 0x1C00 : mods & kModCtrl ? 0x1C0A : 0x1C0D;
  case 8:
  case 127:
    return mods & kModAlt ? 0x0E00 : mods & kModCtrl ? 0x0E7F : 0x0E08;
  case 27:
    return mods & kModAlt ? 0x0100 : 0x011B;
  default:
    break;
  }
  if (cp >= 57399 && cp <= 57427) { // kitty's keypad keys
    // 0-9, then . / * - + Enter = , as the application keypad's finals.
    static constexpr char kPadFinal[] = "pqrstuvwxynojmkMXl";
    static constexpr int kPadNamed[11] = {Left, Right, Up,  Down, PgUp,  PgDn,
                                          Home, End,   Ins, Del,  Center};
    const long i = cp - 57399;
    if (i < 18) return keypad_key(uint8_t(kPadFinal[i]), mods);
    return named_key(kPadNamed[i - 18], mods);
  }
  if (cp >= 0x20 && cp < 0x7F) return char_key(int(cp), mods);
  if (cp >= 0xA0 && cp <= 0x10FFFF && (cp < 0xE000 || cp > 0xF8FF)) {
    int c = typed_cp437(char32_t(cp));
    return c < 0 ? 0 : uint16_t(c);
  }
  return 0;
}

// The named key of a CSI or SS3 final byte, -1 when it names none.
int final_key(uint8_t f) {
  switch (f) {
  case 'A':
    return Up;
  case 'B':
    return Down;
  case 'C':
    return Right;
  case 'D':
    return Left;
  case 'H':
    return Home;
  case 'F':
    return End;
  case 'E':
    return Center;
  case 'P':
    return F1;
  case 'Q':
    return F2;
  case 'R':
    return F3;
  case 'S':
    return F4;
  default:
    return -1;
  }
}

// The named key of CSI n ~, -1 when it names none.
int tilde_key(long n) {
  switch (n) {
  case 1:
  case 7:
    return Home;
  case 2:
    return Ins;
  case 3:
    return Del;
  case 4:
  case 8:
    return End;
  case 5:
    return PgUp;
  case 6:
    return PgDn;
  case 11:
    return F1;
  case 12:
    return F2;
  case 13:
    return F3;
  case 14:
    return F4;
  case 15:
    return F5;
  case 17:
    return F6;
  case 18:
    return F7;
  case 19:
    return F8;
  case 20:
    return F9;
  case 21:
    return F10;
  case 23:
    return F11;
  case 24:
    return F12;
  default:
    return -1;
  }
}

// The button of a mouse report's button byte: 0-3 the three buttons or none;
// bit 6 a wheel (64+); bit 7 the extra buttons 8-11 (128+), which must not
// read as the first three.
int mouse_button(long cb) {
  if (cb & 128) return int(128 + (cb & 3));
  if (cb & 64) return int(64 + (cb & 3));
  return int(cb & 3);
}

struct Params {
  long v[8];
  int count = 0;
  uint8_t priv = 0; // '<', '=', '>' or '?' before the numbers
  bool inter = false;
  long get(int i, long dflt) const { return i < count && v[i] >= 0 ? v[i] : dflt; }
};

} // namespace

uint16_t char_key(int ch, uint8_t mods) {
  if (ch < 0 || ch > 0xFF) return 0;
  bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (mods & kModAlt) {
    if (letter) return uint16_t(scan_of(ch) << 8);
    if (ch >= '1' && ch <= '9') return uint16_t((0x78 + ch - '1') << 8);
    switch (ch) {
    case '0':
      return 0x8100;
    case '-':
      return 0x8200;
    case '=':
      return 0x8300;
    case '[':
    case ']':
    case ';':
    case '\'':
    case '`':
    case '\\':
    case ',':
    case '.':
    case '/':
      return uint16_t(scan_of(ch) << 8);
    default:
      break;
    }
  }
  if (mods & kModCtrl) {
    if (letter) {
      int l = (ch | 0x20) - 'a' + 1;
      return uint16_t(scan_of(ch) << 8 | l);
    }
    switch (ch) {
    case '2':
    case '@':
    case ' ':
      return 0x0300;
    case '6':
    case '^':
      return 0x071E;
    case '-':
    case '_':
      return 0x0C1F;
    case '\\':
      return 0x2B1C;
    case ']':
      return 0x1B1D;
    case '[':
      return 0x1A1B;
    default:
      break;
    }
  }
  if ((mods & kModShift) && ch >= 'a' && ch <= 'z') ch -= 0x20;
  return uint16_t(scan_of(ch) << 8 | ch);
}

InputEvent KeyDecoder::decode(const uint8_t *p, size_t n, bool more) {
  if (n == 0) return need_more();
  if (paste_) return decode_paste(p, n, more);
  uint8_t b = p[0];
  if (b == 0x1B) return decode_escape(p, n, more);
  if (b < 0x20 || b == 0x7F) return key(1, control_key(b), typed_with_ctrl(b) ? kModCtrl : 0);
  if (b < 0x7F) return key(1, char_key(b, 0), 0);
  char32_t cp = 0;
  int len = utf8_decode(p, n, cp);
  if (len == 0) return more ? need_more() : ignore(n);
  if (len < 0) return ignore(1);
  uint16_t k = unicode_key(long(cp), 0);
  return k ? key(size_t(len), k, 0) : ignore(size_t(len));
}

InputEvent KeyDecoder::decode_escape(const uint8_t *p, size_t n, bool more) {
  if (n == 1) return more ? need_more() : key(1, 0x011B, 0);
  uint8_t b = p[1];
  if (b == '[' || b == 'O') {
    InputEvent e = b == '[' ? decode_csi(p, n) : decode_ss3(p, n);
    if (e.kind != InputEvent::NeedMore || more) return e;
    // Cut short: a lone Alt-[ or Alt-O, else the fragment is dropped.
    if (n == 2) return key(2, char_key(b, kModAlt), kModAlt);
    return ignore(n);
  }
  if (b == 0x1B) return key(1, 0x011B, 0); // Esc pressed twice
  if (b < 0x20 || b == 0x7F) {
    // Alt with a control key: Alt-Tab, Alt-Enter, Alt-Backspace, Ctrl-Alt-letter.
    uint16_t k;
    switch (b) {
    case 0x09:
      k = 0xA500;
      break;
    case 0x0D:
      k = 0x1C00;
      break;
    case 0x08:
    case 0x7F:
      k = 0x0E00;
      break;
    default:
      k = b >= 1 && b <= 26 ? uint16_t(scan_of('a' + b - 1) << 8) : control_key(b);
      return key(2, k, uint8_t(kModAlt | kModCtrl));
    }
    return key(2, k, kModAlt);
  }
  if (b < 0x7F) return key(2, char_key(b, kModAlt), kModAlt);
  char32_t cp = 0;
  int len = utf8_decode(p + 1, n - 1, cp);
  if (len == 0) return more ? need_more() : ignore(n);
  if (len < 0) return key(1, 0x011B, 0);
  uint16_t k = unicode_key(long(cp), 0);
  return k ? key(size_t(len) + 1, k, kModAlt) : ignore(size_t(len) + 1);
}

InputEvent KeyDecoder::decode_csi(const uint8_t *p, size_t n) {
  // p[0] = ESC, p[1] = '['.
  size_t i = 2;
  if (i < n && p[i] == 'M') {
    // X10 mouse: three bytes follow, each value + 32.
    if (n < 6) return need_more();
    int cb = p[3] - 32, cx = p[4] - 33, cy = p[5] - 33;
    if (cb < 0 || cx < 0 || cy < 0) return ignore(6);
    InputEvent e;
    e.kind = InputEvent::Mouse;
    e.consumed = 6;
    e.mods = uint8_t((cb & 4 ? kModShift : 0) | (cb & 8 ? kModAlt : 0) | (cb & 16 ? kModCtrl : 0));
    e.mouse.col = cx;
    e.mouse.row = cy;
    e.mouse.motion = cb & 32;
    e.mouse.button = mouse_button(cb);
    e.mouse.release = !(cb & 192) && (cb & 3) == 3 && !e.mouse.motion;
    return e;
  }
  if (i < n && p[i] == '[') {
    // Linux console F1-F5: ESC [ [ A-E.
    if (n < 4) return need_more();
    if (p[3] >= 'A' && p[3] <= 'E') return key(4, named_key(F1 + (p[3] - 'A'), 0), 0);
    return ignore(3);
  }
  Params pr;
  long cur = -1;
  bool sub = false;
  if (i < n && p[i] >= 0x3C && p[i] <= 0x3F) pr.priv = p[i++];
  for (;; ++i) {
    if (i >= n) {
      if (n > kMaxSequence) return ignore(n);
      return need_more();
    }
    if (i >= kMaxSequence) return ignore(i);
    uint8_t c = p[i];
    if (c >= '0' && c <= '9') {
      if (!sub && !pr.inter) cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      if (cur > 1000000) cur = 1000000;
      continue;
    }
    if (c == ';') {
      if (pr.count < 8) pr.v[pr.count++] = cur;
      cur = -1;
      sub = false;
      continue;
    }
    if (c == ':') { // sub-parameters (alternate keys): only the first counts
      sub = true;
      continue;
    }
    if (c >= 0x3C && c <= 0x3F) { // private marker out of place
      pr.inter = true;
      continue;
    }
    if (c >= 0x20 && c <= 0x2F) {
      pr.inter = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) break;
    // A control byte or a non-ASCII byte inside: the sequence is broken. Drop
    // what came before it and decode the byte afresh.
    return ignore(i);
  }
  if (pr.count < 8) pr.v[pr.count++] = cur;
  const uint8_t f = p[i];
  const size_t used = i + 1;
  if (pr.inter) return ignore(used);

  if (pr.priv == '<') {
    if ((f != 'M' && f != 'm') || pr.count < 3) return ignore(used);
    long cb = pr.get(0, 0), cx = pr.get(1, 1), cy = pr.get(2, 1);
    if (cx < 1 || cy < 1 || cx > 10000 || cy > 10000) return ignore(used);
    InputEvent e;
    e.kind = InputEvent::Mouse;
    e.consumed = used;
    e.mods = uint8_t((cb & 4 ? kModShift : 0) | (cb & 8 ? kModAlt : 0) | (cb & 16 ? kModCtrl : 0));
    e.mouse.col = int(cx - 1);
    e.mouse.row = int(cy - 1);
    e.mouse.motion = cb & 32;
    e.mouse.button = mouse_button(cb);
    e.mouse.release = f == 'm';
    return e;
  }
  if (pr.priv) return ignore(used); // replies to queries

  const uint8_t mods = mods_of(pr.get(1, 1));
  switch (f) {
  case '~': {
    long k = pr.get(0, -1);
    if (k == 200) {
      paste_ = true;
      return ignore(used);
    }
    if (k == 27) { // xterm modifyOtherKeys: CSI 27 ; m ; c ~
      uint16_t code = unicode_key(pr.get(2, 0), mods);
      return code ? key(used, code, mods) : ignore(used);
    }
    int nk = tilde_key(k);
    return nk < 0 ? ignore(used) : key(used, named_key(nk, mods), mods);
  }
  case 'u': { // CSI code ; m u
    uint16_t code = unicode_key(pr.get(0, 0), mods);
    return code ? key(used, code, mods) : ignore(used);
  }
  case 'Z':
    return key(used, 0x0F00, uint8_t(mods | kModShift));
  default: {
    int nk = final_key(f);
    if (nk >= 0) return key(used, named_key(nk, mods), mods);
    // The application keypad with modifiers in the CSI form, CSI 1 ; m final.
    // Only that form: CSI 0 n and the like are replies, not keys.
    if (pr.count >= 2 && pr.get(0, 1) == 1)
      if (uint16_t k = keypad_key(f, mods)) return key(used, k, mods);
    return ignore(used); // focus reports and anything unknown
  }
  }
}

InputEvent KeyDecoder::decode_ss3(const uint8_t *p, size_t n) {
  // p[0] = ESC, p[1] = 'O'; a modifier may stand in between, alone
  // (ESC O 5 P, old terminals) or after a 1 (ESC O 1;5 m): the last number.
  size_t i = 2;
  long m = 1, cur = -1;
  while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';')) {
    if (p[i] == ';')
      cur = -1;
    else
      m = cur = (cur < 0 ? 0 : cur) * 10 + (p[i] - '0');
    if (++i >= 8) return ignore(i);
  }
  if (i >= n) return need_more();
  uint8_t f = p[i];
  size_t used = i + 1;
  uint8_t mods = mods_of(m);
  int nk = final_key(f);
  if (nk >= 0) return key(used, named_key(nk, mods), mods);
  if (uint16_t k = keypad_key(f, mods)) return key(used, k, mods); // application keypad
  if (f < 0x20 || f > 0x7E) return ignore(i);
  return ignore(used);
}

InputEvent KeyDecoder::decode_paste(const uint8_t *p, size_t n, bool more) {
  // Pasted text is characters only: line ends read as Enter and tabs as Tab;
  // no other control byte and no escape sequence acts as a key.
  static const char kEnd[] = "\x1b[201~";
  const size_t kEndLen = sizeof kEnd - 1;
  uint8_t b = p[0];
  if (b == 0x1B) {
    size_t m = n < kEndLen ? n : kEndLen;
    if (std::memcmp(p, kEnd, m) == 0) {
      if (m == kEndLen) {
        paste_ = false;
        return ignore(kEndLen);
      }
      if (more) return need_more();
    }
    return ignore(1);
  }
  if (b == '\r') {
    if (n == 1 && more) return need_more();
    return key(n > 1 && p[1] == '\n' ? 2 : 1, 0x1C0D, 0);
  }
  if (b == '\n') return key(1, 0x1C0D, 0);
  if (b == '\t') return key(1, 0x0F09, 0);
  if (b < 0x20 || b == 0x7F) return ignore(1);
  if (b < 0x7F) return key(1, char_key(b, 0), 0);
  char32_t cp = 0;
  int len = utf8_decode(p, n, cp);
  if (len == 0) return more ? need_more() : ignore(n);
  if (len < 0) return ignore(1);
  int c = typed_cp437(cp);
  return c >= 0 ? key(size_t(len), uint16_t(c), 0) : ignore(size_t(len));
}

} // namespace px::term
