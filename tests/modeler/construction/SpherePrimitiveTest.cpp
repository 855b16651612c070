/*
 * Checks that Body::sphere builds a closed polyhedron on the sphere, made of approx meridians and
 * (approx + 1) / 2 bands, with triangle fans at both poles. All of its faces share one sphere
 * surface record that carries the centre, radius and approx. The parameterised test checks counts,
 * vertex positions, that faces are convex and point outward, and that every edge is approximating.
 * The fixed tests cover the octahedron at approx 4, the short last band for an odd count, and the
 * order in which bad arguments are refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modeler/construction/SphereSurface.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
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
using FacetronTest::loopPointsOf;
using FacetronTest::thrownBy;

// Linear scan that stops at the first match; the tolerance is handed straight to Point3d::isEqual.
bool hasVertexAt(const Body& b, const Point3d& p) {
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        if (v->point().isEqual(p, 1e-18)) {
            return true;
        }
    }
    return false;
}

struct SphereCase {
    Point3d center;
    double radius;
    int approx;
};

class SphereShape : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereShape, IsAClosedBandedPolyhedronOnTheSphere) {
    const SphereCase c = GetParam();
    const Body b = Body::sphere(c.center, c.radius, c.approx);
    EXPECT_EQ(checkBody(b), "");
    // bands is approx / 2 rounded up: approx 5 gives 3 and approx 4 gives 2. So 5 gives 5 * 3 = 15
    // faces and 5 * 2 + 2 = 12 vertices, the same numbers the odd-count test checks.
    const int bands = (c.approx + 1) / 2;
    EXPECT_EQ(b.faceCount(), c.approx * bands);
    EXPECT_EQ(b.vertexCount(), c.approx * (bands - 1) + 2);
    // Fans of triangles at both poles, quadrilaterals between.
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->edgeCount() == 3; }), 2 * c.approx);
    EXPECT_EQ(b.curveCount(), 0);

    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        EXPECT_NEAR(v->point().dist(c.center), c.radius, 1e-12 * c.radius);
    }
    EXPECT_TRUE(hasVertexAt(b, c.center + Vector3d(0, 0, c.radius)));
    EXPECT_TRUE(hasVertexAt(b, c.center - Vector3d(0, 0, c.radius)));
    // Vertex j of ring k: (0, r sin ka, r cos ka) turned by j a about z.
    const double a = kTwoPi / c.approx;
    for (int k = 1; k < bands; ++k) {
        for (int j = 0; j < c.approx; j += 3) {
            const double rho = c.radius * std::sin(k * a);
            const Point3d expected =
                c.center +
                Vector3d(-rho * std::sin(j * a), rho * std::cos(j * a), c.radius * std::cos(k * a));
            EXPECT_TRUE(hasVertexAt(b, expected)) << "ring " << k << " vertex " << j;
        }
    }

    ASSERT_EQ(b.surfaceCount(), 1);
    ASSERT_EQ(b.surfaceList()->type(), Surface::kSphere);
    // The cast is backed by the type check on the line above.
    const auto* s = static_cast<const SphereSurface*>(b.surfaceList());
    EXPECT_TRUE(s->center().isEqual(c.center, 1e-20));
    EXPECT_DOUBLE_EQ(s->radius(), c.radius);
    EXPECT_EQ(s->approx(), c.approx);
    EXPECT_TRUE(s->axis().direction.isEqual(Vector3d::kZDir, 1e-24));
    EXPECT_TRUE(s->startDir().isEqual(Vector3d::kXDir, 1e-24));

    for (const Face* f : facesOf(b)) {
        EXPECT_EQ(f->surface(), b.surfaceList());
        EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));
        // Outward: the face normal points away from the centre.
        const Point3d p = loopPointsOf(f)[0];
        EXPECT_GT(doubleVectorArea(f) % (p - c.center), 0.0);
    }
    // Counts edges that are not approximating; zero means every edge is.
    EXPECT_EQ(countEdges(b, [](const Edge* e) { return !e->isApprox(); }), 0);
}

// The cases cover the octahedron at 4, odd counts 5, 7 and 33, a tiny radius of 0.01, and a large
// sphere away from the origin.
INSTANTIATE_TEST_SUITE_P(Spheres, SphereShape,
                         ::testing::Values(SphereCase{Point3d(0, 0, 0), 1.0, 4},
                                           SphereCase{Point3d(1, -2, 3), 2.5, 5},
                                           SphereCase{Point3d(0, 0, 0), 1.0, 6},
                                           SphereCase{Point3d(-4, 0, 7), 0.01, 7},
                                           SphereCase{Point3d(10, 20, 30), 100.0, 24},
                                           SphereCase{Point3d(0, 0, 0), 3.0, 33}));

TEST(SpherePrimitive, FourGivesTheOctahedron) {
    const Body b = Body::sphere(Point3d(1, 1, 1), 2.0, 4);
    EXPECT_EQ(b.faceCount(), 8);
    EXPECT_EQ(b.vertexCount(), 6);
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->edgeCount() == 3; }), 8);
    for (const Point3d& p : {Point3d(1, 1, 3), Point3d(1, 1, -1), Point3d(1, 3, 1),
                             Point3d(1, -1, 1), Point3d(3, 1, 1), Point3d(-1, 1, 1)}) {
        EXPECT_TRUE(hasVertexAt(b, p));
    }
    // Six vertices at distance 2 along the axes form an octahedron of volume 4 r^3 / 3 = 32 / 3.
    EXPECT_NEAR(b.volume(), 4.0 * 8.0 / 3.0, 1e-12);
}

TEST(SpherePrimitive, OddCountEndsWithAHalfBand) {
    const Body b = Body::sphere(Point3d(0, 0, 0), 1.0, 5);
    EXPECT_EQ(b.faceCount(), 15);
    EXPECT_EQ(b.vertexCount(), 12);
    // The second ring lies 144 degrees from the north pole, the south pole 36 further on.
    const double ringZ = std::cos(2 * kTwoPi / 5);
    int onRing = 0;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        onRing += std::fabs(v->point().z - ringZ) < 1e-12 ? 1 : 0;
    }
    EXPECT_EQ(onRing, 5);
    EXPECT_TRUE(hasVertexAt(b, Point3d(0, 0, -1)));
}

TEST(SpherePrimitive, RefusesBadArgumentsInOrder) {
    const Point3d o(0, 0, 0);
    // Radius is checked before approx: (0, 3) fails on the radius although 3 is also too small.
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, 0.0, 3); }), eRadiusMustBePositive);
    // A radius equal to gEpsAbs is refused, while 2 * gEpsAbs is accepted further down, so the
    // radius must be larger than gEpsAbs.
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, gEpsAbs, 8); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, -1.0, 8); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, 1.0, 3); }), eApproximationMustBeAtLeastFour);
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, 1.0, -8); }), eApproximationMustBeAtLeastFour);
    EXPECT_EQ(thrownBy([&] { Body::sphere(o, 2.0 * gEpsAbs, 4); }), eOk);
}

}  // namespace
}  // namespace Facetron
