// The sed_Set... setters and the queries of a sed: colours, size, position,
// border, shadow, hooks, label, the fields by name, moving and swapping
// fields through the sed, and the menu orientation.
#include <algorithm>
#include <cstring>

#include "../rt_internal.h"
#include "px_border.h"

using namespace px::rt;

namespace {

// Never below 1, as the setters and queries here divide by it.
int cellw(sed_type s) { return std::max(1, win_CellWidth(&s->w)); }
int cellh(sed_type s) { return std::max(1, win_CellHeight(&s->w)); }

// The largest content a window is given, in display units: its box is
// 16-bit, and a sed asked for as many rows as a long text has is cut here.
constexpr int kWindowUnits = 16000;

void repaint_if_shown(sed_type s) {
  if (win_IsShown(&s->w)) win_PaintOuter(&s->w);
}

// Looks a field up by name. The number goes to *n even when nothing is found, so callers must test
// the returned pointer, not n.
field_type named(sed_type s, const char *name, int *n) {
  *n = menu_FindFieldName(s->menu, name);
  return field_at(s->menu, *n);
}

} // namespace

extern "C" {

// The colours are cut to 8 bits. The background becomes the window's own attribute, which painting
// also uses for text whose attribute is 0.
void sed_SetColors(sed_type s, int regular, int background, int selected) {
  check_sed(s, RERR_SED_SETCOLORS);
  s->regattr = static_cast<unsigned char>(regular);
  s->selattr = static_cast<unsigned char>(selected);
  win_SetAttr(&s->w, background);
}

// Stores the colours without painting, so they show at the next paint. A marked field ignores
// them, as field_colors then uses the mark's colour for the highlight too.
void sed_SetHiColors(sed_type s, int hiregular, int hiselected) {
  check_sed(s, RERR_SED_SETHICOLORS);
  s->hiregattr = static_cast<unsigned char>(hiregular);
  s->hiselattr = static_cast<unsigned char>(hiselected);
}

void sed_MarkField(sed_type s, int n, int attr, int selattr) {
  check_sed(s, RERR_MENU_MARKFIELD);
  menu_MarkField(s->menu, n, attr, selattr);
}

void sed_SetHeight(sed_type s, int rows) {
  check_sed(s, RERR_SED_SETHEIGHT);
  if (rows < 1) fatal(RERR_SETHEIGHT_COUNT);
  // The width is kept but rounded down to whole cells: 85 units with 8-unit cells become 80.
  int w = (s->w.cbox.x1 - s->w.cbox.x0) / cellw(s) * cellw(s);
  // The row count is capped before it is multiplied, which also keeps the product from
  // overflowing. With 16-unit cells at most 16000 / 16 = 1000 rows are given.
  win_Resize(&s->w, w, std::min(rows, kWindowUnits / cellh(s)) * cellh(s));
}

void sed_SetWidth(sed_type s, int cols) {
  check_sed(s, RERR_SED_SETWIDTH);
  if (cols < 1) fatal(RERR_SETWIDTH_COUNT);
  // The mirror of sed_SetHeight: here the height is kept, in whole cells, and the columns are
  // capped.
  int h = (s->w.cbox.y1 - s->w.cbox.y0) / cellh(s) * cellh(s);
  win_Resize(&s->w, std::min(cols, kWindowUnits / cellw(s)) * cellw(s), h);
}

void sed_SetPosition(sed_type s, int row, int col) {
  check_sed(s, RERR_SED_POSITION);
  win_MoveChar(&s->w, row, col);
}

void sed_SetBorder(sed_type s, class_fptr border) {
  check_sed(s, RERR_SED);
  win_SetBorder(&s->w, border);
}

void sed_SetBorderColor(sed_type s, int attr) {
  check_sed(s, RERR_SED);
  bd_SetAttr(&s->w, attr);
}

void sed_SetBorderTitle(sed_type s, const char *title) {
  check_sed(s, RERR_SED);
  bd_SetTitle(&s->w, title);
}

void sed_SetBorderFeature(sed_type s, int features) {
  check_sed(s, RERR_SED);
  bd_SetFeatures(&s->w, features);
}

void sed_SetShadow(sed_type s, int n) {
  check_sed(s, RERR_SED);
  win_SetShadow(&s->w, n);
}

// This is the colour the sed's own cells take where a shadow falls on them, through paint mode -4.
// Being a plain field write, it needs the explicit repaint to show.
void sed_SetShadowAttr(sed_type s, int attr) {
  check_sed(s, RERR_SED);
  s->w.shadow_attr = static_cast<unsigned char>(attr);
  repaint_if_shown(s);
}

void sed_SetExplode(sed_type s, class_fptr fn) {
  check_sed(s, RERR_SED);
  s->w.extra = fn;
}

void sed_SetMouse(sed_type s, winmouse_fptr fn) {
  check_sed(s, RERR_SED);
  s->w.mouse = fn;
}

void sed_SetSpecial(sed_type s, spc_fptr fn) { check_sed(s, RERR_SED)->special = fn; }
void sed_SetAux(sed_type s, aux_fptr fn) { win_SetAux(&check_sed(s, RERR_SED)->w, fn); }
// Label and baton are kept as shorts, so values beyond 16 bits do not survive the round trip.
void sed_SetLabel(sed_type s, int label) {
  check_sed(s, RERR_SED)->label = static_cast<short>(label);
}
void sed_SetBaton(sed_type s, int baton) {
  check_sed(s, RERR_SED)->baton = static_cast<short>(baton);
}
// A null outer makes the sed its own outer, so after this call sed_GetOuter does not return null.
void sed_SetOuter(sed_type s, sed_type outer) { check_sed(s, RERR_SED)->outer = outer ? outer : s; }
void sed_SetMove(sed_type s, move_fptr fn) { check_sed(s, RERR_SED)->movemethod = fn; }
void sed_SetCallerData(sed_type s, void *data) { check_sed(s, RERR_SED)->callerdata = data; }
// Fields on menu row `row` and below are painted as background blanks; -1 lifts the limit. With 3,
// fields on rows 0 to 2 still show. Nothing is repainted here.
void sed_SetRowLimit(sed_type s, int row) {
  static_cast<sedcd_struct *>(check_sed(s, RERR_SED)->w.cd)->rowlimit = row;
}

menu_type sed_GetMenu(sed_type s) { return check_sed(s, RERR_SED)->menu; }
int sed_GetBaton(sed_type s) { return check_sed(s, RERR_SED)->baton; }
int sed_GetLabel(sed_type s) { return check_sed(s, RERR_SED)->label; }
int sed_GetFieldNo(sed_type s) { return check_sed(s, RERR_SED)->fieldno; }
int sed_GetFieldPos(sed_type s) { return check_sed(s, RERR_SED)->fieldpos; }
int sed_GetScrollRow(sed_type s) { return check_sed(s, RERR_SED)->srow; }
int sed_GetScrollCol(sed_type s) { return check_sed(s, RERR_SED)->scol; }
int sed_IsActive(sed_type s) { return (check_sed(s, RERR_SED)->goflags & SED_ACTIVE) ? 1 : 0; }
sed_type sed_GetOuter(sed_type s) { return check_sed(s, RERR_SED)->outer; }
spc_fptr sed_GetSpecial(sed_type s) { return check_sed(s, RERR_SED)->special; }
void *sed_GetCallerData(sed_type s) { return check_sed(s, RERR_SED)->callerdata; }

// Here -1 stands for the current field. sed_GetRecord, sed_GetVar and sed_GetData go through this
// and inherit it; the result may be null.
field_type sed_GetField(sed_type s, int n) {
  check_sed(s, RERR_SED);
  return field_at(s->menu, n == -1 ? s->fieldno : n);
}

char *sed_GetRecord(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  // This is the field's own buffer, not a copy, so writing to it changes the field.
  return f ? f->record : nullptr;
}

void *sed_GetVar(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  return f ? f->var : nullptr;
}

void *sed_GetData(sed_type s, int n, int i) {
  field_type f = sed_GetField(s, n);
  // An index outside 0 to datacount - 1 gives null, the same as a missing field.
  return f && i >= 0 && i < f->datacount ? f->data[i] : nullptr;
}

void sed_GetColors(sed_type s, int *regular, int *background, int *selected) {
  check_sed(s, RERR_SED_GETCOLORS);
  // All three pointers are required and are checked before any is written; sed_GetPosition, by
  // contrast, lets a caller pass null for a part it doesn't want.
  if (!regular || !background || !selected) fatal(RERR_COLORS_NULL);
  *regular = s->regattr;
  *background = s->w.attr;
  *selected = s->selattr;
}

void sed_GetHiColors(sed_type s, int *hiregular, int *hiselected) {
  check_sed(s, RERR_SED_GETCOLORS);
  if (!hiregular || !hiselected) fatal(RERR_COLORS_NULL);
  *hiregular = s->hiregattr;
  *hiselected = s->hiselattr;
}

void sed_GetFieldColors(sed_type s, int n, int *attr, int *selattr) {
  check_sed(s, RERR_SED_GETFIELDCOLORS);
  if (!attr || !selattr) fatal(RERR_FIELDCOLORS_NULL);
  // The number goes straight to field_at, so -1 does not mean the current field here. A missing
  // field is treated as unmarked and yields the sed's own colours.
  field_type f = field_at(s->menu, n);
  bool marked = f && (f->flags & FLD_MARKED);
  *attr = marked ? f->markattr : s->regattr;
  *selattr = marked ? f->markselattr : s->selattr;
}

void sed_GetPosition(sed_type s, int *row, int *col) {
  check_sed(s, RERR_SED_POSITION);
  // Converts display units to cells, rounding down when the box is not on a cell boundary.
  if (row) *row = s->w.box.y0 / cellh(s);
  if (col) *col = s->w.box.x0 / cellw(s);
}

int sed_GetHeight(sed_type s) { return sed_rows(check_sed(s, RERR_SED)); }
int sed_GetWidth(sed_type s) { return sed_cols(check_sed(s, RERR_SED)); }

int sed_GetFieldRow(sed_type s, int n) {
  check_sed(s, RERR_SED);
  field_type f = field_at(s->menu, n);
  int r = 0, c = 0;
  win_GetPosition(&s->w, &r, &c);
  // Menu row plus window row less the rows scrolled away. The result is not clipped, so a field
  // scrolled out of view gets a position outside the window.
  return f ? f->row + r - s->srow : -1;
}

int sed_GetFieldCol(sed_type s, int n) {
  check_sed(s, RERR_SED);
  field_type f = field_at(s->menu, n);
  int r = 0, c = 0;
  win_GetPosition(&s->w, &r, &c);
  return f ? f->col + c - s->scol : -1;
}

// Returns 1 when the fields run down and 2 when they run across, judging by the first row that has
// a field. With fewer than two fields the answer is 2.
int sed_GetOrientation(sed_type s) {
  menu_type m = check_sed(s, RERR_SED)->menu;
  if (m->nfields < 2) return 2;
  field_type f0 = field_at(m, 0);
  // The row index holds field numbers plus one, so after subtracting 1 a negative value means a
  // row without fields.
  int head = rowindex_get(m, f0->row) - 1;
  // Stops at the first row with a field and leaves its first field in head. A further field linked
  // through next means the row has several.
  for (int r = 0; r < m->fieldrows; ++r)
    if ((head = rowindex_get(m, r) - 1) >= 0) break;
  return head >= 0 && field_at(m, head)->next >= 0 ? 2 : 1;
}

// Returns 1 for an unknown name without moving; otherwise the result is that of sed_GotoField.
int sed_GotoNameField(sed_type s, const char *name) {
  check_sed(s, RERR_SED_GOTOFIELD);
  int n;
  if (!named(s, name, &n)) return 1;
  return sed_GotoField(s, n);
}

void *sed_GetNameVar(sed_type s, const char *name) {
  check_sed(s, RERR_SED);
  int n;
  field_type f = named(s, name, &n);
  return f ? f->var : nullptr;
}

int sed_SetNameVar(sed_type s, const char *name, void *var) {
  check_sed(s, RERR_SED);
  int n;
  field_type f = named(s, name, &n);
  if (!f) return 0;
  // The field keeps the pointer, so the variable must outlive its use by the sed. The record is
  // not reloaded here; sed_UpdateField does that and repaints.
  f->var = var;
  return 1;
}

// Copies a value into the field's variable, as the vsize of its callbacks directs. Returns 0 with
// nothing written when the name, variable, value or callbacks are missing or the size is not one
// handled here. The display is not touched.
int sed_PutNameVar(sed_type s, const char *name, const void *value) {
  check_sed(s, RERR_SED);
  int n;
  field_type f = named(s, name, &n);
  if (!f || !f->var || !value || !f->funcs) return 0;
  int size = f->funcs->vsize;
  if (size == 0 || size == -14 || size == -16) return 0;
  if (size == -15) {
    // The variable must have room for wcount + 1 bytes, all of which are written: strncpy pads a
    // short value with zeros. The last byte is set afterwards because strncpy leaves a long value
    // unterminated.
    size_t max = static_cast<size_t>(f->wcount) + 1;
    auto *dst = static_cast<char *>(f->var);
    std::strncpy(dst, static_cast<const char *>(value), max);
    dst[max - 1] = '\0';
    return 1;
  }
  if (size < 0) return 0;
  // A positive size is a byte count, so value must point to at least that many bytes, of the type
  // the field's variable has.
  std::memcpy(f->var, value, static_cast<size_t>(size));
  return 1;
}

void sed_MoveField(sed_type s, int n, int row, int col) {
  check_sed(s, RERR_SED);
  menu_MoveField(s->menu, n, row, col);
  place_bobs(s); // a bob goes with its field
  // The cursor is placed again only if the moved field is the current one, since its screen
  // position has changed.
  if (n == s->fieldno) place_cursor(s);
}

void sed_SwapFields(sed_type s, int n, int m) {
  check_sed(s, RERR_SED);
  menu_SwapFields(s->menu, n, m);
  // fieldno stays the same, but after the swap that number names another field, so the cached
  // pointer has to be fetched again or it would disagree with fieldno.
  if (s->fieldno == n || s->fieldno == m) s->field = field_at(s->menu, s->fieldno);
}

} // extern "C"
