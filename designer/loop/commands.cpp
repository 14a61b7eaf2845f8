// The general commands of a screen under design that this program has so
// far: quit, close, next screen, the menu bar, help on the keys, special
// characters, the about box and the settings. After a command a mode other
// than EDIT and GO ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "loop_internal.h"
#include "px_border.h"
#include "px_spc.h"
#include "px_ted.h"

namespace {

const char *name_of(nindex table, int handle) {
  if (!table || handle < 0) return nullptr;
  const char *s = nindex_Name(table, handle);
  return s && *s ? s : nullptr;
}

const char *nonempty(const char *s) { return s && *s ? s : nullptr; }

void leave(sed_type sed, int baton) {
  sed->baton = static_cast<short>(baton);
  sed->goflags |= SED_LEAVE;
}

// Quit and close end the run for the main loop itself: a window named to run
// next (left by an earlier mouse click) must not take their key.
void leave_to_main(sed_type sed, int baton) {
  sed->w.gochain = nullptr;
  if (sed_type top = tsy_Outermost(sed); top && top != sed) top->w.gochain = nullptr;
  leave(sed, baton);
}

// When another screen than the running one became current (the quit brings
// each modified screen to the top), the running one makes way for it.
void follow_current(sed_type sed) {
  if (tsy.cur && sed_IsValid(tsy.cur) && tsy.cur != sed) {
    sed->w.gochain = &tsy.cur->w;
    leave(sed, SED_ABORT);
  }
}

// A question on the status line, with the mode showing WAIT meanwhile.
int ask(const char *text) {
  tsy_SetMode(TSY_WAIT);
  int a = tsy_Ask(text);
  tsy_SetMode(TSY_NOWAIT);
  return a;
}

int quit(sed_type sed) {
  tsyloop::QuitOps ops;
  ops.count = tsy.count;
  ops.current = tsy.current;
  ops.modified = [](int i) {
    sed_type s = scrlist_Get(i);
    return s && tsy_IsModified(s);
  };
  ops.ask = ask;
  ops.save = [](int i) {
    sed_type s = scrlist_Get(i);
    return !s || tsyloop::save_screen(s);
  };
  ops.select = [](int i) { scrlist_Select(i); };
  if (tsyloop::quit_decision(ops)) {
    leave_to_main(sed, KEY_CTRL_Q);
    return 1;
  }
  follow_current(sed);
  return 1;
}

int close_screen(sed_type sed) {
  // The list's entry is what closes and what is saved, also when the
  // screen being designed is embedded in it.
  sed_type cur = tsy.cur && sed_IsValid(tsy.cur) ? tsy.cur : sed;
  if (sed_type top = tsy_Outermost(cur)) cur = top;
  if (tsy_IsModified(cur)) {
    int a = ask("Screen modified, save it? ");
    if (a == 0) return 1;
    if (a == 1 && !tsyloop::save_screen(cur)) return 1;
  }
  leave_to_main(sed, KEY_CTRL_Y);
  return 1;
}

int next_screen(sed_type sed) {
  if (tsy.count <= 0) return 1;
  int i = scrlist_Find(sed, 1);
  if (i < 0) i = tsy.current;
  sed_type next = scrlist_Get((i + 1) % tsy.count);
  if (!next) return 1;
  sed->w.gochain = &next->w;
  leave(sed, SED_ABORT);
  return 1;
}

int menu_bar(sed_type sed) {
  sed_type bar = tsy.menubar;
  if (!bar || !sed_IsValid(bar)) return 1;
  win_Employ(&bar->w, nullptr);
  if (menu_FieldCount(sed_GetMenu(bar)) > 0) sed_MakeCurrent(bar, 0);
  sed->w.gochain = &bar->w;
  leave(sed, SED_ABORT);
  return 1;
}

int settings() {
  tsy_SetMode(TSY_WAIT);
  int ok = tsy_SettingsDialog();
  tsy_SetMode(TSY_NOWAIT);
  // Screens switched back to design later take the new display settings.
  if (ok) tsy_InstallDesigner();
  return 1;
}

} // namespace

