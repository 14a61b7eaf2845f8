// The design loop of a screen under design: the designer's part of the sed
// window classes (installed once the menu bar and settings are known), the
// switch of a screen to design, the loop's start and its one step, and the
// design loop as a field kind.
#include <algorithm>
#include <vector>

#include "loop_internal.h"
#include "px_border.h"
#include "px_ted.h"

namespace {

// Seds whose design loop has started and not yet left (nested runs stack).
std::vector<sed_type> g_running;

// The field last highlighted as the one under the cursor.
sed_type g_lit_sed = nullptr;
int g_lit_field = -1;
bool g_onfield = false;

void close_prompt_line() {
  sed_type p = tsy.mouprompt;
  tsy.mouprompt = nullptr;
  if (tsy.cache[TSY_FLDLIST] == reinterpret_cast<win_type>(p)) tsy.cache[TSY_FLDLIST] = nullptr;
  if (p && sed_IsValid(p)) sed_Close(p);
}

// Only a screen of the list (or one nested in it) becomes the current one;
// any other sed of the class that runs leaves the current screen alone, so
// that commands marking or saving the current screen never reach it.
void set_current(sed_type sed) {
  if (!sed || !sed_IsValid(sed)) return;
  int i = scrlist_Find(sed, 1);
  if (i < 0) return;
  tsy.current = i;
  tsy.cur = sed;
}

int select_window(win_type win) {
  for (int i = 0; i < tsy.count; ++i)
    if (sed_type s = scrlist_Get(i); s && reinterpret_cast<win_type>(s) == win) {
      scrlist_Select(i);
      return 1;
    }
  return 0;
}

int get_mode() { return tsy.mode; }

// A setting's value (0 while the settings are not loaded).
int setting(const char *name) {
  const int *v = tsy_Setting(name);
  return v ? *v : 0;
}
void set_mode(int mode) { tsy_SetMode(mode); }

// The design-loop start, also the field kind's entry routine.
void design_start(sed_type sed) {
  tsy_RestingText(sed); // the status line names the screen being designed
  sed->baton = SED_FRESH;
  if (!sed->movemethod || sed->movemethod == sed_DefaultMove) sed->movemethod = ted_Follow;
  win_SetCursorAttr(&sed->w, disp_CursorAttr(win_GetAttr(&sed->w)));
  sed->movemethod(sed, sed->textrow, sed->textcol);
  win_ShowCursor(&sed->w);
}

// The load routine of the design-loop field kind: the field's format.
void design_load(sed_type sed, int n) { fld_ApplyFormat(sed, n); }

// Paints field n as the one under the cursor (the selected colours), which
// the sed shows only for the field of a running go loop.
void paint_lit(sed_type sed, int n) {
  unsigned char saved = sed->goflags;
  sed->goflags |= SED_ACTIVE;
  sed_RepaintField(sed, n);
  sed->goflags = saved;
}

void unlight() {
  if (g_lit_sed && sed_IsValid(g_lit_sed) && g_lit_field >= 0 &&
      g_lit_field < menu_FieldCount(sed_GetMenu(g_lit_sed)))
    sed_RepaintField(g_lit_sed, g_lit_field);
  g_lit_sed = nullptr;
  g_lit_field = -1;
}

bool covers(field_type f, int row, int col) {
  return f->row == row && col >= f->col && col < f->col + f->width;
}

// The field whose dependent bob's window covers the text cursor's cell.
int bob_under_cursor(sed_type sed) {
  menu_type m = sed_GetMenu(sed);
  int top = 0, left = 0;
  win_GetPosition(&sed->w, &top, &left);
  int row = top + sed->textrow - sed->srow, col = left + sed->textcol - sed->scol;
  for (int n = 0; n < m->nfields; ++n) {
    field_type f = menu_GetField(m, n);
    sed_type bob = f->bob;
    if (!bob || !wobj_IsLive(bob) || !sed_IsValid(bob) || !(bob->w.clip & WCLIP_PARENT)) continue;
    if (!win_IsShown(&bob->w)) continue;
    int br = 0, bc = 0, bh = 0, bw = 0;
    win_GetPosition(&bob->w, &br, &bc);
    win_GetSize(&bob->w, &bh, &bw);
    if (row >= br && row < br + bh && col >= bc && col < bc + bw) return n;
  }
  return -1;
}

} // namespace

