// Test helper: libvterm as a reference terminal. Bytes are fed in chunks of
// at most 4 KB (one huge write overflows libvterm's stack); cells, colours,
// attributes and the cursor are read back.
#pragma once
#include <vterm.h>

#include <algorithm>
#include <string_view>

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

  bool cursor_visible = true, cursor_blink = false, altscreen = false;
  int cursor_shape = 0, mouse = 0, bells = 0;

private:
  VTerm *vt_;
  VTermScreen *scr_;
};

} // namespace px::term::testing
