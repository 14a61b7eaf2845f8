// The text-editor field kind: ted_funcs with its entry (move method, forced
// width, cursor colour and place), the key loop, and the show and store
// functions that load a string variable into the text and store it back.
#include <algorithm>
#include <cstring>

#include "px_fields.h"
#include "px_keys.h"
#include "px_spc.h"
#include "ted_core.h"

using namespace px::ted;

namespace {

// The character a key types: its low byte, none for the library's
// pseudo-keys and the help key.
int key_char(int key) {
  int scan = (key >> 8) & 0xFF;
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return -1;
  int c = key & 0xFF;
  return (c >= 32 && c <= 126) || c >= 128 ? c : -1;
}

void leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
}

// A variable the ted loads and stores: a string of the size limit's bytes.
bool has_variable(sed_type s, int fieldno, textbuf t) {
  field_type f = sed_GetField(s, fieldno);
  return f && f->var && t && (t->flags & TB_LIMIT) && t->sizelimit > 0;
}

void set_cursor_style(sed_type s, textbuf t) {
  win_SetCursorType(&s->w, (t->flags & TB_INSERT) ? 2 : 5);
}

// Whether Backspace, having stepped left from row, stands on a character
// to delete: one of the line, or the line end of the line above (which joins
// the two). Beyond the line end, where a cursor that may stand anywhere
// steps through blank space, there is none: deleting the line end there
// would join the next line to this one.
bool before_cursor(sed_type s, textbuf t, int row) {
  if (tb_FindPosition(t, s->textrow, s->textcol) != 1) return false;
  return s->textrow != row || tb_CharAt(t, t->cursor) != '\n';
}

// A cursor that keeps to the text, left off it by a change of the text
// under it (a block deleted with the lines wrapped anew, a cut): back onto
// the nearest place of the text.
void keep_on_text(sed_type s, textbuf t) {
  if (move_method(s) == ted_Past) return;
  int row = s->textrow, col = s->textcol;
  bool gone = false; // the cursor's line is gone: to the end of the text
  if (int found = tb_FindLine(t, row); found != 1) {
    row = -found;
    tb_FindLine(t, row);
    gone = true;
  }
  int end = static_cast<int>(std::max(0L, t->linewidth - 1));
  col = gone ? end : std::min(col, end);
  if (row == s->textrow && col == s->textcol) return;
  t->goalcol = col;
  move_to(s, row, col);
}

int type_char(sed_type s, int c) {
  char ch = static_cast<char>(c);
  return ted_Type(s, &ch, 1);
}

} // namespace

