/*
 * Tests TorusSurface about the tilted axis (1,0,1) through (0,1,-1), with major radius 5, minor
 * radius 1.5 and 16 by 8 facets. Normals are checked against the numeric gradient of offTorus and
 * a closed form. circle() is checked for planes across the axis, where a facet edge's chord line
 * selects the inner or outer circle, and for planes through the axis, where it selects the tube
 * nearer that line. Any other plane gives no circle.
 */
#include "modeler/construction/TorusSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::numericNormal;
using FacetronTest::pointsOf;

namespace {

const Point3d kCenter(0, 1, -1);
// The unit axis the tests measure with; the surface itself is given the unnormalised (1,0,1).
const Vector3d kA = Vector3d(1, 0, 1).normalize();
const int kMajorApprox = 16;
const TorusSurface kTorus(Line3d(kCenter, Vector3d(1, 0, 1)), 5, 1.5, kMajorApprox, 8, nullptr);

// Signed distance from the tube: h is the height along the axis, rho the distance from it, and
// hypot(rho - 5, h) - 1.5 is negative inside.
double offTorus(const Point3d& p) {
    const double h = (p - kCenter) % kA;
    const double rho = std::sqrt((p - kCenter).lengthSqrd() - h * h);
    return std::hypot(rho - 5, h) - 1.5;
}

// The line of one facet edge: a chord of the regular polygon inscribed in the circle.
Line3d chordLine(const Circle3d& c, int n) {
    // u and w span the circle's plane; a lies at angle 0 and b at 2pi/n, so the line runs along
    // the first side of the inscribed n-gon.
    const Vector3d nrm = c.axis.direction, u = nrm.perpend(), w = nrm * u;
    const Point3d a = c.axis.point + u * c.radius;
    const Point3d b =
        c.axis.point + (u * std::cos(kTwoPi / n) + w * std::sin(kTwoPi / n)) * c.radius;
    return Line3d(a, b);
}

}  // namespace

TEST(TorusSurface, NormalPointsAwayFromTheCoreCircle) {
    const Vector3d u = kA.perpend(), w = kA * u;
    for (int i = 0; i < 10; ++i) {
        const double theta = 0.7 * i, phi = 1.3 * i;
        const Vector3d radial = u * std::cos(theta) + w * std::sin(theta);
        // theta runs around the axis and phi around the tube; at i = 0, p = kCenter + u * 6.5, the
        // outermost point.
        const Point3d p = kCenter + radial * (5 + 1.5 * std::cos(phi)) + kA * (1.5 * std::sin(phi));
        const Vector3d n = kTorus.normal(p);
        EXPECT_TRUE(n.isEqual(numericNormal(offTorus, p), 1e-14)) << i;
        // The closed-form normal is radial cos(phi) + axis sin(phi); at i = 0 it is just u.
        EXPECT_TRUE(n.isEqual(radial * std::cos(phi) + kA * std::sin(phi), 1e-28)) << i;
    }
}

TEST(TorusSurface, SectionsAcrossTheAxisPickInnerOrOuterCircle) {
    for (const Vector3d& n : {kA, -kA}) {
        for (double h : {0.0, 0.9, -1.2}) {
            // The plane at height h along the normal, through its two circles.
            const Plane plane(kCenter + n * h, n);
            // The tube's half-width at height h; h = 0.9 gives r0 = 1.2, so the circles have radii
            // 3.8 and 6.2.
            const double r0 = std::sqrt(1.5 * 1.5 - h * h);
            for (double r : {5 - r0, 5 + r0}) {
                const Circle3d facetCircle(Line3d(kCenter + n * h, n), r);
                // The chord of a 16-gon inscribed in the wanted circle is what tells circle()
                // which of the two to return.
                const Circle3d c = kTorus.circle(plane, chordLine(facetCircle, kMajorApprox));
                ASSERT_TRUE(c.isValid());
                EXPECT_NEAR(c.radius, r, 1e-12) << h;
                EXPECT_TRUE(c.axis.point.isEqual(kCenter + n * h, 1e-24));
                EXPECT_TRUE(c.axis.direction.isEqual(n, 1e-30));
                for (const Point3d& p : pointsOf(c)) {
                    EXPECT_NEAR(offTorus(p), 0, 1e-12);
                    EXPECT_NEAR(plane.dist(p), 0, 1e-12);
                }
            }
        }
        // A plane touching the top of the tube: both circles meet at the core radius.
        const Plane top(kCenter + n * 2, n);
        // The plane lies at height 2, yet the expected circle has radius 5 at height 1.5, the
        // tube's top.
        const Circle3d c = kTorus.circle(top, chordLine(Circle3d(Line3d(kCenter, n), 5), 16));
        EXPECT_NEAR(c.radius, 5, 1e-12);
        EXPECT_TRUE(c.axis.point.isEqual(kCenter + n * 1.5, 1e-24));
    }
}

TEST(TorusSurface, SectionsThroughTheAxisPickTheNearerTube) {
    // The plane contains the axis; w lies in it at right angles to the axis and points to the two
    // tube centres at plus and minus 5w.
    const Vector3d n = kA.perpend();
    const Vector3d w = (kA * n).normalize();
    const Plane plane(kCenter, n);
    for (double side : {1.0, -1.0}) {
        const Point3d tube = kCenter + w * (5 * side);
        // A chord of an octagon on the tube circle of radius 1.5 selects that tube.
        const Circle3d c = kTorus.circle(plane, chordLine(Circle3d(Line3d(tube, n), 1.5), 8));
        ASSERT_TRUE(c.isValid());
        EXPECT_TRUE(c.axis.point.isEqual(tube, 1e-24));
        EXPECT_TRUE(c.axis.direction.isEqual(n, 1e-30));
        // The radius is expected to be exactly the minor radius, not merely close to it.
        EXPECT_EQ(c.radius, 1.5);
        for (const Point3d& p : pointsOf(c)) {
            EXPECT_NEAR(offTorus(p), 0, 1e-12);
        }
    }
    // An edge line as far from both tubes (along the axis) takes the negative side.
    const Circle3d tie = kTorus.circle(plane, Line3d(kCenter, kA));
    // A line along the axis itself is equally far from both tubes; the expected result is the tube
    // at kCenter - 5w.
    EXPECT_TRUE(tie.axis.point.isEqual(kCenter - w * 5, 1e-24));
}

TEST(TorusSurface, OtherPlanesGiveNoCircle) {
    const Vector3d n = kA.perpend();
    const Line3d anyLine(kCenter, n);
    // Along the axis but beside it, and oblique.
    EXPECT_FALSE(kTorus.circle(Plane(kCenter + n * 0.5, n), anyLine).isValid());
    EXPECT_FALSE(kTorus.circle(Plane(kCenter, (kA + n).normalize()), anyLine).isValid());
}
