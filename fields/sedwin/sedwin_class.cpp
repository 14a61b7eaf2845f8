// The sed window classes of screens, sedwin_Class (610) and sledwin_Class
// (611): the sed and sled classes with a designer role and the designer data
// behind the class data. They answer the role messages, running by role,
// showing and going to a field under design, and pass the rest on.
#include "px_border.h"
#include "px_sled.h"
#include "sedwin_internal.h"

using namespace px::sedwin;

namespace {

// Without a designer: the design border features, insert mode, blanks for
// tabs and line ends, '#' as the fill.
sedwin_designer no_designer() {
  sedwin_designer d{};
  d.bdfeatures = BD_MOVE | BD_RESIZE | BD_OUTLINE;
  d.insert = 1;
  d.tabfill = d.eolfill = ' ';
  d.fill = '#';
  return d;
}

sedwin_designer g_designer = no_designer();
unsigned char g_flags1 = 0, g_flags2 = 0;
int g_mode = SEDWIN_MODE_EDIT;

sed_type sed_of(void *cd) {
  return reinterpret_cast<sed_type>(static_cast<wincd_struct *>(cd)->win);
}

sedwin_data &dz_of(void *cd) { return static_cast<sedwincd_struct *>(cd)->dz; }

// Sledwin: rows of template copies live only while the screen is tested.
int template_row(menu_type m) {
  for (int r = 0; r < m->fieldrows; ++r)
    if (menu_FieldRowOf(m, r) >= 0) return r;
  return -1;
}

void delete_copies(sed_type s) {
  menu_type m = sed_GetMenu(s);
  int tmpl = template_row(m);
  if (tmpl < 0) return;
  sled_FreeList(s); // the template fields get their own variables back
  for (int n = m->nfields - 1; n >= 0; --n)
    if (menu_GetField(m, n)->row > tmpl) menu_DeleteField(m, n);
  menu_RecalcExtent(m);
}

// Copies the template row into every further visible row that has no fields,
// then sets the list up anew over them.
void make_copies(sed_type s) {
  menu_type m = sed_GetMenu(s);
  int tmpl = template_row(m);
  if (tmpl < 0) return;
  int last = sed_GetScrollRow(s) + sed_GetHeight(s) - 1;
  int first = menu_FieldRowOf(m, tmpl);
  bool copied = false;
  for (int r = tmpl + 1; r <= last; ++r) {
    if (menu_FieldRowOf(m, r) >= 0) continue;
    for (int k = first; k >= 0 && menu_GetField(m, k)->row == tmpl; k = menu_GetField(m, k)->next) {
      if (menu_CopyField(m, r, menu_GetField(m, k)->col, m, k) < 0) break;
      copied = true;
    }
  }
  if (copied || sled_GetRowCount(s) == 0) sled_SetupList(s);
}

int common(void *cd, int msg, void *in, void *out, class_fptr base, int id, int size) {
  if (msg == WMSG_SIZES) {
    int r = base(cd, msg, in, out);
    auto *sz = static_cast<wsizes_struct *>(out);
    sz->cdsize = size;
    sz->id = id;
    return r;
  }
  if (!cd) return 0;
  sed_type s = sed_of(cd);
  sedwin_data &dz = dz_of(cd);
  switch (msg) {
  case WMSG_INIT:
    dz.role = SEDWIN_DIALOG;
    dz.curfield = -1;
    dz.flags &= static_cast<unsigned char>(~(SEDWIN_MODIFIED | SEDWIN_TEXTFILE));
    dz.filename = dz.screenname = -1;
    return base(cd, msg, in, out);
  case WMSG_RUN: {
    int r = run_by_role(s, dz, base);
    if (out) *static_cast<int *>(out) = r;
    return 1;
  }
  case WMSG_ROLE:
    if (out) *static_cast<int *>(out) = dz.role;
    return dz.role;
  case WMSG_SWITCHROLE:
    switch_role(s, dz, in ? *static_cast<const int *>(in) : 0, true);
    return 1;
  case WMSG_SAVESETTINGS:
    save_settings(s, dz);
    return 1;
  case WMSG_SHOW: {
    int flags = in ? *static_cast<const int *>(in) : SED_REPAINTALL & ~SED_REFRESH;
    if (dz.role == SEDWIN_DESIGN) flags &= ~SED_REFRESH; // fields keep their fill
    return base(cd, msg, &flags, out);
  }
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == kDesignerDataId) || base(cd, msg, in, out);
  case WMSG_GOFIELD:
    if (in && dz.role == SEDWIN_DESIGN) dz.curfield = static_cast<short>(*static_cast<int *>(in));
    return base(cd, msg, in, out);
  default:
    return base(cd, msg, in, out);
  }
}

} // namespace

