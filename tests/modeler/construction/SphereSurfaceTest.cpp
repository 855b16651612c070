/*
 * Tests a sphere of radius 2 about (1,2,3) in two ways. Its normal is checked on the surface
 * against a numeric gradient, and off it against the radial direction. Its plane sections from
 * circle() are checked too: cutting planes give valid circles on the sphere, touching or farther
 * planes on one side give only a contact point, and planes beyond the other side give a null
 * circle.
 */
#include "modeler/construction/SphereSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::numericNormal;
using FacetronTest::pointsOf;

namespace {

const Point3d kCenter(1, 2, 3);
const SphereSurface kSphere(kCenter, 2, 16, nullptr);

}  // namespace

TEST(SphereSurface, NormalPointsAwayFromTheCentre) {
    // Signed distance from the sphere, zero on it, whose gradient numericNormal estimates at p.
    auto f = [](const Point3d& p) { return p.dist(kCenter) - 2; };
    for (const Vector3d& d : {Vector3d(1, 0, 0), Vector3d(-1, 2, 2), Vector3d(0, 0, -1)}) {
        const Point3d p = kCenter + d.normalize() * 2;
        EXPECT_TRUE(kSphere.normal(p).isEqual(numericNormal(f, p), 1e-14));
        // Off the surface, at distance 7 along d, the normal is still the unit radial direction,
        // to 1e-30.
        EXPECT_TRUE(kSphere.normal(kCenter + d * 7).isEqual(d.normalize(), 1e-30));
    }
}

TEST(SphereSurface, SectionCircles) {
    const Vector3d normals[] = {Vector3d(0, 0, 1), Vector3d(0, 0, -1), Vector3d(1, -2, 2) / 3};
    for (const Vector3d& n : normals) {
        for (double h : {0.0, 0.7, -1.9, 1.999}) {
            // The plane at signed distance h from the centre.
            const Plane plane(n, h - n % kCenter);
            const Circle3d c = kSphere.circle(plane, Line3d::kNull);
            ASSERT_TRUE(c.isValid()) << h;
            // The circle's axis takes the plane's normal exactly, with tolerance 0.
            EXPECT_TRUE(c.axis.direction.isEqual(n, 0));
            EXPECT_NEAR(plane.dist(c.axis.point), 0, 1e-12);
            for (const Point3d& p : pointsOf(c)) {
                EXPECT_NEAR(p.dist(kCenter), 2, 1e-12) << h;
            }
        }
        // Touching and beyond on the side the normal points to: the point of contact.
        for (double h : {2.0, 3.5}) {
            const Circle3d c = kSphere.circle(Plane(n, h - n % kCenter), Line3d::kNull);
            EXPECT_FALSE(c.isValid());
            // For n = (0,0,1) the expected point is (1,2,1), the centre minus 2n, for both h = 2
            // and h = 3.5.
            EXPECT_TRUE(c.axis.point.isEqual(kCenter - n * 2, 1e-24));
        }
        // Beyond on the other side there is nothing: the null circle.
        const Circle3d none = kSphere.circle(Plane(n, -2.5 - n % kCenter), Line3d::kNull);
        EXPECT_FALSE(none.isValid());
        // An exactly null axis direction marks the empty result, unlike the touching case, whose
        // axis point is set.
        EXPECT_TRUE(none.axis.direction.isExactNull());
    }
}
