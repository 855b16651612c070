// Extrusions that scale and twist the profile on the way, against area x height and the
// frustum formula, and their checks in order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

using Record = PolygonVertexData;

// The slot of length 4 between two half circles of radius 1 centred at (0,0) and (4,0).
struct Slot {
    Record right{Record::kArcByBulge, 1.0, 16};
    Record left{Record::kArcByBulge, 1.0, 16};
    Point3d points[4] = {{0, -1, 0}, {4, -1, 0}, {4, 1, 0}, {0, 1, 0}};
    PolygonVertexData* data[4] = {nullptr, &right, nullptr, &left};
    static double area() { return 8 + 8 * std::sin(kTwoPi / 16); }
};

std::multiset<int> surfaceTypes(const Body& b) {
    std::set<const Surface*> seen;
    std::multiset<int> types;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() != nullptr && seen.insert(f->surface()).second) {
            types.insert(f->surface()->type());
        }
    }
    return types;
}

void expectSound(const Body& b, double volume, double tolerance) {
    EXPECT_EQ(checkBody(b), "");
    EXPECT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), volume, tolerance);
    EXPECT_NEAR(FacetronTest::fanVolume(b), volume, tolerance);
}

}  // namespace

TEST(ScaledExtrusion, PrismsAndFrustums) {
    // Scale 1 upright: the short form's prism, arcs on cylinders.
    {
        Slot slot;
        const Body b = Body::extrusion(slot.points, slot.data, 4, Vector3d::kZDir,
                                       Vector3d(0, 0, 3), Point3d::kNull, 1.0, 0.0);
        expectSound(b, Slot::area() * 3, 1e-9);
        EXPECT_EQ(surfaceTypes(b), (std::multiset<int>{Surface::kCylinder, Surface::kCylinder}));
        EXPECT_EQ(slot.right.curve, nullptr);
    }
    // Oblique: still area x height with the top cap parallel to the bottom, no cylinders.
    {
        Slot slot;
        const Body b = Body::extrusion(slot.points, slot.data, 4, Vector3d::kZDir,
                                       Vector3d(2, 1, 3), Point3d::kNull, 1.0, 0.0);
        expectSound(b, Slot::area() * 3, 1e-9);
        for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
            EXPECT_TRUE(std::fabs(v->point().z) < 1e-12 || std::fabs(v->point().z - 3) < 1e-12);
        }
        EXPECT_EQ(surfaceTypes(b).count(Surface::kCylinder), 0u);
    }
    // Scale 2 about an inner point, either direction of the profile: the frustum formula
    // h/3 (A1 + A2 + sqrt(A1 A2)) = 7 A h / 3.
    for (double up : {3.0, -3.0}) {
        Slot slot;
        const Body b = Body::extrusion(slot.points, slot.data, 4, Vector3d::kZDir,
                                       Vector3d(0, 0, up), Point3d(2, 0, 0), 2.0, 0.0);
        expectSound(b, 7 * Slot::area() * 3 / 3, 1e-9);
        EXPECT_EQ(surfaceTypes(b).count(Surface::kUnspecified), 2u);
    }
    // A twist keeps the top cap congruent (turned about the carried fixed point) and the split
    // sides only cut into the prism.
    const Point3d square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const Body twisted = Body::extrusion(square, nullptr, 4, Vector3d::kNull, Vector3d(0, 0, 1),
                                         Point3d(1, 1, 0), 1.0, kPi / 6);
    EXPECT_EQ(checkBody(twisted), "");
    EXPECT_TRUE(twisted.isValid());
    EXPECT_LT(twisted.volume(), 4.0);
    EXPECT_GT(twisted.volume(), 3.0);
    int turned = 0;
    for (const Vertex* v = twisted.vertexList(); v != nullptr; v = v->next()) {
        const Point3d& p = v->point();
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), std::sqrt(2.0), 1e-12);
        if (p.z == 1.0) {
            const double a = std::atan2(p.y - 1, p.x - 1) - kPi / 6;
            EXPECT_NEAR(std::fabs(std::remainder(a - kPi / 4, kHalfPi)), 0.0, 1e-12);
            ++turned;
        }
    }
    EXPECT_EQ(turned, 4);
}

TEST(ScaledExtrusion, ErrorsInOrder) {
    const Point3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto run = [](const Point3d* p, int n, const Vector3d& e, const Point3d& fixed, double scale,
                  double twist) {
        return thrownBy(
            [&] { Body::extrusion(p, nullptr, n, Vector3d::kZDir, e, fixed, scale, twist); });
    };
    const Vector3d up(0, 0, 1);
    EXPECT_EQ(run(nullptr, 4, Vector3d::kNull, Point3d::kNull, 0, 0), eProfilePolygonPointerIsNull);
    EXPECT_EQ(run(square, 0, Vector3d::kNull, Point3d::kNull, 0, 0),
              eProfilePolygomNustContainAtLeastOnePoint);
    EXPECT_EQ(run(square, 4, Vector3d::kNull, Point3d::kNull, 0, 0), eNullVector);
    EXPECT_EQ(run(square, 4, Vector3d(1, 0, 0), Point3d(0, 0, 1), 0, 0),
              eExtrusionVectorMustNotBeParallelToPolygon);
    EXPECT_EQ(run(square, 4, up, Point3d(0, 0, 1), 2, 0), eFixedPointMustLieInPolygonPlane);
    EXPECT_EQ(run(square, 4, up, Point3d(0, 0, -1), 1, 0.5), eFixedPointMustLieInPolygonPlane);
    EXPECT_EQ(run(square, 4, up, Point3d(0, 0, 1), 1, 0), eOk);
    EXPECT_EQ(run(square, 4, up, Point3d::kNull, 0, 0), eScaleFactorMustBePositive);
}
