#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <set>
#include <utility>

// Fixed-size block pools for the network layers.
//
// Each pool hands out blocks of one size, keeps every block it ever took from
// the heap and reuses freed blocks first in, first out. acquire() constructs
// the pool's type in the block (value-initialised, so plain records come back
// zero-filled); release() destroys it and puts the block at the back of the
// free queue. A null, foreign or already released pointer is ignored.
//
// Pools live for the whole run. Threads that use pools (the socket layer's I/O
// threads) hold a PoolUserScope while they run; a pool that is torn down at
// process exit while such a thread still runs leaves its memory alone instead
// of freeing blocks the thread may still touch.

namespace pooldetail {
inline std::atomic<int> liveUsers{0};
}

// Marks the current thread as a pool user for its lifetime.
class PoolUserScope {
 public:
  PoolUserScope() { pooldetail::liveUsers.fetch_add(1); }
  ~PoolUserScope() { pooldetail::liveUsers.fetch_sub(1); }
  PoolUserScope(const PoolUserScope&) = delete;
  PoolUserScope& operator=(const PoolUserScope&) = delete;
};

// Number of threads that currently hold a PoolUserScope.
inline int livePoolUsers() { return pooldetail::liveUsers.load(); }

template <typename T>
class ObjectPool {
 public:
  // Takes the initial blocks from the heap.
  explicit ObjectPool(std::size_t initialBlocks) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pool blocks use the default alignment");
    for (std::size_t i = 0; i < initialBlocks; ++i) {
      m_free.push_back(::operator new(sizeof(T)));
    }
  }

  // Frees every block, in use or free, without running destructors.
  ~ObjectPool() {
    std::lock_guard<std::mutex> guard(m_lock);
    for (void* block : m_inUse) {
      ::operator delete(block);
    }
    for (void* block : m_free) {
      ::operator delete(block);
    }
    m_inUse.clear();
    m_free.clear();
  }

  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Returns a block holding a newly constructed T. When no block is free the
  // pool doubles (as many new blocks as are in use).
  template <typename... Args>
  T* acquire(Args&&... args) {
    void* block = takeBlock();
    try {
      return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
      giveBack(block);
      throw;
    }
  }

  // Destroys the object and returns its block; ignores null and any pointer
  // this pool does not hold as in use.
  void release(T* object) {
    if (object == nullptr) {
      return;
    }
    {
      std::lock_guard<std::mutex> guard(m_lock);
      auto it = m_inUse.find(static_cast<void*>(object));
      if (it == m_inUse.end()) {
        return;
      }
      m_inUse.erase(it);
    }
    // The block is in neither list now, so no other thread can take it
    // before its destructor has finished.
    object->~T();
    std::lock_guard<std::mutex> guard(m_lock);
    m_free.push_back(static_cast<void*>(object));
  }

  // True when the pointer is a block of this pool that is in use.
  bool holds(const T* object) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_inUse.count(const_cast<void*>(static_cast<const void*>(object))) != 0;
  }

  std::size_t inUseCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_inUse.size();
  }

  std::size_t freeCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_free.size();
  }

 private:
  void* takeBlock() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_free.empty()) {
      std::size_t grow = m_inUse.empty() ? 1 : m_inUse.size();
      for (std::size_t i = 0; i < grow; ++i) {
        m_free.push_back(::operator new(sizeof(T)));
      }
    }
    void* block = m_free.front();
    m_free.pop_front();
    m_inUse.insert(block);
    return block;
  }

  void giveBack(void* block) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_inUse.erase(block);
    m_free.push_back(block);
  }

  mutable std::mutex m_lock;
  std::set<void*> m_inUse;
  std::deque<void*> m_free;
};

// Creates a pool that lives until process exit. Its tear-down is registered
// with atexit when it is built, so pools are torn down in the reverse order of
// their construction; a pool is left alone at exit while pool users still run.
template <typename T>
ObjectPool<T>* makeProcessPool(std::size_t initialBlocks, void (*tearDown)()) {
  auto* pool = new ObjectPool<T>(initialBlocks);
  std::atexit(tearDown);
  return pool;
}

// Defines an accessor `NAME()` for a process-wide pool of TYPE with COUNT
// blocks at start. Use it in exactly one source file per pool.
#define DRUVAN_DEFINE_POOL(TYPE, NAME, COUNT)                                                       \
  namespace {                                                                                       \
  ObjectPool<TYPE>* NAME##Instance = nullptr;                                                       \
  void NAME##TearDown() {                                                                           \
    if (livePoolUsers() == 0) {                                                                     \
      delete NAME##Instance;                                                                        \
      NAME##Instance = nullptr;                                                                     \
    }                                                                                               \
  }                                                                                                 \
  }                                                                                                 \
  ObjectPool<TYPE>& NAME() {                                                                        \
    static ObjectPool<TYPE>* pool = NAME##Instance = makeProcessPool<TYPE>(COUNT, &NAME##TearDown); \
    return *pool;                                                                                   \
  }
