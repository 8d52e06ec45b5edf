#include <gtest/gtest.h>

// For the thread registry calls.
#define GC_THREADS
#include <gc/gc.h>

#include "base/base.h"

namespace quirma::base {
namespace {

struct Node {
  Node* next;
  String text;
};

// Reachable only through this global once the test has set it.
Node* keptAlive = nullptr;

int finalizedCount = 0;
void countFinalized(void*, void*) { ++finalizedCount; }

Node* makeGarbage() {
  Node* n = make<Node>(nullptr, copyBytes("garbage", 7));
  GC_register_finalizer(n, countFinalized, nullptr, nullptr, nullptr);
  return n;
}

TEST(Collector, ForcedCollectionRunsWhileAutomaticCollectionIsOff) {
  disableAutomaticCollection();
  keptAlive = make<Node>(make<Node>(nullptr, copyBytes("inner", 5)), copyBytes("outer", 5));
  finalizedCount = 0;
  for (int i = 0; i < 100; ++i) makeGarbage();
  // Clear the stack area the loop used so no stale pointer survives there.
  volatile char scrub[4096];
  for (char& c : const_cast<char(&)[4096]>(scrub)) c = 0;

  forceCollection();
  GC_invoke_finalizers();

  EXPECT_GT(finalizedCount, 90) << "garbage must be reclaimed";
  EXPECT_TRUE(GC_is_disabled()) << "automatic collection stays off";
  ASSERT_NE(keptAlive->next, nullptr);
  EXPECT_STREQ(keptAlive->text, "outer");
  EXPECT_STREQ(keptAlive->next->text, "inner");
  keptAlive = nullptr;
}

TEST(Collector, ListsLiveInCollectorMemory) {
  StringList list = nullptr;
  for (int i = 0; i < 5; ++i) list = cons<String>(intToString(i), list);
  list = reverseList(list);
  forceCollection();
  int expected = 0;
  for (StringList p = list; p != nullptr; p = p->tail) {
    EXPECT_STREQ(p->head, intToString(expected++));
  }
  EXPECT_EQ(listLength(list), 5);
}

// Between files a collection comes after a quarter of the heap was
// allocated, never after less than a few megabytes, and always after a file
// that allocated the most a threshold can be. The collector's heap never
// shrinks, and earlier tests of the process may have grown it beyond the
// sizes the threshold follows: those are told by the sizes alone.
TEST(Collector, TheThresholdBetweenFilesFollowsTheHeapWithinItsBounds) {
  constexpr std::size_t kMB = std::size_t{1} << 20;
  struct Row {
    std::size_t heap;
    std::size_t threshold;
  } rows[] = {{0, 4 * kMB}, {8 * kMB, 4 * kMB}, {40 * kMB, 10 * kMB}, {64 * kMB, 16 * kMB},
              {140 * kMB, 16 * kMB}};
  for (const Row& row : rows) EXPECT_EQ(collectionThresholdOf(row.heap), row.threshold) << row.heap;
  ASSERT_NE(GC_expand_hp(std::size_t{140} << 20), 0);
  EXPECT_EQ(collectionThreshold(), kLargeFileBytes);

  disableAutomaticCollection();
  forceCollection();
  GC_word collections = GC_get_gc_no();
  for (int i = 0; i < 64; ++i) allocAtomic(64 << 10);
  EXPECT_FALSE(collectIfDue()) << "4 MB of a heap of 140 MB";
  for (std::size_t n = 0; n < kLargeFileBytes; n += 64 << 10) allocAtomic(64 << 10);
  EXPECT_TRUE(collectIfDue());
  EXPECT_EQ(GC_get_gc_no(), collections + 1);
  EXPECT_LT(bytesSinceCollection(), kCollectionThreshold);
}

// Recurses `depth` levels, each frame holding a collector record that only
// the stack refers to, forces a collection at the bottom and checks on the
// way back that every record survived.
int deepRecordsIntact = 0;

void recurseAndCollect(int depth) {
  Node* mine = make<Node>(nullptr, intToString(depth));
  volatile char padding[512];
  padding[0] = 1;
  if (depth == 0) {
    forceCollection();
  } else {
    recurseAndCollect(depth - 1);
  }
  if (sameString(mine->text, intToString(depth))) ++deepRecordsIntact;
  (void)padding[0];
}

void deepBody() { recurseAndCollect(100000); }

TEST(Collector, LargeStackThreadIsScannedByTheCollector) {
  deepRecordsIntact = 0;
  // About 60 MB of frames: far beyond a default stack.
  ASSERT_TRUE(runOnLargeStack(std::size_t{512} << 20, deepBody));
  EXPECT_EQ(deepRecordsIntact, 100001);
}

// The waiting caller is out of the collector's registry only while the body
// runs: the body's collections work, and afterwards the caller is known again.
void shallowBody() { recurseAndCollect(1000); }

TEST(Collector, ACallerThatWaitsAloneIsRegisteredAgainAfterwards) {
  deepRecordsIntact = 0;
  ASSERT_TRUE(runAloneOnLargeStack(std::size_t{64} << 20, shallowBody));
  EXPECT_EQ(deepRecordsIntact, 1001);
  EXPECT_TRUE(GC_thread_is_registered());
  Node* mine = make<Node>(nullptr, copyBytes("mine", 4));
  forceCollection();
  EXPECT_STREQ(mine->text, "mine");
}

// Capacities double in size_t and stop at what an int counts; an array that
// can grow no further ends the program as running out of memory does.
TEST(GrowingArrays, CapacityDoublesUpToWhatAnIntCounts) {
  constexpr int kMost = 0x7fffffff;
  struct Row {
    int capacity;
    int first;
    std::size_t entryBytes;
    int grown;  // 0: cannot grow
  } rows[] = {
      {0, 1024, 16, 1024},
      {1024, 1024, 16, 2048},
      {1 << 29, 1024, 16, 1 << 30},
      {1 << 30, 1024, 16, kMost},        // twice would not fit an int
      {kMost - 1, 1024, 1, kMost},
      {kMost, 1024, 1, 0},               // nothing bigger is counted
      {1 << 20, 1024, SIZE_MAX / 4, 0},  // the bytes would not fit a size_t
      {0, 0, 16, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(grownCapacity(row.capacity, row.first, row.entryBytes), row.grown)
        << row.capacity << " entries of " << row.entryBytes;
  }
}

TEST(GrowingArraysDeathTest, AnArrayThatCannotGrowEndsTheRunAsOutOfMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int capacity = 0x7fffffff;
        growArray(static_cast<char*>(nullptr), 0, &capacity, 1, ArrayMemory::kPointerFree);
      },
      ::testing::ExitedWithCode(1), "^Out of memory; aborted.\n$");
}

// Kept while small, given back when large, by bytes whatever the entry.
TEST(GrowingArrays, ALargeArrayIsGivenBackAndASmallOneKept) {
  GrowingArray<std::int64_t, ArrayMemory::kPointerFree> array;
  while (!array.isLarge()) array.grow(array.capacity, 1024);
  EXPECT_EQ(static_cast<std::size_t>(array.capacity) * sizeof(std::int64_t), 2 * kKeptArrayBytes);
  EXPECT_TRUE(array.releaseIfLarge());
  EXPECT_EQ(array.items, nullptr);
  EXPECT_EQ(array.capacity, 0);
  array.grow(0, 1024);
  std::int64_t* kept = array.items;
  EXPECT_FALSE(array.releaseIfLarge());
  EXPECT_EQ(array.items, kept);
}

}  // namespace
}  // namespace quirma::base
