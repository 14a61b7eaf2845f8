// The screen list: the screens under design and the text files open in
// editor screens, the names each came from, the current screen, the modified
// marks and the busy mark the low-memory handler respects.
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "state_internal.h"

namespace {

// The whole names of each list screen. The name tables cut names at 99
// characters, which would make a long path name another file; the screen
// list answers with these.
struct Names {
  std::string file, screen;
};
std::unordered_map<const void *, Names> &names() {
  static auto *table = new std::unordered_map<const void *, Names>;
  return *table;
}

sed_type busy_mark = nullptr;
int guards = 0; // ListGuards alive

bool make_tables() {
  if (!tsy.screens) tsy.screens = darray_Create(5, 0);
  if (!tsy.filenames) tsy.filenames = nindex_Create(2, 0);
  if (!tsy.scrnames) tsy.scrnames = nindex_Create(10, 0);
  return tsy.screens && tsy.filenames && tsy.scrnames;
}

sed_type entry(int index) {
  if (!tsy.screens || index < 0 || index >= tsy.count) return nullptr;
  sed_type s = nullptr;
  darray_Get(tsy.screens, unsigned(index), &s);
  return s;
}

// Whether outer is sed or holds it in its nesting of bobs.
bool holds(sed_type outer, sed_type sed) {
  for (win_type w = sed ? &sed->w : nullptr; w; w = w->parent)
    if (w == &outer->w) return true;
  return false;
}

bool is_textfile(sed_type sed) {
  sedwin_data *d = sedwin_Data(sed);
  return d && (d->flags & SEDWIN_TEXTFILE);
}

// The outer box of sed becomes rows x cols at row, col (border included).
void place_outer(sed_type sed, int row, int col, int rows, int cols) {
  int left = 0, top = 0, right = 0, bottom = 0;
  win_GetCharMargins(&sed->w, &left, &top, &right, &bottom);
  int h = rows - top - bottom, w = cols - left - right;
  if (h < 1) h = 1;
  if (w < 1) w = 1;
  sed_SetHeight(sed, h);
  sed_SetWidth(sed, w);
  sed_SetPosition(sed, row, col);
}

// The handle of name in a name table; -1 for "" and for a name longer than
// the table keeps, so that no one is handed a cut name (which would be
// another file) instead of the whole one.
int table_name(nindex table, const char *name) {
  if (std::strlen(name) > NINDEX_NAMEMAX) return -1;
  return nindex_Add(table, name, nullptr);
}

// The blank design screen that an emptied list gets.
void add_blank_screen() {
  if (!tsy.work || !scrlist_Add(tsy.work, "!bigsed", nullptr, nullptr)) return;
  scrlist_SetNames(nullptr, "bigsed", tsy.count - 1);
  sed_type s = entry(tsy.count - 1);
  if (disp_IsOpen()) place_outer(s, 1, 0, disp_Rows() - 2, disp_Cols());
  sed_Repaint(s);
}

} // namespace

namespace statepart {

ListGuard::ListGuard() { ++guards; }
ListGuard::~ListGuard() { --guards; }
bool list_guarded() { return guards > 0; }

bool holds_busy(sed_type e) { return busy_mark && e && holds(e, busy_mark); }

void forget_names(sed_type sed) { names().erase(sed); }

const char *record_name(sed_type sed) {
  auto it = names().find(sed);
  // A block's name: at most BFILE_MAXNAME characters, no line end.
  if (it != names().end()) {
    const std::string &n = it->second.screen;
    if (!n.empty() && n.size() <= BFILE_MAXNAME && n.find('\n') == std::string::npos)
      return n.c_str();
  }
  return "screen";
}

} // namespace statepart

