#include <gtest/gtest.h>

#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {
namespace {

// Corners doubled a hair apart (as Boolean results of near-coincident operands have them) once
// kept the wrapped faces from meeting; the hull is now found, and is the box's.
TEST(ConvexHullNearDuplicates, DoubledCornersStillGiveTheHull) {
    std::vector<Point3d> points;
    for (int k = 0; k < 8; ++k) {
        const Point3d p(k & 1 ? 2.0 : 0.0, k & 2 ? 1.0 : 0.0, k & 4 ? 1.5 : 0.0);
        points.push_back(p);
        for (double hair : {3e-7, 1e-6}) {
            points.push_back(Point3d(p.x + hair * (k % 3 - 1), p.y - hair * 0.5, p.z + hair));
        }
    }
    const Body hull = Body::convexHull(points.data(), static_cast<int>(points.size()));
    ASSERT_FALSE(hull.isNull());
    EXPECT_NEAR(hull.volume(), 3.0, 1e-4);
}

}  // namespace
}  // namespace Facetron
