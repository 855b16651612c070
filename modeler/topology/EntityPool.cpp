#include "modeler/topology/EntityPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FACETRON_ENTITY_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FACETRON_ENTITY_POOL_BYPASSED 1
#endif
#endif

namespace Facetron {

namespace {

constexpr std::size_t kGrain = 16;            // slot sizes are multiples of this
constexpr std::size_t kLargestSlot = 512;     // larger requests go to the global heap
constexpr std::size_t kBlockBytes = 1 << 16;  // carved into slots of every size, and aligned
constexpr std::size_t kClasses = kLargestSlot / kGrain;

struct FreeSlot {
    FreeSlot* next;
};

// A block keeps its own free slots and count of live ones, so that once every entity in it is
// gone it is carved in order again, as the heap would do with a freed region.
struct Block {
    Block* next;
    std::size_t live;
    char* carve;
    // Free slots of all sizes, and the link in the pool's list of blocks that may have room.
    std::size_t freeTotal;
    Block* openNext;
    bool open;
    FreeSlot* freeSlots[kClasses];
};

constexpr std::size_t kHeaderBytes = (sizeof(Block) + kGrain - 1) / kGrain * kGrain;

struct Pool {
    Block* current;
    // Per size, the block that last served it when the current one could not, tried before
    // every other block: sizes whose slots are free in different blocks take turns cheaply.
    Block* lastServed[kClasses];
    Block* blocks;
    // The blocks other than the current one that may have room (freed slots, or carving left
    // when the current block moved on): only these are searched, so that building a large
    // body, which fills one block after the other, never walks the full ones.
    Block* open;
    std::size_t live;
    unsigned long long handedOut;
};

Pool& pool() {
    static Pool p{};
    return p;
}

}  // namespace

#if defined(FACETRON_ENTITY_POOL_BYPASSED)

void* allocatePooledEntity(std::size_t size) {
    return ::operator new(size);
}

void freePooledEntity(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

#else

namespace {

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

char* blockEnd(Block* b) {
    return reinterpret_cast<char*>(b) + kBlockBytes;
}

void* takeSlot(Block* b, std::size_t c) {
    if (b->freeSlots[c] != nullptr) {
        FreeSlot* const s = b->freeSlots[c];
        b->freeSlots[c] = s->next;
        --b->freeTotal;
        return s;
    }
    const std::size_t slot = (c + 1) * kGrain;
    if (static_cast<std::size_t>(blockEnd(b) - b->carve) >= slot) {
        void* const s = b->carve;
        b->carve += slot;
        return s;
    }
    return nullptr;
}

// Free slots, or carving left for a slot of any size: a block whose end is too short for the
// largest slot leaves the search (wasting under 1 % of it until it empties), since every
// request it cannot serve would walk past it again.
bool hasRoom(Block* b) {
    return b->freeTotal > 0 || static_cast<std::size_t>(blockEnd(b) - b->carve) >= kLargestSlot;
}

void markOpen(Pool& p, Block* b) {
    if (!b->open && b != p.current) {
        b->open = true;
        b->openNext = p.open;
        p.open = b;
    }
}

void makeCurrent(Pool& p, Block* b) {
    Block* const old = p.current;
    p.current = b;
    if (old != nullptr && old != b && hasRoom(old)) {
        markOpen(p, old);
    }
}

void* slotFromAnyBlock(Pool& p, std::size_t c) {
    Block* const hint = p.lastServed[c];
    if (hint != nullptr && hint != p.current) {
        if (void* const s = takeSlot(hint, c)) {
            makeCurrent(p, hint);
            return s;
        }
    }
    for (Block** link = &p.open; *link != nullptr;) {
        Block* const b = *link;
        if (b != p.current && b != hint) {
            if (void* const s = takeSlot(b, c)) {
                makeCurrent(p, b);
                p.lastServed[c] = b;
                return s;
            }
        }
        if (!hasRoom(b)) {
            *link = b->openNext;
            b->open = false;
            continue;
        }
        link = &b->openNext;
    }
    void* const raw = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    Block* const b = static_cast<Block*>(raw);
    *b = Block{};
    b->carve = static_cast<char*>(raw) + kHeaderBytes;
    b->next = p.blocks;
    p.blocks = b;
    makeCurrent(p, b);
    p.lastServed[c] = b;
    return takeSlot(b, c);
}

}  // namespace

void* allocatePooledEntity(std::size_t size) {
    if (size == 0 || size > kLargestSlot) {
        return ::operator new(size);
    }
    Pool& p = pool();
    const std::size_t c = classOf(size);
    void* s = p.current != nullptr ? takeSlot(p.current, c) : nullptr;
    if (s == nullptr) {
        s = slotFromAnyBlock(p, c);
    }
    ++reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(s) & ~(kBlockBytes - 1))->live;
    ++p.live;
    p.handedOut += size;
    return s;
}

void freePooledEntity(void* s, std::size_t size) noexcept {
    if (s == nullptr) {
        return;
    }
    if (size == 0 || size > kLargestSlot) {
        ::operator delete(s);
        return;
    }
    Pool& p = pool();
    Block* const b =
        reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(s) & ~(kBlockBytes - 1));
    --p.live;
    if (--b->live == 0) {
        for (FreeSlot*& f : b->freeSlots) {
            f = nullptr;
        }
        b->carve = reinterpret_cast<char*>(b) + kHeaderBytes;
        b->freeTotal = 0;
        markOpen(p, b);
        return;
    }
    FreeSlot* const f = static_cast<FreeSlot*>(s);
    const std::size_t c = classOf(size);
    f->next = b->freeSlots[c];
    b->freeSlots[c] = f;
    ++b->freeTotal;
    markOpen(p, b);
}

#endif

std::size_t pooledEntityCount() noexcept {
    return pool().live;
}

unsigned long long pooledEntityBytes() noexcept {
    return pool().handedOut;
}

}  // namespace Facetron
