// The window part of a screen record: the eight lines every window class but
// the user-function objects writes first (the "132" lines with the aux
// function, the geometry and colours, the font line, the border with its
// title, the mouse handler and the explode function).
#include <algorithm>
#include <cstdio>

#include "px_border.h"
#include "px_guard.hpp"
#include "record_write.h"

namespace px::sfile {

namespace {

// Feature bits a record keeps (BD_PASSMOUSE only lasts while a bob runs).
constexpr int kSavedFeatures = BD_MOVE | BD_RESIZE | BD_OUTLINE | BD_TOP;

std::string name_of(sfile_type sf, win_type win, int cls) {
  const char *n = sfile_FuncNameOf(sf->tables, win, cls);
  return n ? n : "";
}

// Top, left, bottom and right of the content: in cells with inclusive ends
// for a window that works in cells, else in display units, exclusive.
std::string geometry(win_type win) {
  opbox cb;
  win_ContentBox(win, &cb);
  int top = cb.y0, left = cb.x0, bottom = cb.y1, right = cb.x1;
  int sw = win->shadow_w, sh = win->shadow_h;
  if (win->flags & WF_SNAP) {
    const int cw = std::max(1, win_CellWidth(win)), ch = std::max(1, win_CellHeight(win));
    top /= ch;
    left /= cw;
    bottom = bottom / ch - 1;
    right = right / cw - 1;
    sw /= cw;
    sh /= ch;
  }
  char line[160];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d %d", top, left, bottom, right,
                win->clip & WCLIP_PARENT ? 1 : 0, sw, sh, win->shadow_attr, bd_GetAttr(win),
                bd_GetFeatures(win) & kSavedFeatures, win->attr);
  return line;
}

int write_lines(sfile_type sf, RecordText &rec, win_type win) {
  const char *title = win->border ? bd_GetTitle(win) : nullptr;
  return put_line(sf, rec, "132", "the window line") &&
         put_line(sf, rec, "132" + name_of(sf, win, FSYMC_AUX), "the aux function name") &&
         put_line(sf, rec, geometry(win), "the geometry line") &&
         put_line(sf, rec, "", "the font line") &&
         put_line(sf, rec, win->border ? name_of(sf, win, FSYMC_BORDER) : "", "the border name") &&
         put_line(sf, rec, title ? title : "", "the border title") &&
         put_line(sf, rec, name_of(sf, win, FSYMC_MOUSE), "the mouse handler name") &&
         put_line(sf, rec, name_of(sf, win, FSYMC_EXPLODE), "the explode function name");
}

} // namespace

int write_window_part(sfile_type sf, win_type win) {
  if (!sf || !win) return 0;
  RecordScope scope(sf);
  int ok = guard(0, [&] { return write_lines(sf, scope.text(), win); });
  if (!ok && !*sf->error) set_error(sf, "out of memory");
  return scope.finish(ok);
}

} // namespace px::sfile
