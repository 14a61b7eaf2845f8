// Running a screen of the sed window classes by its designer role: the
// ordinary go loop for dialogs, the mouse prompt line and screens under
// test, the design loop for a screen under design, and what the designer is
// told before and after each run.
#include "px_kb.h"
#include "px_sled.h"
#include "sedwin_internal.h"

namespace px::sedwin {

namespace {

sed_type as_sed(win_type w) {
  auto *s = reinterpret_cast<sed_type>(w);
  return w && sed_IsValid(s) ? s : nullptr;
}

void set_current(sed_type s) {
  if (designer().set_current) designer().set_current(s);
}

bool is_menubar(sed_type s) { return s && designer().menubar == s; }

// The design loop's pass without a designer: Esc ends it with baton 0.
void plain_step(sed_type s) {
  if (kb_Read() == KEY_ESC) {
    s->baton = 0;
    s->goflags |= SED_LEAVE;
  }
}

// The text cursor at the text row and column, less the scroll position.
void place_text_cursor(sed_type s) {
  int row = s->textrow - s->srow, col = s->textcol - s->scol;
  if (row < 0 || col < 0 || row >= sed_GetHeight(s) || col >= sed_GetWidth(s)) {
    win_HideCursor(&s->w);
    return;
  }
  win_SetCursor(&s->w, col * win_CellWidth(&s->w), (row + 1) * win_CellHeight(&s->w));
  win_ShowCursor(&s->w);
}

int design_loop(sed_type s) {
  if (get_mode() == SEDWIN_MODE_GO) set_mode(SEDWIN_MODE_EDIT);
  if (!win_IsShown(&s->w)) {
    int all = SED_REPAINTALL;
    wobj_Send(&s->w, WMSG_SHOW, &all, nullptr);
  } else {
    wobj_Send(&s->w, WMSG_EMPLOY, nullptr, nullptr);
  }
  win_type capture = mouse_SetCapture(nullptr);
  s->goflags &= static_cast<unsigned char>(~(SED_LEAVE | SED_ACTIVE));
  s->w.gochain = nullptr;
  short curstype = s->w.curstype;
  void (*step)(sed_type) = designer().step ? designer().step : plain_step;
  while (sed_IsValid(s) && !(s->goflags & SED_LEAVE)) {
    place_text_cursor(s);
    step(s);
  }
  if (capture && win_IsValid(capture)) mouse_SetCapture(capture);
  if (!sed_IsValid(s)) return SED_ABORT; // closed by the designer meanwhile
  win_SetCursorType(&s->w, curstype);
  win_HideCursor(&s->w);
  if (s->fieldno >= 0) sed_RepaintField(s, s->fieldno);
  return s->baton;
}

// After a run of the menu bar or the mouse prompt line.
void after_designer_run(sed_type s, sedwin_data &dz, int baton) {
  if (sed_type next = as_sed(s->w.gochain)) set_current(next);
  wobj_Send(&s->w, WMSG_EMPLOY, nullptr, nullptr);
  if (dz.role == SEDWIN_PROMPT) {
    flags1() |= SEDWIN_DF_PROMPTLINE;
    kb_SetPending(1, baton == 1 ? KEY_ENTER : KEY_ESC);
  } else if (baton >= 1 && baton < SEDWIN_MENUKEYS && designer().menukeys) {
    int key = designer().menukeys[baton];
    if (key != 0 && key != KEY_NONE) kb_SetPending(1, key);
  }
}

} // namespace

int run_by_role(sed_type s, sedwin_data &dz, class_fptr base) {
  if (flags1() & SEDWIN_DF_PROMPTLINE) {
    flags1() &= static_cast<unsigned char>(~SEDWIN_DF_PROMPTLINE);
    if (designer().close_prompt) designer().close_prompt();
    if (!sed_IsValid(s)) return SED_ABORT; // the prompt line itself
  }
  if (dz.role != SEDWIN_DESIGN && dz.role != SEDWIN_TEST) {
    int baton = SED_ABORT;
    base(s->w.cd, WMSG_RUN, nullptr, &baton);
    if (sed_IsValid(s) && (is_menubar(s) || dz.role == SEDWIN_PROMPT))
      after_designer_run(s, dz, baton);
    return baton;
  }
  menu_type m = sed_GetMenu(s);
  if (dz.curfield >= 0 && dz.curfield < m->nfields) {
    sed_MakeCurrent(s, dz.curfield);
    kb_SetPending(1, KEY_ENTER);
    flags2() &= static_cast<unsigned char>(~SEDWIN_DF2_IGNORED);
  } else if (!(flags2() & SEDWIN_DF2_IGNORED)) {
    kb_SetPending(1, KEY_IGNORE);
    flags2() |= SEDWIN_DF2_IGNORED;
  }
  set_current(s);
  int baton;
  if (dz.role == SEDWIN_TEST) {
    set_mode(SEDWIN_MODE_GO);
    baton = SED_ABORT;
    base(s->w.cd, WMSG_RUN, nullptr, &baton);
    if (!sed_IsValid(s)) return baton;
    if (!s->w.gochain && !s->w.parent) {
      sedwin_SwitchRole(s, 0);
      set_mode(SEDWIN_MODE_EDIT);
      int flags = SED_REPAINTALL & ~SED_REFRESH;
      wobj_Send(&s->w, WMSG_SHOW, &flags, nullptr);
    }
  } else {
    baton = design_loop(s);
    if (!sed_IsValid(s)) return baton;
  }
  win_type next = s->w.gochain;
  if (!next) {
    if (sed_type p = as_sed(s->w.parent)) set_current(p);
  } else if (is_menubar(as_sed(next))) {
    wobj_Send(next, WMSG_EMPLOY, nullptr, nullptr);
  } else if (designer().select) {
    designer().select(next);
  }
  return baton;
}

} // namespace px::sedwin
