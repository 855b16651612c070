/*
 * Tests a CylinderSurface of radius 1.5 about a slanted axis: the normal is compared with the
 * numeric gradient of distance from the axis minus the radius, and only planes at right angles to
 * the axis cut a circle.
 */
#include "modeler/construction/CylinderSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::numericNormal;
using FacetronTest::pointsOf;

namespace {

// The direction (2, 2, 1) has length 3, which is why the tests normalise it before use.
const Line3d kAxis(Point3d(1, 0, -2), Vector3d(2, 2, 1));
const CylinderSurface kCylinder(kAxis, 1.5, 12, nullptr);

double offCylinder(const Point3d& p) {
    return kAxis.dist(p) - 1.5;
}

}  // namespace

TEST(CylinderSurface, NormalPointsAwayFromTheAxis) {
    const Vector3d a = kAxis.direction.normalize(), u = a.perpend(), w = a * u;
    for (int i = 0; i < 8; ++i) {
        // The points sit at heights -3 to 4 along the axis and at angle i radians on radius 1.5.
        const Point3d p = kAxis.point + a * (i - 3) + (u * std::cos(i) + w * std::sin(i)) * 1.5;
        const Vector3d n = kCylinder.normal(p);
        EXPECT_TRUE(n.isEqual(numericNormal(offCylinder, p), 1e-14)) << i;
        // The normal has no component along the axis.
        EXPECT_NEAR(n % a, 0, 1e-15);
    }
}

TEST(CylinderSurface, SectionCirclesOnlyAcrossTheAxis) {
    const Vector3d a = kAxis.direction.normalize();
    for (const Vector3d& n : {a, -a}) {
        for (double t : {-3.0, 0.0, 2.5}) {
            // The plane across the axis through the axis point moved by t along the axis.
            const Plane plane(kAxis.point + a * t, n);
            const Circle3d c = kCylinder.circle(plane, Line3d::kNull);
            ASSERT_TRUE(c.isValid());
            EXPECT_TRUE(c.axis.direction.isEqual(n, 0));
            // The centre is where the axis crosses the plane.
            EXPECT_TRUE(c.axis.point.isEqual(kAxis.point + a * t));
            EXPECT_EQ(c.radius, 1.5);
            for (const Point3d& p : pointsOf(c)) {
                EXPECT_NEAR(offCylinder(p), 0, 1e-12);
                EXPECT_NEAR(plane.dist(p), 0, 1e-12);
            }
        }
    }
    // Oblique planes and planes along the axis give the null circle.
    const Vector3d oblique = (a + a.perpend() * 0.1).normalize();
    EXPECT_FALSE(kCylinder.circle(Plane(kAxis.point, oblique), Line3d::kNull).isValid());
    // A plane whose normal is perpendicular to the axis contains the axis direction and cuts
    // lines, not a circle.
    EXPECT_FALSE(kCylinder.circle(Plane(kAxis.point, a.perpend()), Line3d::kNull).isValid());
}
