/*
 * Checks how ObjectPool hands out, takes back and adds objects. The tests compare the pool's free
 * and in-use counts with the pointers it returns, and count live objects to see that acquire
 * constructs and release destroys. Single-threaded cases fix the growth steps, the reuse order and
 * the releases that must be ignored; a threaded one then checks that the counts still balance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/serial/ObjectPool.h"
#include "net/serial/SerialPools.h"

namespace {

// Counts constructed objects not yet destroyed. The count is shared by all pools and is atomic for
// the threaded test; each test must bring it back to 0 for the next.
struct Tracked {
  static inline std::atomic<int> live{0};
  int value;
  explicit Tracked(int v = 7) : value(v) { ++live; }
  ~Tracked() { --live; }
};

TEST(ObjectPool, GrowsByDoublingWhenEmpty) {
  struct Case {
    std::size_t initial;
    std::size_t inUseBeforeGrowth;
  };
  const Case cases[] = {{1, 1}, {1024, 1024}, {0, 0}};
  for (const Case& c : cases) {
    ObjectPool<StreamBlock> pool(c.initial);
    std::vector<StreamBlock*> held;
    for (std::size_t i = 0; i < c.inUseBeforeGrowth; ++i) {
      held.push_back(pool.acquire());
    }
    EXPECT_EQ(pool.freeCount(), 0u);
    held.push_back(pool.acquire());
    // Growth adds as many objects as are in use, 1024 to 2048 for instance, but an empty pool adds
    // one.
    std::size_t added = c.inUseBeforeGrowth == 0 ? 1 : c.inUseBeforeGrowth;
    EXPECT_EQ(pool.inUseCount() + pool.freeCount(), c.inUseBeforeGrowth + added) << c.initial;
  }
}

TEST(ObjectPool, ReusesFirstInFirstOutAndHandsOutZeroedBlocks) {
  ObjectPool<StreamBlock> pool(0);
  StreamBlock* a = pool.acquire();
  StreamBlock* b = pool.acquire();
  StreamBlock* c = pool.acquire();  // grown to four blocks: one left free
  a->bytes[0] = 0xAA;
  b->bytes[31] = 0xBB;
  // Takes the last free block, so that a and b are the only free ones after their release and must
  // come back in that order.
  StreamBlock* spare = pool.acquire();
  pool.release(a);
  pool.release(b);
  StreamBlock* first = pool.acquire();
  StreamBlock* second = pool.acquire();
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_EQ(first->bytes[0], 0);
  EXPECT_EQ(second->bytes[31], 0);
  pool.release(c);
  pool.release(spare);
}

TEST(ObjectPool, IgnoresNullForeignAndDoubledReleases) {
  ObjectPool<Tracked> pool(2);
  ObjectPool<Tracked> other(2);
  Tracked* mine = pool.acquire(3);
  Tracked* theirs = other.acquire();
  EXPECT_EQ(mine->value, 3);
  EXPECT_EQ(Tracked::live, 2);

  pool.release(nullptr);
  pool.release(theirs);
  EXPECT_EQ(Tracked::live, 2);
  EXPECT_EQ(other.inUseCount(), 1u);
  EXPECT_EQ(pool.inUseCount(), 1u);

  // Release destroys the object at once, so live drops to 1. The second release of the same
  // pointer must change neither count.
  pool.release(mine);
  EXPECT_EQ(Tracked::live, 1);
  pool.release(mine);
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_EQ(pool.inUseCount(), 0u);
  EXPECT_EQ(pool.freeCount(), 2u);
  other.release(theirs);
  EXPECT_EQ(Tracked::live, 0);
}

TEST(ObjectPool, ConcurrentUseKeepsTheBookkeepingWhole) {
  ObjectPool<Tracked> pool(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool] {
      for (int i = 0; i < 2000; ++i) {
        Tracked* object = pool.acquire(i);
        // A different value here would mean that two threads had been given the same object.
        EXPECT_EQ(object->value, i);
        pool.release(object);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(pool.inUseCount(), 0u);
  EXPECT_EQ(Tracked::live, 0);
}

TEST(ObjectPool, ProcessPoolsStartWithTheirCounts) {
  // The node pool must still have exactly its starting count, while the block pool may have grown
  // earlier in the process.
  EXPECT_EQ(coderNodePool().freeCount() + coderNodePool().inUseCount(), kCoderNodePoolBlocks);
  EXPECT_GE(blockPool().freeCount() + blockPool().inUseCount(), kBlockPoolBlocks);
}

}  // namespace
