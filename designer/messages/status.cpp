// The status line on the last display row: messages, the resting text (the
// name path of the current screen), the cursor position, and the tone.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages/msg_internal.h"

namespace tsymsg {

namespace {
bool loading = false; // a message while the status line loads must not load it again
}

sed_type status_line() {
  if (!disp_IsOpen()) return nullptr; // before start-up opened it, or after the quit
  if (tsy.status) return tsy.status;
  if (loading) return nullptr;
  loading = true;
  win_type w = tsy_LoadConfigScreen(nullptr, TSY_PROMPT);
  loading = false;
  if (!w) return nullptr;
  if (!wobj_IsA(w, WID_SED) || menu_FieldCount(sed_GetMenu(reinterpret_cast<sed_type>(w))) < 1) {
    wobj_Close(w); // not a status line: nothing could be shown in it
    if (TSY_PROMPT < TSY_CACHE && tsy.cache[TSY_PROMPT] == w) tsy.cache[TSY_PROMPT] = nullptr;
    return nullptr;
  }
  tsy.status = reinterpret_cast<sed_type>(w);
  sed_Repaint(tsy.status);
  return tsy.status;
}

void status_colors(int *regular, int *background, int *selected) {
  sed_type st = status_line();
  if (st) {
    sed_GetColors(st, regular, background, selected);
    return;
  }
  *regular = 0x70;
  *background = 0x70;
  *selected = 0x0F;
}

bool setting_on(const char *name) {
  int *p = tsy_Setting(name);
  return p && *p != 0;
}

void sound(int tone, int hundredths) {
  dig_struct *d = disp_IsOpen() ? disp_Device() : nullptr;
  if (d && d->sound) d->sound(d, tone, hundredths);
}

std::string escape_text(const char *text) {
  std::string s;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (*p == '@') s += '@';
    s += *p;
  }
  return s;
}

std::string escape_template(const char *text) {
  std::string s;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (*p == '@' || *p == ']' || *p == '#') s += '@';
    s += *p;
  }
  return s;
}

void field_display_pos(sed_type sed, int n, int *row, int *col) {
  int r = 0, c = 0;
  win_GetPosition(&sed->w, &r, &c);
  field_type f = menu_GetField(sed_GetMenu(sed), n);
  if (f) {
    r += f->row - sed_GetScrollRow(sed);
    c += f->col - sed_GetScrollCol(sed);
  }
  *row = r;
  *col = c;
}

} // namespace tsymsg

using namespace tsymsg;

namespace {

// Field 0 of the status line shows text (cut to the field for display).
// The field's string variable gets the same text, so that a repaint that
// refreshes the fields from their variables keeps it.
void put_text(sed_type st, const char *text) {
  field_type f = menu_GetField(sed_GetMenu(st), 0);
  if (!f) return;
  if (!win_IsShown(&st->w)) sed_Repaint(st);
  sed_SetRecord(st, 0, text ? text : "");
  if (f->var && f->funcs && f->funcs->vsize == FIELD_VSTRING)
    std::strcpy(static_cast<char *>(f->var), f->record);
  win_Employ(&st->w, nullptr);
}

// Field n shows a number: through its int variable when it has one.
void put_number(sed_type st, int n, int value) {
  field_type f = menu_GetField(sed_GetMenu(st), n);
  if (!f) return;
  if (!win_IsShown(&st->w)) sed_Repaint(st);
  if (f->var && f->funcs && f->funcs->vsize == static_cast<short>(sizeof(int))) {
    *static_cast<int *>(f->var) = value;
    sed_UpdateField(st, n);
  } else {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", value);
    sed_SetRecord(st, n, buf);
  }
}

// The name a screen of the list is known by: the list's whole name, else
// its handle in the screen-name table.
const char *screen_name(sed_type sed) {
  int i = scrlist_Find(sed, 1);
  if (i >= 0 && scrlist_Get(i) == sed) {
    const char *n = scrlist_ScreenName(i);
    if (n && *n) return n;
  }
  sedwin_data *d = sedwin_Data(sed);
  if (d && d->screenname >= 0 && tsy.scrnames) {
    const char *n = nindex_Name(tsy.scrnames, d->screenname);
    if (n) return n;
  }
  return "";
}

bool is_modified(sed_type sed) {
  sedwin_data *d = sedwin_Data(sed);
  return tsy_IsModified(sed) || (d && (d->flags & SEDWIN_MODIFIED));
}

// The field of parent that carries the bob child (the current field when
// none does), -1 when the parent has no fields.
int carrying_field(sed_type parent, sed_type child) {
  menu_type m = sed_GetMenu(parent);
  for (int i = 0; i < menu_FieldCount(m); ++i)
    if (menu_GetField(m, i)->bob == child) return i;
  return sed_GetFieldNo(parent);
}

} // namespace

extern "C" {

void tsy_Message(const char *text, int kind) {
  sed_type st = status_line();
  if (!st) return;
  if (text) {
    put_text(st, text);
    if (kind == 2) tsy_Tone();
    if (kind == 1 || kind == 2) kb_Ready(-1);
    if (kind == 0) return;
  }
  put_text(st, tsy.resting ? tsy.resting : "");
}

void tsy_RestingText(sed_type sed) {
  std::string path;
  char mark = ' ';
  if (sed) {
    std::vector<std::string> parts;
    sed_type s = sed;
    for (int depth = 0; depth < 64; ++depth) {
      win_type p = s->w.parent;
      if (!p || !wobj_IsA(p, WID_SED)) break;
      sed_type parent = reinterpret_cast<sed_type>(p);
      int n = carrying_field(parent, s);
      const char *fname = n >= 0 ? menu_GetFieldName(sed_GetMenu(parent), n) : nullptr;
      parts.push_back(fname ? fname : "");
      s = parent;
    }
    path = screen_name(s);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
      path += "." + *it;
    if (is_modified(s)) mark = '*';
  }
  // Mark and path; a path too long for the buffer loses its start to "...".
  const size_t room = sizeof tsy.restbuf - 2;
  if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
  tsy.restbuf[0] = mark;
  std::memcpy(tsy.restbuf + 1, path.c_str(), path.size() + 1);
  tsy.resting = tsy.restbuf;
  tsy_Message(nullptr, 0);
}

void tsy_ShowPosition(sed_type sed) {
  if (!sed) return;
  sed_type st = status_line();
  if (!st) return;
  put_number(st, 1, sed->textrow);
  put_number(st, 2, sed->textcol);
}

void tsy_Tone(void) {
  if (setting_on("*sound")) sound(1500, 1);
}

int tsy_Beep(void *caller, int count) {
  (void)caller;
  if (count > 0) sound(count, 10);
  return 0;
}

} // extern "C"
