/*
 * Hands out small blocks from one free list per size and cuts new ones from 64 KiB slabs when a
 * list is empty. take and give both derive the list from the byte count, so a block must come back
 * with the size it was taken with. Both send zero, oversized and sanitizer-build requests straight
 * to the aligned operator new and delete.
 */
#include "platform/core/BlockPool.h"

#include <array>
#include <vector>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kClasses = BlockPool::kLargest / BlockPool::kAlign;
// Fresh blocks are cut from slabs of this many bytes.
constexpr size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kClasses> free{};
    std::vector<void*> slabs;
    char* cut = nullptr;  // the rest of the newest slab
    size_t left = 0;
    size_t held = 0;
    size_t freeCount = 0;

    void* fresh(size_t size) {
        // Sizes are multiples of 16 up to 512, so the rest given up here is at most 496 bytes.
        if (left < size) {
            cut = static_cast<char*>(::operator new(kSlab, std::align_val_t(BlockPool::kAlign)));
            slabs.push_back(cut);
            left = kSlab;
            held += kSlab;
        }
        void* p = cut;
        cut += size;
        left -= size;
        return p;
    }
};

// Never destroyed: blocks may be given back by objects that outlive statics.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

size_t classOf(size_t bytes) {
    // 1 to 16 bytes give 0, 17 gives 1 and 512 gives 31, the last list. Zero would wrap around, so
    // callers divert it first.
    return (bytes + BlockPool::kAlign - 1) / BlockPool::kAlign - 1;
}

}  // namespace

void* BlockPool::take(size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargest)
        return ::operator new(bytes, std::align_val_t(kAlign));
    Pools& p = pools();
    const size_t c = classOf(bytes);
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        --p.freeCount;
        return b;
    }
    return p.fresh((c + 1) * kAlign);
}

void BlockPool::give(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (!kPooled || bytes == 0 || bytes > kLargest) {
        ::operator delete(block, std::align_val_t(kAlign));
        return;
    }
    Pools& p = pools();
    const size_t c = classOf(bytes);
    auto* b = static_cast<FreeBlock*>(block);
    // The link overwrites the start of the released block, so the lists need no memory of their
    // own.
    b->next = p.free[c];
    p.free[c] = b;
    ++p.freeCount;
}

size_t BlockPool::heldBytes() {
    return pools().held;
}

bool BlockPool::pooled() {
    return kPooled;
}

size_t BlockPool::freeBlocks() {
    return pools().freeCount;
}

}  // namespace platform
