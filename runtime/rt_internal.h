// Helpers shared by the menu and sed modules of the screen runtime: the
// registry of live menus and seds (a closed object is recognised here, never
// by reading its freed memory), the validity checks that end the program with
// the runtime's class-1 error numbers, and small accessors.
#pragma once

#include "px_menu.h"
#include "px_sed.h"
#include "px_support.h"

namespace px::rt {

constexpr int kClass = 1;

// Registry of live objects. A pointer that was closed and not made again is
// remembered as closed, so its later use gives the "closed" error number.
// Registering answers false when memory runs out.
bool register_menu(menu_type m);
void unregister_menu(menu_type m);
bool menu_live(const void *m);
bool menu_closed(const void *m);
bool register_sed(sed_type s);
void unregister_sed(sed_type s);
bool sed_live(const void *s);
bool sed_closed(const void *s);

// Ends the program with err (or the closed number) unless the object is valid.
[[noreturn]] void fatal(int err, int extra = 0);
menu_type check_menu(menu_type m, int err);
sed_type check_sed(sed_type s, int err);
bool menu_ok(menu_type m);
bool sed_ok(sed_type s);

// Registers the text buffer's menu and sed hooks (idempotent).
void install_hooks();

// Field access.
inline field_type field_at(menu_type m, int n) {
  if (!m || n < 0 || n >= m->nfields) return nullptr;
  return static_cast<field_type *>(m->fields->storage)[n];
}
int rowindex_get(menu_type m, int row);
bool rowindex_set(menu_type m, int row, int value);

// Field records (field.cpp).
field_type field_make(const char *tmpl, int tlen, int datacount, int width);
void field_free(field_type f);
bool field_link(menu_type m, int n, int row, int col);
void field_unlink(menu_type m, int n);
// Rows and columns a field covers (its dependent bob's size when it has one).
void field_cover(field_type f, int *rows, int *cols);
bool bob_dependent(sed_type bob);
// Entry i of a menu's bob list: the live bob (null when none) and its field.
sed_type live_bob(menu_type m, int i, int *fieldno);
// Moves every dependent bob of a sed to its field's place in the content.
void place_bobs(sed_type s);

// Markup state, freed by menu_Flush and menu_Close.
void markup_free_state(menu_type m);

// Sed helpers.
inline menu_type sed_menu(sed_type s) { return s->menu; }
int sed_rows(sed_type s); // content rows in cells
int sed_cols(sed_type s);
void hide_mouse();
void show_mouse();
int aux_event(sed_type s, int code);
bool field_enter_seq(sed_type s);
bool field_exit_seq(sed_type s);
void place_cursor(sed_type s);
void set_cursor_pos(sed_type s, int pos);
void make_current(sed_type s, int n);
// The sed a menu is bound to (its owner), while that sed is live and still
// shows the menu; null otherwise.
sed_type bound_sed(menu_type m);
// Takes field n (cut to the menu's last field; -1 none) as the sed's current
// field again after its menu's fields were deleted, renumbered or moved under
// it, so that the cached number, record and cursor position describe a live
// field. fresh: the record now at that number is not the one that was
// current; its cursor goes to its first position, as for a field made
// current. Nothing is painted (the caller repaints after editing the menu);
// an active sed's cursor is placed again.
void retake_current(sed_type s, int n, bool fresh);
void scroll_to_field(sed_type s, int n);
// After rows of the menu were deleted: the scroll row is pulled back so that
// the view stays within the menu's rows, and the dependent bobs go to their
// fields' new places.
void rows_removed(sed_type s);
void scroll_by(sed_type s, int rows, int cols);
// Menu cells (32-bit) against the view (sed_view.cpp). view_box: the menu
// cells r0..r1, c0..c1 (inclusive) that show, as a character box of the
// content; false when none shows. paint_cells repaints those cells.
// view_offset: a menu cell's place relative to the view's first cell, held
// within a thousand cells outside it (a window put there is hidden and its
// 16-bit coordinates do not overflow). fit_extent: an extent lo..hi in
// display units around a view of `view` units, made to fit 16-bit box values
// with what is visible unchanged.
bool view_box(sed_type s, long r0, long r1, long c0, long c1, ocbox *out);
void paint_cells(sed_type s, long r0, long r1, long c0, long c1);
void view_offset(sed_type s, long row, long col, int *rows, int *cols);
void fit_extent(long lo, long hi, int view, short *outlo, short *outhi);
void repaint_field(sed_type s, int n);
bool field_is_current_shown(sed_type s, field_type f);
int menu_rows(menu_type m); // max(text rows, field rows), recomputed when dirty

} // namespace px::rt

namespace px::rt {
int goto_field(sed_type s, int n);
}
