// Small blocks for the scene's objects, components and their lists, kept by
// size on free lists when released and handed out again: a level torn down
// and the next one built reuse the same memory instead of asking the
// allocator for every piece (and leaving it to sort out thousands of freed
// pieces at the next large request). Memory stays with the pool for the
// program's life. Frame thread only. Under the address sanitizer every
// block is a plain allocation, so use after release is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

class BlockPool {
public:
    // Blocks up to this size come from the pool; larger ones from operator new.
    static constexpr size_t kLargest = 512;
    static constexpr size_t kAlign = 16;

    static void* take(size_t bytes);
    static void give(void* block, size_t bytes) noexcept;
    // Bytes the pool holds (handed out or free), and how many blocks are free.
    static size_t heldBytes();
    static size_t freeBlocks();
    // False under the address sanitizer.
    static bool pooled();
};

// A standard allocator over the pool, for allocate_shared and containers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        static_assert(alignof(T) <= BlockPool::kAlign);
        return static_cast<T*>(BlockPool::take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockPool::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// T whose new and delete go through the pool (a delete through a base
// pointer too, when T's destructor is virtual).
template <class T>
struct PoolBacked : T {
    using T::T;
    static void* operator new(size_t bytes) { return BlockPool::take(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { BlockPool::give(p, bytes); }
};

}  // namespace platform
