// Fuzz target for the checked markup reader, the path that screen files,
// help texts and imports take. The input is split at NUL bytes into calls on
// one menu; every call must give 0, -1 (memory) or a markup error number and
// never end the program. Every field made must survive the storage-form round
// trip: written back and read into a second menu, it gives the same field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "px_menu.h"

namespace {

void no_fatal(int, int, int) { std::abort(); } // the checked path must not end the program

const std::set<int> kNumbers = {0,  -1, 53, 55, 56, 58, 59, 60, 61, 62, 63,
                                64, 65, 69, 70, 71, 74, 75, 76, 77, 79, 175};

std::string templ(field_type f) {
  std::string s(field_DisplayText(f), static_cast<size_t>(f->tlen));
  for (int k = 0; k < f->wcount; ++k)
    s[static_cast<size_t>(field_TemplatePos(f, k))] = '\x02';
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool init = (zor_SetTrap(no_fatal), true);
  (void)init;
  if (size > 4096) return 0;
  menu_type m = menu_Open();
  menu_type copy = menu_Open();
  if (!m || !copy) std::abort();
  std::string all(reinterpret_cast<const char *>(data), size);
  size_t start = 0;
  for (;;) {
    size_t end = all.find('\0', start);
    std::string part =
        all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int n = -1;
    int err = menu_ReadMarkup(m, part.c_str(), nullptr, nullptr, &n);
    if (!kNumbers.count(err)) std::abort();
    if (n >= 0) {
      field_type f = menu_GetField(m, n);
      std::vector<char> buf(static_cast<size_t>(menu_FieldMarkupSize(m, n)));
      menu_GetFieldMarkup(m, n, buf.data(), -1, -1, MARKUP_STORAGE);
      if (std::strlen(buf.data()) >= buf.size()) std::abort();
      int k = -1;
      if (menu_ReadMarkup(copy, buf.data(), nullptr, nullptr, &k) != 0 || k < 0) std::abort();
      field_type g = menu_GetField(copy, k);
      const char *fn = menu_GetFieldName(m, n), *gn = menu_GetFieldName(copy, k);
      if (templ(f) != templ(g) || f->width != g->width || f->flags != g->flags ||
          f->datacount != g->datacount || f->row != g->row || f->col != g->col ||
          (fn == nullptr) != (gn == nullptr) || (fn && std::strcmp(fn, gn) != 0))
        std::abort();
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  menu_Close(m);
  menu_Close(copy);
  return 0;
}
