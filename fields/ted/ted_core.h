// Helpers shared by the files of the text editor's core: the view's size,
// repainting rows and cells of the view, the move method in force, the
// border notice and the beep.
#pragma once

#include "ted_internal.h"

namespace px::ted {

// The ted's move method (the sed's own when none is set).
move_fptr move_method(sed_type s);
// Calls the move method.
int move_to(sed_type s, int row, int col);
// Whether the buffer repaints the sed after its changes.
bool repaints(textbuf t);
// Visible rows and columns of the view.
int view_rows(sed_type s);
int view_cols(sed_type s);
// Repaints menu rows first..last (inclusive, clipped to the view), from menu
// column col0 to col1 (inclusive; -1: the view's right edge).
void repaint_rows(sed_type s, int first, int last, int col0 = 0, int col1 = -1);
// Repaints every row of the view from menu row first down.
void repaint_below(sed_type s, int first);
// Repaints the whole view.
void repaint_all(sed_type s);
// Tells the border that the view or the text's extent may have changed.
void scrolled(sed_type s);
// The beep of a refused typing step.
void beep();
// Whether the buffer wraps lines.
bool wrapping(textbuf t);
// Scrolls the view so that the text cursor is visible.
void scroll_to_cursor(sed_type s);

} // namespace px::ted
