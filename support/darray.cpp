// darray: an expandable array of fixed-size slots. Slots that were never
// written read as zero; the array grows on demand when a slot past its end is
// written. Element size 0 means every slot holds a pointer by value.
#include "px_support.h"

#include <cstring>

namespace {

constexpr unsigned TAG_HEADER = 115;
constexpr unsigned TAG_STORAGE = 116;

size_t slot_size(const darray_struct *a) { return a->esize ? a->esize : sizeof(void *); }

unsigned char *slot_at(darray a, unsigned index) {
  return static_cast<unsigned char *>(a->storage) + size_t(index) * slot_size(a);
}

// Makes slot `index` exist. The slot count doubles the index while it is
// small and adds 1024 beyond that, but never passes DARRAY_MAXSLOTS. When the
// storage cannot grow the array keeps what it had and the answer is false.
bool make_valid(darray a, unsigned index) {
  if (index < a->slots) return true;
  if (index >= DARRAY_MAXSLOTS) return false;
  unsigned long want = index < 1024 ? 2ul * index : index + 1024ul;
  if (want < index + 1ul) want = index + 1ul;
  if (want > DARRAY_MAXSLOTS) want = DARRAY_MAXSLOTS;
  size_t es = slot_size(a);
  void *grown = mem_Realloc(TAG_STORAGE, a->storage, size_t(want) * es);
  if (!grown) return false;
  a->storage = grown;
  std::memset(static_cast<unsigned char *>(grown) + size_t(a->slots) * es, 0,
              size_t(want - a->slots) * es);
  a->slots = unsigned(want);
  return true;
}

} // namespace

extern "C" {

darray darray_Create(unsigned slots, unsigned esize) {
  if (slots > DARRAY_MAXSLOTS) return nullptr;
  auto *a = static_cast<darray>(mem_Alloc(TAG_HEADER, sizeof(darray_struct)));
  if (!a) return nullptr;
  a->esize = esize;
  a->slots = slots;
  a->storage = mem_Calloc(TAG_STORAGE, slots, slot_size(a));
  if (!a->storage) {
    mem_Free(TAG_HEADER, a);
    return nullptr;
  }
  return a;
}

void darray_Destroy(darray a) {
  if (!a) return;
  mem_Free(TAG_STORAGE, a->storage);
  mem_Free(TAG_HEADER, a);
}

int darray_Put(darray a, unsigned index, const void *element) {
  if (!a || !make_valid(a, index)) return 0;
  unsigned char *slot = slot_at(a, index);
  if (a->esize == 0)
    std::memcpy(slot, &element, sizeof(void *));
  else if (element)
    std::memcpy(slot, element, a->esize);
  else
    std::memset(slot, 0, a->esize);
  return 1;
}

void *darray_Get(darray a, unsigned index, void *buffer) {
  if (!a || index >= a->slots) {
    if (buffer && a) std::memset(buffer, 0, slot_size(a));
    return nullptr;
  }
  void *slot = slot_at(a, index);
  if (buffer) std::memcpy(buffer, slot, slot_size(a));
  return slot;
}

int darray_Open(darray a, unsigned index, unsigned n, unsigned length) {
  if (!a) return 0;
  unsigned long need = length;
  if (index + static_cast<unsigned long>(n) > need) need = index + static_cast<unsigned long>(n);
  if (need > DARRAY_MAXSLOTS) return 0;
  // Slot `length` is made to exist as well where the cap allows, so that the
  // slot just past the used part reads as the array's own zero.
  unsigned last = need < DARRAY_MAXSLOTS ? unsigned(need) : unsigned(need - 1);
  if (need == 0 || !make_valid(a, last)) return need == 0;
  if (n == 0) return 1;
  size_t es = slot_size(a);
  if (length > index + n)
    std::memmove(slot_at(a, index + n), slot_at(a, index), size_t(length - n - index) * es);
  std::memset(slot_at(a, index), 0, size_t(n) * es);
  return 1;
}

void darray_Remove(darray a, unsigned index, unsigned n) {
  if (!a || index >= a->slots || n == 0) return;
  if (n > a->slots - index) n = a->slots - index;
  size_t es = slot_size(a);
  unsigned behind = a->slots - index - n;
  std::memmove(slot_at(a, index), slot_at(a, index + n), size_t(behind) * es);
  std::memset(slot_at(a, a->slots - n), 0, size_t(n) * es);
}

} // extern "C"
