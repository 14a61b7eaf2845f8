// Menus: opening and closing, the extent (text rows, width, field rows), and
// the hooks through which the text buffer reaches a menu's rows and width.
#include <algorithm>
#include <climits>
#include <cstring>

#include "../rt_internal.h"

using namespace px::rt;

namespace {

// Menus are opened and closed as a whole here, and their size is worked out late. Setting
// MENU_DIRTY, which the text buffer can do through a hook, marks the stored rows and width as
// stale, and the next menu_RecalcExtent measures the text and the fields again. The first
// menu_Open installs the hook table before it creates a text buffer. A failed open and a normal
// close share free_parts, which releases what the menu owns but not the menu itself.
constexpr int kScratchStart = 80;

// The validity check makes this hook answer null for a menu that is not open; the other hooks use
// the pointer as it is.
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

// The widest line of a text without wrapping, in one pass over the chunks:
// the runs between newlines are measured whole, tabs reach the next stop.
struct WidthScan {
  // col lives on between calls, so a line split over several chunks is still measured whole.
  long tab, col = 0, widest = 0;
};
int scan_run(void *ctx, const void *elements, long n, int) {
  auto *w = static_cast<WidthScan *>(ctx);
  const char *p = static_cast<const char *>(elements), *end = p + n;
  // One search over the whole run lets text without tabs skip the search in each line.
  const bool tabs = std::memchr(p, '\t', static_cast<size_t>(n)) != nullptr;
  while (p < end) {
    const auto *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char *stop = nl ? nl : end;
    for (const char *q = p; q < stop;) {
      if (!tabs) {
        w->col += stop - q;
        break;
      }
      const auto *tab =
          static_cast<const char *>(std::memchr(q, '\t', static_cast<size_t>(stop - q)));
      if (!tab) {
        w->col += stop - q;
        break;
      }
      w->col += tab - q;
      // With stops every 4 columns, a tab at column 5 adds 4 - 1 = 3 and reaches 8; at column 8 it
      // adds a full 4.
      w->col += w->tab - w->col % w->tab;
      q = tab + 1;
    }
    // The line goes on in the next chunk, so its width so far stays in col and is not yet
    // compared.
    if (!nl) break;
    w->widest = std::max(w->widest, w->col);
    w->col = 0;
    p = nl + 1;
  }
  return 1;
}

// Rows (laid-out lines) and the widest line of the text.
void text_extent(textbuf t, int *rows, int *width) {
  // The index lies far past any real text, and the size of the negative answer is taken as the
  // last line's number: -2 gives three rows.
  int lines = tb_FindLine(t, INT_MAX / 2);
  if (lines < 0) lines = -lines;
  *rows = lines + 1;
  long widest = 0;
  if (t->wrapwidth < 1 || t->wrapwidth > 31999) {
    // A tab size outside 1 to 32 becomes 4, which also keeps a zero out of the modulo in scan_run.
    WidthScan w{t->tabsize >= 1 && t->tabsize <= 32 ? t->tabsize : 4};
    chunk_Walk(t->chunks, 0, scan_run, &w);
    // The last line has no newline to close it, so its width is still in col.
    widest = std::max(w.widest, w.col);
  } else {
    // Wrapped lines are as the text buffer lays them out.
    for (int r = 0; r < *rows; ++r) {
      if (tb_FindLine(t, r) != 1) break;
      // A line end counted in linewidth takes no column: a linewidth of 6 with TB_NEWLINE set
      // counts as 5.
      widest = std::max(widest, t->linewidth - ((t->flags & TB_NEWLINE) ? 1 : 0));
    }
  }
  *width = static_cast<int>(std::min<long>(widest, INT_MAX));
}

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

// Fields may reach below the last text row, so the larger count wins; the recalculation must come
// first because both counts may be stale.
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
  // The buffer has 83 bytes while scratchcap says 80, so three bytes lie beyond the stated
  // capacity.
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
  // Registration comes last in the chain, so an incomplete menu is never registered and the
  // failure path has nothing to unregister.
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
  // Fields go from the highest number down while nfields and the fields array are still intact;
  // free_parts destroys that array afterwards.
  for (int i = m->nfields - 1; i >= 0; --i)
    field_free(field_at(m, i));
  m->nfields = 0;
  free_parts(m);
  // The mark has to be written before mem_Free, while the struct still belongs to the menu.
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
  // Clearing the flag before measuring means that a change reported during the measurement leaves
  // the menu dirty for the next call.
  m->flags &= static_cast<unsigned char>(~MENU_DIRTY);
  int rows, width;
  text_extent(m->tb, &rows, &width);
  m->textrows = std::max(1, rows);
  int frows = 0;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = field_at(m, i);
    int cr, cc;
    field_cover(f, &cr, &cc);
    // A field at row 2 that covers 3 rows gives 5. Field rows stay apart from textrows, while the
    // width is one maximum over text and fields.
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

// The sizes are stored without a range check and do not change what menu_GetRows and menu_GetWidth
// return.
void menu_SetFixedSize(menu_type m, int rows, int cols) {
  check_menu(m, RERR_MENU);
  m->fixheight = rows;
  m->fixwidth = cols;
}

} // extern "C"
