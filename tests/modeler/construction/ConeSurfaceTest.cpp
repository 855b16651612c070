/*
 * Tests ConeSurface built on one fixed axis: the slope and apex that follow from the two radii,
 * the normal compared with a numeric gradient, and sections by planes. offCone gives the signed
 * distance from the surface, and both the normal and the section tests check against it.
 */
#include "modeler/construction/ConeSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::numericNormal;
using FacetronTest::pointsOf;

namespace {

// Radius 2 at the axis point, 1 at the far end of the direction vector (length 5).
const Line3d kAxis(Point3d(1, 0, 0), Vector3d(0, 3, 4));

// Distance from the cone's surface, growing outwards.
double offCone(const ConeSurface& c, const Point3d& p) {
    // h = (p - axis point) % a is the position of p along the axis; the surface radius there is
    // radius + tanAngle * h, and the distance from the axis minus that radius is positive outside
    // the cone.
    const Vector3d a = c.axis().direction;
    return c.axis().dist(p) - (c.radius() + c.tanAngle() * ((p - c.axis().point) % a));
}

}  // namespace

TEST(ConeSurface, SlopeAndApex) {
    const ConeSurface narrowing(kAxis, 2, 1, 8, nullptr);
    // The radius falls from 2 to 1 over the axis length 5, so the slope is (1 - 2) / 5 = -0.2.
    EXPECT_DOUBLE_EQ(narrowing.tanAngle(), -0.2);
    // The radius 2 reaches zero after 2 / 0.2 = 10 units; (1, 0, 0) + 10 * (0, 0.6, 0.8) gives (1,
    // 6, 8).
    EXPECT_TRUE(narrowing.apex().isEqual(Point3d(1, 6, 8), 1e-24));  // 10 along the axis
    const ConeSurface widening(kAxis, 1, 2, 8, nullptr);
    // With slope +0.2, radius 1 reaches zero 5 units behind the axis point: (1, 0, 0) - 5 * (0,
    // 0.6, 0.8) = (1, -3, -4).
    EXPECT_TRUE(widening.apex().isEqual(Point3d(1, -3, -4), 1e-24));
    const ConeSurface straight(kAxis, 1.5, 1.5, 8, nullptr);
    EXPECT_EQ(straight.tanAngle(), 0);
    // Equal radii give no apex, and the axis point is returned in its place.
    EXPECT_TRUE(straight.apex().isEqual(kAxis.point, 0));
    // No height to spread the change over: treated as not narrowing at all.
    const ConeSurface flat(Line3d(Point3d(0, 0, 0), Vector3d::kNull), 1, 2, 8, nullptr);
    EXPECT_EQ(flat.tanAngle(), 0);
}

TEST(ConeSurface, NormalIsTheOutwardGradient) {
    // The end radius narrows, widens, then equals the start radius 2, which makes a cylinder.
    for (double r2 : {1.0, 3.5, 2.0}) {
        const ConeSurface cone(kAxis, 2, r2, 8, nullptr);
        const Vector3d a = cone.axis().direction, u = a.perpend(), w = a * u;
        for (int i = 0; i < 8; ++i) {
            // Heights run from -1 to 3.2, and each point sits at angle i radians on the radius 2 +
            // tanAngle * h for that height, so it lies on the surface.
            const double h = 0.6 * i - 1;
            const Point3d p = kAxis.point + a * h +
                              (u * std::cos(i) + w * std::sin(i)) * (2 + cone.tanAngle() * h);
            const Vector3d n = cone.normal(p);
            EXPECT_NEAR(n.length(), 1, 1e-15);
            EXPECT_TRUE(n.isEqual(
                numericNormal([&](const Point3d& q) { return offCone(cone, q); }, p), 1e-14))
                << r2 << " " << i;
        }
    }
    // At the apex and on the axis the axis direction stands in.
    const ConeSurface cone(kAxis, 2, 1, 8, nullptr);
    EXPECT_TRUE(cone.normal(cone.apex()).isEqual(cone.axis().direction, 0));
    EXPECT_TRUE(cone.normal(kAxis.point).isEqual(cone.axis().direction, 0));
}

TEST(ConeSurface, SectionCirclesOnlyAcrossTheAxis) {
    const ConeSurface cone(kAxis, 2, 1, 8, nullptr);
    const Vector3d a = cone.axis().direction;
    for (const Vector3d& n : {a, -a}) {
        for (double t : {-2.0, 0.0, 4.0}) {
            // The plane crosses the axis at right angles, t units along it, with its normal
            // pointing either way along the axis.
            const Plane plane(kAxis.point + a * t, n);
            const Circle3d c = cone.circle(plane, Line3d::kNull);
            ASSERT_TRUE(c.isValid());
            EXPECT_TRUE(c.axis.direction.isEqual(n, 0));
            // The radius at t is 2 - 0.2 t; for example t = 4 gives 1.2 and t = -2 gives 2.4.
            EXPECT_NEAR(c.radius, 2 - 0.2 * t, 1e-14);
            for (const Point3d& p : pointsOf(c)) {
                EXPECT_NEAR(offCone(cone, p), 0, 1e-12);
                EXPECT_NEAR(plane.dist(p), 0, 1e-12);
            }
        }
    }
    // A plane tilted away from the axis cuts an ellipse or worse, and no valid circle comes back.
    EXPECT_FALSE(
        cone.circle(Plane(kAxis.point, (a + a.perpend()).normalize()), Line3d::kNull).isValid());
}
