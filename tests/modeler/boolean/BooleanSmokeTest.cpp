/*
 * Runs each of the three boolean operations on two overlapping boxes, checking the result's volume
 * and soundness and that both operands are left empty.
 */
#include <gtest/gtest.h>

#include "tests/modeler/boolean/BooleanTestSupport.h"

namespace Facetron {
namespace booltest {
namespace {

TEST(BooleanSmoke, OverlappingBoxes) {
    for (int op = 0; op < 3; ++op) {
        Body a = box(0, 0, 0, 2, 2, 2);
        Body b = box(1, 1, 1, 3, 3, 3);
        Body r = a.boolOper(b, static_cast<BoolOperType>(op));
        // Each box holds 8 and they share the unit cube [1,2]^3, giving 8+8-1, 8-1 and 1.
        const double expected[3] = {15.0, 7.0, 1.0};
        EXPECT_NEAR(loopVolume(r), expected[op], 1e-9) << op;
        EXPECT_EQ(check(r), "") << op;
        EXPECT_TRUE(isEmpty(a));
        EXPECT_TRUE(isEmpty(b));
    }
}

}  // namespace
}  // namespace booltest
}  // namespace Facetron
