#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "modeler/topology/EntityPool.h"

namespace Facetron {
namespace {

struct Slot {
    unsigned char* at;
    std::size_t size;
    unsigned char fill;
};

// Fills each slot with its own byte; a slot handed out twice, or overlapping another, loses
// its pattern to whichever was written last.
void fillSlot(const Slot& s) {
    std::memset(s.at, s.fill, s.size);
}

bool slotIntact(const Slot& s) {
    return std::all_of(s.at, s.at + s.size, [&s](unsigned char c) { return c == s.fill; });
}

// Slots of many sizes (those of vertices, edges and faces among them), allocated together,
// partly freed and allocated again, so that freed slots and fresh carving mix: every slot is
// aligned for the entities that live in it, none overlaps another (checked by the slots'
// address ranges and by the bytes written into them), and the count of live entities comes
// back to where it started.
TEST(EntityPool, SlotsOfMixedSizesAreAlignedAndDisjoint) {
    const std::size_t startCount = pooledEntityCount();
    const std::size_t sizes[] = {1, 7, 8, 9, 24, 40, 72, 80, 88, 152, 160, 200, 512};
    std::vector<Slot> live;
    unsigned char fill = 1;
    auto allocate = [&](std::size_t size) {
        Slot s{static_cast<unsigned char*>(allocatePooledEntity(size)), size, fill};
        fill = static_cast<unsigned char>(fill % 250 + 1);
        fillSlot(s);
        live.push_back(s);
    };
    for (int round = 0; round < 400; ++round) {
        for (std::size_t size : sizes) {
            allocate(size);
        }
    }
    // Free every third slot, then allocate as many again in another order of sizes.
    std::vector<Slot> kept;
    std::size_t freed = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 3 == 0) {
            freePooledEntity(live[i].at, live[i].size);
            ++freed;
        } else {
            kept.push_back(live[i]);
        }
    }
    live.swap(kept);
    for (std::size_t i = 0; i < freed; ++i) {
        allocate(sizes[(7 * i) % (sizeof(sizes) / sizeof(sizes[0]))]);
    }

    for (const Slot& s : live) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.at) % alignof(double), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.at) % alignof(void*), 0u);
        if (s.size % alignof(std::max_align_t) == 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.at) % alignof(std::max_align_t), 0u)
                << "slot of " << s.size << " bytes";
        }
        ASSERT_TRUE(slotIntact(s)) << "slot of " << s.size << " bytes";
    }
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    for (const Slot& s : live) {
        const auto begin = reinterpret_cast<std::uintptr_t>(s.at);
        ranges.emplace_back(begin, begin + s.size);
    }
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        ASSERT_LE(ranges[i - 1].second, ranges[i].first);
    }

    if (pooledEntityCount() != 0) {  // zero when the pool is bypassed
        EXPECT_EQ(pooledEntityCount(), startCount + live.size());
    }
    for (const Slot& s : live) {
        freePooledEntity(s.at, s.size);
    }
    EXPECT_EQ(pooledEntityCount(), startCount);
}

}  // namespace
}  // namespace Facetron