namespace tsyloop {

void start_if_new(sed_type sed) {
  if (std::find(g_running.begin(), g_running.end(), sed) != g_running.end()) return;
  g_running.push_back(sed);
  design_start(sed);
}

void forget_run(sed_type sed) {
  g_running.erase(std::remove(g_running.begin(), g_running.end(), sed), g_running.end());
  if (g_lit_sed == sed) {
    g_lit_sed = nullptr;
    g_lit_field = -1;
  }
}

} // namespace tsyloop

extern "C" {

field_funcs_struct _tsy_funcs[1] = {
    {design_start, nullptr, tsy_DesignStep, design_load, nullptr, FIELD_VTED}};

int tsy_TrackField(sed_type sed) {
  menu_type m = sed_GetMenu(sed);
  int found = -1;
  for (int n = 0; n < m->nfields && found < 0; ++n)
    if (covers(menu_GetField(m, n), sed->textrow, sed->textcol)) found = n;
  if (found < 0) found = bob_under_cursor(sed);
  if (found < 0) {
    g_onfield = false;
    unlight();
    return -1;
  }
  g_onfield = true;
  if (g_lit_sed == sed && g_lit_field == found && sed->fieldno == found) return found;
  unlight();
  sed_MakeCurrent(sed, found);
  paint_lit(sed, found);
  g_lit_sed = sed;
  g_lit_field = found;
  return found;
}

int tsy_OnField(void) { return g_onfield ? 1 : 0; }

void tsy_DesignStep(sed_type sed) {
  if (!sed || !sed_IsValid(sed)) return;
  tsyloop::start_if_new(sed);
  tsy_TrackField(sed);
  if (tsy.mode != TSY_MOVEMODE && tsy.mode != TSY_RESIZE) tsy_ShowPosition(sed);
  int key = kb_Read();
  // Keys no handler takes are ignored for now; typing into the text comes
  // with the editing commands.
  tsy_KeyHook(sed, key);
  if (!sed_IsValid(sed) || (sed->goflags & SED_LEAVE)) tsyloop::forget_run(sed);
}

void tsy_InstallDesigner(void) {
  sedwin_designer d{};
  d.step = tsy_DesignStep;
  d.move = ted_Follow;
  d.mouse = sedmou_Design;
  d.bdfeatures = tsy.bdfeatures ? tsy.bdfeatures : (BD_MOVE | BD_RESIZE | BD_OUTLINE);
  d.insert = setting("*insert") == 1;
  d.tabfill = setting("*showtab") ? 16 : ' ';
  d.eolfill = setting("*shownew") ? 17 : ' ';
  d.tabsize = static_cast<short>(std::max(setting("tabsize"), 0));
  d.fill = tsy.fill[0] ? tsy.fill[0] : '#';
  d.menubar = tsy.menubar;
  d.menukeys = tsy_MenuKeys;
  d.flags = &tsy.flags;
  d.flags2 = &tsy.flags2;
  d.close_prompt = close_prompt_line;
  d.set_current = set_current;
  d.select = select_window;
  d.get_mode = get_mode;
  d.set_mode = set_mode;
  sedwin_SetDesigner(&d);
  px_SetKeyHook(tsy_KeyHook);
}

void tsy_PutUnderDesign(sed_type sed) {
  if (!sed || !sed_IsValid(sed) || !sedwin_Data(sed)) return;
  int role = sedwin_GetRole(sed);
  // A screen that never was designed or tested keeps its own settings first.
  // Its field records were never loaded from the variables, so nothing is
  // stored back into them on the way (that would blank every variable).
  if (role == 2) {
    wobj_Send(&sed->w, WMSG_SAVESETTINGS, nullptr, nullptr);
    sed->baton = SED_ABORT;
  }
  if (role != 0) sedwin_SwitchRole(sed, 0);
  tsy_ApplyEditSettings(sed);
}

} // extern "C"
