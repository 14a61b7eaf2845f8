// nindex: name order, handle reuse, long names, data blocks, failures that
// must leave the index as it was.
#include "px_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns one index for the length of a test. The default of 4 slots is smaller than what several
// tests add, so those also exercise growth.
struct Index {
  nindex x;
  explicit Index(unsigned slots = 4, unsigned dsize = sizeof(int))
      : x(nindex_Create(slots, dsize)) {}
  ~Index() { nindex_Destroy(x); }
  // Walks positions rather than handles: position p gives a handle and the handle gives the name,
  // so the result shows the sorted order. Names are copied, so the list stays usable after later
  // changes to the index.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (int p = 0; p < nindex_Count(x); ++p)
      v.push_back(nindex_Name(x, nindex_HandleAt(x, p)));
    return v;
  }
};

// There is no null check: h must be a live handle, and the index must have been created with room
// for an int.
int data_of(nindex x, int h) { return *static_cast<int *>(nindex_Data(x, h)); }

TEST(Nindex, KeepsNamesInByteOrderAndFindsThem) {
  Index ix;
  const char *names[] = {"mid", "Zeta", "alpha", "zz", "a", "\xe9t\xe9", "m"};
  int handles[7];
  for (int i = 0; i < 7; ++i) {
    handles[i] = nindex_Add(ix.x, names[i], &i);
    EXPECT_EQ(handles[i], i); // fresh handles count up
  }
  EXPECT_EQ(nindex_Count(ix.x), 7);
  // Byte-wise: upper case before lower case, high bytes last.
  std::vector<std::string> want = {"Zeta", "a", "alpha", "m", "mid", "zz", "\xe9t\xe9"};
  // The name starting with 0xE9 comes last only if bytes compare as unsigned. As a signed char
  // that byte is -23 and would sort first.
  EXPECT_EQ(ix.names(), want);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(nindex_Find(ix.x, names[i]), handles[i]);
    EXPECT_EQ(data_of(ix.x, handles[i]), i);
  }
  // The absent names probe the edges of the search: one before every entry, one between entries,
  // one longer than "zz", and two that are mere prefixes of stored names.
  for (const char *absent : {"", "b", "zzz", "Z", "mi"})
    EXPECT_EQ(nindex_Find(ix.x, absent), -1);
  EXPECT_EQ(nindex_Find(ix.x, nullptr), -1);
}

// Adding doubles as an update: the second call finds the name, overwrites the data with 2 and
// hands back the same handle, so the count stays 1.
TEST(Nindex, AddingAPresentNameCopiesDataAndKeepsHandle) {
  Index ix;
  int one = 1, two = 2;
  int h = nindex_Add(ix.x, "name", &one);
  EXPECT_EQ(nindex_Add(ix.x, "name", &two), h);
  EXPECT_EQ(nindex_Count(ix.x), 1);
  EXPECT_EQ(data_of(ix.x, h), 2);
  EXPECT_EQ(nindex_Add(ix.x, "name", nullptr), h); // no data: unchanged
  EXPECT_EQ(data_of(ix.x, h), 2);
  int three = 3;
  nindex_SetData(ix.x, h, &three);
  EXPECT_EQ(data_of(ix.x, h), 3);
}

TEST(Nindex, DeletedHandlesAreReusedMostRecentFirst) {
  Index ix;
  for (int i = 0; i < 10; ++i)
    nindex_Add(ix.x, ("n" + std::to_string(i)).c_str(), &i);
  // The 1 means that names remain after the delete; 0 is the answer when the last one goes.
  EXPECT_EQ(nindex_Delete(ix.x, 3), 1);
  EXPECT_EQ(nindex_Delete(ix.x, 7), 1);
  EXPECT_EQ(nindex_Name(ix.x, 3), nullptr);
  EXPECT_EQ(nindex_Data(ix.x, 7), nullptr);
  EXPECT_EQ(nindex_Count(ix.x), 8);
  int z = 0;
  // Handles 3 and then 7 were freed, so they come back as 7 and then 3. With none left free, the
  // next handle is a fresh one, 10, after the original 0 to 9.
  EXPECT_EQ(nindex_Add(ix.x, "new1", &z), 7);
  EXPECT_EQ(nindex_Add(ix.x, "new2", &z), 3);
  EXPECT_EQ(nindex_Add(ix.x, "new3", &z), 10);
  EXPECT_EQ(nindex_Find(ix.x, "n5"), 5);
  EXPECT_EQ(nindex_Find(ix.x, "new2"), 3);
}

TEST(Nindex, LongNamesAreStoredAndFoundUnderTheirFirst99Characters) {
  Index ix;
  std::string longname(120, 'q');
  // Index 98 is the 99th character, the last one kept. Marking it with x shows that the cut falls
  // right behind it, and 98 characters alone must not match.
  longname[98] = 'x';
  int h = nindex_Add(ix.x, longname.c_str(), nullptr);
  ASSERT_GE(h, 0);
  EXPECT_EQ(std::string(nindex_Name(ix.x, h)), longname.substr(0, 99));
  EXPECT_EQ(nindex_Find(ix.x, longname.substr(0, 99).c_str()), h);
  // The search cuts its argument as Add does, so whatever follows the 99th character makes no
  // difference.
  EXPECT_EQ(nindex_Find(ix.x, (longname.substr(0, 99) + "other").c_str()), h);
  EXPECT_EQ(nindex_Find(ix.x, longname.substr(0, 98).c_str()), -1);
}

