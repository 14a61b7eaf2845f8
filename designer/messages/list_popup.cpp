// The list popup of the designer's dialogs: the choices of a field (a named
// index in its data item 3), or names a caller has (the files of a file-name
// field), offered in a popup made from the "pop" template of the work file,
// placed beside the field; Del in a choice list deletes a screen from its
// file or a name from its list.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "messages/msg_internal.h"

extern "C" {
sfile_type tsy_ListFile = nullptr;
}

using namespace tsymsg;

namespace {

constexpr int kMaxRows = 20;   // rows shown at most; more scroll
constexpr int kDelBaton = -30; // the popup's run ended for a Del

enum ListKind { LIST_OTHER, LIST_FILES, LIST_SCREENS };

struct PopupState {
  ListKind kind = LIST_OTHER;
  nindex list = nullptr;          // the named index the rows come from, if any
  std::vector<int> handles;       // with a list: its handle shown in each row
  std::vector<std::string> names; // the name each row shows
  int per_row = 1;                // fields per row: the choice, and its type with field funcs
};

bool named(const char *name, const char *what) { return name && std::strcmp(name, what) == 0; }

// Tables other parts keep handles into: their names are never deleted here.
bool shared_index(nindex x) {
  if (x == tsy.scrnames || x == tsy.filenames) return true;
  if (tsy.lookup)
    for (nindex t : tsy.lookup->table)
      if (t == x) return true;
  return false;
}

// The variable type bound to a field funcs name; nullptr when the name is
// not one of the lookup's field funcs.
const char *type_of(const char *funcs) {
  if (!tsy.lookup || !funcs) return nullptr;
  int h = -1, th = -1;
  if (!fsym_FindFuncs(tsy.lookup, funcs, &h, &th) || h < 0) return nullptr;
  const char *t = th >= 0 ? fsym_NameOf(tsy.lookup, FSYMC_VARTYPE, th) : nullptr;
  return t ? t : "";
}

// Highlights the fields beside the current one in its row (the choice's
// type) while the row is current.
int popup_aux(win_type win, int msg, void *, void *) {
  if (msg != SED_PREENTER && msg != SED_POSTEXIT) return 1;
  sed_type p = reinterpret_cast<sed_type>(win);
  menu_type m = sed_GetMenu(p);
  int cur = sed_GetFieldNo(p);
  field_type cf = menu_GetField(m, cur);
  if (!cf) return 1;
  int reg, bg, sel;
  sed_GetColors(p, &reg, &bg, &sel);
  for (int k = menu_FieldRowOf(m, cf->row); k >= 0; k = menu_GetField(m, k)->next) {
    if (k == cur) continue;
    if (msg == SED_PREENTER) {
      sed_MarkField(p, k, sel, sel);
    } else {
      menu_GetField(m, k)->flags &= static_cast<unsigned short>(~FLD_MARKED);
    }
    sed_RepaintField(p, k);
  }
  return 1;
}

// Del ends the run so that the question is asked and the list rebuilt
// outside it; file lists have no Del.
int popup_special(sed_type p, int key) {
  auto *st = static_cast<PopupState *>(sed_GetCallerData(p));
  if (key != KEY_DEL || !st || st->kind == LIST_FILES) return 0;
  sed_SetBaton(p, kDelBaton);
  p->goflags |= SED_LEAVE;
  return 1;
}

// Asks about deleting row and deletes it; true when the row is gone.
bool delete_row(PopupState &st, int row) {
  if (!st.list) return false;
  const char *name = nindex_Name(st.list, st.handles[row]);
  if (!name) return false;
  if (st.kind == LIST_SCREENS) {
    if (tsy_Ask("Do you really wish to delete this screen? ") != 1) return false;
    if (!tsy_ListFile || !tsy_ListFile->bf || !bfile_DeleteBlock(tsy_ListFile->bf, name)) {
      tsy_Tone();
      return false;
    }
  } else {
    if (shared_index(st.list)) return false;
    if (tsy_Ask("Do you really wish to delete this function? ") != 1) return false;
  }
  if (!shared_index(st.list)) nindex_Delete(st.list, st.handles[row]);
  st.handles.erase(st.handles.begin() + row);
  st.names.erase(st.names.begin() + row);
  return true;
}

// Fills the popup p with the rows of st; false when memory ran out.
bool fill_rows(sed_type p, const PopupState &st) {
  menu_type m = sed_GetMenu(p);
  if (!menu_Printf(m, "@p[0,0]")) return false;
  for (size_t i = 0; i < st.names.size(); ++i) {
    const char *name = st.names[i].c_str();
    std::string e = escape_template(name);
    if (!menu_Printf(m, "@fw22[%s]", nullptr, gmenu_funcs, e.c_str())) return false;
    if (st.per_row == 2) {
      std::string t = escape_template(type_of(name));
      if (!menu_Printf(m, "@p[23]@fw22p[%s]", nullptr, gmenu_funcs, t.c_str())) return false;
    }
    if (i + 1 < st.names.size() && !menu_Printf(m, "\n")) return false;
  }
  menu_Flush(m);
  menu_RecalcExtent(m);
  return true;
}

// Sizes the popup to its rows and puts its window beside field n of the
// dialog: the window's top row is the field's row and its left column one
// past the field's end, each moved back as far as the whole window (content
// and frame) needs to stay on the display.
void place(sed_type p, sed_type dlg, int n, int rows) {
  int l = 0, t = 0, r = 0, b = 0;
  win_GetCharMargins(&p->w, &l, &t, &r, &b);
  int h = std::max(1, std::min({rows, kMaxRows, disp_Rows() - t - b}));
  int w = std::max(menu_GetWidth(sed_GetMenu(p)), 1);
  sed_SetHeight(p, h);
  sed_SetWidth(p, w);
  int frow, fcol;
  field_display_pos(dlg, n, &frow, &fcol);
  int row = std::min(frow, disp_Rows() - (h + t + b));
  int col = fcol + menu_GetField(sed_GetMenu(dlg), n)->width + 1;
  col = std::min(col, disp_Cols() - (w + l + r));
  // sed_SetPosition places the window's outer corner.
  sed_SetPosition(p, std::max(row, 0), std::max(col, 0));
}

// Puts the chosen name into field n; in a "func"/"type" pair a field funcs
// name goes into "func" and its variable type into "type".
void set_choice(sed_type dlg, int n, const char *name) {
  menu_type m = sed_GetMenu(dlg);
  const char *fname = menu_GetFieldName(m, n);
  if (named(fname, "func") || named(fname, "type")) {
    int nf = menu_FindFieldName(m, "func"), nt = menu_FindFieldName(m, "type");
    const char *type = type_of(name);
    if (nf >= 0 && nt >= 0 && type) {
      sed_SetRecord(dlg, nf, name);
      sed_SetRecord(dlg, nt, type);
      return;
    }
  }
  sed_SetRecord(dlg, n, name);
}

// Whether the choices of field n are field funcs names, shown with their
// variable types: the lookup's own table, or either field of a "func" and
// "type" pair (whose choices fill both).
bool funcs_list(sed_type dlg, int n, nindex list) {
  if (tsy.lookup && list == tsy.lookup->table[FSYMC_FIELDFUNCS]) return true;
  menu_type m = sed_GetMenu(dlg);
  const char *fname = menu_GetFieldName(m, n);
  if (named(fname, "func")) return true;
  return named(fname, "type") && menu_FindFieldName(m, "func") >= 0;
}

// The row the popup opens on: the one naming the field's text (trailing
// blanks aside), else the first.
int start_row(field_type f, const PopupState &st) {
  std::string current = f && f->record ? f->record : "";
  while (!current.empty() && current.back() == ' ')
    current.pop_back();
  for (size_t i = 0; i < st.names.size(); ++i)
    if (st.names[i] == current) return static_cast<int>(i);
  return 0;
}

// Shows the rows of st beside field n of dlg until one is chosen or the
// popup is left; Del (where the list allows it) deletes a row and shows the
// rest again. The row chosen, or -1.
int run_popup(sed_type dlg, int n, PopupState &st, int start) {
  field_type f = menu_GetField(sed_GetMenu(dlg), n);
  const char *title = f && f->datacount > 4 ? static_cast<const char *>(f->data[4]) : nullptr;
  const char *label = f && f->datacount > 5 ? static_cast<const char *>(f->data[5]) : nullptr;
  int oldmode = tsy.mode;
  for (;;) {
    tsy_SetMode(TSY_WAIT);
    sed_type p = st.names.empty() ? nullptr : tsy_LoadPopup();
    if (p && !fill_rows(p, st)) {
      sed_Close(p);
      p = nullptr;
    }
    tsy_SetMode(oldmode);
    if (!p) return -1;
    int reg, bg, sel;
    sed_GetColors(dlg, &reg, &bg, &sel);
    sed_SetColors(p, reg, bg, sel);
    sed_SetAux(p, popup_aux);
    sed_SetSpecial(p, popup_special);
    sed_SetCallerData(p, &st);
    if (title) sed_SetBorderTitle(p, title);
    if (label) sed_SetLabel(p, std::atoi(label));
    int rows = static_cast<int>(st.names.size());
    place(p, dlg, n, rows);
    sed_GotoField(p, std::min(start, rows - 1) * st.per_row);
    sed_Repaint(p);
    int r = sed_Go(p);
    int row = sed_GetFieldNo(p) / st.per_row;
    if (r == kDelBaton) {
      // Asked with the popup still up; then it is built again without the row.
      bool gone = row < rows && delete_row(st, row);
      sed_Close(p);
      start = gone ? std::max(0, std::min(row, static_cast<int>(st.names.size()) - 1)) : row;
      continue;
    }
    sed_Close(p);
    int chosen = r >= 1 ? (r - 1) / st.per_row : -1;
    return chosen >= 0 && chosen < rows ? chosen : -1;
  }
}

} // namespace

