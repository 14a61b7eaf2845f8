// Tagged heap wrappers. Every request names its purpose with an allocation
// tag; a failed attempt records the tag and asks the low-memory handler to
// free something, and the attempt is repeated until the handler gives up.
// A test switch makes chosen attempts fail so that these paths can be run.
#include "px_support.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

unsigned mem_LastFailedTag = 0;

namespace {

// The library's own handler: nothing to free, give up at once.
int default_low_memory(void *, size_t) { return 2; }

mem_LowMemoryFn low_memory = default_low_memory;

// Failure injection: attempts are counted from the last mem_Fail* call. A
// test program's operator new counts its attempts here too (through
// mem_InjectFailure), possibly from threads of its own, hence the atomics.
enum class FailMode { Off, Nth, From };
std::atomic<FailMode> fail_mode{FailMode::Off};
std::atomic<long> fail_at{0};
std::atomic<long> attempts{0};

// Counts one attempt and tells whether the switch makes it fail.
bool injected_failure() {
  long n = attempts.fetch_add(1, std::memory_order_relaxed) + 1;
  switch (fail_mode.load(std::memory_order_relaxed)) {
  case FailMode::Off:
    return false;
  case FailMode::Nth: {
    FailMode nth = FailMode::Nth;
    // Once only: the attempt that switches injection off is the one that fails.
    return n == fail_at.load(std::memory_order_relaxed) &&
           fail_mode.compare_exchange_strong(nth, FailMode::Off);
  }
  case FailMode::From:
    return n >= fail_at.load(std::memory_order_relaxed);
  }
  return false;
}

// Runs one kind of attempt through the retry loop. The handler hears of every
// success (so it can leave its low-memory state) and of every failure.
template <class Try> void *with_retry(unsigned tag, size_t size, Try attempt) {
  for (;;) {
    void *block = injected_failure() ? nullptr : attempt();
    if (block) {
      low_memory(block, size);
      return block;
    }
    mem_LastFailedTag = tag;
    if (low_memory(nullptr, size) == 2) return nullptr;
  }
}

// A request for zero bytes still gets a block of its own, so that a null
// result always means failure (and realloc to 0 never frees behind our back).
size_t at_least_one(size_t size) { return size ? size : 1; }

} // namespace

extern "C" {

void *mem_Alloc(unsigned tag, size_t size) {
  return with_retry(tag, size, [&] { return std::malloc(at_least_one(size)); });
}

void *mem_Calloc(unsigned tag, size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) { // the product does not exist
    mem_LastFailedTag = tag;
    return nullptr;
  }
  size_t total = count * size;
  return with_retry(tag, total, [&] { return std::calloc(1, at_least_one(total)); });
}

void *mem_Realloc(unsigned tag, void *block, size_t size) {
  // On failure realloc leaves the old block untouched; the caller keeps it.
  return with_retry(tag, size, [&] { return std::realloc(block, at_least_one(size)); });
}

void mem_Free(unsigned, void *block) { std::free(block); }

mem_LowMemoryFn mem_SetLowMemoryHandler(mem_LowMemoryFn fn) {
  mem_LowMemoryFn old = low_memory;
  low_memory = fn ? fn : default_low_memory;
  return old;
}

void mem_FailNth(long n) {
  attempts = 0;
  fail_at = n;
  fail_mode = FailMode::Nth;
}

void mem_FailFrom(long n) {
  attempts = 0;
  fail_at = n;
  fail_mode = FailMode::From;
}

void mem_FailOff(void) {
  fail_mode = FailMode::Off;
  fail_at = 0;
  attempts = 0;
}

long mem_Attempts(void) { return attempts.load(std::memory_order_relaxed); }

int mem_InjectFailure(void) { return injected_failure() ? 1 : 0; }

} // extern "C"
