// The designer's key filter: every key of a designer-managed screen passes
// here (the design loop, the field kinds of dialogs and tested screens, the
// text editor). Keys for every role first (repaint, help, mouse notices,
// invalid entry, the demo screen), then test mode, then the commands of a
// screen under design.
#include <cstring>

#include "loop_internal.h"
#include "px_border.h"

namespace {

constexpr int kMouseField = 0x4608;  // the mouse moved the cursor to a field
constexpr int kOtherWindow = 0x4609; // a mouse handler chose another window
constexpr int kDesignFeatures = BD_MOVE | BD_RESIZE | BD_OUTLINE;
constexpr int kDemoNameMax = 58;

bool g_in_help = false;

void show_help(sed_type sed) {
  if (g_in_help) return; // help's own screens do not open help again
  int paragraph = 0;
  int chapter = tsyloop::help_chapter(sed, &paragraph);
  g_in_help = true;
  tsy_Help(chapter, paragraph);
  g_in_help = false;
}

void status_colors(int *c1, int *c2, int *c3) {
  *c1 = 0x70;
  *c2 = 0x70;
  *c3 = 0x1F;
  if (tsy.status && sed_IsValid(tsy.status)) sed_GetColors(tsy.status, c1, c2, c3);
}

// Ctrl-F10: a screen of the demo file, by name, painted and run.
void demo_screen() {
  if (!tsy.demopath[0]) return;
  sfile_type file = sfile_Open(tsy.demopath, tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 1);
  if (!file) return;
  char name[TSY_PROMPTBUF] = "";
  int c1, c2, c3;
  status_colors(&c1, &c2, &c3);
  bool playback = (tsy.flags2 & TSY_F2_PLAYBACK) != 0;
  int width = kDemoNameMax + static_cast<int>(std::strlen("demo scr: "));
  if (tsy_Prompt("demo scr: ", name, nullptr, nullptr, string_funcs, width, nullptr, c1, c2, c3, 0,
                 playback ? 0 : 1) > 0 &&
      name[0]) {
    name[kDemoNameMax] = '\0';
    // Trailing blanks of the answer are no part of the name.
    for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n)
      name[n - 1] = '\0';
    if (win_type w = sfile_LoadScreen(file, name, 0)) {
      sed_type demo = reinterpret_cast<sed_type>(w);
      if (sed_IsValid(demo)) {
        sed_Repaint(demo);
        sed_Go(demo);
        if (sed_IsValid(demo)) sed_Close(demo);
      } else {
        wobj_Close(w);
      }
    }
  }
  sfile_Close(file);
}

// The mouse prompt line: Tab and Shift-Tab step through its items, wrapping.
void prompt_step(sed_type sed, int dir) {
  int n = menu_FieldCount(sed_GetMenu(sed));
  if (n <= 0) return;
  int cur = sed->fieldno < 0 ? 0 : sed->fieldno;
  sed_GotoField(sed, ((cur + dir) % n + n) % n);
}

// The screen that F9 switches: for a tested screen, the outermost tested
// screen it lies in.
sed_type test_target(sed_type sed, int role) {
  if (role != SEDWIN_TEST) return sed;
  sed_type top = sed;
  for (win_type p = sed->w.parent; p && win_IsValid(p); p = p->parent) {
    sed_type ps = reinterpret_cast<sed_type>(p);
    if (sedwin_GetRole(ps) != SEDWIN_TEST) break;
    top = ps;
  }
  return top;
}

void run_self_again(sed_type sed) {
  sed->w.gochain = &sed->w;
  sed->goflags |= SED_LEAVE;
}

// Repaints sed and every embedded screen of the sed classes within it.
void repaint_tree(sed_type sed) {
  if (win_IsShown(&sed->w)) sed_Repaint(sed);
  menu_type m = sed_GetMenu(sed);
  for (int n = 0; n < m->nfields; ++n) {
    sed_type bob = menu_GetField(m, n)->bob;
    if (bob && wobj_IsLive(bob) && sedwin_Data(bob)) repaint_tree(bob);
  }
}

} // namespace

namespace tsyloop {

int role_of(sed_type sed) {
  if (!sed || !sed_IsValid(sed)) return SEDWIN_DIALOG;
  int role = sedwin_GetRole(sed);
  return role < 0 ? SEDWIN_DIALOG : role;
}

bool is_textfile(sed_type sed) {
  sedwin_data *dz = sed && sed_IsValid(sed) ? sedwin_Data(sed) : nullptr;
  return dz && (dz->flags & SEDWIN_TEXTFILE);
}

int help_chapter(sed_type sed, int *paragraph) {
  *paragraph = 0;
  int role = role_of(sed);
  if (role == SEDWIN_DIALOG) {
    *paragraph = sed && sed_IsValid(sed) ? sed_GetFieldNo(sed) + 1 : 0;
    return sed && sed_IsValid(sed) ? sed_GetLabel(sed) : 0;
  }
  if (role == SEDWIN_TEST) return TSY_HELP_TEST;
  switch (tsy.mode) {
  case TSY_FEDIT:
    return 23;
  case TSY_MOVEMODE:
    return 24;
  case TSY_RESIZE:
    return 25;
  case TSY_SEDIT:
    return 26;
  case TSY_BMOVE:
  case TSY_BMOVEFLOAT:
    return 27;
  case TSY_BCUT:
    return 28;
  case TSY_BCOPY:
    return 29;
  case TSY_BDEL:
    return 45;
  case TSY_BATTR:
    return 46;
  case TSY_LINE:
    return 47;
  case TSY_FLDMOV:
    return 48;
  default:
    return is_textfile(sed) ? TSY_HELP_TEXTFILE : TSY_HELP_SCREEN;
  }
}

} // namespace tsyloop

