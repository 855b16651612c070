/*
 * Tests the flag word carried by every entity, using Vertex as the concrete entity. A table drives
 * each mutating operation through a pointer to an Entity member function. A second test checks the
 * any-bit and no-bit meanings of the queries. A third pins the public mask constants to fixed
 * values.
 */
#include <gtest/gtest.h>

#include "modeler/topology/Vertex.h"

namespace Facetron {
namespace {

TEST(EntityTest, FlagOperations) {
    struct Case {
        const char* name;
        unsigned start;
        void (Entity::*op)(unsigned);
        unsigned mask;
        unsigned expected;
    };
    // Worked numbers: flipping 0x3 by 0x6 toggles bits 1 and 2 to give 0x5. Turning 0x7 off by 0x5
    // clears bits 0 and 2 and leaves 0x2. The last case checks that the top bit of a 32-bit mask
    // survives setFlagOn.
    const Case cases[] = {
        {"set", 0x0, &Entity::setFlags, 0x5, 0x5},
        {"on", 0x1, &Entity::setFlagOn, 0x6, 0x7},
        {"off", 0x7, &Entity::setFlagOff, 0x5, 0x2},
        {"flip", 0x3, &Entity::flipFlag, 0x6, 0x5},
        {"on top bit", 0x0, &Entity::setFlagOn, 0x80000000u, 0x80000000u},
    };
    for (const Case& c : cases) {
        // A fresh vertex is made for each case, so no bits left by the previous case can affect
        // the result.
        Vertex v;
        v.setFlags(c.start);
        (v.*c.op)(c.mask);
        EXPECT_EQ(v.flags(), c.expected) << c.name;
    }
}

TEST(EntityTest, AnyAndNoBitTests) {
    Vertex v;
    EXPECT_EQ(v.flags(), 0u);
    v.setFlags(0x14);
    EXPECT_TRUE(v.isFlagOn(0x4));
    EXPECT_TRUE(v.isFlagOn(0x5));  // any bit of the mask
    EXPECT_FALSE(v.isFlagOn(0x3));
    EXPECT_TRUE(v.isFlagOff(0x3));  // no bit of the mask
    EXPECT_FALSE(v.isFlagOff(0x5));
    // An empty mask has no bit that could be on, so isFlagOn(0) is false while isFlagOff(0) is
    // true.
    EXPECT_FALSE(v.isFlagOn(0));
    EXPECT_TRUE(v.isFlagOff(0));
}

TEST(EntityTest, PublicMasksKeepTheirValues) {
    // The masks travel in saved bodies and through callers' code.
    EXPECT_EQ(kBodyIntervalValidFlag, 0x1u);
    EXPECT_EQ(kBodyNegatedFlag, 0x2u);
    EXPECT_EQ(kBodyDisplayMode1Flag, 0x4u);
    EXPECT_EQ(kBodyDisplayMode2Flag, 0x8u);
    EXPECT_EQ(kBodyDisplayOption1Flag, 0x10u);
    EXPECT_EQ(kBodyDisplayOption2Flag, 0x20u);
    EXPECT_EQ(kVertexDrawnFlag, 0x1u);
    EXPECT_EQ(kEdgeApproxFlag, 0x1u);
    EXPECT_EQ(kEdgeBridgeFlag, 0x2u);
    EXPECT_EQ(kEdgeDrawnFlag, 0x4u);
    // Masks of different entity kinds share the same low values: 0x1 serves the body, vertex, edge
    // and face masks.
    EXPECT_EQ(kEdgeLastInLoopFlag, 0x80000000u);
    EXPECT_EQ(kFaceFrontFacingFlag, 0x1u);
    EXPECT_EQ(kFaceConvexFlag, 0x2u);
}

}  // namespace
}  // namespace Facetron
