// The sled's list: building and freeing the column stores, the row and column
// flags and the blank variable, the element of a column in a row, storing a
// value, the mark colours, and pointing the visible fields at the rows they
// show.
#include <algorithm>
#include <cstring>
#include <new>

#include "px_border.h"
#include "sled_internal.h"

using namespace px::rt;

namespace px::sled {

namespace {

constexpr unsigned kLargest = 50;  // most elements in one chunk of a store
constexpr unsigned kSmallest = 10; // least capacity of a new chunk
constexpr long kBatch = 256;       // zero elements inserted per chunk_Put

// Inserts n zero elements at pos; false when memory ran out (then the list
// holds what it held before).
bool insert_zeros(chunklist c, long pos, long n) {
  // A null list counts as done, so a caller can pass an absent store without a test of its own.
  if (!c) return true;
  std::vector<unsigned char> zeros;
  try {
    // One zero buffer serves every pass, so it need be no larger than one batch: n = 600 goes in
    // as 256, 256 and 88 elements.
    zeros.assign(static_cast<size_t>(std::min(n, kBatch)) * c->esize, 0);
  } catch (const std::exception &) {
    return false;
  }
  long done = 0;
  while (done < n) {
    long k = std::min(n - done, kBatch);
    if (chunk_Put(c, pos + done, zeros.data(), k, CHUNK_INSERT, 0) != k) {
      // The batches already in sit side by side from pos, so one delete of done elements takes
      // them out again.
      if (done) chunk_Delete(c, pos, done);
      return false;
    }
    done += k;
  }
  return true;
}

} // namespace

// Column has no destructor, so copying or moving one within cols closes nothing; the stores end
// here only. Fields may still point into them, so free_list gives the fields their own variables
// back before it deletes the list.
List::~List() {
  for (Column &c : cols)
    if (c.store) chunk_Close(c.store);
  if (rowflags) chunk_Close(rowflags);
  if (blank) mem_Free(SLED_TAG_BLANK, blank);
}

// The class is asked, not the size of the object: as_sled is a plain cast, and on another kind of
// sed it would reach members that are not there. sed_ok goes first so that only a live window gets
// the question.
bool is_sled(sed_type s) { return sed_ok(s) && wobj_IsA(&s->w, WID_SLED); }

List *list_of(sed_type s) { return is_sled(s) ? as_sled(s)->list : nullptr; }

int element_size(field_type f) {
  if (!f || !f->funcs) return 0;
  int v = f->funcs->vsize;
  if (v > 0) return v;
  // The extra byte holds the closing NUL: a field with 20 writable positions gets elements of 21
  // bytes.
  if (v == FIELD_VSTRING) return f->wcount + 1;
  return 0; // text-editor strings and unknown kinds are kept by the field alone
}

namespace {
int field_in_row(menu_type m, int row, int col) {
  // The row index holds the field number plus one and 0 for an empty row, so -1 here means no
  // field; a chain shorter than col also ends at -1.
  int k = rowindex_get(m, row) - 1;
  for (int i = 0; k >= 0 && i < col; ++i)
    k = field_at(m, k)->next;
  return k;
}
} // namespace

int field_in(sed_type s, List *l, int v, int col) {
  const std::vector<int> &rows = l->vrows;
  if (v < 0 || v >= static_cast<int>(rows.size()) || col < 0) return -1;
  return field_in_row(s->menu, rows[static_cast<size_t>(v)], col);
}

bool place_of(sed_type s, List *l, int n, int *v, int *col) {
  field_type f = field_at(s->menu, n);
  if (!f) return false;
  const std::vector<int> &rows = l->vrows;
  auto it = std::find(rows.begin(), rows.end(), f->row);
  if (it == rows.end()) return false;
  *v = static_cast<int>(it - rows.begin());
  // The column is the number of steps along the row's chain, the same count field_in walks, so the
  // two functions undo each other.
  int c = 0;
  for (int k = rowindex_get(s->menu, f->row) - 1; k >= 0 && k != n; k = field_at(s->menu, k)->next)
    ++c;
  *col = c;
  return true;
}

void *element(List *l, int col, int row) {
  if (!l || col < 0 || col >= static_cast<int>(l->cols.size()) || row < 0 || row >= l->rows)
    return nullptr;
  const Column &c = l->cols[static_cast<size_t>(col)];
  if (!c.store) return nullptr;
  long off = 0;
  // chunk_Seek finds the chunk that holds the row and the row's place within it; the result points
  // into the store itself, so writing through it changes the list.
  chunk k = chunk_Seek(c.store, row, &off);
  return k ? k->storage + off * c.esize : nullptr;
}

int row_flags(List *l, int row) {
  if (!l || !l->rowflags || row < 0 || row >= l->rows) return 0;
  long off = 0;
  chunk k = chunk_Seek(l->rowflags, row, &off);
  unsigned short v = 0;
  // The flags are copied bytewise because chunk storage is plain bytes; a row outside the list
  // reads as having no flags.
  if (k) std::memcpy(&v, k->storage + off * 2, 2);
  return v;
}

bool insert_elements(List *l, int at, int n) {
  if (n <= 0) return true;
  std::vector<chunklist> lists;
  // The lists are gathered before the first insertion, so running out of memory here leaves every
  // store untouched.
  try {
    lists.push_back(l->rowflags);
    for (const Column &c : l->cols)
      if (c.store) lists.push_back(c.store);
  } catch (const std::exception &) {
    return false;
  }
  for (size_t i = 0; i < lists.size(); ++i)
    if (!insert_zeros(lists[i], at, n)) {
      // insert_zeros has already undone its own list, so only those before it are cut back. All
      // stores thus keep the same length, and rows grows only once each of them has.
      for (size_t j = 0; j < i; ++j)
        chunk_Delete(lists[j], at, n);
      return false;
    }
  l->rows += n;
  return true;
}

// Only variables, flags and mark colours change here; the records keep their old contents until
// refresh loads them. Edits worth keeping must therefore be stored before this call, while the
// fields still point at their old elements.
void repoint(sed_type s) {
  List *l = list_of(s);
  if (!l) return;
  Sled *sl = as_sled(s);
  menu_type m = s->menu;
  const std::vector<int> &rows = l->vrows;
  std::memset(l->blank, 0, static_cast<size_t>(l->blanksize));
  int limit = -1;
  for (size_t v = 0; v < rows.size(); ++v) {
    int row = l->top + static_cast<int>(v);
    bool exists = row < l->rows;
    // The limit is the menu row of the first visible row past the end, or -1 when the list fills
    // the view. With top 3, 5 rows and 3 visible rows, list rows 3 and 4 exist and the third
    // visible row becomes the limit.
    if (!exists && limit == -1) limit = rows[v];
    int rf = exists ? row_flags(l, row) : 0;
    int c = 0;
    for (int k = rowindex_get(m, rows[v]) - 1; k >= 0; k = field_at(m, k)->next, ++c) {
      field_type f = field_at(m, k);
      // A row may hold more fields than the template row had; these have no column, so they keep
      // their variable and are only protected past the end.
      if (c >= static_cast<int>(l->cols.size())) {
        if (!exists) f->flags |= FLD_PROTECTED;
        continue;
      }
      const Column &col = l->cols[static_cast<size_t>(c)];
      // Both bits are worked out afresh, as the field may now show another row; a protection the
      // template field had comes back through its column flags.
      unsigned short fl = f->flags & ~(FLD_PROTECTED | FLD_MARKED);
      if (exists) {
        // A column without a store shows the template's one variable in every row.
        f->var = col.store ? element(l, c, row) : col.var;
        // Row and column flags add up, so clearing one does not release a field that the other
        // still protects or marks.
        int both = rf | col.flags;
        if (both & SLED_PROTECT) fl |= FLD_PROTECTED;
        if (both & SLED_MARK) {
          fl |= FLD_MARKED;
          f->markattr = sl->markattr;
          f->markselattr = sl->markselattr;
        }
      } else {
        // All fields past the end share this one block, which is why they are protected and why it
        // is zeroed at the start of each pass.
        f->var = l->blank;
        fl |= FLD_PROTECTED;
      }
      f->flags = fl;
    }
  }
  static_cast<sedcd_struct *>(s->w.cd)->rowlimit = limit;
  bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr);
}