extern "C" {

sed_type scrlist_Get(int index) { return entry(index); }

sed_type scrlist_Current(void) { return tsy.cur; }

int scrlist_Add(sfile_type file, const char *name, const char *textfile, sed_type sed) {
  statepart::ListGuard guard;
  if (!make_tables()) {
    if (file && sed) sed_Close(sed);
    return 0;
  }
  if (file) {
    win_type w = name ? sfile_LoadScreen(file, name, 0) : nullptr;
    if (!w) return 0;
    // The list holds screens of the designer's sed classes only.
    if (!wobj_IsA(w, WID_SED) || !sedwin_Data(reinterpret_cast<sed_type>(w))) {
      wobj_Close(w);
      return 0;
    }
    sed = reinterpret_cast<sed_type>(w);
  }
  sedwin_data *d = sed ? sedwin_Data(sed) : nullptr;
  if (!d) return 0;
  tsy_PutUnderDesign(sed);
  d->flags &= static_cast<unsigned char>(~(SEDWIN_MODIFIED | SEDWIN_TEXTFILE));
  if (!darray_Put(tsy.screens, unsigned(tsy.count), sed)) {
    if (file) sed_Close(sed);
    return 0;
  }
  int index = tsy.count++;
  if (textfile) {
    scrlist_SetNames(nullptr, textfile, index);
    sed_SetBorderTitle(sed, textfile);
    d->flags |= SEDWIN_TEXTFILE;
    if (disp_IsOpen()) {
      if (disp_Rows() > 4) sed_SetHeight(sed, disp_Rows() - 4);
      if (disp_Cols() > 2) sed_SetWidth(sed, disp_Cols() - 2);
    }
  } else {
    scrlist_SetNames(file && file->bf ? file->bf->name : nullptr, name, index);
  }
  scrlist_Select(index);
  return 1;
}

void scrlist_Close(int index) {
  statepart::ListGuard guard;
  sed_type gone = entry(index);
  if (gone) {
    darray_Remove(tsy.screens, unsigned(index), 1);
    --tsy.count;
  }
  if (tsy.count == 0) {
    tsy.current = 0;
    tsy.cur = nullptr;
    add_blank_screen();
  } else if (gone) {
    if (index < tsy.current)
      --tsy.current;
    else if (tsy.current >= tsy.count)
      tsy.current = tsy.count - 1;
  }
  scrlist_Select(tsy.current);
  if (gone) {
    if (busy_mark && holds(gone, busy_mark)) busy_mark = nullptr;
    statepart::forget_names(gone);
    sed_Close(gone);
  }
}

void scrlist_Select(int index) {
  if (tsy.count <= 0) {
    tsy.current = 0;
    tsy.cur = nullptr;
    return;
  }
  if (index < 0 || index >= tsy.count) index = 0;
  tsy.current = index;
  tsy.cur = entry(index);
  win_Employ(&tsy.cur->w, nullptr);
}

int scrlist_SetNames(const char *filename, const char *scrname, int index) {
  sed_type sed = entry(index);
  sedwin_data *d = sedwin_Data(sed);
  if (!d || !make_tables()) return -1;
  if (!filename) filename = "";
  if (!scrname) scrname = "";
  d->filename = short(table_name(tsy.filenames, filename));
  d->screenname = short(table_name(tsy.scrnames, scrname));
  try {
    Names &n = names()[sed];
    n.file = filename;
    n.screen = scrname;
  } catch (const std::bad_alloc &) {
    // Without its whole names the screen keeps none, rather than a cut one.
    names().erase(sed);
    d->filename = -1;
  }
  if (*scrname)
    win_SetName(&sed->w, scrname);
  else
    win_ClearName(&sed->w);
  return d->screenname;
}

const char *scrlist_FileName(int index) {
  auto it = names().find(entry(index));
  return it == names().end() ? "" : it->second.file.c_str();
}

const char *scrlist_ScreenName(int index) {
  auto it = names().find(entry(index));
  return it == names().end() ? "" : it->second.screen.c_str();
}

void scrlist_MarkModified(void) {
  sed_type cur = tsy.cur;
  if (!cur) return;
  bool changed = false;
  for (sed_type s : {cur, tsy_Outermost(cur)}) {
    sedwin_data *d = sedwin_Data(s);
    if (d && !(d->flags & SEDWIN_MODIFIED)) {
      d->flags |= SEDWIN_MODIFIED;
      changed = true;
    }
  }
  if (changed) tsy_RestingText(cur);
}

int scrlist_Find(sed_type sed, int textfiles) {
  if (!sed) return -1;
  for (int i = 0; i < tsy.count; ++i) {
    sed_type e = entry(i);
    if (!e || (!textfiles && is_textfile(e))) continue;
    if (holds(e, sed)) return i;
  }
  return -1;
}

sed_type tsy_Outermost(sed_type sed) {
  if (!sed) return nullptr;
  int i = scrlist_Find(sed, 1);
  if (i >= 0) return entry(i);
  // Not in the list: the outermost sed of its nesting.
  sed_type top = sed;
  for (win_type w = sed->w.parent; w; w = w->parent)
    if (wobj_IsA(w, WID_SED)) top = reinterpret_cast<sed_type>(w);
  return top;
}

int tsy_IsModified(sed_type sed) {
  sedwin_data *d = sedwin_Data(sed);
  return d && (d->flags & SEDWIN_MODIFIED) ? 1 : 0;
}

sed_type tsy_SetBusy(sed_type sed) {
  sed_type old = busy_mark;
  busy_mark = sed;
  return old;
}

sed_type tsy_Busy(void) { return busy_mark; }

} // extern "C"
