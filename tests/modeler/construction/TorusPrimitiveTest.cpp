/*
 * Tests Body::torus. A parameterised test builds tori with various axes, radii and facet counts,
 * and checks each one: a closed ring of convex quadrilaterals on one torus surface, vertices on
 * the tube, a known first vertex, outward faces, and the volume of its swept polygons. Then come
 * an exact count check for one torus and a table of argument errors in the order they are checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using FacetronTest::countEdges;
using FacetronTest::countFaces;
using FacetronTest::doubleVectorArea;
using FacetronTest::facesOf;
using FacetronTest::fanVolume;
using FacetronTest::loopPointsOf;
using FacetronTest::nonPlanarity;
using FacetronTest::thrownBy;

// The arguments of one torus; the axis direction need not be unit, as (0,0,-2) in the second case
// shows.
struct TorusCase {
    Line3d axis;
    double major, minor;
    int majorApprox, minorApprox;
};

class TorusShape : public ::testing::TestWithParam<TorusCase> {};

TEST_P(TorusShape, IsAClosedRingOfQuadrilaterals) {
    const TorusCase c = GetParam();
    const Body b = Body::torus(c.axis, c.major, c.minor, c.majorApprox, c.minorApprox);
    EXPECT_EQ(checkBody(b, 0), "");
    // The facets form a majorApprox by minorApprox grid with one vertex and one face per cell, so
    // both counts equal the product, e.g. 8 x 4 = 32.
    const int n = c.majorApprox * c.minorApprox;
    EXPECT_EQ(b.faceCount(), n);
    EXPECT_EQ(b.vertexCount(), n);
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->edgeCount() != 4; }), 0);
    // The test expects every edge to be marked approximating and no curves at all.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return !e->isApprox(); }), 0);
    EXPECT_EQ(b.curveCount(), 0);

    const Vector3d a = c.axis.direction.normalize();
    // Splits p - axis.point into its part along the unit axis and the radial rest; hypot(radial -
    // major, along) is the distance from the core circle, which equals minor on the tube.
    auto distFromCore = [&](const Point3d& p) {
        const Vector3d r = p - c.axis.point;
        const double along = r % a;
        const double radial = (r - a * along).length();
        return std::hypot(radial - c.major, along);
    };
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        // The tolerance scales with the major radius, so larger tori get proportional slack.
        EXPECT_NEAR(distFromCore(v->point()), c.minor, 1e-12 * c.major);
    }
    // Vertex (0, 0) is the top of the tube on the frame's y axis.
    const Point3d first = Transf3d(c.axis) * Point3d(0, c.major, c.minor);
    bool found = false;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        // Once a match is found, found stays true.
        found = found || v->point().isEqual(first, 1e-20);
    }
    EXPECT_TRUE(found);

    ASSERT_EQ(b.surfaceCount(), 1);
    ASSERT_EQ(b.surfaceList()->type(), Surface::kTorus);
    const auto* s = static_cast<const TorusSurface*>(b.surfaceList());
    // The surface holds the normalised axis, so (0,0,-2) in the second case compares as (0,0,-1).
    EXPECT_TRUE(s->center().isEqual(c.axis.point, 1e-20));
    EXPECT_TRUE(s->axis().direction.isEqual(a, 1e-20));
    EXPECT_NEAR(s->majorRadius(), c.major, 1e-12);
    EXPECT_NEAR(s->minorRadius(), c.minor, 1e-12);
    EXPECT_EQ(s->majorApprox(), c.majorApprox);
    EXPECT_EQ(s->minorApprox(), c.minorApprox);

    for (const Face* f : facesOf(b)) {
        EXPECT_EQ(f->surface(), b.surfaceList());
        EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));
        EXPECT_LT(nonPlanarity(f), 1e-12 * c.major);
        // Outward: away from the core circle.
        const Point3d p = loopPointsOf(f)[0];
        const Vector3d r = p - c.axis.point;
        const Vector3d radial = (r - a * (r % a)).normalize();
        const Point3d core = c.axis.point + radial * c.major;
        // The doubled vector area must point along p - core, away from the core circle, for an
        // outward face.
        EXPECT_GT(doubleVectorArea(f) % (p - core), 0.0);
    }

    // Each of the majorApprox segments is swept by a polygon of area A with its centroid at
    // the major radius, over an angle whose chord factor is sin(alpha).
    const double polygon =
        0.5 * c.minorApprox * c.minor * c.minor * std::sin(kTwoPi / c.minorApprox);
    // First case: polygon = 0.5 * 4 * 2 * 2 * sin(pi/2) = 8, and expected = 8 * sin(pi/4) * 10 *
    // 8, about 452.5.
    const double expected = c.majorApprox * std::sin(kTwoPi / c.majorApprox) * c.major * polygon;
    EXPECT_NEAR(fanVolume(b), expected, 1e-10 * expected);
}

// The cases cover a reversed non-unit axis, a tube of 3.9 nearly as wide as its major radius 4,
// and a thin 0.01 tube about the x axis with 33 facets around it.
INSTANTIATE_TEST_SUITE_P(
    Tori, TorusShape,
    ::testing::Values(TorusCase{Line3d::kZAxis, 10, 2, 8, 4},
                      TorusCase{Line3d(Point3d(1, 2, 3), Vector3d(0, 0, -2)), 3, 1, 5, 7},
                      TorusCase{Line3d(Point3d(-5, 0, 1), Vector3d(1, 1, 1)), 4, 3.9, 24, 12},
                      TorusCase{Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)), 0.5, 0.01, 6, 33}));

TEST(TorusPrimitive, TenTwoEightFourHasThirtyTwoQuads) {
    const Body b = Body::torus(Line3d::kZAxis, 10, 2, 8, 4);
    EXPECT_EQ(b.faceCount(), 32);
    EXPECT_EQ(b.vertexCount(), 32);
    // 128 counts each face's four edges separately; with 64 edge pairs, V - E/2 + F = 32 - 64 + 32
    // = 0, the ring's Euler value that checkBody(b, 0) expects.
    EXPECT_EQ(b.edgeCount(), 128);
}

TEST(TorusPrimitive, RefusesBadArgumentsInOrder) {
    // An axis with a direction of length 1e-11; every row but the last uses it, so only the final
    // eBadAxis row reaches the axis check.
    const Line3d none(Point3d(0, 0, 0), Vector3d(1e-11, 0, 0));
    struct Case {
        Line3d axis;
        double major, minor;
        int ma, mi;
        ErrorCode code;
    };
    // Each row passes the earlier checks and fails the next one: radii positive (half gEpsAbs
    // counts as zero), major greater than minor (within half gEpsAbs counts as equal), both
    // approximations at least four, then the axis. The valid last row expects eOk.
    const Case cases[] = {
        {none, 0.5 * gEpsAbs, 0.1 * gEpsAbs, 3, 3, eRadiusMustBePositive},
        {none, 10, 0, 3, 3, eRadiusMustBePositive},
        {none, -1, -2, 3, 3, eRadiusMustBePositive},
        {none, 2, 2, 3, 3, eMajorRadiusMustBeGreaterThanMinorRadius},
        {none, 2, 2 - 0.5 * gEpsAbs, 3, 3, eMajorRadiusMustBeGreaterThanMinorRadius},
        {none, 2, 3, 8, 8, eMajorRadiusMustBeGreaterThanMinorRadius},
        {none, 2, 1, 3, 8, eApproximationMustBeAtLeastFour},
        {none, 2, 1, 8, 3, eApproximationMustBeAtLeastFour},
        {none, 2, 1, 8, 8, eBadAxis},
        {Line3d::kZAxis, 2, 1, 4, 4, eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { Body::torus(c.axis, c.major, c.minor, c.ma, c.mi); }), c.code)
            << c.major << " " << c.minor << " " << c.ma << " " << c.mi;
    }
}

}  // namespace
}  // namespace Facetron
