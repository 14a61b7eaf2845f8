// The key chain's first steps, the choice list and small helpers shared by
// the choice kinds.
#include "choice_common.h"

#include <cstring>

#include "px_kb.h"
#include "px_spc.h"

namespace px::choice {

bool prelude(sed_type s, int *keyp) {
  int key = kb_Read();
  *keyp = key;
  // The special function is asked before the hook, and a nonzero answer from either ends the
  // chain, so the caller must not act on the key.
  if (spc_fptr spc = sed_GetSpecial(s); spc && spc(s, key)) return true;
  if (px_KeyHook(s, key)) return true;
  if (key == KEY_INVALID) {
    fld_InvalidEntry(s);
    return true;
  }
  return false;
}

void leave(sed_type s, int baton) {
  sed_SetBaton(s, baton);
  s->goflags |= SED_LEAVE;
}

int key_char(int key) {
  int scan = (key >> 8) & 0xFF;
  // These scan codes give -1 whatever their low byte; another key with a zero low byte gives 0, so
  // callers test for c > 0.
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return -1;
  return key & 0xFF;
}

const char *data_of(field_type f, int i) {
  // A null from here becomes an empty list in split_choices.
  return f && i < f->datacount ? static_cast<const char *>(f->data[i]) : nullptr;
}

std::vector<std::string> split_choices(const char *list) {
  constexpr size_t kMaxChoice = 80;
  std::vector<std::string> out;
  if (!list) return out;
  const char *p = list;
  while (*p) {
    while (*p == ',')
      ++p;
    if (!*p) break;
    const char *end = std::strchr(p, ',');
    size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    out.emplace_back(p, len < kMaxChoice ? len : kMaxChoice);
    // Steps by the full length, not the cut one, so the tail of a long choice is not read as
    // another choice.
    p += len;
  }
  return out;
}

bool same_choice(const std::string &choice, field_type f) {
  size_t w = static_cast<size_t>(f->wcount);
  // With a count of 5, "Yellowish" matches the record "Yello", but "Red" does not match "Redo".
  return std::strncmp(choice.c_str(), f->record, w) == 0;
}

} // namespace px::choice
