// The sled's own members and the helpers its modules share: the list (one
// element store per column, the row flags, the column flags, the blank
// variable shown past the end) and the map from visible rows and columns to
// the fields that show them.
#pragma once

#include <vector>

#include "../rt_internal.h"
#include "px_sled.h"

namespace px::sled {

// One column of the template row.
struct Column {
  chunklist store = nullptr; // NULL: the field's kind declares no size
  int esize = 0;             // bytes of one element
  unsigned short flags = 0;  // SLED_PROTECT, SLED_MARK
  bool text = false;         // a NUL-ended string of esize - 1 characters at most
  void *var = nullptr;       // the template field's own variable (columns without a store)
};

struct List {
  int top = 0;            // list row shown in the first visible row
  int rows = 0;           // rows in the list
  int flagged = 0;        // 1 + the highest row whose flags were ever set
  int firstrow = 0;       // menu row of the template row
  std::vector<int> vrows; // menu rows holding fields from the template row on
  std::vector<Column> cols;
  chunklist rowflags = nullptr; // 16-bit flags per row
  void *blank = nullptr;        // zero block as large as the largest element
  int blanksize = 0;
  ~List();
};

// The sled object: the sed, then the sled's members.
struct Sled {
  sed_struct sed;
  List *list;
  unsigned char markattr, markselattr;
};

inline Sled *as_sled(sed_type s) { return reinterpret_cast<Sled *>(s); }
// The list of a live sled, or null (not a sled, or no list set up).
List *list_of(sed_type s);
bool is_sled(sed_type s);

// Element size of a field's variable: the funcs' size, the writable count + 1
// for strings (FIELD_VSTRING), 0 (no store) for every other kind.
int element_size(field_type f);

// Menu rows holding fields, from the template row on (taken when the list
// is set up): the visible rows.
inline int visible_count(const List *l) { return static_cast<int>(l->vrows.size()); }
// Field of column col in visible row v, -1 when none.
int field_in(sed_type s, List *l, int v, int col);
// Visible row and column of field n; false when n is not a list field.
bool place_of(sed_type s, List *l, int n, int *v, int *col);

void *element(List *l, int col, int row);
int row_flags(List *l, int row);

// Points every visible field at the rows it shows (flags, marks, blanks) and
// tells the border; no painting.
void repoint(sed_type s);
// Copies the visible fields' records into the elements they show.
void store_fields(sed_type s);
// Loads the visible fields' records from their variables and repaints.
void refresh(sed_type s);
// Moves the top row by delta within the list; false when it cannot move.
bool scroll_list(sed_type s, int delta);
// Makes the field rows match the window's height (after a resize).
void fit_rows(sed_type s);
// Adds n zero rows at row at; false (nothing changed) when memory ran out.
bool insert_elements(List *l, int at, int n);

} // namespace px::sled