extern "C" {

void tsy_SetTesting(sed_type sed, int on) {
  if (!sed || !sed_IsValid(sed) || !sedwin_Data(sed)) return;
  if (on && menu_FieldCount(sed_GetMenu(sed)) > 0) {
    tb_MarkBlock(sed, TB_NOBLOCK);
    sedwin_SwitchRole(sed, SWITCH_TEST);
    if (win_IsShown(&sed->w)) sed_Repaint(sed);
    return;
  }
  if (sedwin_GetRole(sed) != SEDWIN_DESIGN) sedwin_SwitchRole(sed, 0);
  repaint_tree(sed);
}

int tsy_KeyHook(void *obj, int key) {
  sed_type sed = static_cast<sed_type>(obj);
  if (sed && !sed_IsValid(sed)) sed = nullptr;
  int role = tsyloop::role_of(sed);

  switch (key) {
  case KEY_CTRL_Z:
    disp_Repaint();
    return 1;
  case HELP_KEY:
  case KEY_FN1:
    show_help(sed);
    return 1;
  case KEY_CTRL_D:
  case kMouseField:
    return 1;
  case kOtherWindow:
    if (!sed) return 0;
    if (role == SEDWIN_PROMPT) {
      if (tsy.cur && sed_IsValid(tsy.cur)) tsy.cur->w.gochain = nullptr;
      sed->w.gochain = nullptr;
      return 0;
    }
    if (role == SEDWIN_TEST) {
      if (sedwin_data *dz = sedwin_Data(sed)) sed_SetBorderFeature(sed, dz->bdfeatures);
    } else if (role == SEDWIN_DESIGN) {
      sed_SetBorderFeature(sed, kDesignFeatures);
    }
    if (tsy.mode != TSY_MOVEMODE && tsy.mode != TSY_RESIZE) {
      sed->baton = 0;
      sed->goflags |= SED_LEAVE;
    }
    return 1;
  case KEY_INVALID:
    // The notice waits for a key without taking it, so the key stays for
    // the field. The pseudo key does nothing further anywhere, and a field
    // kind that saw it unconsumed would give its own notice again (a second
    // tone and a read that swallows the key the user just pressed): so it
    // is consumed here.
    tsy_Tone();
    if (sed) sed_Prompt(sed, "Invalid Entry");
    kb_Ready(-1);
    if (sed) {
      field_type f = sed_GetField(sed, -1);
      sed_Prompt(sed, f && f->datacount > 0 ? static_cast<const char *>(f->data[0]) : nullptr);
    }
    return 1;
  case KEY_CTRL_FN10:
    demo_screen();
    return 1;
  default:
    break;
  }

  if (!sed || role == SEDWIN_DIALOG) return 0;
  if (role == SEDWIN_PROMPT) {
    if (key == KEY_ESC || key == KEY_ENTER) return 0;
    if (key == KEY_TAB || key == KEY_SHFT_TAB) {
      prompt_step(sed, key == KEY_TAB ? 1 : -1);
      return 1;
    }
    // Any other key is one for the screen under design.
    sed = tsy.cur && sed_IsValid(tsy.cur) ? tsy.cur : nullptr;
    if (!sed) return 0;
    role = tsyloop::role_of(sed);
    if (role == SEDWIN_DIALOG || role == SEDWIN_PROMPT) return 0;
  }

  if (key == KEY_FN9 || key == KEY_CTRL_FN9) {
    sed_type target = test_target(sed, role);
    if (tsyloop::is_textfile(target)) return 1;
    int on = role == SEDWIN_TEST ? 0 : 1;
    if (key == KEY_CTRL_FN9) {
      for (int i = 0; i < tsy.count; ++i) {
        sed_type s = scrlist_Get(i);
        if (s && s != target && !tsyloop::is_textfile(s)) tsy_SetTesting(s, on);
      }
    }
    tsy_SetTesting(target, on);
    run_self_again(target);
    if (target != sed) sed->goflags |= SED_LEAVE;
    return 1;
  }
  if (role == SEDWIN_TEST) return 0;
  return tsyloop::command_keys(sed, key);
}

} // extern "C"
