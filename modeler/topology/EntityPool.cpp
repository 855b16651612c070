#include "modeler/topology/EntityPool.h"

#include <cstddef>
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

// Slot sizes are multiples of this, and every slot is aligned to it at least (to 16 where its
// size is a multiple of 16, see takeSlot). Edges and vertices hold nothing aligned wider than a
// pointer or a double; a 72-byte edge or vertex in an 80-byte slot would leave a ninth of every
// walk over them idle in the cache.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kWideAlignment = alignof(std::max_align_t);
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
    FreeSlot* freeSlots[kClasses];
    // Per size, the next block on the pool's list of blocks that may have room for it, and
    // whether this block is on that list.
    Block* nextWithRoom[kClasses];
    bool listed[kClasses];
};

constexpr std::size_t kHeaderBytes = (sizeof(Block) + kGrain - 1) / kGrain * kGrain;

// Per size, a list of the blocks that may have room for a slot of it: every block with room is
// on it (a block joins when a slot of that size is freed in it, and with every size when it is
// new or carved anew), and one found full is taken off as it is passed. Finding a block with
// room thus costs constant time on average, however many blocks the pool holds.
struct Pool {
    Block* current;
    Block* withRoom[kClasses];
    Block* blocks;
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
        return s;
    }
    const std::size_t slot = (c + 1) * kGrain;
    // A type aligned to 16 bytes (long double, vector types in a class derived from an entity)
    // has a size that is a multiple of 16, and operator new must give it 16-byte alignment like
    // the global heap does; slots of other sizes can only hold types aligned to 8 at most.
    char* s = b->carve;
    if (slot % kWideAlignment == 0) {
        s += (kWideAlignment - reinterpret_cast<std::uintptr_t>(s) % kWideAlignment) %
             kWideAlignment;
    }
    if (blockEnd(b) - s >= static_cast<std::ptrdiff_t>(slot)) {
        b->carve = s + slot;
        return s;
    }
    return nullptr;
}

void listWithRoom(Pool& p, Block* b, std::size_t c) {
    if (!b->listed[c]) {
        b->listed[c] = true;
        b->nextWithRoom[c] = p.withRoom[c];
        p.withRoom[c] = b;
    }
}

void listWithRoomForEverySize(Pool& p, Block* b) {
    for (std::size_t c = 0; c < kClasses; ++c) {
        listWithRoom(p, b, c);
    }
}

void* slotFromAnyBlock(Pool& p, std::size_t c) {
    while (Block* const b = p.withRoom[c]) {
        if (void* const s = takeSlot(b, c)) {
            p.current = b;
            return s;
        }
        p.withRoom[c] = b->nextWithRoom[c];
        b->nextWithRoom[c] = nullptr;
        b->listed[c] = false;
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
    p.current = b;
    listWithRoomForEverySize(p, b);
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
        listWithRoomForEverySize(p, b);
        return;
    }
    FreeSlot* const f = static_cast<FreeSlot*>(s);
    const std::size_t c = classOf(size);
    f->next = b->freeSlots[c];
    b->freeSlots[c] = f;
    listWithRoom(p, b, c);
}

#endif

std::size_t pooledEntityCount() noexcept {
    return pool().live;
}

unsigned long long pooledEntityBytes() noexcept {
    return pool().handedOut;
}

}  // namespace Facetron
