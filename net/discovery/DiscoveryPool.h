#pragma once

// The fixed-size block pools of the discovery objects (the key=value
// dictionaries and the discovery endpoint). Blocks are taken from the heap
// once, reused first-in first-out and never returned to the heap before exit.

#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <set>

template <class T>
class DiscoveryPool {
public:
    explicit DiscoveryPool(std::size_t initialBlocks)
    {
        for (std::size_t i = 0; i < initialBlocks; ++i)
            m_free.push_back(allocateBlock());
    }

    // At exit: frees every block, without running the destructors of the
    // objects still in use.
    ~DiscoveryPool()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (void* block : m_inUse)
            ::operator delete(block);
        for (void* block : m_free)
            ::operator delete(block);
    }

    DiscoveryPool(const DiscoveryPool&) = delete;
    DiscoveryPool& operator=(const DiscoveryPool&) = delete;

    // Returns a newly constructed object; the pool doubles when no block is free.
    T* acquire()
    {
        void* block;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_free.empty()) {
                std::size_t grow = m_inUse.empty() ? 1 : m_inUse.size();
                for (std::size_t i = 0; i < grow; ++i)
                    m_free.push_back(allocateBlock());
            }
            block = m_free.front();
            m_free.pop_front();
            m_inUse.insert(block);
        }
        try {
            return new (block) T();
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_inUse.erase(block);
            m_free.push_back(block);
            throw;
        }
    }

    // Destroys the object and queues its block for reuse. Null, and a pointer
    // this pool does not hold as in use, are ignored.
    void release(T* object)
    {
        if (!object)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_inUse.find(static_cast<void*>(object));
        if (it == m_inUse.end())
            return;
        m_inUse.erase(it);
        object->~T();
        m_free.push_back(static_cast<void*>(object));
    }

    // Release through a base-class pointer; a pointer to another type is ignored.
    template <class Base>
    void release(Base* object)
    {
        release(dynamic_cast<T*>(object));
    }

    std::size_t inUseCount() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_inUse.size();
    }

    std::size_t freeCount() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_free.size();
    }

private:
    static void* allocateBlock() { return ::operator new(sizeof(T)); }

    mutable std::mutex m_lock;
    std::set<void*> m_inUse;
    std::deque<void*> m_free;
};
