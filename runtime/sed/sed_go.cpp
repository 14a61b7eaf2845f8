// The go loop of a sed and the steps it is made of: entering and exiting a
// field with the hook events 1000-1007, moving to a field, storing all
// fields, and the border prompt of the outer sed.
#include "../rt_internal.h"
#include "px_border.h"

using namespace px::rt;

namespace {

field_funcs_ptr funcs_of(field_type f) { return f ? f->funcs : nullptr; }

// Scans forward without wrapping: when the current field is 3 and only field 1 is unprotected, the
// answer is -1 and sed_run returns the baton without entering anything.
int first_unprotected_from(menu_type m, int n) {
  for (int i = n; i < m->nfields; ++i)
    if (!(field_at(m, i)->flags & FLD_PROTECTED)) return i;
  return -1;
}

} // namespace

namespace px::rt {

bool field_enter_seq(sed_type s) {
  aux_event(s, SED_PREENTER);
  field_funcs_ptr fn = funcs_of(s->field);
  if (fn && fn->fenter) {
    hide_mouse();
    fn->fenter(s);
    show_mouse();
  }
  return aux_event(s, SED_POSTENTER) != 0;
}

// A refusal by either hook or by fexit skips the steps after it, so the saved cursor type comes
// back only after a full exit. An inactive sed passes at once, with no hook or field function
// called.
bool field_exit_seq(sed_type s) {
  if (!(s->goflags & SED_ACTIVE)) return true;
  if (aux_event(s, SED_PREEXIT) == 0) return false;
  field_funcs_ptr fn = funcs_of(s->field);
  if (fn && fn->fexit && !fn->fexit(s)) return false;
  if (aux_event(s, SED_POSTEXIT) == 0) return false;
  win_SetCursorType(&s->w, s->savedcurs);
  return true;
}

// Moves to field n: exit the current field, show and make n current, enter.
int goto_field(sed_type s, int n) {
  field_type f = field_at(s->menu, n);
  if (!f || (f->flags & FLD_PROTECTED)) return SED_STAYED;
  // The exit runs before scrolling and make_current, so on a refusal goto_field itself has changed
  // neither the view nor the current field.
  if (s->fieldno >= 0 && !field_exit_seq(s)) return SED_REFUSED;
  hide_mouse();
  scroll_to_field(s, n);
  make_current(s, n);
  if (s->goflags & SED_ACTIVE) field_enter_seq(s);
  show_mouse();
  return SED_MOVED;
}

} // namespace px::rt

int sed_run(sed_type s) {
  check_sed(s, RERR_SED_GO);
  menu_type m = s->menu;
  if (m->nfields == 0) return s->baton;
  if (s->fieldno < 0) {
    s->fieldno = 0;
    s->field = field_at(m, 0);
    s->fieldpos = static_cast<short>(s->field->wcount > 0 ? 0 : -1);
  }
  int n = first_unprotected_from(m, s->fieldno);
  if (n < 0) return s->baton;
  // SED_ACTIVE has to be set before make_current, because place_cursor hides the cursor of an
  // inactive sed and colours_differ answers false for one.
  s->goflags = static_cast<unsigned char>((s->goflags & ~SED_LEAVE) | SED_ACTIVE);
  s->savedcurs = s->w.curstype;
  hide_mouse();
  scroll_to_field(s, n);
  make_current(s, n);
  field_enter_seq(s);
  show_mouse();
  for (;;) {
    while (!(s->goflags & SED_LEAVE)) {
      s->goflags &= static_cast<unsigned char>(~SED_MOUSEHID);
      field_funcs_ptr fn = funcs_of(s->field);
      if (!fn || !fn->fkey)
        s->goflags |= SED_LEAVE;
      else
        fn->fkey(s);
      if (!sed_live(s)) return SED_ABORT; // closed by its own field function
      if (s->goflags & SED_MOUSEHID) show_mouse();
    }
    // A refused leave goes back to the key loop without a new field_enter_seq, even when fexit had
    // already agreed and only hook 1002 answered 0.
    if (field_exit_seq(s) && aux_event(s, SED_PRELEAVE) != 0) break;
    s->goflags &= static_cast<unsigned char>(~SED_LEAVE);
    s->w.gochain = nullptr;
  }
  if (s->outer && sed_live(s->outer)) bd_SetPrompt(&s->outer->w, nullptr);
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = field_at(m, i);
    if (f->funcs && f->funcs->sexit) f->funcs->sexit(s, i);
  }
  aux_event(s, SED_LEFTSED);
  // Cleared before the repaint, so that the field is no longer drawn as the active current one.
  s->goflags &= static_cast<unsigned char>(~SED_ACTIVE);
  repaint_field(s, s->fieldno);
  win_HideCursor(&s->w);
  win_SetCursorType(&s->w, s->savedcurs);
  return s->baton;
}

extern "C" {

int sed_Go(sed_type s) {
  check_sed(s, RERR_SED_GO);
  return win_Go(&s->w);
}

int sed_ExitField(sed_type s) { return field_exit_seq(check_sed(s, RERR_SED_EXITFIELD)) ? 1 : 0; }

void sed_StoreAll(sed_type s) {
  check_sed(s, RERR_SED_STOREALL);
  menu_type m = s->menu;
  aux_event(s, SED_PRELEAVE);
  for (int r = 0; r < m->fieldrows; ++r)
    for (int k = rowindex_get(m, r) - 1; k >= 0; k = field_at(m, k)->next) {
      field_type f = field_at(m, k);
      if (f->funcs && f->funcs->sexit) f->funcs->sexit(s, k);
    }
  aux_event(s, SED_LEFTSED);
}

void sed_Prompt(sed_type s, const char *text) {
  check_sed(s, RERR_SED_PROMPT);
  sed_type o = s->outer && sed_live(s->outer) ? s->outer : s;
  bd_SetPrompt(&o->w, text);
}

} // extern "C"
