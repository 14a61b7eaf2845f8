// Directory search with "*" and "?" patterns and kind masks, and file
// deletion. A search reads the matching names of its directory once, when it
// is opened, and hands them out in byte-wise name order; the directory itself
// is closed again at once, so no descriptor is held between calls.
#include "px_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

struct dir_search {
  char *dir; // the pattern's directory part, "/" at its end, or ""
  size_t dirlen;
  int mask;
  char *names;     // the matching names, each NUL-terminated
  size_t *offsets; // where each name starts in `names`, in name order
  size_t count;
  size_t next; // the next name to hand out
};

namespace {

// The longest name a directory can hold.
constexpr size_t NAME_LONGEST = 255;

// Releases a search and everything it holds.
void release(dir_search *s) {
  if (!s) return;
  mem_Free(DIR_TAG, s->dir);
  mem_Free(DIR_TAG, s->names);
  mem_Free(DIR_TAG, s->offsets);
  mem_Free(DIR_TAG, s);
}

// Appends one name to the search's list, growing it by doubling.
bool append(dir_search *s, const char *name, size_t &used, size_t &room, size_t &slots) {
  size_t len = std::strlen(name) + 1;
  if (used + len > room) {
    size_t want = std::max(room * 2, used + len + 256);
    char *grown = static_cast<char *>(mem_Realloc(DIR_TAG, s->names, want));
    if (!grown) return false;
    s->names = grown;
    room = want;
  }
  if (s->count == slots) {
    size_t want = slots ? slots * 2 : 32;
    auto *grown = static_cast<size_t *>(mem_Realloc(DIR_TAG, s->offsets, want * sizeof(size_t)));
    if (!grown) return false;
    s->offsets = grown;
    slots = want;
  }
  std::memcpy(s->names + used, name, len);
  s->offsets[s->count++] = used;
  used += len;
  return true;
}

} // namespace

extern "C" {

dir_search *dir_Open(const char *pattern, int mask) {
  if (!pattern || !*pattern) pattern = "*.*";
  const char *slash = std::strrchr(pattern, '/');
  size_t dirlen = slash ? size_t(slash - pattern) + 1 : 0;
  const char *name_pattern = pattern + dirlen;
  if (!*name_pattern) name_pattern = "*.*";
  // Every full name made from this directory part must fit an entry.
  if (dirlen + NAME_LONGEST + 1 > PX_PATH_MAX) return nullptr;

  auto *s = static_cast<dir_search *>(mem_Calloc(DIR_TAG, 1, sizeof(dir_search)));
  if (!s) return nullptr;
  s->dir = static_cast<char *>(mem_Alloc(DIR_TAG, dirlen + 1));
  if (!s->dir) {
    release(s);
    return nullptr;
  }
  std::memcpy(s->dir, pattern, dirlen);
  s->dir[dirlen] = '\0';
  s->dirlen = dirlen;
  s->mask = mask;

  DIR *d = opendir(dirlen ? s->dir : ".");
  if (!d) {
    release(s);
    return nullptr;
  }
  size_t used = 0, room = 0, slots = 0;
  bool ok = true;
  while (struct dirent *e = readdir(d)) {
    if (!fname_Match(name_pattern, e->d_name)) continue;
    if (!(ok = append(s, e->d_name, used, room, slots))) break;
  }
  closedir(d);
  if (!ok || s->count == 0) {
    release(s);
    return nullptr;
  }
  const char *names = s->names;
  std::sort(s->offsets, s->offsets + s->count,
            [names](size_t a, size_t b) { return std::strcmp(names + a, names + b) < 0; });
  return s;
}

int dir_Next(dir_search *s, dir_entry *entry) {
  if (!s || !entry) return 0;
  while (s->next < s->count) {
    const char *name = s->names + s->offsets[s->next++];
    size_t nl = std::strlen(name);
    if (s->dirlen + nl + 1 > sizeof entry->name) continue;
    bool hidden = name[0] == '.';
    if (hidden && !(s->mask & DIR_ALL)) continue;

    char full[PX_PATH_MAX];
    std::memcpy(full, s->dir, s->dirlen);
    std::memcpy(full + s->dirlen, name, nl + 1);
    struct stat st;
    // A link counts as what it points to; a dangling one as itself. An entry
    // that vanished since the search was opened is passed over.
    if (stat(full, &st) != 0 && lstat(full, &st) != 0) continue;
    bool is_dir = S_ISDIR(st.st_mode);
    unsigned char kind;
    if (s->mask & DIR_ALL)
      kind = 1;
    else if (is_dir ? (s->mask & DIR_DIRS) : (s->mask & DIR_FILES))
      kind = is_dir ? DIR_DIRS : DIR_FILES;
    else
      continue;

    entry->kind = kind;
    time_t mtime = st.st_mtime;
    if (!localtime_r(&mtime, &entry->date)) date_Clear(&entry->date);
    entry->size = long(st.st_size);
    std::memcpy(entry->name, full, s->dirlen + nl + 1);
    return 1;
  }
  return 0;
}

void dir_Close(dir_search *s) { release(s); }

int file_Delete(const char *name) {
  if (!name || !*name) return 1;
  return unlink(name) == 0 ? 0 : 1;
}

} // extern "C"
