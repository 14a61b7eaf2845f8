// Field navigation of a sed: first, last, next, previous, by direction (with
// the fields that carry dependent bobs), paging and scrolling with the current
// field following the view, moves inside a field, the hot-key search, and
// finding the field in an area.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "../rt_internal.h"

using namespace px::rt;

namespace {

bool prot(menu_type m, int n) { return field_at(m, n)->flags & FLD_PROTECTED; }

// Finds the nearest unprotected field after n in field number order, or -1. Field n itself is not
// tested, so n = -1 starts the search at field 0, and an empty menu gives -1.
int next_unprot(menu_type m, int n) {
  for (int i = n + 1; i < m->nfields; ++i)
    if (!prot(m, i)) return i;
  return -1;
}

// Mirror of next_unprot: passing nfields as n starts the search at the last field.
int prev_unprot(menu_type m, int n) {
  for (int i = n - 1; i >= 0; --i)
    if (!prot(m, i)) return i;
  return -1;
}

// The default branch serves SED_LEFT; sed_MoveDir has already rejected codes out of range. Callers
// take a negative result as no neighbour.
int neighbour(menu_type m, int n, int dir) {
  switch (dir) {
  case SED_UP:
    return menu_FieldAbove(m, n);
  case SED_DOWN:
    return menu_FieldBelow(m, n);
  case SED_RIGHT:
    return menu_FieldRight(m, n);
  default:
    return menu_FieldLeft(m, n);
  }
}

// Distance from the start area to a candidate in a direction, -1 when it
// does not lie that way.
int distance(const crect_struct &st, const crect_struct &c, int dir) {
  // A candidate must share a row with the start for left and right, or a column for up and down.
  // Edges are inclusive: from a start at columns 5 to 7, a candidate at 10 to 12 is 3 away going
  // right, an adjoining one is 1 away, and the max cuts an overlap to 0.
  bool rows = c.top <= st.bottom && c.bottom >= st.top;
  bool cols = c.left <= st.right && c.right >= st.left;
  switch (dir) {
  case SED_LEFT:
    if (!rows || c.left > st.left) return -1;
    return std::max(0, st.left - c.right);
  case SED_RIGHT:
    if (!rows || c.right < st.right) return -1;
    return std::max(0, c.left - st.right);
  case SED_DOWN:
    if (!cols || c.bottom < st.bottom) return -1;
    return std::max(0, c.top - st.bottom);
  default:
    if (!cols || st.top < c.top) return -1;
    return std::max(0, st.top - c.bottom);
  }
}

// The first neighbour of the current field in a direction. A field that
// carries a dependent bob is placed at the start area (the bob's current
// field) for the search: up and down go on from its row, left and right
// take the nearest field of that row beside the area.
int placed_neighbour(sed_type s, int cur, const crect_struct &start, int dir) {
  menu_type m = s->menu;
  field_type cf = field_at(m, cur);
  if (!cf->bob || !bob_dependent(cf->bob) || !wobj_IsLive(cf->bob)) return neighbour(m, cur, dir);
  if (dir == SED_LEFT || dir == SED_RIGHT) {
    // A bob can reach past the rows that hold fields, and the row index is read only within them.
    // sed_MoveDir can still choose a nearby bob after this -1.
    if (start.top < 0 || start.top >= m->fieldrows) return -1;
    int pick = -1;
    // The row index holds field numbers plus one, so an empty row's 0 becomes -1 and the loop does
    // not start.
    for (int k = rowindex_get(m, start.top) - 1; k >= 0; k = field_at(m, k)->next) {
      field_type f = field_at(m, k);
      if (k == cur) continue;
      // The row's list runs in column order: going left, later matches overwrite earlier ones
      // until the nearest remains, while going right the first match is already the nearest.
      if (dir == SED_LEFT && f->col < start.left) pick = k;
      if (dir == SED_RIGHT && f->col > start.right) return k;
    }
    return pick;
  }
  // sed_MoveDir has by now moved the field's row and column to the start area, so the ordinary
  // lookup sets out from there.
  return neighbour(m, cur, dir);
}

// Builds the inclusive rectangle of a field in menu cells, in the order left, right, top, bottom.
// A cover of no rows or columns counts as one cell, which keeps right and bottom from falling
// before left and top.
crect_struct field_crect(field_type f) {
  int rows, cols;
  field_cover(f, &rows, &cols);
  // A dependent bob's outer corner lies on its field's cell, and the field
  // covers the bob's size.
  return crect_struct{f->col, static_cast<short>(f->col + std::max(cols, 1) - 1), f->row,
                      static_cast<short>(f->row + std::max(rows, 1) - 1)};
}

// Area in a bob's outer box for entering it from the start area.
void enter_bob(field_type f, const crect_struct &st, int dir) {
  sed_type b = f->bob;
  crect_struct bob = field_crect(f);
  int rows = bob.bottom - bob.top + 1, cols = bob.right - bob.left + 1;
  // Subtracting the bob's corner turns menu cells into cells of the bob's box. A sideways move
  // keeps the start's rows and opens the full width; a move up or down keeps its columns and opens
  // the full height. With a bob on rows 4 to 8 and a start on row 6, a move right asks for row 2
  // across the whole width.
  crect_struct area;
  if (dir == SED_LEFT || dir == SED_RIGHT)
    area = crect_struct{0, static_cast<short>(cols - 1), static_cast<short>(st.top - bob.top),
                        static_cast<short>(st.bottom - bob.top)};
  else
    area = crect_struct{static_cast<short>(st.left - bob.left),
                        static_cast<short>(st.right - bob.left), 0, static_cast<short>(rows - 1)};
  int d = dir;
  wobj_Send(b, WMSG_ENTER, &area, &d);
}

// Picks the field to make current after scrolling down d rows: the first unprotected one at least
// d rows below the current, or the last there is. With the current field on row 2, d = 10, a new
// view of rows 10 to 19 and further fields on rows 11 and 25, the walk stops at 25, finds it below
// the view and steps back to 11.
int page_target_down(menu_type m, int cur, int d, int newtop, int newbottom) {
  field_type cf = field_at(m, cur);
  int k = cur;
  for (;;) {
    int nk = next_unprot(m, k);
    if (nk < 0) break;
    k = nk;
    if (field_at(m, k)->row >= cf->row + d) break;
  }
  // Only one step back is needed, because the walk stopped at the first field that was far enough
  // down. The step does not go behind the current field.
  if (field_at(m, k)->row > newbottom) {
    int pk = prev_unprot(m, k);
    k = pk >= cur ? pk : cur;
  }
  // A target still above the new view is no use, so the current field stays current even though it
  // scrolls out of sight.
  if (field_at(m, k)->row < newtop) k = cur;
  return k;
}

// The same search upwards; d is the positive number of rows, so scroll_rows negates its own before
// the call.
int page_target_up(menu_type m, int cur, int d, int newtop, int newbottom) {
  field_type cf = field_at(m, cur);
  int k = cur;
  for (;;) {
    int pk = prev_unprot(m, k);
    if (pk < 0) break;
    k = pk;
    if (field_at(m, k)->row <= cf->row - d) break;
  }
  if (field_at(m, k)->row < newtop) {
    int nk = next_unprot(m, k);
    k = nk >= 0 && nk <= cur ? nk : cur;
  }
  if (field_at(m, k)->row > newbottom) k = cur;
  return k;
}

// Scrolls by d rows with the current field following the view.
int scroll_rows(sed_type s, int d) {
  menu_type m = s->menu;
  int h = sed_rows(s);
  int newtop = s->srow + d, newbottom = newtop + h - 1;
  int cur = s->fieldno;
  int target = cur;
  if (m->nfields > 0 && cur >= 0) {
    // The targets are worked out for the view as it will be, before anything scrolls.
    target = d > 0 ? page_target_down(m, cur, d, newtop, newbottom)
                   : page_target_up(m, cur, -d, newtop, newbottom);
    if (prot(m, target)) target = cur;
    // The exit sequence runs before the scroll, so a refusal leaves the view and the current field
    // as they were. When the current field stays, it is neither exited nor entered again.
    if (target != cur && !field_exit_seq(s)) return SED_REFUSED;
  }
  // The mouse is hidden only after the last early return, so that each hide is matched by the show
  // below.
  hide_mouse();
  scroll_by(s, d, 0);
  if (m->nfields > 0 && cur >= 0) {
    make_current(s, target);
    // The enter sequence runs only while the go loop is active, and after make_current, so it
    // works on the new field.
    if (target != cur && (s->goflags & SED_ACTIVE)) field_enter_seq(s);
  }
  show_mouse();
  return SED_MOVED;
}

// Scrolls by d columns. The current field is kept if its first column remains in view; otherwise a
// field of the same row may take over, under the same exit and enter rules as in scroll_rows.
int scroll_cols(sed_type s, int d) {
  menu_type m = s->menu;
  int w = sed_cols(s);
  int left = s->scol + d, right = left + w - 1;
  int cur = s->fieldno, target = cur;
  if (m->nfields > 0 && cur >= 0) {
    field_type f = field_at(m, cur);
    if (f->col < left || f->col > right) {
      // Walks the row in the scroll direction to the first unprotected field that starts inside
      // the new view. Scrolling columns 0 to 19 right by 10 drops a field at column 5 and takes
      // one at column 12. If none fits, the current field stays current out of view.
      for (int k = d > 0 ? f->next : f->prev; k >= 0;
           k = d > 0 ? field_at(m, k)->next : field_at(m, k)->prev) {
        field_type g = field_at(m, k);
        if (!(g->flags & FLD_PROTECTED) && g->col >= left && g->col <= right) {
          target = k;
          break;
        }
      }
    }
    if (target != cur && !field_exit_seq(s)) return SED_REFUSED;
  }
  hide_mouse();
  scroll_by(s, 0, d);
  if (m->nfields > 0 && cur >= 0) {
    make_current(s, target);
    if (target != cur && (s->goflags & SED_ACTIVE)) field_enter_seq(s);
  }
  show_mouse();
  return SED_MOVED;
}

} // namespace

