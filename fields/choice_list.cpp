// List fields: any key other than the exit and page keys pops up the
// field's choices in a bordered menu placed fully on the screen near the
// field; the chosen line becomes the field's value.
#include <algorithm>
#include <string>
#include <vector>

#include "choice_common.h"
#include "px_border.h"
#include "px_fields.h"
#include "px_spc.h"

namespace {

using namespace px::choice;

// A popup line: hidden, always valid, chosen with Enter or its letter.
field_funcs_struct line_funcs[1] = {{hidden_fenter, always_fexit, nullptr, nullptr, nullptr, 0}};

struct Line {
  std::string text; // the choice without its "@"
  int hipos = -1;   // position of the selection letter, -1: none
};

// Removes the "@"s of a choice; the character after the last one is the
// line's selection letter.
Line parse_line(const std::string &choice) {
  Line l;
  for (size_t i = 0; i < choice.size(); ++i) {
    if (choice[i] == '@') {
      if (i + 1 < choice.size()) l.hipos = static_cast<int>(l.text.size());
      continue;
    }
    l.text += choice[i];
  }
  return l;
}

// The text as literal template characters of the markup.
std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '@' || c == '#' || c == ']') out += '@';
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

// Places the popup (its outer box rows x cols, border included) near the
// field at screen row frow, column fcol: middle row on the field's row, two
// screen rows kept free at the bottom, never above row 0; at the field's
// column unless it would reach the right edge, then ending two columns
// before it. Answers the outer box's top left corner.
void place(int rows, int cols, int frow, int fcol, int *top, int *left) {
  int srows = disp_Rows(), scols = disp_Cols();
  int t = frow - rows / 2;
  if (t + rows > srows - 2) t = srows - 2 - rows;
  *top = std::max(t, 0);
  int l = fcol;
  if (l + cols >= scols) l = scols - 2 - cols;
  *left = std::max(l, 0);
}

// The popup runs inside the list field's key function. A click elsewhere
// ends it, but the window clicked must not start running from inside it (it
// may be the popup's own form, which is running already): the popup drops
// the window manager's go chain when its run ends.
int popup_aux(win_type w, int msg, void *, void *) {
  if (msg == AUX_GOEND) w->gochain = nullptr;
  return 1;
}

// Runs the popup; answers the index of the chosen line, or -1.
int run_popup(sed_type s, int n, const std::vector<Line> &lines, int current) {
  line_funcs[0].fkey = nowrite_funcs[0].fkey;
  menu_type m = menu_Open();
  if (!m) return -1;
  std::vector<std::string> markup(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line &l = lines[i];
    std::string flags = l.hipos >= 0 ? "@fh" + std::to_string(l.hipos) : "@f";
    markup[i] = "@p[" + std::to_string(i) + ",0] " + flags + "[" + escaped(l.text) + "] ";
    if (!menu_Printf(m, markup[i].c_str(), nullptr, line_funcs)) {
      menu_Close(m);
      return -1;
    }
  }
  menu_Flush(m);
  sed_type pop = sed_Open(m);
  if (!pop) {
    menu_Close(m);
    return -1;
  }
  field_type f = sed_GetField(s, n);
  int regular = 0, background = 0, selected = 0;
  if (f->flags & FLD_MARKED) {
    regular = f->markattr;
    selected = f->markselattr;
  } else {
    sed_GetColors(s, &regular, &background, &selected);
  }
  sed_SetColors(pop, regular, regular, selected);
  sed_SetHiColors(pop, regular | 8, selected | 8);
  sed_SetBorder(pop, bd_1);
  sed_SetMouse(pop, sedmou_GreedyTrack);
  sed_SetAux(pop, popup_aux);

  // The box (border included) is cut to three rows less than the screen when
  // it would not leave a row free.
  int height = static_cast<int>(lines.size());
  if (height + 2 > disp_Rows() - 1) height = disp_Rows() - 5;
  height = std::max(height, 1);
  sed_SetHeight(pop, height);
  int width = sed_GetWidth(pop);
  int top = 0, left = 0;
  place(height + 2, width + 2, sed_GetFieldRow(s, n), sed_GetFieldCol(s, n), &top, &left);
  sed_SetPosition(pop, top, left); // the box's outer corner
  if (current >= 0) sed_GotoField(pop, current);
  sed_Repaint(pop);
  int baton = sed_Go(pop);
  int chosen = baton >= 1 && baton <= static_cast<int>(lines.size()) ? baton - 1 : -1;
  sed_Close(pop);
  return chosen;
}

void list_fkey(sed_type s) {
  int key;
  if (prelude(s, &key) || fld_ExitKeys(s, key)) return;
  sed_SetBaton(s, SED_STAY);
  if (key == MOU_GOTFIELD || key == MOU_MISS) return; // the click that brought us here
  int n = sed_GetFieldNo(s);
  field_type f = sed_GetField(s, n);
  const auto choices = split_choices(data_of(f, 1));
  if (choices.empty()) return;
  std::vector<Line> lines;
  int current = -1;
  for (const std::string &c : choices) {
    lines.push_back(parse_line(c));
    if (current < 0 && same_choice(lines.back().text, f))
      current = static_cast<int>(lines.size()) - 1;
  }
  int chosen = run_popup(s, n, lines, current);
  if (chosen >= 0) {
    const std::string &text = lines[static_cast<size_t>(chosen)].text;
    if (text.empty()) {
      while (*f->record)
        field_DeleteChar(f, 0);
    } else {
      field_SetRecord(f, text.c_str());
    }
  }
  sed_RepaintField(s, n);
  sed_SetBaton(s, SED_STAY);
}

} // namespace

extern "C" {

field_funcs_struct list_funcs[1] = {
    {hidden_fenter, always_fexit, list_fkey, string_senter, string_sexit, FIELD_VSTRING}};

} // extern "C"
