// The designer's directory and file-name field kinds of its file dialogs.
// _tsydir_funcs is a text field whose exit makes its text a directory name
// (a trailing "/", since paths join with "/"). _tsyfile_funcs edits a file
// name and, on "+" or a click, lists the files matching the dialog's pattern
// in the dialogs' list popup beside the field; a chosen name goes into the
// field. Every other key edits the name as a string field does
// (fld_TextKey).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "px_files.h"
#include "px_keys.h"
#include "tsy.h"

namespace {

const char *data_text(field_type f, int i) {
  return f && i < f->datacount ? static_cast<const char *>(f->data[i]) : nullptr;
}

void set_text(sed_type s, int n, const std::string &text) {
  field_type f = sed_GetField(s, n);
  if (!f) return;
  // Setting the record from an empty string leaves it as it was: clear it.
  while (*f->record)
    field_DeleteChar(f, 0);
  if (!text.empty()) field_SetRecord(f, text.c_str());
  sed_RepaintField(s, n);
}

// The string kind's pieces, reached through its record.
void text_fkey(sed_type s) { string_funcs->fkey(s); }
void text_senter(sed_type s, int n) { string_funcs->senter(s, n); }
void text_sexit(sed_type s, int n) { string_funcs->sexit(s, n); }

// ---- Directory ------------------------------------------------------------------

int dir_fexit(sed_type s) {
  if (sed_GetBaton(s) == SED_ABORT) return 1;
  if (!text_fexit(s)) return 0;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f) return 1;
  size_t len = std::strlen(f->record);
  // Only when the field has room: a cut name would name another directory.
  if (len > 0 && f->record[len - 1] != '/' && static_cast<int>(len) < f->wcount)
    field_SetRecord(f, (std::string(f->record) + "/").c_str());
  sed_RepaintField(s, n);
  sed_Prompt(s, "");
  return 1;
}

// ---- File names -------------------------------------------------------------------

int field_named(sed_type s, int n, const char *name) {
  const char *fn = menu_GetFieldName(sed_GetMenu(s), n);
  return fn && std::strcmp(fn, name) == 0;
}

// The directory field of a file field: the field just before it when that
// is named "dir", else the dialog's "dir" field; -1 when there is none.
int dir_field_of(sed_type s, int n) {
  if (n > 0 && field_named(s, n - 1, "dir")) return n - 1;
  return menu_FindFieldName(sed_GetMenu(s), "dir");
}

bool has_wildcard(const std::string &name) { return name.find_first_of("*?") != std::string::npos; }

// A name that a popup row can show as it is: printable, and short enough
// for one row of markup.
bool showable(const char *name) {
  size_t len = std::strlen(name);
  if (len == 0 || len > 200) return false;
  for (const char *p = name; *p; ++p)
    if (static_cast<unsigned char>(*p) < 32 || static_cast<unsigned char>(*p) > 126) return false;
  return true;
}

std::vector<std::string> matching_files(const std::string &search) {
  std::vector<std::string> names;
  dir_search *d = dir_Open(search.c_str(), DIR_FILES);
  if (!d) return names;
  dir_entry e;
  while (dir_Next(d, &e)) {
    char name[PX_PATH_MAX];
    if (!fpath_Split(e.name, nullptr, 0, name, sizeof name)) continue;
    if (showable(name)) names.emplace_back(name);
  }
  dir_Close(d);
  std::sort(names.begin(), names.end());
  return names;
}

// "+" or a click in a file field: the matching files of its directory.
void offer_files(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f) return;
  int old = tsy.mode;
  tsy_SetMode(TSY_WAIT);
  char dirpart[PX_PATH_MAX], namepart[PX_PATH_MAX];
  if (!fpath_Split(f->record, dirpart, sizeof dirpart, namepart, sizeof namepart))
    dirpart[0] = namepart[0] = 0;
  const char *dflt = data_text(f, 1);
  std::string pattern = dflt && *dflt ? dflt : "*.*";
  if (has_wildcard(namepart) && fname_Valid(namepart, 1)) pattern = namepart;

  std::string search;
  int dn = dir_field_of(s, n);
  field_type df = dn >= 0 ? sed_GetField(s, dn) : nullptr;
  if (df) {
    char dir[PX_PATH_MAX];
    bool ok = true;
    if (!*df->record)
      std::memcpy(dir, dirpart, sizeof dir); // both PX_PATH_MAX bytes
    else if (*dirpart) {
      char joined[PX_PATH_MAX];
      ok = fpath_Join(joined, sizeof joined, df->record, dirpart) &&
           fpath_AsDirectory(dir, sizeof dir, joined);
    } else
      ok = fpath_AsDirectory(dir, sizeof dir, df->record);
    if (ok && static_cast<int>(std::strlen(dir)) <= df->wcount) {
      set_text(s, dn, dir);
      search = std::string(dir) + pattern;
      set_text(s, n, pattern);
    } else {
      // A directory that does not fit its field is not searched (never cut).
      tsy_SetMode(old);
      return;
    }
  } else {
    search = std::string(dirpart) + pattern;
  }
  std::vector<std::string> names = matching_files(search);
  tsy_SetMode(old);
  if (names.empty()) return;
  std::vector<const char *> rows;
  rows.reserve(names.size());
  for (const std::string &name : names)
    rows.push_back(name.c_str());
  int chosen = tsy_ChooseName(s, n, rows.data(), static_cast<int>(rows.size()));
  if (chosen >= 0) set_text(s, n, names[static_cast<size_t>(chosen)]);
}

void file_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  // "+" and a click list the matching files; the rest edits as text does.
  const bool plus = (key & 0xFF) == '+' && (key >> 8) != 0x45 && (key >> 8) != 0x46;
  if (plus || key == KEY_SELECT) {
    if (sed_GetField(s, -1)) offer_files(s, sed_GetFieldNo(s));
    sed_SetBaton(s, SED_STAY);
    return;
  }
  fld_TextKey(s, key);
}

} // namespace

extern "C" {

field_funcs_struct _tsydir_funcs[1] = {
    {text_fenter, dir_fexit, text_fkey, text_senter, text_sexit, FIELD_VSTRING}};
field_funcs_struct _tsyfile_funcs[1] = {
    {text_fenter, always_fexit, file_fkey, text_senter, text_sexit, FIELD_VSTRING}};

} // extern "C"
