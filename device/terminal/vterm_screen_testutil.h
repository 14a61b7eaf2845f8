// Test helper: libvterm as a reference terminal. Bytes are fed in chunks of
// at most 4 KB (one huge write overflows libvterm's stack); cells, colours,
// attributes and the cursor are read back, and the bytes a key sends. Sequences libvterm does not
// know are listed in `unknown` (and DEC private modes it does not know are found by
// unknown_dec_modes).
#pragma once
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace px::term::testing {

struct VtCell {
  char32_t ch;
  int fg, bg; // palette index, -1 the default colour
  bool bold, ul, blink, rev;
};

class VtScreen {
public:
  VtScreen(int cols, int rows) : vt_(vterm_new(rows, cols)), scr_(vterm_obtain_screen(vt_)) {
    vterm_set_utf8(vt_, 1);
    static VTermScreenCallbacks cb{};
    cb.settermprop = [](VTermProp p, VTermValue *v, void *u) {
      auto *self = static_cast<VtScreen *>(u);
      if (p == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = v->boolean;
      if (p == VTERM_PROP_CURSORSHAPE) self->cursor_shape = v->number;
      if (p == VTERM_PROP_CURSORBLINK) self->cursor_blink = v->boolean;
      if (p == VTERM_PROP_ALTSCREEN) self->altscreen = v->boolean;
      if (p == VTERM_PROP_MOUSE) self->mouse = v->number;
      return 1;
    };
    cb.bell = [](void *u) {
      ++static_cast<VtScreen *>(u)->bells;
      return 1;
    };
    vterm_screen_set_callbacks(scr_, &cb, this);
    static VTermParserCallbacks fb{};
    fb.control = [](unsigned char c, void *u) {
      static_cast<VtScreen *>(u)->unknown.push_back("C0/C1 " + std::to_string(c));
      return 1;
    };
    fb.escape = [](const char *bytes, size_t len, void *u) {
      static_cast<VtScreen *>(u)->unknown.push_back("ESC " + std::string(bytes, len));
      return 1;
    };
    fb.csi = [](const char *leader, const long args[], int argcount, const char *intermed,
                char command, void *u) {
      std::string s = "CSI ";
      if (leader) s += leader;
      for (int i = 0; i < argcount; ++i) {
        if (i) s += ';';
        if (!CSI_ARG_IS_MISSING(args[i])) s += std::to_string(CSI_ARG(args[i]));
      }
      if (intermed) s += intermed;
      s += command;
      static_cast<VtScreen *>(u)->unknown.push_back(s);
      return 1;
    };
    fb.dcs = [](const char *command, size_t len, void *u) {
      static_cast<VtScreen *>(u)->unknown.push_back("DCS " + std::string(command, len));
      return 1;
    };
    vterm_screen_set_unrecognised_fallbacks(scr_, &fb, this);
    vterm_screen_enable_altscreen(scr_, 1);
    vterm_screen_reset(scr_, 1);
  }
  ~VtScreen() { vterm_free(vt_); }
  VtScreen(const VtScreen &) = delete;
  VtScreen &operator=(const VtScreen &) = delete;

  void feed(std::string_view s) {
    // Chunks of at most 4 KB, never cut inside a UTF-8 character (libvterm
    // does not join one split across writes).
    for (size_t i = 0; i < s.size();) {
      size_t n = std::min<size_t>(4096, s.size() - i);
      while (n > 1 && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        --n;
      vterm_input_write(vt_, s.data() + i, n);
      i += n;
    }
  }
  VtCell at(int col, int row) const {
    VTermScreenCell x;
    vterm_screen_get_cell(scr_, VTermPos{row, col}, &x);
    auto ix = [](const VTermColor &k) {
      if (VTERM_COLOR_IS_DEFAULT_FG(&k) || VTERM_COLOR_IS_DEFAULT_BG(&k)) return -1;
      return VTERM_COLOR_IS_INDEXED(&k) ? int(k.indexed.idx) : -2;
    };
    return {x.chars[0] ? char32_t(x.chars[0]) : U' ',
            ix(x.fg),
            ix(x.bg),
            bool(x.attrs.bold),
            bool(x.attrs.underline),
            bool(x.attrs.blink),
            bool(x.attrs.reverse)};
  }
  int cursor_col() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.col;
  }
  int cursor_row() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.row;
  }
  void resize(int cols, int rows) { vterm_set_size(vt_, rows, cols); }
  // The bytes this terminal sends for a key in the modes it is in now (the
  // keypad's application mode among them); replies still unread are dropped.
  std::string key_bytes(VTermKey k, VTermModifier m = VTERM_MOD_NONE) {
    char b[256];
    while (vterm_output_read(vt_, b, sizeof b) > 0) {
    }
    vterm_keyboard_key(vt_, k, m);
    return std::string(b, vterm_output_read(vt_, b, sizeof b));
  }

  bool cursor_visible = true, cursor_blink = false, altscreen = false;
  std::vector<std::string> unknown; // sequences libvterm does not know, as read
  int cursor_shape = 0, mouse = 0, bells = 0;

private:
  VTerm *vt_;
  VTermScreen *scr_;
};

// The DEC private modes set or reset in bytes (CSI ? n h, CSI ? n l) that
// libvterm does not know, as its mode report (DECRQM) answers; 1049, which it
// takes without reporting it, counts as known.
inline std::vector<int> unknown_dec_modes(const std::string &bytes) {
  std::vector<int> out;
  for (size_t i = 0; (i = bytes.find("\x1b[?", i)) != std::string::npos; ++i) {
    size_t j = i + 3;
    std::vector<int> modes;
    int n = 0;
    bool digits = false;
    for (; j < bytes.size(); ++j) {
      const char c = bytes[j];
      if (c >= '0' && c <= '9') {
        n = n * 10 + (c - '0');
        digits = true;
      } else if (c == ';') {
        if (digits) modes.push_back(n);
        n = 0;
        digits = false;
      } else {
        break;
      }
    }
    if (j >= bytes.size() || (bytes[j] != 'h' && bytes[j] != 'l')) continue;
    if (digits) modes.push_back(n);
    for (int m : modes) {
      if (m == 1049 || std::find(out.begin(), out.end(), m) != out.end()) continue;
      VTerm *vt = vterm_new(5, 10);
      vterm_screen_reset(vterm_obtain_screen(vt), 1);
      char q[24];
      std::snprintf(q, sizeof q, "\x1b[?%d$p", m);
      vterm_input_write(vt, q, std::strlen(q));
      char reply[64] = {};
      const size_t len = vterm_output_read(vt, reply, sizeof reply - 1);
      vterm_free(vt);
      const std::string r(reply, len);
      if (r.find(";0$y") != std::string::npos || r.empty()) out.push_back(m);
    }
  }
  return out;
}

} // namespace px::term::testing
