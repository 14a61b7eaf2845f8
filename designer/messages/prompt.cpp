// Questions on the last display row: the input prompt (one or two answer
// fields) and the yes/no prompt with its buttons.
#include <cstring>
#include <string>

#include "messages/msg_internal.h"

using namespace tsymsg;

namespace {

// Opens menu m as a one-row sed across the last display row, width columns
// wide; nullptr (m closed) when the sed cannot be had.
sed_type open_bottom_row(menu_type m, int width, int c1, int c2, int c3) {
  menu_Flush(m);
  sed_type s = sed_Open(m);
  if (!s) {
    menu_Close(m);
    return nullptr;
  }
  sed_SetPosition(s, disp_Rows() - 1, 0);
  sed_SetHeight(s, 1);
  sed_SetWidth(s, width);
  sed_SetColors(s, c1, c2, c3);
  sed_SetShadowAttr(s, 8);
  sed_SetMouse(s, sedmou_GreedyTrack);
  return s;
}

int clamp_width(int width) {
  int cols = disp_Cols();
  return width > cols ? cols : width;
}

} // namespace

extern "C" {

int tsy_Prompt(const char *text1, char *buf1, const char *text2, char *buf2, field_funcs_ptr funcs,
               int width, spc_fptr special, int c1, int c2, int c3, int sound, int paint) {
  if (!text1 || !buf1 || !funcs || (text2 && !buf2) || !disp_IsOpen()) return 0;
  width = clamp_width(width);
  // Each answer field is shown in what the row leaves after its text; a
  // width that leaves nothing cannot be built.
  int w1 = width - static_cast<int>(std::strlen(text1));
  int w2 = text2 ? width - static_cast<int>(std::strlen(text2)) : 1;
  if (w1 < 1 || w2 < 1) return 0;
  menu_type m = menu_Open();
  if (!m) return 0;
  std::string t1 = escape_text(text1);
  bool ok = menu_Printf(m, "%s@fw%d[@[100,#]]", t1.c_str(), buf1, funcs, w1) != 0;
  if (ok && text2) {
    std::string t2 = escape_text(text2);
    ok = menu_Printf(m, "\n%s@fw%d[@[100,#]]", t2.c_str(), buf2, funcs, w2) != 0;
  }
  if (!ok) {
    menu_Close(m);
    return 0;
  }
  sed_type s = open_bottom_row(m, width, c1, c2, c3);
  if (!s) return 0;
  sed_SetSpecial(s, special ? special : spc_Abort);
  if (paint) sed_Repaint(s);
  if (sound) tsymsg::sound(1500, 1);
  int r = sed_Go(s);
  sed_Close(s);
  return r == SED_ABORT ? 0 : r;
}

int tsy_YesNo(const char *text, const char *extra, int width, int c1, int c2, int c3, int sound) {
  if (!text || !disp_IsOpen()) return 0;
  width = clamp_width(width);
  if (width < 1) return 0;
  menu_type m = menu_Open();
  if (!m) return 0;
  std::string t = escape_text(text);
  static char cancel_value[] = "0"; // Cancel ends the prompt with 0, as Esc does
  bool ok = menu_Printf(m, "%s@f[Yes], @f[No], ", t.c_str(), nullptr, click_funcs, nullptr,
                        click_funcs) != 0;
  if (ok && extra) {
    std::string e = escape_template(extra);
    ok = menu_Printf(m, "@f[%s], ", nullptr, click_funcs, e.c_str()) != 0;
  }
  ok = ok && menu_Printf(m, "@fd2[Cancel]", nullptr, click_funcs, nullptr, cancel_value) != 0;
  if (!ok) {
    menu_Close(m);
    return 0;
  }
  sed_type s = open_bottom_row(m, width, c1, c2, c3);
  if (!s) return 0;
  sed_Repaint(s);
  if (sound) tsymsg::sound(1500, 1);
  int r = sed_Go(s);
  sed_Close(s);
  int last = extra ? 3 : 2;
  return r >= 1 && r <= last ? r : 0;
}

int tsy_Ask(const char *text) {
  int c1, c2, c3;
  status_colors(&c1, &c2, &c3);
  return tsy_YesNo(text, nullptr, 58, c1, c2, c3, setting_on("*sound") ? 1 : 0);
}

} // extern "C"
