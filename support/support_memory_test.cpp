// Tagged memory wrappers: the retry loop through the low-memory handler and
// the failure-injection switch that drives it.
#include "px_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Call {
  bool success;
  size_t size;
};
std::vector<Call> calls;
int retries_left = 0; // failures the recording handler answers with "try again"

int recording_handler(void *block, size_t size) {
  calls.push_back({block != nullptr, size});
  if (block) return 2;
  return retries_left-- > 0 ? 0 : 2;
}

class Memory : public ::testing::Test {
protected:
  void SetUp() override {
    // Test programs fail operator new with the switch too: the test's own
    // containers get their room before any switch is set.
    calls.clear();
    calls.reserve(16);
    retries_left = 0;
    mem_FailOff();
    mem_LastFailedTag = 0;
  }
  void TearDown() override {
    mem_FailOff();
    mem_SetLowMemoryHandler(nullptr);
  }
};

TEST_F(Memory, DefaultHandlerGivesUpAtOnceAndRecordsTag) {
  mem_FailNth(1);
  EXPECT_EQ(mem_Alloc(4242, 10), nullptr);
  EXPECT_EQ(mem_LastFailedTag, 4242u);
  EXPECT_EQ(mem_Attempts(), 1);
  // The N-th switch fires once only.
  void *p = mem_Alloc(1, 10);
  EXPECT_NE(p, nullptr);
  mem_Free(1, p);
}

TEST_F(Memory, FailNthAndFailFromPickTheAttempts) {
  std::vector<void *> got;
  got.reserve(8);
  mem_FailNth(3);
  for (int i = 0; i < 4; ++i)
    got.push_back(mem_Alloc(7, 8));
  EXPECT_NE(got[0], nullptr);
  EXPECT_NE(got[1], nullptr);
  EXPECT_EQ(got[2], nullptr);
  EXPECT_NE(got[3], nullptr);
  EXPECT_EQ(mem_Attempts(), 4);

  mem_FailFrom(2);
  got.push_back(mem_Alloc(7, 8));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(mem_Alloc(7, 8), nullptr);
  EXPECT_NE(got.back(), nullptr);
  mem_FailOff();
  EXPECT_EQ(mem_Attempts(), 0);
  for (void *p : got)
    mem_Free(7, p);
}

TEST_F(Memory, HandlerHearsEverySuccessAndFailureAndRetries) {
  mem_SetLowMemoryHandler(recording_handler);
  retries_left = 2;
  mem_FailFrom(1);
  // Fails for good: the handler is asked three times, then gives up.
  EXPECT_EQ(mem_Calloc(55, 3, 4), nullptr);
  ASSERT_EQ(calls.size(), 3u);
  for (const Call &c : calls) {
    EXPECT_FALSE(c.success);
    EXPECT_EQ(c.size, 12u); // calloc reports the product
  }
  EXPECT_EQ(mem_Attempts(), 3);

  // One failure, then the retry succeeds and the handler hears of it.
  calls.clear();
  retries_left = 5;
  mem_FailNth(1);
  void *p = mem_Alloc(56, 20);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].success);
  EXPECT_TRUE(calls[1].success);
  EXPECT_EQ(calls[1].size, 20u);
  EXPECT_EQ(mem_Attempts(), 2);
  mem_Free(56, p);
}

// A handler like the designer's: frees a reserve block and takes it again
// through the wrappers before answering, so the wrappers are re-entered.
void *reserve = nullptr;
int reserve_handler(void *block, size_t) {
  if (block || !reserve) return 2;
  mem_Free(4001, reserve);
  reserve = mem_Alloc(4001, 1000);
  return 0;
}

TEST_F(Memory, HandlerMayAllocateWhileHandlingAFailure) {
  reserve = mem_Alloc(4001, 1000);
  mem_SetLowMemoryHandler(reserve_handler);
  mem_FailNth(1);
  void *p = mem_Alloc(9, 64);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(reserve, nullptr);
  EXPECT_EQ(mem_Attempts(), 3);
  EXPECT_EQ(mem_LastFailedTag, 9u);
  mem_Free(9, p);
  mem_Free(4001, reserve);
  reserve = nullptr;
}

TEST_F(Memory, ReallocFailureKeepsTheOldBlock) {
  char *p = static_cast<char *>(mem_Alloc(3, 16));
  ASSERT_NE(p, nullptr);
  std::strcpy(p, "kept");
  mem_FailNth(1);
  EXPECT_EQ(mem_Realloc(3, p, 1 << 20), nullptr);
  EXPECT_STREQ(p, "kept");
  mem_Free(3, p);
}

TEST_F(Memory, EdgeSizes) {
  // Zero bytes still give a block, so null always means failure; realloc to
  // zero does not free the block behind the caller's back.
  void *z = mem_Alloc(1, 0);
  EXPECT_NE(z, nullptr);
  z = mem_Realloc(1, z, 0);
  EXPECT_NE(z, nullptr);
  mem_Free(1, z);
  void *r = mem_Realloc(1, nullptr, 8); // a null block is a fresh allocation
  EXPECT_NE(r, nullptr);
  mem_Free(1, r);
  mem_Free(1, nullptr);

  // A count times size that does not exist fails without calling malloc.
  EXPECT_EQ(mem_Calloc(77, SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(mem_LastFailedTag, 77u);

  unsigned char *c = static_cast<unsigned char *>(mem_Calloc(1, 100, 3));
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(c[i], 0);
  mem_Free(1, c);
}

TEST_F(Memory, SetHandlerReturnsOldAndNullRestoresDefault) {
  mem_LowMemoryFn def = mem_SetLowMemoryHandler(recording_handler);
  EXPECT_EQ(mem_SetLowMemoryHandler(nullptr), recording_handler);
  EXPECT_EQ(mem_SetLowMemoryHandler(nullptr), def);
  mem_FailNth(1);
  EXPECT_EQ(mem_Alloc(1, 1), nullptr);
  EXPECT_TRUE(calls.empty());
}

// Test programs replace operator new: every form counts as an attempt and
// fails where the switch says, so std:: containers meet the failures the
// wrappers do.
struct alignas(64) Wide {
  char bytes[64];
};

TEST_F(Memory, OperatorNewFollowsTheSwitch) {
  std::vector<int> v;
  mem_FailNth(2);
  void *first = mem_Alloc(1, 4);                // attempt 1
  EXPECT_THROW(v.reserve(100), std::bad_alloc); // attempt 2
  EXPECT_EQ(mem_Attempts(), 2);
  EXPECT_EQ(v.capacity(), 0u);
  mem_Free(1, first);

  // Called by name: a new-expression whose block is deleted unused may be
  // left out by the compiler.
  constexpr std::align_val_t kWide{alignof(Wide)};
  mem_FailFrom(1);
  EXPECT_EQ(::operator new[](16, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(sizeof(Wide), kWide, std::nothrow), nullptr);
  EXPECT_THROW(::operator delete(::operator new(sizeof(Wide), kWide), kWide), std::bad_alloc);
  EXPECT_EQ(mem_Attempts(), 3);

  mem_FailOff(); // plain allocations again, aligned ones aligned
  v.reserve(100);
  EXPECT_GE(v.capacity(), 100u);
  Wide *w = new Wide;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
  delete w;
  int *a = new (std::nothrow) int[4];
  ASSERT_NE(a, nullptr);
  delete[] a;
}

} // namespace
