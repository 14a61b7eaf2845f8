// darray: growth, zero-filled slots, pointer slots, opening and removing
// ranges, the slot cap and failed growth.
#include "px_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

short get16(darray a, unsigned i) {
  short v = -1;
  darray_Get(a, i, &v);
  return v;
}

TEST(Darray, PutPastTheEndGrowsAndZeroFills) {
  struct Case {
    unsigned slots, index, expect_slots;
  } cases[] = {
      {4, 5, 10},        // twice the index below 1024
      {4, 1500, 2524},   // index + 1024 from 1024 on
      {4, 65000, 65535}, // capped
      {1, 0, 1},         // already there
      {0, 0, 1},         // an empty array still gets the slot written
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    darray a = darray_Create(c.slots, 2);
    ASSERT_NE(a, nullptr);
    short v = 77;
    ASSERT_EQ(darray_Put(a, c.index, &v), 1);
    EXPECT_EQ(a->slots, c.expect_slots);
    for (unsigned i = 0; i < a->slots; ++i)
      EXPECT_EQ(get16(a, i), i == c.index ? 77 : 0) << i;
    darray_Destroy(a);
  }
}

TEST(Darray, GetOutsideReturnsNullAndZeroesBuffer) {
  darray a = darray_Create(2, sizeof(int32_t));
  int32_t v = 5;
  darray_Put(a, 1, &v);
  int32_t out = -1;
  EXPECT_EQ(*static_cast<int32_t *>(darray_Get(a, 1, &out)), 5);
  EXPECT_EQ(out, 5);
  out = -1;
  EXPECT_EQ(darray_Get(a, 2, &out), nullptr);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(darray_Get(a, 1, nullptr), static_cast<char *>(a->storage) + 4);
  darray_Destroy(a);
}

TEST(Darray, ElementSizeZeroHoldsWholePointers) {
  darray a = darray_Create(1, 0);
  ASSERT_NE(a, nullptr);
  // Pointers whose upper half matters on a 64-bit machine survive intact.
  int x = 0, y = 0;
  ASSERT_EQ(darray_Put(a, 0, &x), 1);
  ASSERT_EQ(darray_Put(a, 3, &y), 1);
  auto **slots = static_cast<void **>(a->storage);
  EXPECT_EQ(slots[0], &x);
  EXPECT_EQ(slots[3], &y);
  EXPECT_EQ(slots[1], nullptr);
  void *got = nullptr;
  darray_Get(a, 3, &got);
  EXPECT_EQ(got, &y);
  darray_Destroy(a);
}

TEST(Darray, IndexPastTheCapFailsWithoutWriting) {
  darray a = darray_Create(4, 1);
  char c = 'x';
  EXPECT_EQ(darray_Put(a, DARRAY_MAXSLOTS, &c), 0);
  EXPECT_EQ(darray_Put(a, 100000, &c), 0);
  EXPECT_EQ(a->slots, 4u);
  EXPECT_EQ(darray_Put(a, DARRAY_MAXSLOTS - 1, &c), 1);
  EXPECT_EQ(a->slots, DARRAY_MAXSLOTS);
  EXPECT_EQ(darray_Create(DARRAY_MAXSLOTS + 1, 1), nullptr);
  darray_Destroy(a);
}

TEST(Darray, FailedGrowthKeepsTheOldStorage) {
  darray a = darray_Create(4, 2);
  for (short i = 0; i < 4; ++i)
    darray_Put(a, unsigned(i), &i);
  void *before = a->storage;
  mem_FailNth(1);
  short v = 9;
  EXPECT_EQ(darray_Put(a, 10, &v), 0);
  mem_FailOff();
  EXPECT_EQ(a->storage, before);
  EXPECT_EQ(a->slots, 4u);
  for (short i = 0; i < 4; ++i)
    EXPECT_EQ(get16(a, unsigned(i)), i);
  darray_Destroy(a);
}

TEST(Darray, CreateFailsCleanlyWhenEitherBlockFails) {
  for (long n : {1L, 2L}) {
    mem_FailNth(n);
    EXPECT_EQ(darray_Create(8, 4), nullptr);
    mem_FailOff();
  }
}

TEST(Darray, OpenAndRemoveMoveTheRange) {
  darray a = darray_Create(4, 2);
  for (short i = 0; i < 4; ++i)
    darray_Put(a, unsigned(i), &i); // 0 1 2 3
  // Room for two at index 1 in an array that will be six long.
  ASSERT_EQ(darray_Open(a, 1, 2, 6), 1);
  ASSERT_GE(a->slots, 7u);
  short expect1[] = {0, 0, 0, 1, 2, 3, 0};
  for (unsigned i = 0; i < 7; ++i)
    EXPECT_EQ(get16(a, i), expect1[i]) << i;

  darray_Remove(a, 0, 3); // 1 2 3 0 ...
  short expect2[] = {1, 2, 3, 0};
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_EQ(get16(a, i), expect2[i]) << i;
  for (unsigned i = 4; i < a->slots; ++i)
    EXPECT_EQ(get16(a, i), 0) << i;

  // Removing past the end only clears what is there; outside does nothing.
  darray_Remove(a, 1, 1000);
  EXPECT_EQ(get16(a, 0), 1);
  EXPECT_EQ(get16(a, 1), 0);
  darray_Remove(a, 100000, 1);

  // A length past the cap fails and leaves the array alone.
  unsigned slots = a->slots;
  EXPECT_EQ(darray_Open(a, 0, 1, DARRAY_MAXSLOTS + 1), 0);
  EXPECT_EQ(a->slots, slots);
  EXPECT_EQ(get16(a, 0), 1);
  darray_Destroy(a);
}

TEST(Darray, NullArrayIsHarmless) {
  short v = 0;
  EXPECT_EQ(darray_Put(nullptr, 0, &v), 0);
  EXPECT_EQ(darray_Get(nullptr, 0, &v), nullptr);
  EXPECT_EQ(darray_Open(nullptr, 0, 1, 1), 0);
  darray_Remove(nullptr, 0, 1);
  darray_Destroy(nullptr);
}

} // namespace
