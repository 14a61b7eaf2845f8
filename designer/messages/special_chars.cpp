// The special-characters picker (Ctrl-C): a list popup of the codes that
// cannot be typed, built once from the "pop" template and kept in the
// dialog cache; the chosen character is typed into the current screen.
#include <cstdio>

#include "messages/msg_internal.h"

namespace {

// The codes offered, in row order: 1, 3-9, 11-31 and 127-254.
int code_at(int row) {
  if (row == 0) return 1;
  if (row <= 7) return row + 2;  // 3 .. 9
  if (row <= 28) return row + 3; // 11 .. 31
  return row - 29 + 127;         // 127 .. 254
}
constexpr int kCodes = 1 + 7 + 21 + 128;

// The character as template text: "#", "@" and "]" would otherwise be read
// as markup.
void template_char(int code, char *out) {
  int i = 0;
  if (code == '#' || code == '@' || code == ']') out[i++] = '@';
  out[i++] = static_cast<char>(code);
  out[i] = '\0';
}

sed_type build_picker() {
  sed_type p = tsy_LoadPopup();
  if (!p) return nullptr;
  menu_type m = sed_GetMenu(p);
  bool ok = menu_Printf(m, "@p[0,0]") != 0;
  for (int row = 0; ok && row < kCodes; ++row) {
    int code = code_at(row);
    char ch[3];
    template_char(code, ch);
    ok = menu_Printf(m, row + 1 < kCodes ? " @f[ %s  %3d %02x  ]\n" : " @f[ %s  %3d %02x  ]",
                     nullptr, gmenu_funcs, ch, code, code) != 0;
  }
  if (!ok) {
    sed_Close(p);
    return nullptr;
  }
  menu_Flush(m);
  menu_RecalcExtent(m);
  sed_SetSpecial(p, nullptr);
  sed_SetAux(p, nullptr);
  sed_SetHeight(p, 18);
  sed_SetWidth(p, menu_GetWidth(m));
  sed_SetLabel(p, TSY_HELP_SPECCHAR);
  sed_SetBorderTitle(p, "Special Chars");
  sed_SetPosition(p, 3, 60);
  return p;
}

} // namespace

extern "C" {

int tsy_SpecialChars(sed_type sed) {
  if (!sed) sed = scrlist_Current();
  tsy.flags |= TSY_F_SPECCHAR;
  if (!tsy.specchar) {
    tsy.specchar = build_picker();
    tsy.cache[TSY_SPECCHAR] = tsy.specchar ? &tsy.specchar->w : nullptr;
  }
  sed_type p = tsy.specchar;
  if (!p) {
    tsy.flags &= static_cast<unsigned char>(~TSY_F_SPECCHAR);
    return 0;
  }
  sed_Repaint(p);
  int r = sed_Go(p);
  win_Unemploy(&p->w);
  tsy.flags &= static_cast<unsigned char>(~TSY_F_SPECCHAR);
  if (r < 1 || r > kCodes || !sed) return 0;
  char c = static_cast<char>(code_at(r - 1));
  if (!ted_Type(sed, &c, 1)) return 0;
  scrlist_MarkModified();
  return 1;
}

} // extern "C"
