// Searching a ted's text, the search and replace dialog, and the search and
// replace runs of ALT_S and ALT_R.
//
// The search walks the chunks of the text buffer directly, a run at a time,
// so a search over a long text costs one seek, not one per character. The
// final newline of the text is never part of a match.
#include <algorithm>
#include <cstring>

#include "px_border.h"
#include "px_fields.h"
#include "px_spc.h"
#include "ted_internal.h"
#include "text_keys.h"

char ted_SearchBuffer[TED_PATTERN_SIZE];
char ted_ReplaceBuffer[TED_PATTERN_SIZE];

namespace {

constexpr int kPatternMax = TED_PATTERN_SIZE - 1; // characters a pattern may hold

void beep() {
  dig_struct *d = disp_Device();
  if (d && d->sound) d->sound(d, 1500, 1);
}

unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// A place in the chunk list that steps one character at a time in either
// direction without seeking.
struct Place {
  chunk c = nullptr;
  long o = 0; // offset inside c

  Place(chunklist l, long pos) { c = chunk_Seek(l, pos, &o); }
  // Skips empty chunks and the end of a chunk; false past the last.
  bool settle() {
    while (c && o >= c->used) {
      c = c->next;
      o = 0;
    }
    return c != nullptr;
  }
  unsigned char get() const { return c->storage[o]; }
  void next() { ++o; }
  bool prev() {
    while (c && o == 0) {
      c = c->prev;
      o = c ? c->used : 0;
    }
    if (!c) return false;
    --o;
    return true;
  }
};

// Whether the m characters of p match the text at place q.
bool match_at(Place q, const unsigned char *p, long m, bool nocase) {
  for (long i = 0; i < m; ++i, q.next()) {
    if (!q.settle()) return false;
    unsigned char a = q.get(), b = p[i];
    if (a != b && !(nocase && fold(a) == fold(b))) return false;
  }
  return true;
}

// The first character of a pattern, looked for a run of the text at a time
// (memchr, both cases of a letter when case does not matter).
struct First {
  unsigned char a, b; // the character, and its other case (a when none)
  First(unsigned char c, bool nocase) : a(c), b(c) {
    if (nocase && c >= 'a' && c <= 'z') b = static_cast<unsigned char>(c - ('a' - 'A'));
    if (nocase && c >= 'A' && c <= 'Z') b = static_cast<unsigned char>(c + ('a' - 'A'));
  }
  // Index of the first of the n characters at p that is one; n when none.
  long in(const unsigned char *p, long n) const {
    const void *x = std::memchr(p, a, static_cast<size_t>(n));
    long k = x ? static_cast<const unsigned char *>(x) - p : n;
    if (b != a && k > 0)
      if (const void *y = std::memchr(p, b, static_cast<size_t>(k)))
        k = static_cast<const unsigned char *>(y) - p;
    return k;
  }
  // Index of the last of the n characters at p that is one; -1 when none.
  long last_in(const unsigned char *p, long n) const {
    const void *x = memrchr(p, a, static_cast<size_t>(n));
    long k = x ? static_cast<const unsigned char *>(x) - p : -1;
    if (b != a && k + 1 < n)
      if (const void *y = memrchr(p + k + 1, b, static_cast<size_t>(n - k - 1)))
        k = static_cast<const unsigned char *>(y) - p;
    return k;
  }
};

// Start of the first match at or after `from` ending at or before `limit`.
long find_forward(textbuf t, long from, long limit, const unsigned char *p, long m, bool nocase) {
  if (from < 0) from = 0;
  if (from + m > limit) return -1;
  Place q(t->chunks, from);
  const First first(p[0], nocase);
  long pos = from;
  const long last = limit - m; // the last start that still fits
  while (pos <= last && q.settle()) {
    // Skip to the next candidate inside this chunk.
    long avail = std::min<long>(q.c->used - q.o, last - pos + 1);
    long k = first.in(q.c->storage + q.o, avail);
    q.o += k;
    pos += k;
    if (k == avail) continue;
    if (match_at(q, p, m, nocase)) return pos;
    q.next();
    ++pos;
  }
  return -1;
}

// Start of the last match at or before `from` ending at or before `limit`.
long find_backward(textbuf t, long from, long limit, const unsigned char *p, long m, bool nocase) {
  long pos = std::min(from, limit - m);
  if (pos < 0) return -1;
  Place q(t->chunks, pos);
  if (!q.settle()) return -1;
  const First first(p[0], nocase);
  for (;;) {
    // The last candidate at or before the place, inside this chunk.
    long k = first.last_in(q.c->storage, q.o + 1);
    if (k < 0) { // none: on to the previous chunk's last character
      pos -= q.o + 1;
      q.o = 0;
      if (pos < 0 || !q.prev()) return -1;
      continue;
    }
    pos -= q.o - k;
    q.o = k;
    if (match_at(q, p, m, nocase)) return pos;
    if (pos == 0 || !q.prev()) return -1;
    --pos;
  }
}

// The offset of the ted's text cursor (a cursor past its line end stands on
// the line end; past the text, on the last line's end).
long cursor_offset(sed_type s, textbuf t) {
  tb_FindPosition(t, s->textrow, s->textcol);
  return t->cursor;
}

int move(sed_type s, int row, int col) {
  if (s->movemethod) return s->movemethod(s, row, col);
  return ted_SetCursor(s, row, col);
}

// Puts the cursor at an offset through the move method; when the method
// refuses, the buffer is put back at the cursor's old place.
bool goto_offset(sed_type s, textbuf t, long offset) {
  int oldrow = s->textrow, oldcol = s->textcol;
  int row = tb_FindOffset(t, offset);
  int col = t->curcol;
  if (row == oldrow && col == oldcol) return true;
  if (move(s, row, col)) return true;
  tb_FindPosition(t, oldrow, oldcol);
  return false;
}

// Whether a buffer is ended within its size (a program may have filled it).
bool ended(const char *buffer) {
  return strnlen(buffer, TED_PATTERN_SIZE) <= static_cast<size_t>(kPatternMax);
}

// ---- The dialog's fields ---------------------------------------------------------
// Text fields that take the whole typed text or refuse the character that
// does not fit (with a beep), instead of letting it push the last character
// out or overwrite it: a pattern cut to its field would silently be a
// different pattern. The value goes back to the buffer only when the dialog
// is accepted.

struct EntryState {
  int fieldno = -1;    // field whose last cell the previous key typed into
  bool filled = false; // ... with the cursor left standing on it
};

bool typed_char(int key) {
  int scan = (key >> 8) & 0xFF;
  if (scan == 0x3A || scan == 0x45 || scan == 0x46) return false;
  int c = key & 0xFF;
  return (c >= 32 && c <= 126) || c >= 128;
}

bool insert_mode() {
  dig_struct *d = disp_Device();
  return d && d->shift_state && (d->shift_state(d) & 0x80);
}

int entry_special(sed_type s, int key) {
  auto *st = static_cast<EntryState *>(sed_GetCallerData(s));
  field_type f = sed_GetField(s, -1);
  if (!st) return 0;
  if (!typed_char(key) || !f || f->wcount <= 0) {
    st->filled = false;
    return 0;
  }
  int n = sed_GetFieldNo(s);
  int pos = sed_GetFieldPos(s);
  if (sed_GetBaton(s) != SED_FRESH) { // a fresh field is cleared by the first character
    int len = static_cast<int>(std::strlen(f->record));
    bool fits =
        insert_mode() ? len < f->wcount : !(st->filled && st->fieldno == n && pos == f->wcount - 1);
    if (!fits) {
      beep();
      return 1;
    }
  } else {
    pos = 0;
  }
  st->fieldno = n;
  st->filled = pos == f->wcount - 1;
  return 0;
}

int entry_aux(win_type w, int msg, void *, void *) {
  // The dialog runs inside the ted's key loop: a click elsewhere ends it, but
  // the window clicked must not start running from in here.
  if (msg == AUX_GOEND) w->gochain = nullptr;
  return 1;
}

void entry_fkey(sed_type s) {
  px::fields::text_keys(s, [](int c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 255); });
}

