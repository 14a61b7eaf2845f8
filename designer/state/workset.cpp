// Work sets: the "__work" block of a screen file names, one per line, the
// screens of that file that were open when the designer last quit.
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "state_internal.h"

namespace {

constexpr const char *kWorkBlock = "__work";
// The longest screen name a line may hold: any name a screen file can keep
// as a block name, so every name a save writes reads back.
constexpr int kNameMax = BFILE_MAXNAME;

// Reads the next line of the open block into name. 1 with a name of 1 to
// kNameMax characters (one CR before the line end dropped), 0 for a line that is
// empty, too long (skipped whole, never read as two names) or holds a NUL,
// -1 at the end of the block.
int next_name(bfile_type bf, char (&name)[kNameMax + 3]) {
  const int limit = int(sizeof name);
  int n = bfile_ReadLine(bf, name, limit, '\n');
  if (n <= 0) return -1;
  bool ended = name[n - 1] == '\n';
  if (!ended && n == limit - 1) {
    // A piece of a longer line: the rest of it goes too.
    char rest[kNameMax + 3];
    for (int m;
         (m = bfile_ReadLine(bf, rest, int(sizeof rest), '\n')) > 0 && rest[m - 1] != '\n';) {
    }
    return 0;
  }
  int len = ended ? n - 1 : n;
  if (len > 0 && name[len - 1] == '\r') --len;
  name[len] = '\0';
  if (len == 0 || len > kNameMax || std::strlen(name) != size_t(len)) return 0;
  return 1;
}

} // namespace

extern "C" {

int tsy_LoadWorkSet(sfile_type file) {
  if (!file || !file->bf) return 0;
  bfile_type bf = file->bf;
  if (!bfile_Exists(bf, kWorkBlock) || !bfile_OpenBlock(bf, kWorkBlock, BFILE_TAG_SCREEN)) return 0;
  int last = 0;
  char name[kNameMax + 3];
  for (int r; (r = next_name(bf, name)) >= 0;) {
    if (r == 0) continue;
    // Loading reads other blocks of the file: come back here afterwards.
    if (!bfile_SavePosition(bf)) break;
    last = scrlist_Add(file, name, nullptr, nullptr);
    if (last) sed_Repaint(scrlist_Current());
    if (!bfile_RestorePosition(bf)) break;
  }
  return last;
}

void tsy_SaveWorkSets(void) {
  statepart::ListGuard guard;
  // The files in use, in the order of their first screen in the list; each
  // gets its screens' names in list order. A screen without a file name is
  // left out, and a file that no longer exists is not made anew for it.
  std::vector<std::string> files;
  try {
    for (int i = 0; i < tsy.count; ++i) {
      sedwin_data *d = sedwin_Data(scrlist_Get(i));
      if (!d || (d->flags & SEDWIN_TEXTFILE)) continue;
      std::string f = scrlist_FileName(i);
      if (f.empty() || access(f.c_str(), F_OK) != 0) continue;
      bool seen = false;
      for (const std::string &g : files)
        seen = seen || g == f;
      if (!seen) files.push_back(f);
    }
  } catch (const std::bad_alloc &) {
    return;
  }
  // First every old work set goes, then the new ones are appended: two
  // spellings of one file's path then add up instead of undoing each other.
  for (const std::string &f : files)
    if (bfile_type bf = bfile_Open(f.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0)) {
      bfile_DeleteBlock(bf, kWorkBlock);
      bfile_Close(bf);
    }
  for (const std::string &f : files) {
    bfile_type bf = bfile_Open(f.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    if (!bf) continue;
    bool open = false;
    for (int i = 0; i < tsy.count; ++i) {
      sedwin_data *d = sedwin_Data(scrlist_Get(i));
      if (!d || (d->flags & SEDWIN_TEXTFILE) || f != scrlist_FileName(i)) continue;
      const char *name = scrlist_ScreenName(i);
      if (!*name) continue;
      if (!open && !(open = bfile_AppendBlock(bf, kWorkBlock, BFILE_TAG_SCREEN))) break;
      bfile_Write(bf, name, int(std::strlen(name)));
      bfile_Write(bf, "\n", 1);
    }
    bfile_Close(bf);
  }
}

} // extern "C"