extern "C" {

// A field number out of range is fatal, not a refusal. Protection is not checked here, unlike in
// the moves below.
int sed_GotoField(sed_type s, int n) {
  check_sed(s, RERR_SED_GOTOFIELD);
  if (n < 0 || n >= s->menu->nfields) fatal(RERR_GOTOFIELD_RANGE);
  return goto_field(s, n);
}

int sed_GotoFirstField(sed_type s) {
  menu_type m = check_sed(s, RERR_SED_GOTOFIRSTFIELD)->menu;
  int n = next_unprot(m, -1);
  return n < 0 ? SED_STAYED : goto_field(s, n);
}

int sed_GotoLastField(sed_type s) {
  menu_type m = check_sed(s, RERR_SED_GOTOLASTFIELD)->menu;
  int n = prev_unprot(m, m->nfields);
  return n < 0 ? SED_STAYED : goto_field(s, n);
}

int sed_GotoNextField(sed_type s) {
  menu_type m = check_sed(s, RERR_SED_GOTONEXTFIELD)->menu;
  if (m->nfields == 0) return SED_STAYED;
  int n = next_unprot(m, s->fieldno);
  // With nowhere to go, the current field is repainted and the call reports that it stayed.
  if (n < 0) {
    repaint_field(s, s->fieldno);
    return SED_STAYED;
  }
  return goto_field(s, n);
}

int sed_GotoPrevField(sed_type s) {
  menu_type m = check_sed(s, RERR_SED_GOTOPREVFIELD)->menu;
  if (m->nfields == 0 || s->fieldno <= 0) return SED_STAYED;
  int n = prev_unprot(m, s->fieldno);
  if (n < 0) {
    repaint_field(s, s->fieldno);
    return SED_STAYED;
  }
  return goto_field(s, n);
}

// Collects two candidates, the nearest usable neighbour by the menu's lookup and the nearest field
// with a dependent bob, and goes to the closer one. Distances are measured from the current
// field's rectangle, or from the bob's own current field when a live dependent bob is shown there.
int sed_MoveDir(sed_type s, int dir) {
  check_sed(s, RERR_SED_MOVEDIR);
  if (dir < SED_LEFT || dir > SED_UP) fatal(RERR_MOVEDIR_CODE);
  menu_type m = s->menu;
  if (m->nfields == 0 || s->fieldno < 0) return SED_STAYED;
  int cur = s->fieldno;
  crect_struct start = field_crect(s->field);
  field_type cf = s->field;
  if (cf->bob && bob_dependent(cf->bob) && wobj_IsLive(cf->bob)) {
    opbox inner{};
    wobj_Send(cf->bob, WMSG_FIELDAREA, nullptr, &inner);
    // The bob answers relative to its outer box, margins included; the
    // outer box's place in the sed's cells turns that into menu cells.
    crect_struct b = field_crect(cf);
    start =
        crect_struct{static_cast<short>(b.left + inner.x0), static_cast<short>(b.left + inner.x1),
                     static_cast<short>(b.top + inner.y0), static_cast<short>(b.top + inner.y1)};
  }
  // A field carrying a dependent bob is placed at the bob's current field
  // for the search, so that its neighbours are those of where the cursor is.
  short saved_row = cf->row, saved_col = cf->col;
  if (cf->bob && bob_dependent(cf->bob) && wobj_IsLive(cf->bob)) {
    // Clamping keeps the borrowed row among the menu's field rows, even when the bob's field lies
    // above or below them.
    cf->row = std::clamp<short>(start.top, 0, static_cast<short>(std::max(0, m->fieldrows - 1)));
    cf->col = std::max<short>(start.left, 0);
  }
  int found = -1, fallback = -1;
  int first = placed_neighbour(s, cur, start, dir);
  for (int k = first; k >= 0; k = neighbour(m, k, dir)) {
    if (k == cur) { // passed the field's own row: go on from where it lies
      cf->row = saved_row;
      cf->col = saved_col;
      if ((k = neighbour(m, cur, dir)) < 0) break;
    }
    field_type f = field_at(m, k);
    if (f->flags & FLD_PROTECTED) continue;
    // A field without width or dependent bob is remembered only as a fallback, used when neither a
    // better neighbour nor a bob is found.
    if (f->width >= 1 || (f->bob && bob_dependent(f->bob))) {
      found = k;
      break;
    }
    if (fallback < 0) fallback = k;
  }
  cf->row = saved_row;
  cf->col = saved_col;
  int bobfield = -1, bobdist = -1;
  // The bob list holds field numbers. The strict comparison below keeps the earlier entry when two
  // bobs are equally near.
  for (int i = 0; i < m->nbobs; ++i) {
    short b = -1;
    darray_Get(m->boblist, static_cast<unsigned>(i), &b);
    field_type f = field_at(m, b);
    if (b == cur || !f || !f->bob || !bob_dependent(f->bob) || (f->flags & FLD_PROTECTED)) continue;
    int d = distance(start, field_crect(f), dir);
    if (d >= 0 && (bobdist < 0 || d < bobdist)) {
      bobdist = d;
      bobfield = b;
    }
  }
  int target;
  if (found < 0)
    target = bobfield >= 0 ? bobfield : fallback;
  else if (bobfield < 0)
    target = found;
  else {
    // The neighbour wins a tie. A neighbour that shares no row or column with the start measures
    // -1 and loses to the bob: 6 against 2 also goes to the bob, 2 against 2 to the neighbour.
    int d = distance(start, field_crect(field_at(m, found)), dir);
    target = d >= 0 && d <= bobdist ? found : bobfield;
  }
  if (target < 0) return SED_STAYED;
  field_type tf = field_at(m, target);
  // A bob reached by direction, as a neighbour or as the nearest bob, starts
  // at its field nearest to where the cursor came from.
  if (tf->bob && bob_dependent(tf->bob) && wobj_IsLive(tf->bob)) enter_bob(tf, start, dir);
  return goto_field(s, target);
}

int sed_GotoFieldUp(sed_type s) { return sed_MoveDir(s, SED_UP); }
int sed_GotoFieldDown(sed_type s) { return sed_MoveDir(s, SED_DOWN); }
int sed_GotoFieldLeft(sed_type s) { return sed_MoveDir(s, SED_LEFT); }
int sed_GotoFieldRight(sed_type s) { return sed_MoveDir(s, SED_RIGHT); }

int sed_PageDown(sed_type s) {
  check_sed(s, RERR_SED_PAGEDOWN);
  int h = sed_rows(s);
  // The second term is the number of rows still hidden below, so a page stops with the last row at
  // the bottom. With 100 rows, a height of 10 and scroll row 85, the page moves 5 rows; at 90 it
  // stays.
  int d = std::min(h, menu_rows(s->menu) - h - s->srow);
  return d <= 0 ? SED_STAYED : scroll_rows(s, d);
}

int sed_PageUp(sed_type s) {
  check_sed(s, RERR_SED_PAGEUP);
  int d = std::min<int>(sed_rows(s), s->srow);
  return d <= 0 ? SED_STAYED : scroll_rows(s, -d);
}

int sed_ScrollDown(sed_type s, int n) {
  check_sed(s, RERR_SED_SCROLLDOWN);
  int room = menu_rows(s->menu) - sed_rows(s) - s->srow;
  // A negative n counts as zero and so reports that the sed stayed.
  int d = std::min(std::max(n, 0), room);
  if (d <= 0) return SED_STAYED;
  int r = scroll_rows(s, d);
  // If the scroll left the text cursor above the view, the move method brings it to the top row in
  // the same column. A refused scroll leaves it alone.
  if (r == SED_MOVED && s->textrow < s->srow && s->movemethod)
    s->movemethod(s, s->srow, s->textcol);
  return r;
}

int sed_ScrollUp(sed_type s, int n) {
  check_sed(s, RERR_SED_SCROLLUP);
  int d = std::min<int>(std::max(n, 0), s->srow);
  if (d <= 0) return SED_STAYED;
  int r = scroll_rows(s, -d);
  // Computed after the scroll, since s->srow has changed by then.
  int bottom = s->srow + sed_rows(s) - 1;
  if (r == SED_MOVED && s->textrow > bottom && s->movemethod) s->movemethod(s, bottom, s->textcol);
  return r;
}

int sed_ScrollRight(sed_type s, int n) {
  check_sed(s, RERR_SED_SCROLLRIGHT);
  // Columns still hidden on the right, measured against the menu's width.
  int room = menu_GetWidth(s->menu) - sed_cols(s) - s->scol;
  int d = std::min(std::max(n, 0), room);
  if (d <= 0) return SED_STAYED;
  int r = scroll_cols(s, d);
  if (r == SED_MOVED && s->textcol < s->scol && s->movemethod)
    s->movemethod(s, s->textrow, s->scol);
  return r;
}

int sed_ScrollLeft(sed_type s, int n) {
  check_sed(s, RERR_SED_SCROLLLEFT);
  int d = std::min<int>(std::max(n, 0), s->scol);
  if (d <= 0) return SED_STAYED;
  int r = scroll_cols(s, -d);
  int right = s->scol + sed_cols(s) - 1;
  if (r == SED_MOVED && s->textcol > right && s->movemethod) s->movemethod(s, s->textrow, right);
  return r;
}

// Positions run from 0 to wcount - 1. Having no field or no cursor (-1) reports stayed, while
// standing on the last position reports refused, so a caller can tell the two apart.
int sed_IncChar(sed_type s) {
  check_sed(s, RERR_SED_CHARMOVE);
  if (!s->field || s->fieldpos == -1) return SED_STAYED;
  if (s->fieldpos + 1 >= s->field->wcount) return SED_REFUSED;
  set_cursor_pos(s, s->fieldpos + 1);
  return SED_MOVED;
}

int sed_DecChar(sed_type s) {
  check_sed(s, RERR_SED_DECCHAR);
  if (!s->field || s->fieldpos == -1) return SED_STAYED;
  if (s->fieldpos <= 0) return SED_REFUSED;
  set_cursor_pos(s, s->fieldpos - 1);
  return SED_MOVED;
}

int sed_Home(sed_type s) {
  check_sed(s, RERR_SED_CHARMOVE);
  if (!s->field || s->fieldpos == -1) return SED_STAYED;
  set_cursor_pos(s, 0);
  return SED_MOVED;
}

int sed_End(sed_type s) {
  check_sed(s, RERR_SED_CHARMOVE);
  if (!s->field || s->fieldpos == -1) return SED_STAYED;
  int len = static_cast<int>(std::strlen(s->field->record));
  // The cursor goes just behind the text, or onto the last place when the field is full: with
  // three places, "AB" and "ABC" both give 2.
  set_cursor_pos(s, std::min(len, s->field->wcount - 1));
  return SED_MOVED;
}

// A position of -1 is accepted and means no cursor in the field, but even that needs a current
// field.
int sed_SetFieldPos(sed_type s, int pos) {
  check_sed(s, RERR_SED_SETFIELDPOS);
  if (pos < -1) fatal(RERR_FIELDPOS_NEGATIVE);
  if (!s->field || pos >= s->field->wcount) fatal(RERR_FIELDPOS_RANGE);
  set_cursor_pos(s, pos);
  return SED_MOVED;
}

// Returns the number of the field whose hot character matches the key, ignoring case, or -1. It
// only searches; the current field does not change.
int sed_HotKeySearch(sed_type s, int key) {
  menu_type m = check_sed(s, RERR_SED)->menu;
  int scan = (key >> 8) & 0xFF;
  // Keys without a character (function and cursor keys) are no hot keys.
  if (scan == 0x3A || scan == 0x45 || scan == 0x46 || (key & 0xFF) == 0 || m->nfields == 0)
    return -1;
  int ch = std::toupper(key & 0xFF);
  int start = std::max<int>(s->fieldno, -1);
  for (int i = 1; i <= m->nfields; ++i) {
    // The search begins after the current field, wraps round and tests the current one last: with
    // 5 fields and field 3 current, the order is 4, 0, 1, 2, 3. Repeated keys thus step through
    // fields sharing a hot character, if the caller goes to each result.
    int k = (start + i) % m->nfields;
    field_type f = field_at(m, k);
    if ((f->flags & FLD_PROTECTED) || (f->tlen == 0 && f->wcount == 0)) continue;
    int h = field_HotChar(f);
    if (h >= 0 && std::toupper(h) == ch) return k;
  }
  return -1;
}

// Returns the first suitable field touching the area, -2 when only protected ones were met, or -1
// when there was none. SED_UP reads the rows from the bottom, other directions from the top, and
// SED_LEFT takes the last field met instead of the first.
int sed_FindFieldInArea(sed_type s, const crect_struct *a, int dir, int takeprot) {
  menu_type m = check_sed(s, RERR_SED)->menu;
  if (!a) return -1;
  int result = -1;
  bool metprot = false;
  auto visit_row = [&](int r, bool last) -> bool {
    for (int k = rowindex_get(m, r) - 1; k >= 0; k = field_at(m, k)->next) {
      field_type f = field_at(m, k);
      // Fields of a row come in column order, so nothing further on can touch the area.
      if (f->col > a->right) break;
      int rows, cols;
      field_cover(f, &rows, &cols);
      if (f->col + std::max(cols, 1) - 1 < a->left) continue;
      bool qualifies = takeprot || !(f->flags & FLD_PROTECTED);
      // In this mode each field met overwrites the result, a protected one with -2, and the row is
      // read on to its end.
      if (last) {
        result = qualifies ? k : -2;
        continue;
      }
      if (qualifies) {
        result = k;
        return true;
      }
      metprot = true;
    }
    return false;
  };
  if (dir == SED_UP) {
    // Rows outside the menu's field rows are skipped, so an area partly or wholly beyond them is
    // allowed.
    for (int r = std::min<int>(a->bottom, m->fieldrows - 1); r >= a->top && r >= 0; --r)
      if (visit_row(r, false)) return result;
  } else {
    int end = std::min<int>(a->bottom + 1, m->fieldrows);
    for (int r = std::max<int>(a->top, 0); r < end; ++r)
      if (visit_row(r, dir == SED_LEFT) && dir != SED_LEFT) return result;
    if (dir == SED_LEFT) return result;
  }
  return metprot ? -2 : -1;
}

// The area counts from the sed's outer corner. Taking off the left and top margins and adding the
// scroll offsets gives menu cells: with a top margin of 1 and scroll row 20, area row 3 is menu
// row 22.
int sed_EnterArea(sed_type s, const crect_struct *a, int dir) {
  check_sed(s, RERR_SED);
  if (!a) return SED_STAYED;
  int l, t, r, b;
  win_GetCharMargins(&s->w, &l, &t, &r, &b);
  // Fields lie within 16-bit rows and columns: an area scrolled beyond them
  // stays beyond them.
  auto menu_cell = [](long v) {
    return static_cast<short>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
  };
  crect_struct area{menu_cell(a->left - l + s->scol), menu_cell(a->right - l + s->scol),
                    menu_cell(a->top - t + s->srow), menu_cell(a->bottom - t + s->srow)};
  int n = sed_FindFieldInArea(s, &area, dir, 0);
  // Protected fields are not accepted, so both -1 and -2 leave the current field where it is.
  return n >= 0 ? goto_field(s, n) : SED_STAYED;
}

} // extern "C"