void entry_sexit(sed_type s, int n) {
  field_type f = sed_GetField(s, n);
  int baton = sed_GetBaton(s);
  if (!f || !f->var || baton < 1 || baton > sed_GetMenu(s)->nfields) return;
  std::memcpy(f->var, f->record, std::strlen(f->record) + 1);
}

field_funcs_struct entry_funcs[1] = {
    {text_fenter, text_fexit, entry_fkey, string_senter, entry_sexit, FIELD_VSTRING}};

bool accepted(int result, int fields) { return result >= 1 && result <= fields; }

// The answer to the replace question. The library's own codes (mouse
// events over the screen) are no answer and are passed over; no input at all
// or a break ends the run like Esc, so that nothing is replaced unasked.
int read_answer() {
  for (;;) {
    int key = kb_Read();
    if (key == KEY_NONE || key == KEY_BREAK) return KEY_ESC;
    int scan = (key >> 8) & 0xFF;
    if (scan != 0x45 && scan != 0x46) return key;
  }
}

} // namespace

namespace px::ted {

int search_key(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  if (!ended(ted_SearchBuffer)) {
    beep();
    return 0;
  }
  if (!accepted(ted_SearchDialog(0, ted_SearchBuffer, nullptr), 1)) return 0;
  if (!ted_SearchBuffer[0]) { // an empty pattern is refused
    beep();
    return 0;
  }
  prompt(s, "Searching...");
  int found = ted_Search(s, ted_SearchBuffer, TED_FORWARD | TED_AFTER);
  prompt(s, found ? nullptr : "Pattern not found.");
  return found;
}

int replace_key(sed_type s) {
  textbuf t = buffer(s);
  if (!t) return 0;
  if (!ended(ted_SearchBuffer) || !ended(ted_ReplaceBuffer)) {
    beep();
    return 0;
  }
  if (!accepted(ted_SearchDialog(1, ted_SearchBuffer, ted_ReplaceBuffer), 2)) return 0;
  if (!ted_SearchBuffer[0]) { // an empty pattern would match everywhere
    beep();
    return 0;
  }
  const auto *pat = reinterpret_cast<const unsigned char *>(ted_SearchBuffer);
  const long m = static_cast<long>(std::strlen(ted_SearchBuffer));
  const long r = static_cast<long>(std::strlen(ted_ReplaceBuffer));
  prompt(s, "Searching...");
  const int row0 = s->textrow, col0 = s->textcol;
  long at = find_forward(t, cursor_offset(s, t), t->textlen - 1, pat, m, false);
  if (at < 0) {
    prompt(s, "Pattern not found.");
    return 0;
  }
  const unsigned char repaint = t->flags & TB_REPAINT;
  const unsigned char insert = t->flags & TB_INSERT;
  bool global = false, escaped = false;
  int replaced = 0;
  for (; at >= 0; at = find_forward(t, at, t->textlen - 1, pat, m, false)) {
    // The block covers the match: started at its first character, ended at
    // its last.
    if (!goto_offset(s, t, at)) break;
    tb_MarkBlock(s, TB_STREAM);
    goto_offset(s, t, at + m - 1);
    tb_MarkBlock(s, TB_EXTEND);
    int answer = 'y';
    if (!global) {
      prompt(s, "Replace? Yes, No, Global : ");
      answer = read_answer();
      if (answer == KEY_ESC) {
        tb_MarkBlock(s, TB_NOBLOCK);
        escaped = true;
        break;
      }
      answer &= 0xFF;
      if (answer == 'G' || answer == 'g') {
        global = true;
        t->flags &= static_cast<unsigned char>(~TB_REPAINT);
        prompt(s, "Replacing...");
      }
    }
    if (answer == 'N' || answer == 'n') {
      tb_MarkBlock(s, TB_NOBLOCK);
      at += m; // on behind the match
      goto_offset(s, t, at);
      continue;
    }
    if ((t->flags & TB_LIMIT) && t->sizelimit > 0 && t->textlen - m + r > t->sizelimit) {
      tb_MarkBlock(s, TB_NOBLOCK); // the replacement would not fit: stop here
      beep();
      break;
    }
    tb_BlockOp(s, nullptr, 0, TB_BDELETE);
    goto_offset(s, t, at);
    // The replacement is inserted whatever the typing mode: overwriting would
    // eat the text behind the match.
    t->flags |= TB_INSERT;
    int ok = r == 0 || ted_Type(s, ted_ReplaceBuffer, r);
    t->flags = static_cast<unsigned char>((t->flags & ~TB_INSERT) | insert);
    if (!ok) {
      beep();
      break;
    }
    ++replaced;
    at += r; // the search goes on behind the replacement, never inside it
  }
  prompt(s, nullptr);
  t->flags = static_cast<unsigned char>((t->flags & ~TB_REPAINT) | repaint);
  if (!escaped) move(s, row0, col0);
  sed_RepaintFlags(s, SED_PAINTALL);
  if (t->flags & TB_REPAINT) bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr);
  return replaced > 0 ? 1 : 0;
}

} // namespace px::ted