TEST(Nindex, InvalidArgumentsAnswerAsDocumented) {
  Index ix;
  int d = 0;
  EXPECT_EQ(nindex_Add(nullptr, "a", &d), -1);
  EXPECT_EQ(nindex_Add(ix.x, nullptr, &d), -1);
  EXPECT_EQ(nindex_Add(ix.x, "", &d), -1);
  EXPECT_EQ(nindex_Count(nullptr), -1);
  EXPECT_EQ(nindex_HandleAt(nullptr, 0), -1);
  EXPECT_EQ(nindex_HandleAt(ix.x, -1), -1);
  EXPECT_EQ(nindex_HandleAt(ix.x, 0), -1); // nothing at that position yet
  EXPECT_EQ(nindex_Name(ix.x, -1), nullptr);
  EXPECT_EQ(nindex_Name(nullptr, 0), nullptr);
  EXPECT_EQ(nindex_Name(ix.x, 5000), nullptr);
  EXPECT_EQ(nindex_Delete(nullptr, 0), 1);
  // The index is empty here, yet the answer is 1: a delete that removes nothing does not report 0,
  // even when no names are left.
  EXPECT_EQ(nindex_Delete(ix.x, -1), 1);
  EXPECT_EQ(nindex_Delete(ix.x, 2), 1);
  nindex_SetData(ix.x, 2, &d); // free handle: nothing happens
  int h = nindex_Add(ix.x, "only", &d);
  EXPECT_EQ(nindex_Delete(ix.x, h), 0); // now empty
  EXPECT_EQ(nindex_Count(ix.x), 0);
  nindex_Destroy(nullptr);
}

TEST(Nindex, ZeroDataSizeRecordsHoldOnlyTheName) {
  Index ix(1, 0);
  int h = nindex_Add(ix.x, "bare", "ignored");
  // With no data bytes in front of it, the name begins where the data would, so both calls return
  // the same address. The text passed as data is not copied.
  EXPECT_EQ(static_cast<char *>(nindex_Data(ix.x, h)), nindex_Name(ix.x, h));
  EXPECT_STREQ(nindex_Name(ix.x, h), "bare");
}

TEST(Nindex, FailedAddLeavesTheIndexUnchanged) {
  // Two slots, both filled by "b" and "d", so that adding a third name has to make room.
  Index ix(2);
  int d = 1;
  nindex_Add(ix.x, "b", &d);
  nindex_Add(ix.x, "d", &d);
  // Every single failing attempt in turn: the record, the handle slot, the
  // order slot.
  for (long n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    mem_FailNth(n);
    int h = nindex_Add(ix.x, "c", &d);
    mem_FailOff();
    // If the add needs fewer than n allocations, the injected failure is never reached and the add
    // succeeds. "c" is then removed so that the next round starts from the same two names.
    if (h >= 0) {
      nindex_Delete(ix.x, h);
      continue;
    }
    EXPECT_EQ(nindex_Count(ix.x), 2);
    EXPECT_EQ(ix.names(), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(nindex_Find(ix.x, "c"), -1);
  }
  // Everything fails: still unchanged, and the index works afterwards.
  mem_FailFrom(1);
  EXPECT_EQ(nindex_Add(ix.x, "e", &d), -1);
  EXPECT_EQ(nindex_Add(ix.x, "f", &d), -1);
  EXPECT_EQ(nindex_Add(ix.x, "g", &d), -1);
  // The switch goes off before names() builds its strings and vector, because it can make operator
  // new fail as well.
  mem_FailOff();
  EXPECT_EQ(ix.names(), (std::vector<std::string>{"b", "d"}));
  EXPECT_GE(nindex_Add(ix.x, "e", &d), 0);
  EXPECT_EQ(ix.names(), (std::vector<std::string>{"b", "d", "e"}));
}

// The map yields its keys in the same byte order as the index, and freed acts as the stack of
// released handles, so names, handles and order can all be predicted. The fixed seed repeats the
// same sequence in each run.
TEST(Nindex, RandomAddsAndDeletesMatchAModel) {
  Index ix(1);
  std::map<std::string, int> model; // name -> handle
  std::vector<int> freed;
  std::mt19937 rng(12345);
  for (int step = 0; step < 3000; ++step) {
    std::string name = "k" + std::to_string(rng() % 300);
    if (rng() % 3) {
      // A present name keeps its handle, and a new one takes the handle freed last. Otherwise the
      // next fresh handle equals the number given out so far: with 5 live and none freed, that is
      // 5.
      int expect = model.count(name) ? model[name]
                   : !freed.empty()  ? freed.back()
                                     : int(model.size() + freed.size());
      int h = nindex_Add(ix.x, name.c_str(), &step);
      ASSERT_EQ(h, expect);
      // This has to come before the name enters the model, or count would find it and the reused
      // handle would stay on the stack.
      if (!model.count(name) && !freed.empty()) freed.pop_back();
      model[name] = h;
    } else if (model.count(name)) {
      int h = model[name];
      // Erasing first makes model.empty() describe the state after the delete, which is what the
      // return value reports.
      model.erase(name);
      EXPECT_EQ(nindex_Delete(ix.x, h), model.empty() ? 0 : 1);
      freed.push_back(h);
    }
    ASSERT_EQ(nindex_Count(ix.x), int(model.size()));
  }
  std::vector<std::string> want;
  for (auto &kv : model) {
    want.push_back(kv.first);
    EXPECT_EQ(nindex_Find(ix.x, kv.first.c_str()), kv.second);
  }
  EXPECT_EQ(ix.names(), want);
}

} // namespace
