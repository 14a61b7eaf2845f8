// Menus: opening and closing, the extent (text rows, width, field rows), and
// the hooks through which the text buffer reaches a menu's rows and width.
#include <algorithm>
#include <climits>

#include "../rt_internal.h"

using namespace px::rt;

namespace {

constexpr int kScratchStart = 80;

textbuf hook_buffer(void *menu) {
  auto *m = static_cast<menu_type>(menu);
  return menu_ok(m) ? m->tb : nullptr;
}
int hook_rows(void *menu) { return static_cast<menu_type>(menu)->textrows; }
void hook_set_rows(void *menu, int rows) {
  static_cast<menu_type>(menu)->textrows = std::max(0, rows);
}
int hook_width(void *menu) { return static_cast<menu_type>(menu)->width; }
void hook_set_width(void *menu, int w) { static_cast<menu_type>(menu)->width = std::max(0, w); }
void hook_dirty(void *menu) { static_cast<menu_type>(menu)->flags |= MENU_DIRTY; }

void free_parts(menu_type m) {
  if (m->tb) tb_Close(m->tb);
  darray_Destroy(m->fields);
  darray_Destroy(m->rowindex);
  darray_Destroy(m->boblist);
  darray_Destroy(m->ann_funcs);
  darray_Destroy(m->ann_var);
  darray_Destroy(m->ann_type);
  if (m->names) nindex_Destroy(m->names);
  if (m->strings) nindex_Destroy(m->strings);
  if (m->vars) mem_Free(MENU_TAG_VARS, m->vars);
  if (m->scratch) mem_Free(MENU_TAG_SCRATCH, m->scratch);
}

} // namespace

namespace px::rt {

void install_hooks() {
  static bool done = false;
  if (done) return;
  done = true;
  static const tb_menuhooks mh{hook_buffer, hook_rows,      hook_set_rows,
                               hook_width,  hook_set_width, hook_dirty};
  tb_SetMenuHooks(&mh);
}

int menu_rows(menu_type m) {
  menu_RecalcExtent(m);
  return std::max(m->textrows, m->fieldrows);
}

} // namespace px::rt

extern "C" {

menu_type menu_Open(void) {
  install_hooks();
  auto *m = static_cast<menu_type>(mem_Calloc(MENU_TAG_MENU, 1, sizeof(menu_struct)));
  if (!m) return nullptr;
  m->textrows = 1;
  m->fixheight = m->fixwidth = -1;
  m->scratchcap = kScratchStart;
  m->scratch = static_cast<char *>(mem_Calloc(MENU_TAG_SCRATCH, 1, kScratchStart + 3));
  m->tb = m->scratch ? tb_Open() : nullptr;
  if (m->tb) {
    tb_SetWrapWidth(m->tb, TB_NOWRAP);
    tb_SetTabSize(m->tb, 4);
    m->tb->flags &= static_cast<unsigned char>(~TB_INSERT);
    m->tb->owner = m;
    m->fields = darray_Create(4, 0);
    m->rowindex = darray_Create(10, sizeof(short));
    m->boblist = darray_Create(4, sizeof(short));
  }
  if (!m->tb || !m->fields || !m->rowindex || !m->boblist || !register_menu(m)) {
    free_parts(m);
    mem_Free(MENU_TAG_MENU, m);
    return nullptr;
  }
  return m;
}

void menu_Close(menu_type m) {
  check_menu(m, RERR_MENU_CLOSE);
  markup_free_state(m);
  for (int i = m->nfields - 1; i >= 0; --i)
    field_free(field_at(m, i));
  m->nfields = 0;
  free_parts(m);
  m->textrows = m->width = m->nfields = MENU_CLOSED_MARK;
  unregister_menu(m);
  mem_Free(MENU_TAG_MENU, m);
}

int menu_IsValid(menu_type m) { return menu_ok(m) ? 1 : 0; }

int menu_FieldCount(menu_type m) { return check_menu(m, RERR_MENU)->nfields; }

field_type menu_GetField(menu_type m, int n) { return field_at(check_menu(m, RERR_MENU), n); }

void menu_RecalcExtent(menu_type m) {
  check_menu(m, RERR_MENU);
  if (!(m->flags & MENU_DIRTY)) return;
  m->flags &= static_cast<unsigned char>(~MENU_DIRTY);
  textbuf t = m->tb;
  int lines = tb_FindLine(t, INT_MAX / 2);
  if (lines < 0) lines = -lines;
  int rows = lines + 1, width = 0;
  for (int r = 0; r < rows; ++r) {
    if (tb_FindLine(t, r) != 1) break;
    long w = t->linewidth - ((t->flags & TB_NEWLINE) ? 1 : 0);
    width = std::max<long>(width, w);
  }
  // A final empty line after the last newline is not a text row of its own.
  m->textrows = std::max(1, rows);
  int frows = 0;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = field_at(m, i);
    int cr, cc;
    field_cover(f, &cr, &cc);
    frows = std::max(frows, f->row + cr);
    width = std::max(width, f->col + cc);
  }
  m->fieldrows = frows;
  m->width = width;
}

int menu_GetRows(menu_type m) { return menu_rows(check_menu(m, RERR_MENU)); }

int menu_GetWidth(menu_type m) {
  menu_RecalcExtent(m);
  return m->width;
}

void menu_SetFixedSize(menu_type m, int rows, int cols) {
  check_menu(m, RERR_MENU);
  m->fixheight = rows;
  m->fixwidth = cols;
}

} // extern "C"
