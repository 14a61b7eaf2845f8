// Int fields that are not typed as numbers: a rating from 1 to 10 shown as
// asterisks (range_funcs), and a number chosen from a list of texts
// (togint_funcs, data 1 holding the texts separated by commas).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "number_entry.h"
#include "px_kb.h"

using namespace px::num;

namespace {

constexpr int kTopRating = 10;
constexpr int kChoicesSearched = 100;

// Cuts or pads the text to exactly the field's writable count, so a shorter text leaves nothing of
// the one before it: "Red" in a field of 5 becomes "Red" and two blanks. The field is not checked
// here; callers must have found it.
void set_text(sed_type s, int n, const std::string &text) {
  field_type f = sed_GetField(s, n);
  std::string t = text.substr(0, static_cast<size_t>(std::max<int>(0, f->wcount)));
  t.resize(static_cast<size_t>(std::max<int>(0, f->wcount)), ' ');
  field_SetRecord(f, t.c_str());
}

// ---- Rating -------------------------------------------------------------------

void rating_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  // The clamp is for display only: a variable holding 37 shows ten asterisks and keeps 37 until a
  // key changes it.
  int v = std::clamp(*static_cast<const int *>(f->var), 0, kTopRating);
  set_text(s, n, std::string(static_cast<size_t>(v), '*'));
  fld_ApplyFormat(s, n);
}

// Writes the variable on each accepted key instead of waiting for the field to be stored, so
// nothing here brings the old rating back on an abort.
void rating_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  field_type f = sed_GetField(s, -1);
  if (!f || !f->var) return;
  int &var = *static_cast<int *>(f->var);
  // From what is shown: Right on a rating below 1 (no asterisks) gives 1.
  int v = std::clamp(var, 0, kTopRating), c = key_char(key);
  // Left stops at 1, so a rating of 0 also becomes 1. The digit 0 stands for 10, and -1 marks a
  // key that changes nothing.
  if (key == KEY_LEFT)
    v = std::max(1, v - 1);
  else if (key == KEY_RIGHT)
    v = std::min(kTopRating, v + 1);
  else if (c >= '0' && c <= '9')
    v = c == '0' ? kTopRating : c - '0';
  else
    v = -1;
  if (v > 0) {
    var = v;
    int n = sed_GetFieldNo(s);
    // The variable must be written first, since rating_senter builds the asterisks from it.
    rating_senter(s, n);
    sed_RepaintField(s, n);
  }
  sed_SetBaton(s, SED_STAY);
}

// ---- Choice by number -------------------------------------------------------------

std::vector<std::string> choices_of(field_type f) {
  std::vector<std::string> out;
  const char *list = data_of(f, 1);
  if (!list) return out;
  std::string one;
  // The terminator is handled like a comma, so the last text is kept too. Empty texts keep their
  // place: "Red,,Blue" gives three choices with Blue as number 2.
  for (const char *p = list;; ++p) {
    if (*p == ',' || !*p) {
      out.push_back(one);
      one.clear();
      if (!*p) break;
    } else {
      one += *p;
    }
  }
  return out;
}

void togint_senter(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var) return;
  auto choices = choices_of(f);
  if (choices.empty()) return;
  int v = *static_cast<const int *>(f->var);
  // A number outside the list shows the first choice; the variable itself is not touched until
  // togint_sexit.
  if (v < 0 || v >= static_cast<int>(choices.size())) v = 0;
  set_text(s, n, choices[static_cast<size_t>(v)]);
  fld_ApplyFormat(s, n);
}

// The number of the choice whose first characters are the record; 0 when
// none of the first hundred is.
int shown_choice(field_type f, const std::vector<std::string> &choices) {
  std::string r(f->record);
  r.erase(r.find_last_not_of(' ') + 1);
  int count = std::min<int>(kChoicesSearched, static_cast<int>(choices.size()));
  for (int i = 0; i < count; ++i) {
    // The record was cut and padded by set_text, so each choice is cut to the same width and both
    // sides lose trailing blanks before they are compared. The lowest matching number wins.
    std::string c = choices[static_cast<size_t>(i)].substr(0, static_cast<size_t>(f->wcount));
    c.erase(c.find_last_not_of(' ') + 1);
    if (c == r) return i;
  }
  return 0;
}

void togint_fkey(sed_type s) {
  int key;
  if (fld_KeyChain(s, &key)) return;
  field_type f = sed_GetField(s, -1);
  int n = sed_GetFieldNo(s);
  if (!f) return;
  auto choices = choices_of(f);
  int c = key_char(key);
  if (!choices.empty()) {
    int now = shown_choice(f, choices), next = -1;
    if (c == ' ' || key == KEY_SELECT) {
      // Steps on from the choice on screen and wraps: with three choices, 2 is followed by 0.
      next = (now + 1) % static_cast<int>(choices.size());
    } else if (c > 0 && std::isalpha(c)) {
      int count = std::min<int>(kChoicesSearched, static_cast<int>(choices.size()));
      // Stops at the first choice starting with the letter, in either case, wherever the current
      // choice is.
      for (int i = 0; i < count && next < 0; ++i) {
        const std::string &t = choices[static_cast<size_t>(i)];
        if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(c))
          next = i;
      }
    }
    if (next >= 0) {
      // Only the record changes here; togint_sexit turns it into a number later, so an abort
      // leaves the variable alone.
      set_text(s, n, choices[static_cast<size_t>(next)]);
      sed_RepaintField(s, n);
    }
  }
  sed_SetBaton(s, SED_STAY);
}

void togint_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  if (!f || !f->var || sed_GetBaton(s) == SED_ABORT) return;
  auto choices = choices_of(f);
  *static_cast<int *>(f->var) = shown_choice(f, choices);
}

} // namespace

extern "C" {

// No store function is needed here because rating_fkey has already written the variable.
field_funcs_struct range_funcs[1] = {
    {hidden_fenter, always_fexit, rating_fkey, rating_senter, nullptr, sizeof(int)}};
field_funcs_struct togint_funcs[1] = {
    {hidden_fenter, always_fexit, togint_fkey, togint_senter, togint_sexit, sizeof(int)}};

} // extern "C"
