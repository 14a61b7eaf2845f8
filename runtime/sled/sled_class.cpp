// The sled class (611) and opening a sled: the template row copied into the
// visible rows, the window opened on the menu and the list set up; the class
// answers what a list changes (painting stops at the last list row, the size
// and scrolling follow the list, a load or a close sets up or frees it) and
// passes the rest to the sed class.
#include <algorithm>

#include "px_guard.hpp"
#include "sled_internal.h"

using namespace px::rt;
using namespace px::sled;

namespace {

class_fptr g_sled_class = nullptr; // the class sled_Open uses, NULL: sled_Class

sed_type sed_of(void *cd) {
  return reinterpret_cast<sed_type>(static_cast<wincd_struct *>(cd)->win);
}

// Copies every field of the template row into rows - 1 rows below it (rows
// that hold fields already are left as they are). False when memory ran out.
bool copy_template(menu_type m, int rows) {
  int tmpl = -1;
  for (int r = 0; r < m->fieldrows && tmpl < 0; ++r)
    if (rowindex_get(m, r) > 0) tmpl = r;
  if (tmpl < 0) return true;
  std::vector<int> fields;
  for (int k = rowindex_get(m, tmpl) - 1; k >= 0; k = field_at(m, k)->next)
    fields.push_back(k);
  // Refused at once when the copies would not fit in a menu.
  if (m->nfields + static_cast<long>(fields.size()) * (rows - 1) > MENU_MAXFIELDS) return false;
  for (int r = tmpl + 1; r < tmpl + rows; ++r) {
    if (rowindex_get(m, r) > 0) continue;
    for (int k : fields)
      if (menu_CopyField(m, r, field_at(m, k)->col, m, k) < 0) return false;
  }
  return true;
}

} // namespace

extern "C" {

void sled_SetDefaultClass(class_fptr cls) { g_sled_class = cls; }

int sled_Class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_SIZES) {
    sed_Class(cd, msg, in, out);
    auto *sz = static_cast<wsizes_struct *>(out);
    sz->objsize = sizeof(Sled);
    sz->id = WID_SLED;
    return 1;
  }
  if (!cd) return 0;
  sed_type s = sed_of(cd);
  switch (msg) {
  case WMSG_INIT: {
    Sled *sl = as_sled(s);
    sl->list = nullptr;
    sl->markattr = 0x70;
    sl->markselattr = 0x07;
    return sed_Class(cd, msg, in, out);
  }
  case WMSG_CLOSE:
    if (sed_ok(s)) sled_FreeList(s);
    return sed_Class(cd, msg, in, out);
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == WID_SLED) || sed_Class(cd, msg, in, out);
  case WMSG_LOAD: {
    int r = sed_Class(cd, msg, in, out);
    if (r && sed_ok(s)) sled_SetupList(s);
    return r;
  }
  case WMSG_GETSIZE: {
    int r = sed_Class(cd, msg, in, out);
    List *l = list_of(s);
    auto *g = static_cast<wgetsize_struct *>(out);
    if (!r || !l || !g) return r;
    const long ch = std::max(1, win_CellHeight(&s->w));
    // A long list is more rows than 16-bit box values hold.
    const long y0 = -(static_cast<long>(s->srow) + l->top) * ch;
    fit_extent(y0, y0 + (static_cast<long>(l->firstrow) + l->rows) * ch,
               static_cast<int>(sed_rows(s) * ch), &g->y0, &g->y1);
    return r;
  }
  case WMSG_SCROLLVIEW: {
    auto *p = static_cast<opoint *>(in);
    if (!p || !sed_ok(s)) return 1;
    int ch = std::max(1, win_CellHeight(&s->w));
    opoint across{p->x, 0};
    if (p->x) sed_Class(cd, msg, &across, out);
    if (p->y / ch) sled_Move(s, p->y / ch);
    return 1;
  }
  case WMSG_RESIZE: {
    List *l = list_of(s);
    auto *p = static_cast<opoint *>(in);
    if (!l || !p || l->vrows.empty()) return sed_Class(cd, msg, in, out);
    // The content keeps at least the rows down to the template row.
    int ch = std::max(1, win_CellHeight(&s->w));
    opoint size{p->x, static_cast<short>(std::max<int>(p->y, (l->firstrow + 1) * ch))};
    int r = sed_Class(cd, msg, &size, out);
    fit_rows(s);
    return r;
  }
  case WMSG_SHOW:
    if (list_of(s)) scroll_list(s, 0);
    return sed_Class(cd, msg, in, out);
  default:
    return sed_Class(cd, msg, in, out);
  }
}

int sled_IsSled(sed_type s) { return is_sled(s) ? 1 : 0; }

sed_type sled_Open(menu_type m, int rows, spc_fptr spc) {
  check_menu(m, RERR_MENU);
  menu_RecalcExtent(m);
  // A failed open leaves the caller's menu as it was: the copies go again.
  const int had = m->nfields;
  auto undo = [&] {
    while (m->nfields > had)
      menu_DeleteField(m, m->nfields - 1);
  };
  if (!px::guard(false, [&] { return copy_template(m, std::max(rows, 1)); })) {
    undo();
    return nullptr;
  }
  sed_type s = sed_OpenClass(m, g_sled_class ? g_sled_class : sled_Class);
  if (!s) {
    undo();
    return nullptr;
  }
  if (spc) s->special = spc;
  if (!sled_SetupList(s)) {
    // The caller keeps the menu: the sed lets go of it before it closes.
    s->menu = nullptr;
    s->fields = nullptr;
    s->field = nullptr;
    m->owner = nullptr;
    wobj_Close(&s->w);
    undo();
    return nullptr;
  }
  return s;
}

} // extern "C"
