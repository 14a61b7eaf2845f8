// Replaces every form of operator new and delete in test programs so that
// the memory failure switch (mem_FailNth, mem_FailFrom) fails std::
// container allocations as it fails the tagged wrappers: each attempt is
// counted by mem_InjectFailure, and an attempt it picks fails as if the heap
// were exhausted (std::bad_alloc, or null for the nothrow forms). With the
// switch off this is plain malloc and free. Test programs only: the library
// never carries it.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "px_support.h"

namespace {

// One attempt of a throwing form: the switch first, then the heap with the
// new-handler loop of the standard allocator.
void *allocate(std::size_t size, std::size_t align) {
  if (size == 0) size = 1;
  if (mem_InjectFailure()) throw std::bad_alloc();
  for (;;) {
    void *p = nullptr;
    if (align <= alignof(std::max_align_t)) {
      p = std::malloc(size);
    } else if (posix_memalign(&p, align, size) != 0) {
      p = nullptr;
    }
    if (p) return p;
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

void *allocate_nothrow(std::size_t size, std::size_t align) noexcept {
  try {
    return allocate(size, align);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

} // namespace

void *operator new(std::size_t n) { return allocate(n, kPlain); }
void *operator new[](std::size_t n) { return allocate(n, kPlain); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  return allocate_nothrow(n, kPlain);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  return allocate_nothrow(n, kPlain);
}
void *operator new(std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void *operator new[](std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void *operator new(std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
  return allocate_nothrow(n, static_cast<std::size_t>(a));
}
void *operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
  return allocate_nothrow(n, static_cast<std::size_t>(a));
}

void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
