// Field records: making one block from a template (head, positions, data,
// record, merged text), freeing it with its bob, linking it into its row's
// list, and the edits of the value (set, insert, delete a character).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "../rt_internal.h"

using namespace px::rt;

namespace {
// Builds a field as one zeroed block and edits the value held in it. Typed characters live in the
// record; when the template has literal characters, a merged copy holds both, and the positions
// table maps record places to template places. The edits change the record first and then carry
// each touched place into the merged text, so the two must move together. Fields of a row form a
// list ordered by column and linked by field number, whose head sits in the row index as number
// plus one.
size_t align8(size_t n) { return (n + 7) & ~size_t(7); }
} // namespace

namespace px::rt {

field_type field_make(const char *tmpl, int tlen, int datacount, int width) {
  int wcount = 0;
  for (int i = 0; i < tlen; ++i)
    wcount += tmpl[i] == FLD_WRITABLE;
  // An empty template also counts as fully writable (0 == 0). Such a field gets neither positions
  // nor merged text, and the null pointers are what later calls test.
  bool all = wcount == tlen;
  if (datacount < 1) datacount = 1;
  size_t head = align8(sizeof(field_struct));
  // Rounded up so that the data pointers behind it stay aligned: three positions take 6 bytes and
  // reserve 8.
  size_t pos = all ? 0 : align8(sizeof(short) * static_cast<size_t>(wcount));
  size_t data = sizeof(void *) * static_cast<size_t>(datacount);
  size_t rec = static_cast<size_t>(wcount) + 1;
  size_t merged = all ? 0 : static_cast<size_t>(tlen) + 1;
  auto *block =
      static_cast<unsigned char *>(mem_Calloc(MENU_TAG_FIELD, 1, head + pos + data + rec + merged));
  if (!block) return nullptr;
  auto *f = reinterpret_cast<field_type>(block);
  unsigned char *p = block + head;
  if (!all) {
    f->positions = reinterpret_cast<short *>(p);
    for (int i = 0, k = 0; i < tlen; ++i)
      if (tmpl[i] == FLD_WRITABLE) f->positions[k++] = static_cast<short>(i);
    p += pos;
  }
  f->data = reinterpret_cast<void **>(p);
  p += data;
  f->record = reinterpret_cast<char *>(p);
  p += rec;
  if (!all) {
    f->merged = reinterpret_cast<char *>(p);
    // The byte after the last character is left alone: the zeroed block already ends the text.
    for (int i = 0; i < tlen; ++i)
      f->merged[i] = tmpl[i] == FLD_WRITABLE ? ' ' : tmpl[i];
  }
  f->tlen = static_cast<short>(tlen);
  f->wcount = static_cast<short>(wcount);
  f->name = -1;
  f->datacount = static_cast<short>(datacount);
  f->prev = f->next = -1;
  f->width = static_cast<short>(width < 0 ? tlen : width);
  return f;
}

// A user-function object is never dependent: it is no window.
bool bob_dependent(sed_type bob) {
  return bob && bob->w.tag != WID_USERFUNC && (bob->w.clip & WCLIP_PARENT);
}

// The bob pointer is cleared before the close, so the field no longer refers to the bob while it
// is being closed. Positions, data, record and merged text go with the single block.
void field_free(field_type f) {
  if (!f) return;
  if (f->bob) {
    sed_type b = f->bob;
    f->bob = nullptr;
    if (sed_live(b))
      sed_Close(b);
    else if (wobj_IsLive(b))
      wobj_Close(b);
  }
  mem_Free(MENU_TAG_FIELD, f);
}

void field_cover(field_type f, int *rows, int *cols) {
  *rows = 1;
  *cols = f->width;
  if (f->bob && bob_dependent(f->bob) && wobj_IsLive(f->bob)) {
    win_type w = &f->bob->w;
    // The floor of 1 keeps the divisions below from dividing by zero. They round down: a box 85
    // wide with cells of 8 covers 10 columns.
    int cw = std::max(1, win_CellWidth(w)), ch = std::max(1, win_CellHeight(w));
    *rows = (w->box.y1 - w->box.y0) / ch;
    *cols = (w->box.x1 - w->box.x0) / cw;
  }
}

// Links field n (whose row and column are not yet linked) into row `row`.
bool field_link(menu_type m, int n, int row, int col) {
  field_type f = field_at(m, n);
  f->row = static_cast<short>(row);
  f->col = static_cast<short>(col);
  f->prev = f->next = -1;
  field_type before = field_at(m, n - 1);
  // An empty row reads 0 in the index and so gives -1 here.
  int head = rowindex_get(m, row) - 1;
  // Shortcut for fields made in reading order: if the field numbered just before ends this row's
  // list and is not to the right, the new one is appended without a walk.
  if (before && before->row == row && before->col <= col && before->next == -1 && head >= 0) {
    before->next = static_cast<short>(n);
    f->prev = static_cast<short>(n - 1);
    f->place = static_cast<short>(before->place + 1);
  } else if (head < 0) {
    if (!rowindex_set(m, row, n + 1)) return false;
    f->place = 0;
  } else {
    int k = head, last = -1;
    // Equal columns are passed over, so a newcomer goes after them. With columns 0, 10, 20 and a
    // new 10, the walk stops at 20; the new field takes place 2 and the old one moves to 3.
    while (k >= 0 && field_at(m, k)->col <= col) {
      last = k;
      k = field_at(m, k)->next;
    }
    if (k >= 0) {
      field_type g = field_at(m, k);
      f->place = g->place;
      f->prev = g->prev;
      f->next = static_cast<short>(k);
      if (g->prev >= 0)
        field_at(m, g->prev)->next = static_cast<short>(n);
      else if (!rowindex_set(m, row, n + 1))
        return false;
      g->prev = static_cast<short>(n);
      for (int j = k; j >= 0; j = field_at(m, j)->next)
        ++field_at(m, j)->place;
    } else {
      field_type l = field_at(m, last);
      l->next = static_cast<short>(n);
      f->prev = static_cast<short>(last);
      f->place = static_cast<short>(l->place + 1);
    }
  }
  m->fieldrows = std::max(m->fieldrows, row + 1);
  return true;
}

// Followers move down one place, and this walk needs the field's own next link, so the links are
// cleared last. The menu's fieldrows is not lowered.
void field_unlink(menu_type m, int n) {
  field_type f = field_at(m, n);
  if (f->prev >= 0)
    field_at(m, f->prev)->next = f->next;
  else
    rowindex_set(m, f->row, f->next >= 0 ? f->next + 1 : 0);
  if (f->next >= 0) field_at(m, f->next)->prev = f->prev;
  for (int j = f->next; j >= 0; j = field_at(m, j)->next)
    --field_at(m, j)->place;
  f->prev = f->next = -1;
  f->place = 0;
}

} // namespace px::rt

