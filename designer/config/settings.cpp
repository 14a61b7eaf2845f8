// The designer's settings: the int variables of the fields of the settings
// screen "global", looked up by field name, read from and written to the
// text lines that follow that screen's record in the configuration file, and
// the editing settings applied to the text buffers of screens.
#include <cstring>
#include <string>
#include <vector>

#include "config_internal.h"

namespace {

// Characters of a settings line that count; the rest of a longer line is
// read and dropped, so it never becomes a value of its own.
constexpr size_t kLineMax = 500;
// A record line holds at most this much (the writer's limit).
constexpr size_t kWriteMax = 1000;

struct Default {
  const char *name;
  int value;
};
const Default kDefaults[] = {{"*insert", 1}, {"*showtab", 0}, {"*shownew", 0}, {"tabsize", 4},
                             {"*prompt", 1}, {"*sound", 1},   {"*mono", 0},    {"*big", 0}};

void clear_record(field_type f) {
  while (*f->record)
    field_DeleteChar(f, 0);
}

// Every field's record from its variable.
void load_all(sed_type sed) {
  menu_type m = sed_GetMenu(sed);
  for (int i = 0, n = menu_FieldCount(m); i < n; ++i) {
    field_type f = sed_GetField(sed, i);
    if (f && f->var && f->funcs && f->funcs->senter) f->funcs->senter(sed, i);
  }
}

// Every field's variable from its record (never as a cancelled run would).
void store_all(sed_type sed) {
  int baton = sed_GetBaton(sed);
  sed_SetBaton(sed, SED_STAY);
  menu_type m = sed_GetMenu(sed);
  for (int i = 0, n = menu_FieldCount(m); i < n; ++i) {
    field_type f = sed_GetField(sed, i);
    if (f && f->var && f->funcs && f->funcs->sexit) f->funcs->sexit(sed, i);
  }
  sed_SetBaton(sed, baton);
}

void apply(sed_type sed, int depth) {
  if (!sed || !sed_IsValid(sed) || depth > SFILE_MAXDEPTH) return;
  menu_type m = sed_GetMenu(sed);
  if (textbuf tb = m ? m->tb : nullptr) {
    if (*tsy_Setting("*insert") == 1)
      tb->flags |= TB_INSERT;
    else
      tb->flags &= static_cast<unsigned char>(~TB_INSERT);
    tb->tabfill = *tsy_Setting("*showtab") ? 16 : 32;
    tb->eolfill = *tsy_Setting("*shownew") ? 17 : 32;
    tb_SetTabSize(tb, *tsy_Setting("tabsize"));
  }
  for (int i = 0, n = menu_FieldCount(m); i < n; ++i) {
    field_type f = sed_GetField(sed, i);
    if (f && f->bob && wobj_IsA(f->bob, WID_SED)) apply(f->bob, depth + 1);
  }
}

} // namespace

int *cfg_SettingOf(sed_type sed, const char *name) {
  if (!sed || !name) return nullptr;
  int n = menu_FindFieldName(sed_GetMenu(sed), name);
  field_type f = n >= 0 ? sed_GetField(sed, n) : nullptr;
  if (!f || !f->var || !f->funcs || f->funcs->vsize != static_cast<short>(sizeof(int)))
    return nullptr;
  return static_cast<int *>(f->var);
}

void cfg_SetDefaults(sed_type sed) {
  for (const Default &d : kDefaults)
    if (int *v = cfg_SettingOf(sed, d.name)) *v = d.value;
  load_all(sed);
}

extern "C" {

int *tsy_Setting(const char *name) {
  // A missing setting reads 0, whatever a caller may have written there.
  static int dummy;
  dummy = 0;
  int *v = cfg_SettingOf(tsy.settings, name);
  return v ? v : &dummy;
}

int tsy_ReadSettings(sfile_type file, sed_type settings) {
  if (!file || !file->bf || !settings || !sed_IsValid(settings)) return 0;
  // The defaults first: a field whose line is missing or unreadable keeps its
  // default rather than whatever an empty text converts to.
  cfg_SetDefaults(settings);
  const int nfields = menu_FieldCount(sed_GetMenu(settings));
  std::vector<std::string> lines;
  std::string line;
  bool pending = false, first = true;
  auto finish = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      // The line right behind the record is the time of saving, which the
      // screen writer puts there (and a packed screen file carries); it is
      // no setting, whatever it holds.
    } else {
      lines.push_back(line);
    }
    first = false;
    line.clear();
    pending = false;
  };
  char buf[512];
  for (int k; static_cast<int>(lines.size()) < nfields &&
              (k = bfile_Read(file->bf, buf, sizeof buf)) > 0;) {
    for (int i = 0; i < k && static_cast<int>(lines.size()) < nfields; ++i) {
      if (buf[i] == '\n') {
        finish();
        continue;
      }
      pending = true;
      // One character past the limit is kept so that a CR there is still
      // recognised as the end of a line of exactly the limit.
      if (line.size() <= kLineMax) line.push_back(buf[i]);
    }
  }
  if (pending && static_cast<int>(lines.size()) < nfields) finish();
  for (std::string &l : lines)
    if (l.size() > kLineMax) l.resize(kLineMax);
  if (lines.empty()) return 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    field_type f = sed_GetField(settings, i);
    if (!f || f->wcount <= 0) continue;
    clear_record(f);
    // The record takes what fits; a NUL in the line ends the text there.
    if (!lines[static_cast<size_t>(i)].empty())
      field_SetRecord(f, lines[static_cast<size_t>(i)].c_str());
  }
  store_all(settings);
  return 1;
}

int tsy_SaveSettings(sfile_type file, sed_type settings) {
  if (!file || !settings || !sed_IsValid(settings)) return 0;
  sfile_InstallWriter();
  load_all(settings); // the variables may have changed since the records were shown
  if (!sfile_SaveScreen(file, &settings->w, tsy_ConfigNames[TSY_GLOBAL])) return 0;
  menu_type m = sed_GetMenu(settings);
  for (int i = 0, n = menu_FieldCount(m); i < n; ++i) {
    field_type f = sed_GetField(settings, i);
    std::string text = f && f->record ? f->record : "";
    // A line ends at its newline: one inside a value would split it in two.
    for (char &c : text)
      if (c == '\n') c = ' ';
    if (text.size() > kWriteMax) text.resize(kWriteMax);
    if (!sfile_WriteLine(file, text.c_str())) return 0;
  }
  return 1;
}

void tsy_ApplyEditSettings(sed_type sed) { apply(sed, 0); }

} // extern "C"
