// nindex: records of a fixed number of data bytes followed by a name, kept in
// ascending byte-wise name order and reached through small integer handles
// that stay valid until their record is deleted. Freed handles are reused,
// the most recently freed first.
//
// The order array lists the handles in name order at positions 0..count-1;
// from position count upward it holds the stack of free handles, each stored
// as handle + 1, ended by 0. Inserting a name moves the tail of the ordered
// part up by one, which overwrites exactly the stack entry the new handle came
// from; deleting moves it down and pushes the freed handle at the new count.
#include "px_support.h"

#include <cstring>

namespace {

constexpr unsigned TAG_HEADER = 201;
constexpr unsigned TAG_RECORD = 202;
using order_slot = unsigned short;               // handles are 16-bit
constexpr int MAX_RECORDS = DARRAY_MAXSLOTS - 1; // keeps handle + 1 within 16 bits

unsigned order_at(nindex x, unsigned position) {
  order_slot v = 0;
  darray_Get(x->order, position, &v);
  return v;
}

order_slot *order_base(nindex x) { return static_cast<order_slot *>(x->order->storage); }

char *record_of(nindex x, int handle) {
  if (!x || handle < 0) return nullptr;
  void *p = nullptr;
  darray_Get(x->records, unsigned(handle), &p);
  return static_cast<char *>(p);
}

const char *name_at(nindex x, int position) {
  return record_of(x, int(order_at(x, unsigned(position)))) + x->dsize;
}

// First position whose name is not below `name`: the record's position when
// the name is present, otherwise the insertion point that keeps the order.
int lower_bound(nindex x, const char *name) {
  int lo = 0, hi = x->count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (std::strcmp(name_at(x, mid), name) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The name as stored: at most NINDEX_NAMEMAX characters.
size_t stored_length(const char *name) { return strnlen(name, NINDEX_NAMEMAX); }

int find_position(nindex x, const char *name, size_t len, bool *found) {
  char key[NINDEX_NAMEMAX + 1];
  std::memcpy(key, name, len);
  key[len] = '\0';
  int pos = lower_bound(x, key);
  *found = pos < x->count && std::strcmp(name_at(x, pos), key) == 0;
  return pos;
}

} // namespace

extern "C" {

nindex nindex_Create(unsigned slots, unsigned dsize) {
  auto *x = static_cast<nindex>(mem_Alloc(TAG_HEADER, sizeof(nindex_struct)));
  if (!x) return nullptr;
  x->records = darray_Create(slots, 0);
  x->order = darray_Create(slots, sizeof(order_slot));
  x->count = 0;
  x->dsize = dsize;
  if (!x->records || !x->order) {
    darray_Destroy(x->records);
    darray_Destroy(x->order);
    mem_Free(TAG_HEADER, x);
    return nullptr;
  }
  return x;
}

int nindex_Add(nindex x, const char *name, const void *data) {
  if (!x || !name || !*name) return -1;
  size_t len = stored_length(name);
  bool found;
  int pos = find_position(x, name, len, &found);
  if (found) {
    int h = int(order_at(x, unsigned(pos)));
    if (x->dsize && data) std::memcpy(record_of(x, h), data, x->dsize);
    return h;
  }
  if (x->count >= MAX_RECORDS) return -1;

  unsigned top = order_at(x, unsigned(x->count));
  int h = top ? int(top) - 1 : x->count;
  char *rec = static_cast<char *>(mem_Calloc(TAG_RECORD, 1, x->dsize + len + 1));
  if (!rec) return -1;
  if (x->dsize && data) std::memcpy(rec, data, x->dsize);
  std::memcpy(rec + x->dsize, name, len);
  rec[x->dsize + len] = '\0';

  if (!darray_Put(x->records, unsigned(h), rec)) {
    mem_Free(TAG_RECORD, rec);
    return -1;
  }
  // Opening the slot only fails before anything moved, so undoing the
  // record is enough to leave the index as it was.
  if (!darray_Open(x->order, unsigned(pos), 1, unsigned(x->count) + 1)) {
    darray_Put(x->records, unsigned(h), nullptr);
    mem_Free(TAG_RECORD, rec);
    return -1;
  }
  order_slot hv = order_slot(h);
  darray_Put(x->order, unsigned(pos), &hv);
  ++x->count;
  return h;
}

int nindex_Find(nindex x, const char *name) {
  if (!x || !name || !*name) return -1;
  bool found;
  int pos = find_position(x, name, stored_length(name), &found);
  return found ? int(order_at(x, unsigned(pos))) : -1;
}

char *nindex_Name(nindex x, int handle) {
  char *rec = record_of(x, handle);
  return rec ? rec + x->dsize : nullptr;
}

void *nindex_Data(nindex x, int handle) { return record_of(x, handle); }

void nindex_SetData(nindex x, int handle, const void *data) {
  char *rec = record_of(x, handle);
  if (rec && data && x->dsize) std::memcpy(rec, data, x->dsize);
}

int nindex_HandleAt(nindex x, int position) {
  if (!x || position < 0 || position >= x->count) return -1;
  return int(order_at(x, unsigned(position)));
}

int nindex_Count(nindex x) { return x ? x->count : -1; }

int nindex_Delete(nindex x, int handle) {
  char *rec = record_of(x, handle);
  if (!rec) return 1;
  bool found;
  const char *name = rec + x->dsize;
  int pos = find_position(x, name, std::strlen(name), &found);
  // The record's own name is always found; walk to its handle in case the
  // caller changed the name text in place.
  if (!found || int(order_at(x, unsigned(pos))) != handle) {
    for (pos = 0; pos < x->count && int(order_at(x, unsigned(pos))) != handle; ++pos) {
    }
  }
  mem_Free(TAG_RECORD, rec);
  darray_Put(x->records, unsigned(handle), nullptr);
  if (pos < x->count) {
    order_slot *o = order_base(x);
    std::memmove(o + pos, o + pos + 1, size_t(x->count - pos - 1) * sizeof(order_slot));
    --x->count;
    o[x->count] = order_slot(handle + 1); // new top of the free stack
  }
  return x->count > 0;
}

void nindex_Destroy(nindex x) {
  if (!x) return;
  auto **recs = static_cast<char **>(x->records->storage);
  for (unsigned h = 0; h < x->records->slots; ++h)
    mem_Free(TAG_RECORD, recs[h]);
  darray_Destroy(x->records);
  darray_Destroy(x->order);
  mem_Free(TAG_HEADER, x);
}

} // extern "C"