namespace {
// A field record handed to one of the calls below must be a made field (its
// record is part of the same block); err names the call.
field_type need_record(field_type f, int err) {
  if (!f || !f->record) fatal(err);
  return f;
}
} // namespace

extern "C" {

const char *field_DisplayText(field_type f) {
  need_record(f, RERR_FIELD_DISPLAYTEXT);
  return f->merged ? f->merged : f->record;
}

// With positions 2, 3, 6, place 1 gives 3, and any place from 3 up gives 7, just past the last
// writable one. Without a table the place is returned unchanged, with no upper limit.
int field_TemplatePos(field_type f, int pos) {
  need_record(f, RERR_FIELD_TEMPLATEPOS);
  if (pos < 0) return 0;
  if (!f->positions) return pos;
  if (pos >= f->wcount) return f->wcount ? f->positions[f->wcount - 1] + 1 : 0;
  return f->positions[pos];
}

int field_HiPos(field_type f) {
  need_record(f, RERR_FIELD_HIPOS);
  // The separate flag tells a highlight at place 0 from no highlight.
  if (!(f->flags & FLD_HILITE)) return -1;
  return (f->flags & FLD_HIPOS_MASK) >> FLD_HIPOS_SHIFT;
}

int field_HotChar(field_type f) {
  need_record(f, RERR_FIELD_HOTCHAR);
  const int hi = field_HiPos(f);
  const char *text = field_DisplayText(f);
  // A highlighted place that shows no character (past the end of a short
  // record) has no hot character.
  if (hi >= 0) return text[hi] ? static_cast<unsigned char>(text[hi]) : -1;
  // Otherwise the first letter or digit among the template's literal
  // characters.
  if (f->wcount < f->tlen && f->merged) {
    // Positions ascend, so one index follows the scan and skips writable places; typed characters
    // never become the hot character.
    for (int i = 0, k = 0; i < f->tlen; ++i) {
      if (k < f->wcount && f->positions[k] == i) {
        ++k;
        continue;
      }
      if (std::isalnum(static_cast<unsigned char>(f->merged[i])))
        return static_cast<unsigned char>(f->merged[i]);
    }
  }
  return -1;
}

// An unused record place shows as a blank, since a NUL would cut the merged text short.
static void show_at(field_type f, int i) {
  if (f->merged) {
    char c = f->record[i];
    f->merged[f->positions[i]] = c ? c : ' ';
  }
}

void field_SetRecord(field_type f, const char *s) {
  need_record(f, RERR_FIELD_SETRECORD);
  if (!s || (!*s && !*f->record)) return;
  size_t len = std::strlen(s);
  for (int i = 0; i < f->wcount; ++i) {
    // Longer text is cut at wcount and shorter text is padded with NULs. SetChar and InsertChar
    // rely on that zero tail to end the record after they extend it.
    f->record[i] = static_cast<size_t>(i) < len ? s[i] : '\0';
    show_at(f, i);
  }
  f->record[f->wcount] = '\0';
}

void field_SetChar(field_type f, int pos, int ch) {
  need_record(f, RERR_FIELD_SETCHAR);
  if (pos < 0 || pos >= f->wcount) return;
  int len = static_cast<int>(std::strlen(f->record));
  // Fills the gap with blanks so the record stays one string: place 4 in "ab" gives two blanks
  // before the new character.
  for (int i = len; i < pos; ++i) {
    f->record[i] = ' ';
    show_at(f, i);
  }
  f->record[pos] = static_cast<char>(ch);
  show_at(f, pos);
}

void field_InsertChar(field_type f, int pos, int ch) {
  need_record(f, RERR_FIELD_INSERTCHAR);
  if (pos < 0 || pos >= f->wcount) return;
  int len = static_cast<int>(std::strlen(f->record));
  if (pos >= len) {
    field_SetChar(f, pos, ch);
    return;
  }
  int end = std::min(len, f->wcount - 1); // the last character falls off a full record
  // Runs from the right so each character is read before it is overwritten. With wcount 4,
  // inserting x at 1 in "abcd" gives "axbc".
  for (int i = end; i > pos; --i)
    f->record[i] = f->record[i - 1];
  f->record[pos] = static_cast<char>(ch);
  for (int i = pos; i <= end; ++i)
    show_at(f, i);
}

void field_DeleteChar(field_type f, int pos) {
  need_record(f, RERR_FIELD_DELETECHAR);
  int len = static_cast<int>(std::strlen(f->record));
  if (pos < 0 || pos >= len) return;
  // The last step copies the terminator down, which shortens the record; the loop after it then
  // blanks the freed place in the merged text.
  for (int i = pos; i < len; ++i)
    f->record[i] = f->record[i + 1];
  for (int i = pos; i < len; ++i)
    show_at(f, i);
}

} // extern "C"