namespace px::sedwin {

const sedwin_designer &designer() { return g_designer; }
unsigned char &flags1() { return g_designer.flags ? *g_designer.flags : g_flags1; }
unsigned char &flags2() { return g_designer.flags2 ? *g_designer.flags2 : g_flags2; }
void set_mode(int mode) {
  g_mode = mode;
  if (g_designer.set_mode) g_designer.set_mode(mode);
}
int get_mode() { return g_designer.get_mode ? g_designer.get_mode() : g_mode; }

sedwin_data *data_of(sed_type s) {
  if (!s || !sed_IsValid(s) || !wobj_IsA(&s->w, kDesignerDataId)) return nullptr;
  return &static_cast<sedwincd_struct *>(s->w.cd)->dz;
}

} // namespace px::sedwin

extern "C" {

int sedwin_Class(void *cd, int msg, void *in, void *out) {
  return common(cd, msg, in, out, sed_Class, WID_SED, sizeof(sedwincd_struct));
}

int sledwin_Class(void *cd, int msg, void *in, void *out) {
  if (cd && msg == WMSG_RESIZE) {
    // No row copies while the screen is designed; a sled that runs (tested,
    // or an application's own list) follows its window's height.
    int role = dz_of(cd).role;
    return role != SEDWIN_DESIGN ? sled_Class(cd, msg, in, out) : sed_Class(cd, msg, in, out);
  }
  if (cd && msg == WMSG_SWITCHROLE) {
    sed_type s = sed_of(cd);
    int f = in ? *static_cast<const int *>(in) : 0;
    bool text = !(f & SWITCH_SETTINGS);
    if ((f & SWITCH_TEST) && text) make_copies(s);
    int r = common(cd, msg, in, out, sled_Class, WID_SLED, sizeof(sedwincd_struct));
    if (!(f & SWITCH_TEST) && text && dz_of(cd).role == SEDWIN_DESIGN) {
      delete_copies(s);
      if (win_IsShown(&s->w)) sed_Repaint(s);
    }
    return r;
  }
  return common(cd, msg, in, out, sled_Class, WID_SLED, sizeof(sedwincd_struct));
}

sedwin_data *sedwin_Data(sed_type sed) { return data_of(sed); }

int sedwin_GetRole(sed_type sed) {
  sedwin_data *dz = data_of(sed);
  return dz ? dz->role : -1;
}

void sedwin_SwitchRole(sed_type sed, int flags) {
  if (!data_of(sed)) return;
  wobj_Send(&sed->w, WMSG_SWITCHROLE, &flags, nullptr);
  win_type child = &sed->w;
  for (win_type p = sed->w.parent; p && win_IsValid(p); p = p->parent) {
    if (sedwin_data *dz = data_of(reinterpret_cast<sed_type>(p))) {
      int n = -1;
      wobj_Send(p, WMSG_CHILDQUERY, child, &n);
      dz->curfield = static_cast<short>(flags ? -1 : n);
    }
    child = p;
  }
}

void sedwin_SetDesigner(const sedwin_designer *d) { g_designer = d ? *d : no_designer(); }

void sedwin_ClassInit(void) {
  sed_SetDefaultClass(sedwin_Class);
  sled_SetDefaultClass(sledwin_Class);
}

} // extern "C"