extern "C" {

void ted_Enter(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return;
  std_fenter(s);
  if (!s->movemethod || s->movemethod == sed_DefaultMove) s->movemethod = ted_Follow;
  if (!s->w.mouse) s->w.mouse = sedmou_Ted; // a handler the program set stays
  menu_type m = sed_GetMenu(s);
  if (wrapping(t)) m->fixwidth = t->wrapwidth;
  win_SetCursorAttr(&s->w, disp_CursorAttr(s->w.attr));
  set_cursor_style(s, t);
  // A text replaced since the last run may have left the cursor beyond it.
  keep_on_text(s, t);
  move_to(s, s->textrow, s->textcol);
  tb_FindPosition(t, s->textrow, s->textcol);
  ted_SetCursor(s, s->textrow, s->textcol);
  sed_PlaceCursor(s);
}

void ted_Key(sed_type s) {
  int key = kb_Read();
  if (spc_fptr spc = sed_GetSpecial(s))
    if (spc(s, key)) return;
  if (px_KeyHook(s, key)) return;
  textbuf t = buffer(s);
  if (!t) {
    leave(s, 0);
    return;
  }
  bool typing = false;
  int r = 0;
  switch (key) {
  case KEY_ESC:
    leave(s, 0);
    return;
  case MOU_OTHERWIN: // a click chose another window: this sed ends so that it runs
    leave(s, MOU_OTHERWIN);
    return;
  case KEY_ENTER:
    if (t->flags & TB_INSERT) {
      typing = true;
      r = type_char(s, '\n');
    } else {
      t->goalcol = 0;
      r = move_to(s, s->textrow + 1, 0);
    }
    break;
  case KEY_BACKSPACE: {
    int row = s->textrow;
    if ((r = ted_MoveBy(s, 0, -1, 1)) && before_cursor(s, t, row))
      ted_Delete(s, s->textrow, s->textcol, 1);
    break;
  }
  case KEY_TAB:
    typing = true;
    r = type_char(s, '\t');
    break;
  case KEY_DEL:
    if (tb_BlockMode(s) != TB_NOBLOCK) {
      r = tb_BlockOp(s, nullptr, 0, TB_BDELETE);
      if (tb_BlockMode(s) != TB_NOBLOCK) tb_MarkBlock(s, TB_NOBLOCK);
    } else {
      r = ted_Delete(s, s->textrow, s->textcol, 1);
    }
    break;
  case KEY_INS:
    r = clip_paste(s);
    break;
  case KEY_GREYMINUS:
    r = clip_cut_copy(s, true);
    break;
  case KEY_GREYPLUS:
    r = clip_cut_copy(s, false);
    break;
  case KEY_ALT_M:
  case KEY_ALT_C:
    r = tb_MarkBlock(s, tb_BlockMode(s) != TB_NOBLOCK ? TB_NOBLOCK
                        : key == KEY_ALT_M            ? TB_STREAM
                                                      : TB_RECT);
    break;
  case KEY_ALT_S:
    r = search_key(s);
    break;
  case KEY_ALT_R:
    r = replace_key(s);
    break;
  case KEY_LEFT:
    r = ted_MoveBy(s, 0, -1, 1);
    break;
  case KEY_RIGHT:
    r = ted_MoveBy(s, 0, 1, 1);
    break;
  case KEY_UP:
    r = ted_MoveBy(s, -1, 0, 0);
    break;
  case KEY_DOWN:
    r = ted_MoveBy(s, 1, 0, 0);
    break;
  case KEY_HOME:
    r = move_to(s, s->textrow, 0);
    break;
  case KEY_END:
    r = ted_LineEnd(s);
    break;
  case KEY_PGUP:
    r = ted_PageUp(s);
    break;
  case KEY_PGDN:
    r = ted_PageDown(s);
    break;
  case KEY_CTRL_HOME:
  case KEY_CTRL_PGUP:
    r = move_to(s, 0, 0);
    break;
  case KEY_CTRL_END:
  case KEY_CTRL_PGDN:
    prompt(s, "Searching for end of text.");
    r = ted_TextEnd(s);
    prompt(s, nullptr);
    break;
  default:
    if (int c = key_char(key); c >= 0) {
      typing = true;
      r = type_char(s, c);
    }
    break;
  }
  (void)r;
  if (typing && !r) beep();
  if (!sed_IsValid(s)) return;
  keep_on_text(s, t);
  sed_SetBaton(s, SED_STAY);
}

void ted_Show(sed_type s, int fieldno) {
  textbuf t = buffer(s);
  if (!t) return;
  if (has_variable(s, fieldno, t)) {
    field_type f = sed_GetField(s, fieldno);
    const char *var = static_cast<const char *>(f->var);
    long n = static_cast<long>(strnlen(var, static_cast<size_t>(t->sizelimit - 1)));
    tb_Reset(t);
    tb_Write(sed_GetMenu(s), 0, 0, var, ' ', n, 0, 0, 3);
    tb_FindOffset(t, 0);
    s->textrow = 0;
    s->textcol = 0;
    t->goalcol = 0;
    scrolled(s); // a border's marks of more text follow the new text
  }
  t->flags |= TB_INSERT;
}

void ted_Store(sed_type s, int fieldno) {
  textbuf t = buffer(s);
  if (!t) return;
  if (sed_GetBaton(s) != SED_ABORT && has_variable(s, fieldno, t)) {
    field_type f = sed_GetField(s, fieldno);
    char *var = static_cast<char *>(f->var);
    long n = std::min(tb_Length(t), t->sizelimit);
    long got = tb_Read(t, 0, var, n);
    var[std::max(0L, got - 1)] = '\0'; // the last character copied (the final newline) ends it
    tb_FindPosition(t, s->textrow, s->textcol);
    move_to(s, s->textrow, s->textcol);
  }
  clip_close(s);
}

field_funcs_struct ted_funcs[1] = {
    {ted_Enter, always_fexit, ted_Key, ted_Show, ted_Store, FIELD_VTED}};

} // extern "C"
