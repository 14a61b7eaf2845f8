// The registry of live menus and seds and the validity checks built on it.
// Closing an object takes it out of the live set and remembers its address as
// closed until a new object is made there, so that a later call on it reports
// the "closed" error instead of reading freed memory.
#include <exception>
#include <unordered_set>

#include "rt_internal.h"

namespace px::rt {

namespace {
struct Registry {
  std::unordered_set<const void *> live, closed;
};
Registry &menus() {
  static Registry r;
  return r;
}
Registry &seds() {
  static Registry r;
  return r;
}
// False when the set cannot grow: the object is then not made.
bool add(Registry &r, const void *p) {
  try {
    r.live.insert(p);
  } catch (const std::exception &) {
    return false;
  }
  r.closed.erase(p);
  return true;
}
// Remembering a closed address is a help for finding faults, not a need:
// when the set cannot grow the address is only forgotten, and a later call on
// it reports an invalid object instead of a closed one.
void remove(Registry &r, const void *p) {
  if (!r.live.erase(p)) return;
  try {
    r.closed.insert(p);
  } catch (const std::exception &) {
  }
}
} // namespace

bool register_menu(menu_type m) { return add(menus(), m); }
void unregister_menu(menu_type m) { remove(menus(), m); }
bool menu_live(const void *m) { return m && menus().live.count(m); }
bool menu_closed(const void *m) { return m && menus().closed.count(m); }
bool register_sed(sed_type s) { return add(seds(), s); }
void unregister_sed(sed_type s) { remove(seds(), s); }
bool sed_live(const void *s) { return s && seds().live.count(s); }
bool sed_closed(const void *s) { return s && seds().closed.count(s); }

void fatal(int err, int extra) { zor_Error(kClass, err, extra); }

bool menu_ok(menu_type m) {
  return menu_live(m) && m->tb && m->fields && m->rowindex && m->textrows >= 0 && m->width >= 0 &&
         m->nfields >= 0 && m->textrows != MENU_CLOSED_MARK && m->width != MENU_CLOSED_MARK;
}

menu_type check_menu(menu_type m, int err) {
  if (menu_ok(m)) return m;
  if (menu_closed(m)) fatal(RERR_MENU_CLOSED);
  fatal(err);
}

bool sed_ok(sed_type s) {
  if (!sed_live(s) || !s->menu || !menu_ok(s->menu)) return false;
  if (s->menu->nfields == 0) return true;
  return s->fieldno >= -1 && s->fieldno < s->menu->nfields && s->fieldpos >= -1;
}

sed_type check_sed(sed_type s, int err) {
  if (sed_ok(s)) return s;
  if (sed_closed(s)) fatal(RERR_SED_CLOSED);
  fatal(err);
}

int rowindex_get(menu_type m, int row) {
  if (row < 0) return 0;
  short v = 0;
  darray_Get(m->rowindex, static_cast<unsigned>(row), &v);
  return v;
}

bool rowindex_set(menu_type m, int row, int value) {
  short v = static_cast<short>(value);
  return darray_Put(m->rowindex, static_cast<unsigned>(row), &v) != 0;
}

} // namespace px::rt