namespace tsyloop {

bool quit_decision(const QuitOps &ops) {
  bool any = false;
  for (int i = 0; i < ops.count && !any; ++i)
    any = ops.modified(i);
  if (!any) return true;
  int answer = ops.ask("Save modified screen(s)? ");
  if (answer == 2) return true;
  if (answer != 1) return false;
  int start = ops.current >= 0 && ops.current < ops.count ? ops.current : 0;
  for (int k = 0; k < ops.count; ++k) {
    int i = (start + k) % ops.count;
    if (!ops.modified(i)) continue;
    ops.select(i);
    if (!ops.save(i)) return false;
  }
  return true;
}

bool save_screen(sed_type sed) {
  sedwin_data *dz = sedwin_Data(sed);
  if (!dz) return false;
  // The list keeps each screen's names whole; the name tables hold only
  // short ones, so they serve only a screen that is in no list entry.
  int i = scrlist_Find(sed, 1);
  const char *screen =
      i >= 0 ? nonempty(scrlist_ScreenName(i)) : name_of(tsy.scrnames, dz->screenname);
  if (dz->flags & SEDWIN_TEXTFILE) {
    if (!screen) {
      tsy_Message("Bad file name.", 2);
      return false;
    }
    if (ted_SaveFile(sed, screen, 0) < 0) {
      tsy_Message("Error writing file.", 2);
      return false;
    }
    dz->flags &= static_cast<unsigned char>(~SEDWIN_MODIFIED);
    return true;
  }
  const char *file = i >= 0 ? nonempty(scrlist_FileName(i)) : name_of(tsy.filenames, dz->filename);
  if (!file || !screen) {
    tsy_Message("Screen must have a name.", 2);
    return false;
  }
  sfile_type sf = sfile_Open(file, tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 0);
  if (!sf) {
    std::string text = std::string(file) + " can't be opened for saving.";
    tsy_Message(text.c_str(), 2);
    return false;
  }
  // The record holds the screen's own settings, not the designer's.
  sedwin_SwitchRole(sed, SWITCH_TEST | SWITCH_SETTINGS);
  int ok = sfile_SaveScreen(sf, &sed->w, screen);
  sedwin_SwitchRole(sed, SWITCH_SETTINGS);
  sfile_Close(sf);
  if (!ok) {
    tsy_Message("Unable to save screen.", 2);
    return false;
  }
  dz->flags &= static_cast<unsigned char>(~SEDWIN_MODIFIED);
  return true;
}

void end_mode() {
  if (tsy.mode == TSY_EDITMODE || tsy.mode == TSY_GO) return;
  tsy_SetMode(TSY_EDITMODE);
  if (tsy.cur && sed_IsValid(tsy.cur)) tb_MarkBlock(tsy.cur, TB_NOBLOCK);
  if (tsy.floatblock && sed_IsValid(tsy.floatblock) && win_IsShown(&tsy.floatblock->w))
    win_Unemploy(&tsy.floatblock->w);
  tsy_Message(nullptr, 0);
}

int command_keys(sed_type sed, int key) {
  if (tsy.mode == TSY_BMOVEFLOAT) return 0;
  int done = 1;
  switch (key) {
  case KEY_CTRL_Q:
    quit(sed);
    break;
  case KEY_CTRL_Y:
    close_screen(sed);
    break;
  case KEY_CTRL_N:
    next_screen(sed);
    break;
  case KEY_FN10:
    menu_bar(sed);
    break;
  case KEY_CTRL_H:
    tsy_Help(TSY_HELP_KEYS, 0);
    return 1; // the mode stays
  case KEY_CTRL_C:
    tsy_SetMode(TSY_WAIT);
    tsy_SpecialChars(sed);
    tsy_SetMode(TSY_NOWAIT);
    break;
  case TSY_CMD_ABOUT:
    tsy_About();
    break;
  case TSY_CMD_SETTINGS:
    settings();
    break;
  default:
    done = 0;
    break;
  }
  if (done) end_mode();
  return done;
}

} // namespace tsyloop

extern "C" void tsy_About(void) {
  menu_type m = menu_Open();
  if (!m) return;
  // Each line centred in the box's 52 columns.
  const char *lines[] = {"",
                         "Tessary",
                         ("Version " TSY_VERSION),
                         "",
                         "A designer of text-mode data-entry screens,",
                         "written on the Panelix library it designs for.",
                         ""};
  for (const char *line : lines)
    menu_Printf(m, "@p[%d]%s\n", (52 - static_cast<int>(std::strlen(line))) / 2, line);
  menu_Printf(m, "@p[23]@f{ok}[ Ok ]", nullptr, click_funcs);
  menu_Flush(m);
  sed_type s = sed_Open(m);
  if (!s) {
    menu_Close(m);
    return;
  }
  const int width = 52;
  int height = menu_GetRows(m);
  sed_SetColors(s, 0x13, 0x1E, 0x3F);
  sed_SetBorder(s, bd_prompt);
  sed_SetBorderTitle(s, "About Tessary");
  sed_SetWidth(s, width);
  sed_SetHeight(s, height);
  // Centred with its border (one cell on every side).
  sed_SetPosition(s, (disp_Rows() - height - 2) / 2, (disp_Cols() - width - 2) / 2);
  sed_SetShadow(s, 1);
  sed_SetMouse(s, sedmou_GreedyTrack);
  sed_SetLabel(s, TSY_HELP_SCREEN);
  tsy_SetMode(TSY_WAIT);
  sed_Repaint(s);
  sed_Go(s);
  tsy_SetMode(TSY_NOWAIT);
  if (sed_IsValid(s)) sed_Close(s);
}