extern "C" {

int ted_Search(sed_type s, const char *pattern, int flags) {
  textbuf t = px::ted::buffer(s);
  if (!t || !pattern || !*pattern) return 0; // an empty pattern matches nothing
  const auto *p = reinterpret_cast<const unsigned char *>(pattern);
  const long m = static_cast<long>(std::strlen(pattern));
  const bool nocase = (flags & TED_NOCASE) != 0;
  const long limit = t->textlen - 1;
  const long from = cursor_offset(s, t);
  long at = (flags & TED_FORWARD) ? find_forward(t, from, limit, p, m, nocase)
                                  : find_backward(t, from, limit, p, m, nocase);
  if (at < 0) {
    tb_FindPosition(t, s->textrow, s->textcol);
    return 0;
  }
  long target = at;
  if (flags & TED_AFTER) target += m;
  if (flags & TED_BEFORE) target -= 1;
  target = std::clamp(target, 0L, limit);
  return goto_offset(s, t, target) ? 1 : 0;
}

int ted_SearchDialog(int replace, char *pattern, char *replacement) {
  // A buffer holding more than a field takes would be cut to the field and
  // stored back shortened: such a call is refused before anything shows.
  // (Nothing past a buffer's size is read.)
  if (!pattern || !ended(pattern)) return -1;
  if (replace && (!replacement || !ended(replacement))) return -1;
  menu_type m = menu_Open();
  if (!m) return -1;
  if (!menu_Printf(m, "%s  : @fw20[@[50,#]]", "Search", pattern, entry_funcs) ||
      (replace && !menu_Printf(m, "\n%s : @fw20[@[50,#]]", "Replace", replacement, entry_funcs))) {
    menu_Close(m);
    return -1;
  }
  menu_Flush(m);
  sed_type d = sed_Open(m);
  if (!d) {
    menu_Close(m);
    return -1;
  }
  EntryState state;
  sed_SetCallerData(d, &state);
  sed_SetSpecial(d, entry_special);
  sed_SetAux(d, entry_aux);
  sed_SetBorder(d, bd_1);
  sed_SetPosition(d, 10, 20);
  sed_SetMouse(d, sedmou_GreedyTrack);
  sed_Repaint(d);
  int result = wmgr_Go(&d->w);
  if (sed_IsValid(d)) sed_Close(d);
  return result;
}

} // extern "C"