namespace tsymsg {

nindex choice_list(sed_type dlg, int n) {
  menu_type m = sed_GetMenu(dlg);
  field_type f = menu_GetField(m, n);
  if (!f || f->datacount < 4 || !f->data[3]) return nullptr;
  if (m->strings)
    for (int i = 0; i < nindex_Count(m->strings); ++i)
      if (nindex_Name(m->strings, nindex_HandleAt(m->strings, i)) == f->data[3]) return nullptr;
  auto x = static_cast<nindex>(f->data[3]);
  return x->records && x->order && x->count >= 0 ? x : nullptr;
}

void list_popup(sed_type dlg, int n, nindex list) {
  menu_type dm = sed_GetMenu(dlg);
  field_type f = menu_GetField(dm, n);
  const char *fname = menu_GetFieldName(dm, n);
  PopupState st;
  st.list = list;
  if (named(fname, "file") || named(fname, "otype")) st.kind = LIST_FILES;
  if (named(fname, "scr")) st.kind = LIST_SCREENS;
  st.per_row = funcs_list(dlg, n, list) ? 2 : 1;
  for (int pos = 0; pos < nindex_Count(list); ++pos) {
    int h = nindex_HandleAt(list, pos);
    const char *name = nindex_Name(list, h);
    if (!name || name[0] == '_') continue;
    st.handles.push_back(h);
    st.names.emplace_back(name);
  }
  int chosen = run_popup(dlg, n, st, start_row(f, st));
  if (chosen >= 0) set_choice(dlg, n, st.names[static_cast<size_t>(chosen)].c_str());
}

} // namespace tsymsg

