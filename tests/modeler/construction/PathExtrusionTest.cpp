// Sweeps of a profile along a path: mitred corners, scale and twist, the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

// A square of the given side in the XY plane centred at the origin.
Body unitSquare(double side = 1.0) {
    const double h = side / 2;
    const Point3d pts[] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    Body b;
    new Face(pts, 4, 0, false, &b, nullptr);
    return b;
}

Body sweep(const Body& profile, const std::vector<Point3d>& path, double scale = 1.0,
           double twist = 0.0) {
    return Body::extrusionAlongPath(profile, Body(), path.data(), nullptr,
                                    static_cast<int>(path.size()), false, true, Point3d::kNull,
                                    scale, twist, MorphingMap::kNull);
}

int faceCount(const Body& b) {
    int n = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(PathExtrusion, StraightPathEqualsExtrusion) {
    const Body square = unitSquare();
    const Body b = sweep(square, {{0, 0, 0}, {0, 0, 3}});
    EXPECT_EQ(checkBody(b), "");
    EXPECT_TRUE(b.isValid());
    EXPECT_EQ(faceCount(b), 6);
    EXPECT_NEAR(b.volume(), 3.0, 1e-12);
    // Scale 2 over the path: the far copy twice as large, a frustum of the squares 1 and 4.
    const Body grown = sweep(square, {{0, 0, 0}, {0, 0, 3}}, 2.0);
    EXPECT_NEAR(grown.volume(), 3.0 / 3 * (1 + 4 + 2), 1e-12);
    // Scale 3 over two equal segments: the middle copy has scale 2.
    const Body three = sweep(square, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 3.0);
    EXPECT_NEAR(three.volume(), (1 + 4 + 2) / 3.0 + (4 + 9 + 6) / 3.0, 1e-12);
    // A quarter twist in three steps: the split sides cut into the prism, never out of it.
    const Body twisted = sweep(square, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, 1.0, kHalfPi);
    EXPECT_EQ(checkBody(twisted), "");
    EXPECT_TRUE(twisted.isValid());
    EXPECT_LT(twisted.volume(), 3.0);
    EXPECT_GT(twisted.volume(), 2.0);
}

// A unit square swept round a right-angled bend: 2 x 4 sides and 2 caps, the copy at the
// corner in the mitre plane, the volume the area times the centre line's length.
TEST(PathExtrusion, MitredBend) {
    const Body square = unitSquare();
    const Body bar = sweep(square, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    EXPECT_EQ(checkBody(bar), "");
    EXPECT_TRUE(bar.isValid());
    EXPECT_EQ(faceCount(bar), 10);
    EXPECT_NEAR(bar.volume(), 20.0, 1e-9);
    bool endCap = false;
    for (const Face* f = bar.faceList(); f != nullptr; f = f->next()) {
        endCap = endCap || (f->plane().normal.isEqual(Vector3d::kXDir) &&
                            std::fabs(f->plane().d + 10) < 1e-9 && std::fabs(f->area() - 1) < 1e-9);
    }
    EXPECT_TRUE(endCap);

    // A pipe bend: a circle of radius 1 round a quarter arc of radius 5 in 8 steps.
    PolygonVertexData right(PolygonVertexData::kArcByBulge, 1.0, 16);
    PolygonVertexData left(PolygonVertexData::kArcByBulge, 1.0, 16);
    const Point3d circle[] = {{-1, 0, 0}, {1, 0, 0}};
    PolygonVertexData* circleData[2] = {&right, &left};
    Body tube;
    new Face(circle, circleData, 2, Vector3d::kZDir, 0, false, &tube);
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(5, 0, 0), Vector3d::kYDir), 5.0), 32);
    const Point3d path[] = {{0, 0, 0}, {5, 0, 5}};
    PolygonVertexData* pathData[2] = {&bend, nullptr};
    const Body pipe = Body::extrusionAlongPath(tube, Body(), path, pathData, 2, false, true,
                                               Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
    EXPECT_EQ(checkBody(pipe), "");
    EXPECT_TRUE(pipe.isValid());
    // Pappus with the 16-gon's area and the centre line's polygon length stay near the volume.
    const double area = 8 * std::sin(kTwoPi / 16);
    EXPECT_NEAR(pipe.volume(), area * 8 * 2 * 5 * std::sin(kPi / 32), 0.02 * area * 5 * kHalfPi);
}

TEST(PathExtrusion, ErrorsInOrder) {
    const Body square = unitSquare();
    const Point3d straight[] = {{0, 0, 0}, {0, 0, 3}};
    const Point3d off[] = {{0, 0, 1}, {0, 0, 3}};
    const Point3d flat[] = {{0, 0, 0}, {3, 0, 0}};
    const Point3d back[] = {{0, 0, 0}, {0, 0, 3}, {0, 0, 0}};
    MorphingMap shifted;
    shifted.add(1, 0, 0);
    auto run = [&](const Point3d* path, int n, bool closed, double scale, double twist,
                   const MorphingMap& map, const Point3d& fixed = Point3d::kNull) {
        return thrownBy([&] {
            Body::extrusionAlongPath(square, Body(), path, nullptr, n, closed, true, fixed, scale,
                                     twist, map);
        });
    };
    EXPECT_EQ(run(nullptr, 2, false, 1, 0, MorphingMap::kNull), ePathPolygonPointerIsNull);
    EXPECT_EQ(run(off, 2, false, 1, 0, MorphingMap::kNull),
              eFirstPathPointMustLieInStartProfilePlane);
    EXPECT_EQ(run(straight, 2, false, 1, 0, shifted), eMorphingMapRequiresEndProfile);
    EXPECT_EQ(run(straight, 2, true, 2, 0, MorphingMap::kNull),
              eScaleFactorNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(straight, 2, true, 1, 1, MorphingMap::kNull),
              eTwistAngleNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(straight, 2, false, 2, 0, MorphingMap::kNull, Point3d(0, 0, 1)),
              eFixedPointMustLieInStartProfilePlane);
    EXPECT_EQ(run(straight, 2, false, 0, 0, MorphingMap::kNull), eScaleFactorMustBePositive);
    EXPECT_EQ(run(flat, 2, false, 1, 0, MorphingMap::kNull),
              eStartProfileIsParallelWithFirstPathSegment);
    EXPECT_EQ(run(back, 3, false, 1, 0, MorphingMap::kNull), eBadPath);
}
