/*
 * Tests of the TsGe geometry types against hand-worked numbers: the DXF arbitrary-axis frame,
 * matrix composition and inversion, three-point and bulge arcs, and the conversions to the
 * modeler's Point3d, Vector3d and Transf3d. The modeler conversions include views that alias the
 * same storage.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modeler/geometry/Transf3d.h"
#include "platform/host/ge/TsGeCircArc2d.h"
#include "platform/host/ge/TsGeCircArc3d.h"
#include "platform/host/ge/TsGeFacetron.h"
#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePlane.h"

namespace {

constexpr double kPi = 3.141592653589793;

void expectNear(const TsGePoint3d& a, const TsGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const TsGeVector3d& a, const TsGeVector3d& b, double tol = 1e-9) {
    expectNear(TsGePoint3d(a.x, a.y, a.z), TsGePoint3d(b.x, b.y, b.z), tol);
}

// The arbitrary-axis rule takes world Y x N when both |Nx| and |Ny| are below 1/64, and world Z x
// N otherwise. The cases straddle the threshold at 0.99 and 1.01 of it. For N = (0, 0, -1), Y x N
// gives X = (-1, 0, 0).
TEST(TsGeGeometryTest, ArbitraryAxisFrameFollowsTheOneSixtyFourthRule) {
    struct Case {
        TsGeVector3d normal;
        TsGeVector3d x;  // world Y x N below the threshold, world Z x N above it
    };
    const double t = 1.0 / 64;
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{t * 0.99, 0, 1},
         TsGeVector3d(0, 1, 0).crossProduct(TsGeVector3d(t * 0.99, 0, 1).normal())},
        {{t * 1.01, 0, 1},
         TsGeVector3d(0, 0, 1).crossProduct(TsGeVector3d(t * 1.01, 0, 1).normal())},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const TsGeVector3d x = c.normal.perpVector();
        expectNear(x, c.x.normal());
        const TsGeMatrix3d m = TsGeMatrix3d::planeToWorld(c.normal);
        TsGePoint3d o;
        TsGeVector3d ax, ay, az;
        m.getCoordSystem(o, ax, ay, az);
        expectNear(az, c.normal.normal());
        expectNear(ax, x);
        // The frame must be orthonormal and right-handed, not just have the right X and Z.
        EXPECT_NEAR(ax.dotProduct(ay), 0, 1e-12);
        EXPECT_NEAR(ax.crossProduct(ay).dotProduct(az), 1, 1e-12) << "right-handed";
    }
}

TEST(TsGeGeometryTest, MatricesComposeInvertAndMoveLikeTheirParts) {
    const TsGePoint3d center(1, 2, 3);
    // A quarter turn about Z through (1, 2, 3) takes the offset (1, 0, 0) to (0, 1, 0), so (2, 2,
    // 3) goes to (1, 3, 3).
    const TsGeMatrix3d r = TsGeMatrix3d::rotation(kPi / 2, TsGeVector3d::kZAxis, center);
    expectNear(r * TsGePoint3d(2, 2, 3), TsGePoint3d(1, 3, 3));
    // Scaling by 2.5 about a point, then rotating, then translating keeps the matrix a
    // uniform-scale similarity with determinant 2.5^3.
    const TsGeMatrix3d m = TsGeMatrix3d::translation(TsGeVector3d(5, -1, 2)) * r *
                           TsGeMatrix3d::scaling(2.5, TsGePoint3d(1, 1, 1));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(TsGeMatrix3d::kIdentity));
    EXPECT_NEAR(m.det(), 2.5 * 2.5 * 2.5, 1e-9);
    EXPECT_NEAR(m.scale(), 2.5, 1e-12);
    EXPECT_TRUE(m.isUniScaledOrtho());
    TsGeMatrix3d stretch;
    stretch.entry[0][0] = 2;
    EXPECT_FALSE(stretch.isUniScaledOrtho());
    // Mirroring in the plane z = 1 maps z = 5 to 2 * 1 - 5 = -3.
    const TsGeMatrix3d mirror = TsGeMatrix3d::mirroring(TsGePlane(TsGePoint3d(0, 0, 1), {0, 0, 1}));
    expectNear(mirror * TsGePoint3d(3, 4, 5), TsGePoint3d(3, 4, -3));
    TsGeMatrix3d singular;
    singular.entry[2][2] = 0;
    EXPECT_TRUE(singular.isSingular());
    // Inverting a singular matrix yields the identity.
    EXPECT_EQ(singular.inverse(), TsGeMatrix3d::kIdentity);
    // Vectors ignore the translation.
    expectNear(m * TsGeVector3d(1, 0, 0), TsGeVector3d(0, 2.5, 0));
}

TEST(TsGeGeometryTest, ArcThroughThreePointsPassesThroughThemInOrder) {
    const TsGePoint3d p1(3, 0, 1), p2(0, 3, 1), p3(-3, 0, 1);
    const TsGeCircArc3d arc(p1, p2, p3);
    ASSERT_FALSE(arc.isDegenerate());
    expectNear(arc.center(), TsGePoint3d(0, 0, 1));
    EXPECT_NEAR(arc.radius(), 3, 1e-12);
    expectNear(arc.startPoint(), p1);
    expectNear(arc.endPoint(), p3);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), kPi, 1e-12);
    expectNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), p2);
    EXPECT_TRUE(TsGeCircArc3d(p1, p1, p3).isDegenerate());
    // (3,0,1), (0,0,1) and (-3,0,1) lie on one line, so no circle passes through them.
    EXPECT_TRUE(TsGeCircArc3d(p1, TsGePoint3d(0, 0, 1), p3).isDegenerate()) << "collinear";
}

TEST(TsGeGeometryTest, BulgeArcsHaveTheIncludedAngleAndSide) {
    struct Case {
        double bulge;
        TsGePoint2d center;
        double radius;
    };
    // From (0, 0) to (2, 0): bulge 1 is a half circle below the chord (counter-clockwise from
    // start to end), bulge -1 the one above; tan(pi/8) a quarter circle.
    const double q = std::tan(kPi / 8);
    const Case cases[] = {{1, {1, 0}, 1},
                          {-1, {1, 0}, 1},
                          {q, {1, 1}, std::sqrt(2.0)},
                          {-q, {1, -1}, std::sqrt(2.0)}};
    for (const Case& c : cases) {
        const TsGeCircArc2d arc(TsGePoint2d(0, 0), TsGePoint2d(2, 0), c.bulge);
        EXPECT_NEAR(arc.center().x, c.center.x, 1e-12) << c.bulge;
        EXPECT_NEAR(arc.center().y, c.center.y, 1e-12) << c.bulge;
        EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
        EXPECT_EQ(arc.isClockWise(), c.bulge < 0);
        // The included angle is 4 atan|bulge|: pi for bulge 1 and pi/2 for tan(pi/8).
        EXPECT_NEAR(arc.endAng() - arc.startAng(), 4 * std::atan(std::fabs(c.bulge)), 1e-12);
        EXPECT_TRUE(arc.startPoint().isEqualTo(TsGePoint2d(0, 0), TsGeTol(1e-9, 1e-9)));
        EXPECT_TRUE(arc.endPoint().isEqualTo(TsGePoint2d(2, 0), TsGeTol(1e-9, 1e-9)));
        // The midpoint lies on the side the bulge's sign says: below the chord for a positive
        // bulge going left to right.
        const TsGePoint2d mid = arc.evalPoint((arc.startAng() + arc.endAng()) / 2);
        EXPECT_NEAR(mid.y, -c.bulge * 1.0, 1e-12) << "sagitta = bulge x half chord";
    }
}

// Conversion between modeler values and TsGe values. toTsGe and toFacetron produce new values,
// while asTsGe returns a reference over the same storage.
TEST(TsGeGeometryTest, ModelerValuesConvertBothWaysAndAgreeOnTransforms) {
    using namespace Facetron;
    const Point3d p(1.5, -2, 7);
    EXPECT_EQ(toTsGe(p), TsGePoint3d(1.5, -2, 7));
    EXPECT_EQ(toFacetron(toTsGe(Vector3d(3, 4, 5))).y, 4);
    Point3d viewed(1, 2, 3);
    asTsGe(viewed).x = 9;
    EXPECT_EQ(viewed.x, 9) << "the view is the same object";

    const TsGeMatrix3d m = TsGeMatrix3d::translation(TsGeVector3d(1, 2, 3)) *
                           TsGeMatrix3d::rotation(0.7, TsGeVector3d(1, 1, 0));
    const Transf3d t = toFacetron(m);
    Point3d q(4, 5, 6);
    q *= t;
    const TsGePoint3d expected = m * TsGePoint3d(4, 5, 6);
    EXPECT_NEAR(q.x, expected.x, 1e-12);
    EXPECT_NEAR(q.y, expected.y, 1e-12);
    EXPECT_NEAR(q.z, expected.z, 1e-12);
    EXPECT_EQ(toTsGe(t), m);
    // The matrix view is the Transf3d object itself, reinterpreted.
    EXPECT_EQ(&asTsGe(t), reinterpret_cast<const TsGeMatrix3d*>(&t));
}

}  // namespace
