// Switching a screen between being designed and being tested (message 44)
// and keeping its own settings while it is designed (message 45).
#include <algorithm>
#include <string>

#include "px_border.h"
#include "px_ted.h"
#include "sedwin_internal.h"

namespace px::sedwin {

namespace {

// Swaps a screen's mouse, movement, special, aux, border and text settings between its own set and
// the designer's. save_settings copies the screen's own set into sedwin_data, and it has to run
// while that set is still installed, because to_test later restores from this copy. switch_role
// chooses the direction, and can then pass the message on to the bobs.
textbuf text_of(sed_type s) {
  menu_type m = sed_GetMenu(s);
  return m ? m->tb : nullptr;
}

void set_insert(textbuf t, bool on) {
  t->flags = static_cast<unsigned char>(on ? (t->flags | TB_INSERT) : (t->flags & ~TB_INSERT));
}

void set_text_settings(sed_type s, bool insert, int tabfill, int eolfill, int tabsize) {
  textbuf t = text_of(s);
  if (!t) return;
  set_insert(t, insert);
  t->tabfill = static_cast<unsigned char>(tabfill);
  t->eolfill = static_cast<unsigned char>(eolfill);
  // A size of zero or less leaves the current tab size alone, and an unchanged size skips the
  // call.
  if (tabsize > 0 && tabsize != t->tabsize) ted_SetTabSize(s, tabsize);
}

void set_features(sed_type s, int features) {
  if (bd_Of(&s->w)) bd_SetFeatures(&s->w, features);
}

// Every bob gets the message too.
void tell_bobs(sed_type s, int msg, int flags) {
  menu_type m = sed_GetMenu(s);
  for (int n = 0; m && n < m->nfields; ++n) {
    field_type f = menu_GetField(m, n);
    if (f->bob && wobj_IsLive(f->bob)) wobj_Send(f->bob, msg, &flags, nullptr);
  }
}

// Into test mode: the screen's own settings back, then (unless only the
// settings were asked for) its fields loaded from their variables and the
// text cursor set aside.
void to_test(sed_type s, sedwin_data &dz, int f) {
  s->w.mouse = dz.mouse;
  s->movemethod = dz.move;
  s->special = dz.special;
  s->w.aux = dz.aux;
  set_features(s, dz.bdfeatures);
  set_text_settings(s, dz.flags & SEDWIN_INSERT, dz.tabfill, dz.eolfill, dz.tabsize);
  if (f & SWITCH_SETTINGS) {
    ted_Trim(s);
    // Tested before the role is overwritten below; the flag lets a later settings-only switch
    // return this screen to design.
    if (dz.role == SEDWIN_DESIGN) dz.flags |= SEDWIN_WASDESIGN;
  } else {
    sed_RepaintFlags(s, SED_REFRESH);
    s->baton = SED_ABORT;
    // Saved before the move to 0, 0, so that to_design can put the text cursor back where it was.
    dz.textrow = s->textrow;
    dz.textcol = s->textcol;
    if (s->movemethod)
      s->movemethod(s, 0, 0);
    else
      sed_DefaultMove(s, 0, 0);
    if (sed_GetMenu(s)->nfields > 0) {
      sed_MakeCurrent(s, 0);
      s->fieldpos = static_cast<short>(s->field->wcount > 0 ? 0 : -1);
      s->field->hoffset = 0;
    }
  }
  dz.role = SEDWIN_TEST;
}

// Every field shows the designer's fill and starts at its first position.
void fill_fields(sed_type s) {
  menu_type m = sed_GetMenu(s);
  char fill = designer().fill ? designer().fill : '#';
  std::string text;
  for (int n = 0; n < m->nfields; ++n) {
    field_type f = menu_GetField(m, n);
    // A field with wcount 4 and fill '*' gets "****"; a negative count is clamped to 0, since the
    // cast would turn it into a huge length.
    text.assign(static_cast<size_t>(std::max<int>(0, f->wcount)), fill);
    field_SetRecord(f, text.c_str());
    f->hoffset = 0;
  }
}

void to_design(sed_type s, sedwin_data &dz, int f) {
  const sedwin_designer &d = designer();
  dz.role = SEDWIN_DESIGN;
  dz.flags &= static_cast<unsigned char>(~SEDWIN_WASDESIGN);
  s->movemethod = d.move ? d.move : sed_DefaultMove;
  s->w.mouse = d.mouse ? d.mouse : sedmou_Design;
  s->special = nullptr;
  s->w.aux = nullptr;
  set_features(s, d.bdfeatures);
  set_text_settings(s, d.insert != 0, d.tabfill, d.eolfill, d.tabsize);
  if (f & SWITCH_SETTINGS) return;
  // to_test leaves the baton at SED_ABORT, so another value here means it was set since. The
  // fields are then stored before fill_fields overwrites their records.
  if (s->baton != SED_ABORT) {
    sed_StoreAll(s);
    s->baton = SED_ABORT;
  }
  sed_Prompt(s, nullptr);
  fill_fields(s);
  s->movemethod(s, dz.textrow, dz.textcol);
  show_text_cursor(s);
}

} // namespace

// Scrolls just far enough to bring the text cursor into view. With h 5, srow 2 and textrow 9, dy
// is 9 - 6 = 3; a cursor already in view causes no scroll.
void show_text_cursor(sed_type s) {
  int h = sed_GetHeight(s), w = sed_GetWidth(s);
  int dy = 0, dx = 0;
  if (h > 0 && s->textrow >= s->srow + h) dy = s->textrow - (s->srow + h - 1);
  if (h > 0 && s->textrow < s->srow) dy = s->textrow - s->srow;
  if (w > 0 && s->textcol >= s->scol + w) dx = s->textcol - (s->scol + w - 1);
  if (w > 0 && s->textcol < s->scol) dx = s->textcol - s->scol;
  if (dy || dx) sed_Scroll(s, dy, dx);
}

void switch_role(sed_type s, sedwin_data &dz, int f, bool bobs) {
  if (f & SWITCH_TEST)
    to_test(s, dz, f);
  else if (dz.role != SEDWIN_DESIGN && (!(f & SWITCH_SETTINGS) || (dz.flags & SEDWIN_WASDESIGN)))
    to_design(s, dz, f);
  if (bobs) tell_bobs(s, WMSG_SWITCHROLE, f);
}

void save_settings(sed_type s, sedwin_data &dz) {
  dz.role = SEDWIN_TEST;
  dz.mouse = s->w.mouse;
  dz.move = s->movemethod;
  dz.special = s->special;
  dz.aux = s->w.aux;
  // BD_PASSMOUSE is masked out of the copy, so to_test restores the border features without it.
  dz.bdfeatures = bd_Of(&s->w) ? static_cast<short>(bd_GetFeatures(&s->w) & ~BD_PASSMOUSE) : 0;
  if (textbuf t = text_of(s)) {
    dz.flags = static_cast<unsigned char>((t->flags & TB_INSERT) ? (dz.flags | SEDWIN_INSERT)
                                                                 : (dz.flags & ~SEDWIN_INSERT));
    dz.tabfill = t->tabfill;
    dz.eolfill = t->eolfill;
    dz.tabsize = static_cast<short>(t->tabsize);
  }
  dz.textrow = s->textrow;
  dz.textcol = s->textcol;
  tell_bobs(s, WMSG_SAVESETTINGS, 0);
}

} // namespace px::sedwin
