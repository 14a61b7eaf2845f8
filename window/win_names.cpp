// Window names: a named index from names to windows, with a use count per
// name so that several windows may be given the same name in turn.
#include <cstdlib>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

struct NameData {
  win_type win;
  int count;
};

nindex &names() {
  static nindex x = nullptr;
  return x;
}

void free_names() {
  if (names()) nindex_Destroy(names());
  names() = nullptr;
}

} // namespace

namespace px::wm {
const char *name_of(int handle) {
  const char *n = names() ? nindex_Name(names(), handle) : nullptr;
  return n ? n : "";
}
} // namespace px::wm

extern "C" {

int win_SetName(win_type win, const char *name) {
  if (!win || !name || !*name) return -1;
  if (!wobj_IsLive(win)) zor_Error(0, WERR_CLOSE_STALE, 0);
  if (!names()) {
    names() = nindex_Create(5, sizeof(NameData));
    if (!names()) return -1;
    std::atexit(free_names);
  }
  if (win->name >= 0) win_ClearName(win);
  int h = nindex_Find(names(), name);
  if (h >= 0) {
    auto *d = static_cast<NameData *>(nindex_Data(names(), h));
    d->win = win;
    ++d->count;
  } else {
    NameData d{win, 1};
    h = nindex_Add(names(), name, &d);
    if (h < 0) return -1;
  }
  win->name = static_cast<short>(h);
  return h;
}

void win_ClearName(win_type win) {
  if (!win || win->name < 0) return;
  int h = win->name;
  win->name = -1;
  if (!names()) return;
  auto *d = static_cast<NameData *>(nindex_Data(names(), h));
  if (!d) return;
  if (d->count <= 1) {
    nindex_Delete(names(), h);
  } else {
    // Only forget the window the name points at: another window given the
    // same name later still answers to it.
    --d->count;
    if (d->win == win) d->win = nullptr;
  }
}

win_type win_FindByName(const char *name) {
  if (!names() || !name) return nullptr;
  int h = nindex_Find(names(), name);
  if (h < 0) return nullptr;
  auto *d = static_cast<NameData *>(nindex_Data(names(), h));
  return d && wobj_IsLive(d->win) ? d->win : nullptr;
}

} // extern "C"