void store_fields(sed_type s) {
  List *l = list_of(s);
  if (!l) return;
  menu_type m = s->menu;
  const std::vector<int> &rows = l->vrows;
  // The loop ends at the last list row, so records of blank rows are never written to the shared
  // blank variable.
  for (size_t v = 0; v < rows.size() && l->top + static_cast<int>(v) < l->rows; ++v)
    for (int k = rowindex_get(m, rows[v]) - 1; k >= 0; k = field_at(m, k)->next) {
      field_type f = field_at(m, k);
      if (f->funcs && f->funcs->sexit) f->funcs->sexit(s, k);
    }
}

// Rows past the end are loaded as well, from the blank variable, which empties their records. Call
// it after repoint, or the records come from the rows shown before.
void refresh(sed_type s) {
  List *l = list_of(s);
  if (!l) return;
  menu_type m = s->menu;
  for (int r : l->vrows)
    for (int k = rowindex_get(m, r) - 1; k >= 0; k = field_at(m, k)->next) {
      field_type f = field_at(m, k);
      if (f->funcs && f->funcs->senter) f->funcs->senter(s, k);
    }
  if (win_IsShown(&s->w)) sed_RepaintFlags(s, SED_PAINTFIELDS);
}

} // namespace px::sled

using namespace px::sled;