extern "C" {

int tsy_ChooseName(sed_type dialog, int n, const char *const *names, int count) {
  if (!dialog || !names || count <= 0 || !menu_GetField(sed_GetMenu(dialog), n)) return -1;
  PopupState st;
  st.kind = LIST_FILES; // names of the caller's: nothing to delete them from
  for (int i = 0; i < count; ++i)
    st.names.emplace_back(names[i] ? names[i] : "");
  return run_popup(dialog, n, st, start_row(menu_GetField(sed_GetMenu(dialog), n), st));
}

sed_type tsy_LoadPopup(void) {
  if (!tsy.work) return nullptr;
  fsym_tables *tables = tsy.work->tables;
  unsigned char own = tsy.work->flags & SFILE_OWNFILE;
  if (tsy.lookup) tsy.work->tables = tsy.lookup;
  sfile_SetOwnFile(tsy.work, 1);
  win_type w = sfile_LoadScreen(tsy.work, "pop", 0);
  sfile_SetOwnFile(tsy.work, own ? 1 : 0);
  tsy.work->tables = tables;
  if (!w) return nullptr;
  if (!wobj_IsA(w, WID_SED)) {
    wobj_Close(w);
    return nullptr;
  }
  return reinterpret_cast<sed_type>(w);
}

} // extern "C"