namespace {

// Gives the visible fields their template variables back.
void restore_vars(sed_type s, List *l) {
  menu_type m = s->menu;
  if (!m) return;
  for (int r : l->vrows) {
    int c = 0;
    for (int k = rowindex_get(m, r) - 1; k >= 0 && c < static_cast<int>(l->cols.size());
         k = field_at(m, k)->next, ++c)
      field_at(m, k)->var = l->cols[static_cast<size_t>(c)].var;
  }
}

// Calling this without a list does nothing. The fields must leave the elements before the stores
// close, and a row limit of -1 lets the whole menu show again.
void free_list(sed_type s) {
  Sled *sl = as_sled(s);
  if (!sl->list) return;
  restore_vars(s, sl->list);
  delete sl->list;
  sl->list = nullptr;
  static_cast<sedcd_struct *>(s->w.cd)->rowlimit = -1;
}

List *build(sed_type s) {
  auto *l = new (std::nothrow) List;
  if (!l) return nullptr;
  menu_type m = s->menu;
  const std::vector<int> &rows = l->vrows;
  try {
    for (int r = 0; r < m->fieldrows; ++r)
      if (rowindex_get(m, r) > 0) l->vrows.push_back(r);
    if (!rows.empty())
      for (int k = rowindex_get(m, rows[0]) - 1; k >= 0; k = field_at(m, k)->next) {
        field_type f = field_at(m, k);
        Column c;
        c.esize = element_size(f);
        c.flags = (f->flags & FLD_PROTECTED) ? SLED_PROTECT : 0;
        c.var = f->var;
        c.text = f->funcs && f->funcs->vsize == FIELD_VSTRING;
        // The column joins the list before its store is opened, so a store always has an owner and
        // deleting the list on failure closes it.
        l->cols.push_back(c);
        if (c.esize > 0) {
          l->cols.back().store = chunk_Open(static_cast<unsigned>(c.esize), kLargest, kSmallest);
          if (!l->cols.back().store) throw std::bad_alloc();
        }
        l->blanksize = std::max(l->blanksize, c.esize);
      }
  } catch (const std::exception &) {
    delete l;
    return nullptr;
  }
  l->firstrow = rows.empty() ? 0 : rows[0];
  l->blanksize = std::max(l->blanksize, 1);
  l->blank = mem_Calloc(SLED_TAG_BLANK, 1, static_cast<size_t>(l->blanksize));
  l->rowflags = chunk_Open(2, kLargest, kSmallest);
  // A list with fields starts with one zero row, so its first visible row can be edited at once; a
  // menu without fields keeps 0 rows.
  if (!l->blank || !l->rowflags || (!rows.empty() && !insert_elements(l, 0, 1))) {
    delete l;
    return nullptr;
  }
  return l;
}

// Under a running go loop the records may hold edits not yet stored: they
// go to the elements before the fields are loaded again.
void keep_edits(sed_type s) {
  if (s->goflags & SED_ACTIVE) store_fields(s);
}

} // namespace

extern "C" {

int sled_SetupList(sed_type s) {
  check_sed(s, RERR_SED);
  if (!is_sled(s)) return 0;
  // The old list must go before build reads the fields: free_list puts the template variables
  // back, and build would otherwise record pointers into closed stores. When build fails, the sled
  // is left without a list.
  free_list(s);
  List *l = build(s);
  if (!l) return 0;
  as_sled(s)->list = l;
  repoint(s);
  return 1;
}

void sled_FreeList(sed_type s) {
  check_sed(s, RERR_SED);
  if (is_sled(s)) free_list(s);
}

int sled_GetRowCount(sed_type s) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  return l ? l->rows : 0;
}

int sled_GetTopRow(sed_type s) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  return l ? l->top : 0;
}

void *sled_GetElement(sed_type s, int col, int row) {
  check_sed(s, RERR_SED);
  return element(list_of(s), col, row);
}

int sled_PutElement(sed_type s, int col, int row, const void *value) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  if (!l || col < 0 || col >= static_cast<int>(l->cols.size()) || row < 0) return 0;
  const Column &c = l->cols[static_cast<size_t>(col)];
  if (!c.store) return 0;
  // Pending edits are stored first, so the new value wins over an edit of the same element and the
  // reload below loses none of the others.
  keep_edits(s);
  int before = l->rows;
  // A row past the end extends the list up to it: with 3 rows, putting row 7 adds 5, and rows 3 to
  // 6 stay zero.
  if (row >= l->rows && !insert_elements(l, l->rows, row + 1 - l->rows)) return 0;
  auto *dst = static_cast<char *>(element(l, col, row));
  // Clearing first gives a null value its zero element and a cut text its closing NUL. It also
  // means value must not point at this same element.
  std::memset(dst, 0, static_cast<size_t>(c.esize));
  if (value) {
    if (c.text)
      std::strncpy(dst, static_cast<const char *>(value), static_cast<size_t>(c.esize - 1));
    else
      std::memcpy(dst, value, static_cast<size_t>(c.esize));
  }
  // Only a row in view, or new rows where the view showed blanks, change
  // what the fields show; a longer list still moves the scroll bar.
  int end = l->top + visible_count(l);
  // With top 0 and 5 visible rows, putting row 9 into a 3-row list reloads the view, as rows 3 and
  // 4 were blank; from 8 rows only the border is told.
  if ((row >= l->top && row < end) || (l->rows != before && before < end)) {
    repoint(s);
    refresh(s);
  } else if (l->rows != before) {
    bd_Send(&s->w, BMSG_SCROLLED, nullptr, nullptr);
  }
  return 1;
}

// Unlike sled_PutElement this never extends the list; a row past the end is refused.
int sled_SetRowFlag(sed_type s, int row, int set, int bits) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  if (!l || row < 0 || row >= l->rows) return 0;
  keep_edits(s);
  long off = 0;
  chunk k = chunk_Seek(l->rowflags, row, &off);
  if (!k) return 0;
  unsigned short v = 0;
  std::memcpy(&v, k->storage + off * 2, 2);
  bits &= SLED_PROTECT | SLED_MARK;
  v = static_cast<unsigned short>(set ? (v | bits) : (v & ~bits));
  std::memcpy(k->storage + off * 2, &v, 2);
  // Clearing flags raises this too, so it is an upper bound: beyond it no row's flags were
  // touched.
  l->flagged = std::max(l->flagged, row + 1);
  repoint(s);
  refresh(s);
  return 1;
}

int sled_SetColFlag(sed_type s, int col, int set, int bits) {
  check_sed(s, RERR_SED);
  List *l = list_of(s);
  if (!l || col < 0 || col >= static_cast<int>(l->cols.size())) return 0;
  Column &c = l->cols[static_cast<size_t>(col)];
  keep_edits(s);
  bits &= SLED_PROTECT | SLED_MARK;
  // Clearing SLED_PROTECT also frees a column whose template field was protected, since build
  // turned that into a column flag.
  c.flags = static_cast<unsigned short>(set ? (c.flags | bits) : (c.flags & ~bits));
  repoint(s);
  refresh(s);
  return 1;
}

void sled_GetMarkColors(sed_type s, int *attr, int *selattr) {
  check_sed(s, RERR_SED);
  if (!is_sled(s)) return;
  if (attr) *attr = as_sled(s)->markattr;
  if (selattr) *selattr = as_sled(s)->markselattr;
}

void sled_SetMarkColors(sed_type s, int attr, int selattr) {
  check_sed(s, RERR_SED);
  if (!is_sled(s)) return;
  // The colours belong to the sled, not to its list, so they outlast a new setup; repoint hands
  // them to the marked fields in view.
  as_sled(s)->markattr = static_cast<unsigned char>(attr);
  as_sled(s)->markselattr = static_cast<unsigned char>(selattr);
  if (list_of(s)) {
    keep_edits(s);
    repoint(s);
    refresh(s);
  }
}

} // extern "C"
