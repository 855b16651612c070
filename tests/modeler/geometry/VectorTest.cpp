/*
 * Tests the modeler's vector and point types and its global tolerance: affine arithmetic, the dot
 * product (%) and cross product (*), tolerance-based equality, normalisation, perpendiculars,
 * angles, the axis choices behind 2D projections, and the integer points. Several expectations
 * rely on the default absolute tolerance gEpsAbs of 1e-8 and its square gEpsAbsSqrd. Tests that
 * change the tolerance hold a ToleranceGuard, so both globals are restored when the test ends,
 * whether it passes or throws. A tolerance of 0.0 is used wherever the arithmetic is exact in
 * binary floating point.
 */
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Facetron;

namespace {

// Compares component by component with an absolute tolerance; passing 0.0 demands bit-equal
// components, as the random-vector test does.
void expectNear(const Vector3d& a, const Vector3d& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Restores the default tolerance whatever a test does to it.
struct ToleranceGuard {
    // Captures both globals when the guard is constructed, so tests can compare against
    // guard.saved to prove that a rejected call left them untouched.
    double saved = gEpsAbs, savedSqrd = gEpsAbsSqrd;
    ~ToleranceGuard() {
        gEpsAbs = saved;
        gEpsAbsSqrd = savedSqrd;
    }
};

}  // namespace

TEST(Tolerances, SetEpsAbsKeepsTheSquareInStep) {
    ToleranceGuard guard;
    setEpsAbs(1e-6);
    EXPECT_EQ(gEpsAbs, 1e-6);
    // DOUBLE_EQ rather than EQ because 1e-6 squared is rounded and need not equal the literal
    // 1e-12 exactly.
    EXPECT_DOUBLE_EQ(gEpsAbsSqrd, 1e-12);
}

TEST(Tolerances, NonPositiveEpsilonThrowsAndChangesNothing) {
    ToleranceGuard guard;
    // NaN compares false with zero in every direction, so listing it requires setEpsAbs to reject
    // NaN as well as zero and negatives.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_THROW(
            try { setEpsAbs(bad); } catch (ErrorCode c) {
                // The inner catch checks which code was thrown, then rethrows so that EXPECT_THROW
                // still sees an ErrorCode.
                EXPECT_EQ(c, eEpsilonMustBePositive);
                throw;
            },
            ErrorCode);
        EXPECT_EQ(gEpsAbs, guard.saved);
        EXPECT_EQ(gEpsAbsSqrd, guard.savedSqrd);
    }
}

TEST(Tolerances, DerivedConstants) {
    EXPECT_DOUBLE_EQ(kHalfPi * 2, kPi);
    EXPECT_DOUBLE_EQ(kTwoPi, 2 * kPi);
    EXPECT_DOUBLE_EQ(180 * kDeg2Rad, kPi);
}

TEST(Vector3d, AffineArithmetic) {
    const Point3d p(1, 2, 3), q(4, 6, 3);
    // d is (3, 4, 0), so its length is exactly 5.
    const Vector3d d = q - p;  // point - point is a vector
    EXPECT_EQ(d.length(), 5.0);
    const Point3d r = p + d;
    EXPECT_TRUE(r.isEqual(q, 0.0));
    EXPECT_TRUE((d + p).isEqual(q, 0.0));
    // p - d = (1 - 3, 2 - 4, 3 - 0) = (-2, -2, 3).
    EXPECT_TRUE((p - d).isEqual(Point3d(-2, -2, 3), 0.0));
    EXPECT_EQ((d / 2).x, 1.5);
    EXPECT_EQ((2.0 * d).y, 8.0);
    Point3d m = p;
    m += d;
    m -= d;
    // Adding and subtracting d returns m to p = (1, 2, 3); *2 gives (2, 4, 6) and /4 gives (0.5,
    // 1, 1.5).
    m *= 2;
    m /= 4;
    EXPECT_TRUE(m.isEqual(Point3d(0.5, 1, 1.5), 0.0));
    m[2] = 7;
    EXPECT_EQ(m.z, 7);
    EXPECT_EQ(m[0], 0.5);
}

TEST(Vector3d, DotCrossAndLengths) {
    const Vector3d a(1, 2, 3), b(-2, 0.5, 4);
    // Dot product: 1*(-2) + 2*0.5 + 3*4 = 11.
    EXPECT_EQ(a % b, -2 + 1 + 12);
    const Vector3d c = a * b;
    EXPECT_NEAR(c % a, 0, 1e-12);  // the cross product is perpendicular to both factors
    EXPECT_NEAR(c % b, 0, 1e-12);
    expectNear(Vector3d::kXDir * Vector3d::kYDir, Vector3d::kZDir);
    // |a x b|^2 + (a.b)^2 = |a|^2 |b|^2 (Lagrange's identity)
    EXPECT_NEAR(c.lengthSqrd() + (a % b) * (a % b), a.lengthSqrd() * b.lengthSqrd(), 1e-9);
    // lengthRect sums the absolute components: 1 + 2 + 3 = 6.
    EXPECT_EQ(Vector3d(1, -2, 3).lengthRect(), 6);
    // The differences are (1, -2, 0): the rect distance is 1 + 2 = 3 and the squared distance is 1
    // + 4 = 5.
    EXPECT_EQ(Point3d(1, 1, 1).distRect(Point3d(0, 3, 1)), 3);
    EXPECT_EQ(Point3d(1, 1, 1).distSqrd(Point3d(0, 3, 1)), 5);
}

TEST(Vector3d, ToleranceComparisons) {
    const Point3d p(0, 0, 0);
    // The squared distance 0.81e-16 lies below gEpsAbsSqrd = 1e-16, while 2e-8 gives 4e-16, which
    // lies above it.
    EXPECT_TRUE(p.isEqual(Point3d(0.9e-8, 0, 0)));  // default is gEpsAbsSqrd
    EXPECT_FALSE(p.isEqual(Point3d(2e-8, 0, 0)));
    // The squared distance 0.0081 is below 0.01, although the plain distance 0.09 is not.
    EXPECT_TRUE(p.isEqual(Point3d(0.09, 0, 0), 0.01));  // the argument is squared
    // isEqualRect compares the sum of the absolute differences with gEpsAbs: 9e-9 passes, 1.2e-8
    // fails.
    EXPECT_TRUE(p.isEqualRect(Point3d(4e-9, 5e-9, 0)));
    EXPECT_FALSE(p.isEqualRect(Point3d(6e-9, 6e-9, 0)));
    EXPECT_TRUE(Vector3d(1e-9, 0, 0).isNull());
    EXPECT_FALSE(Vector3d(1e-9, 0, 0).isExactNull());
    // Coordinates must stay below 1e30 in magnitude: 9.9e29 passes, while 1e30 and -1e30 fail, for
    // both 2D and 3D points.
    EXPECT_TRUE(Point3d(9.9e29, -9.9e29, 0).isValid());
    EXPECT_FALSE(Point2d(1e30, 0).isValid());
    EXPECT_FALSE(Point3d(0, 0, -1e30).isValid());
}

TEST(Vector3d, Normalize) {
    // A vector shorter than the tolerance becomes exactly null instead of being scaled up.
    EXPECT_TRUE(Vector3d(1e-13, 0, 0).normalize().isExactNull());
    expectNear(Vector3d(2, 0, 0).normalize(), Vector3d(1, 0, 0));
    EXPECT_NEAR(Vector3d(3, -4, 12).normalize().length(), 1.0, 1e-15);
    EXPECT_TRUE(Vector2d(0, 0).normalize().isExactNull());
}

TEST(Vector3d, PerpendIsAUnitNormal) {
    // These two cases pin the exact direction chosen for axis-aligned inputs; the null vector
    // yields null rather than an arbitrary unit vector.
    expectNear(Vector3d(0, 0, 5).perpend(), Vector3d(1, 0, 0));
    expectNear(Vector3d(1, 0, 0).perpend(), Vector3d(0, 1, 0));
    EXPECT_TRUE(Vector3d::kNull.perpend().isExactNull());
    const Vector3d cases[] = {{1, 2, 3}, {0.01, 0.01, 1}, {-3, 0, 0.2}, {0, -1e-3, -7}};
    for (const Vector3d& v : cases) {
        const Vector3d p = v.perpend();
        EXPECT_NEAR(p.length(), 1.0, 1e-12);
        EXPECT_NEAR(p % v, 0.0, 1e-12);
    }
}

// angle is measured counter-clockwise from a to b and always lies in [0, 2*pi); a zero a or a b
// shorter than the tolerance yields 0.
TEST(Vector2d, CounterClockwiseAngle) {
    struct Case {
        Vector2d a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, kHalfPi},
        {{1, 0}, {0, -1}, 3 * kHalfPi},
        {{1, 0}, {-1, 0}, kPi},
        {{1, 0}, {1, 0}, 0},
        {{0, 1}, {1, 0}, 3 * kHalfPi},
        {{1, 1}, {-1, 1}, kHalfPi},
        {{1, 0}, {1, -1}, 7 * kPi / 4},
        {{2, 0}, {-1, -1}, 5 * kPi / 4},
        {{0, 0}, {1, 0}, 0},
        {{1, 0}, {1e-13, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.a.angle(c.b), c.angle, 1e-12) << c.a.x << "," << c.a.y;
        EXPECT_GE(c.a.angle(c.b), 0.0);
        EXPECT_LT(c.a.angle(c.b), kTwoPi);
    }
    // The perpendicular's x is minus the y of (3, 4).
    EXPECT_EQ(Vector2d(3, 4).perpend().x, -4);
}

// The 3D angle is unsigned: perpendicular gives pi/2, opposite gives pi, a same-direction vector
// of any length gives exactly 0, and a null vector gives 0.
TEST(Vector3d, UnsignedAngle) {
    EXPECT_NEAR(Vector3d(1, 0, 0).angle(Vector3d(0, 2, 0)), kHalfPi, 1e-15);
    EXPECT_EQ(Vector3d(1, 0, 0).angle(Vector3d(-3, 0, 0)), kPi);
    EXPECT_EQ(Vector3d(1, 1, 0).angle(Vector3d(2, 2, 0)), 0.0);
    EXPECT_EQ(Vector3d(1, 0, 0).angle(Vector3d::kNull), 0.0);
    EXPECT_NEAR(Vector3d(1, 0, 0).angle(Vector3d(1, 1, 0)), kPi / 4, 1e-15);
}

TEST(Vector3d, ParallelAndPerpendicular) {
    // Opposite directions count as parallel; a null vector is never parallel to anything, not even
    // to null.
    EXPECT_TRUE(Vector3d(1, 0, 0).isParallel(Vector3d(-3, 0, 0)));
    EXPECT_TRUE(Vector3d(1, 2, 3).isParallel(Vector3d(2, 4, 6)));
    EXPECT_FALSE(Vector3d(1, 2, 3).isParallel(Vector3d(2, 4, 6.001)));
    EXPECT_FALSE(Vector3d(1, 0, 0).isParallel(Vector3d::kNull));
    EXPECT_FALSE(Vector3d::kNull.isParallel(Vector3d::kNull));
    EXPECT_TRUE(Vector3d(1, 1, 0).isPerpend(Vector3d(-2, 2, 5)));
    // The dot product here is only 0.001, yet that already fails, so the perpendicularity test is
    // tight.
    EXPECT_FALSE(Vector3d(1, 1, 0).isPerpend(Vector3d(-2, 2.001, 0)));
    EXPECT_FALSE(Vector3d(1, 0, 0).isPerpend(Vector3d::kNull));
    EXPECT_TRUE(Vector2d(1, 1).isParallel(Vector2d(-1, -1)));
    EXPECT_TRUE(Vector2d(1, 1).isPerpend(Vector2d(-1, 1)));
}

// k is the axis of the largest absolute component, with ties going to z; i and j swap when that
// component is negative, so that (i, j) keeps the orientation, as (0, 0, 1) giving (0, 1, 2) and
// (0, 0, -1) giving (1, 0, 2) show.
TEST(Vector3d, OrthoPlaneKeepsOrientation) {
    struct Case {
        Vector3d v;
        int i, j, k;
    };
    const Case cases[] = {
        {{1, 2, -3}, 1, 0, 2}, {{0, 0, 1}, 0, 1, 2},  {{0, 0, -1}, 1, 0, 2},
        {{5, 1, 1}, 1, 2, 0},  {{-5, 1, 1}, 2, 1, 0}, {{1, 5, 1}, 2, 0, 1},
        {{1, -5, 1}, 0, 2, 1}, {{1, 1, 1}, 0, 1, 2},  {{1, 0, 1}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        int i, j, k;
        c.v.orthoPlane(i, j, k);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(j, c.j);
        EXPECT_EQ(k, c.k);
        // A counter-clockwise triangle seen from where v points stays counter-clockwise in (i, j).
        const Vector3d n = c.v.normalize();
        // n, u and w = n x u form a right-handed frame, so the triangle a, a + u, a + w winds
        // counter-clockwise seen from where n points.
        const Vector3d u = n.perpend(), w = n * u;
        const Point3d a = Point3d::kNull, b = a + u, d = a + w;
        const Vector2d e1 = b.toPoint2d(i, j) - a.toPoint2d(i, j);
        const Vector2d e2 = d.toPoint2d(i, j) - a.toPoint2d(i, j);
        // A positive 2D cross product of the projected edges means the winding survived the
        // projection.
        EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0.0);
    }
}

// Two tie rules on purpose: projections (orthoPlane) prefer z, then x; the Boolean's axes
// (dominantAxis) prefer x, then y. Both pair the other axes the same way.
TEST(Vector3d, DominantAxisTiesGoToTheLowerAxis) {
    struct Case {
        Vector3d v;
        int dominant, ortho;
    };
    const Case cases[] = {
        {{1, 0, 1}, 0, 2}, {{1, 1, 0}, 0, 0},  {{0, 1, 1}, 1, 2}, {{-1, 1, -1}, 0, 2},
        {{1, 1, 1}, 0, 2}, {{0, -2, 1}, 1, 1}, {{0, 0, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        // dominantAxis breaks ties towards x, then y: (1, 0, 1) gives 0, whereas orthoPlane gives
        // z for it.
        EXPECT_EQ(c.v.dominantAxis(), c.dominant) << c.v.x << " " << c.v.y << " " << c.v.z;
        int i, j, k;
        c.v.orthoPlane(i, j, k);
        EXPECT_EQ(k, c.ortho) << c.v.x << " " << c.v.y << " " << c.v.z;
        int ai, aj;
        // axesAround(k) must give the same (i, j) as orthoPlane, including the swap that depends
        // on the sign of v's component along k.
        c.v.axesAround(k, ai, aj);
        EXPECT_EQ(ai, i);
        EXPECT_EQ(aj, j);
    }
}

TEST(Vector3d, RandomFollowsTheStandardGenerator) {
    std::srand(12345);
    const Vector3d v = Vector3d::random();
    std::srand(12345);
    // random draws three rand() values in the order z, y, x and normalises them; rand never
    // returns a negative value, so every component is at least 0.
    const double z = std::rand(), y = std::rand(), x = std::rand();
    expectNear(v, Vector3d(x, y, z).normalize(), 0.0);
    for (int n = 0; n < 20; ++n) {
        const Vector3d r = Vector3d::random();
        EXPECT_NEAR(r.length(), 1.0, 1e-12);
        EXPECT_GE(r.x, 0.0);
        EXPECT_GE(r.y, 0.0);
        EXPECT_GE(r.z, 0.0);
    }
}

TEST(Vector3d, ProjectionsTo2d) {
    const Vector3d v(1, 2, 3);
    // toVector2d(k) drops axis k: dropping y from (1, 2, 3) leaves (z, x) = (3, 1), and dropping x
    // leaves (2, 3).
    EXPECT_EQ(v.toVector2d(1).x, 3);
    EXPECT_EQ(v.toVector2d(1).y, 1);
    EXPECT_EQ(v.toVector2d(0).x, 2);
    // An index of 7 yields y = 2, the same as dropping z would.
    EXPECT_EQ(v.toVector2d(7).y, 2);
    EXPECT_EQ(v.toVector2d(2, 0).x, 3);
    Vector3d w = v;
    // With no argument it returns a reference to x and y, so writing through it changes the 3D
    // vector.
    w.toVector2d().x = 9;  // in place
    EXPECT_EQ(w.x, 9);
    const Point3d p(1, 2, 3);
    EXPECT_EQ(p.toPoint2d(1).x, 3);
    EXPECT_EQ(p.toPoint2d().y, 2);
    EXPECT_EQ(Point3d(Point2d(4, 5)).z, 0);
    EXPECT_EQ(Vector3d(IntVector3d(1, -2, 3)).y, -2.0);
    EXPECT_EQ(Point3d(IntPoint3d(1, -2, 3)).z, 3.0);
}

TEST(IntPoint, ArithmeticWrapsAndCompares) {
    IntPoint3d p(1, 2, 3);
    p += IntPoint3d(1, 1, 1);
    EXPECT_EQ(p, IntPoint3d(2, 3, 4));
    // p - (2, 3, 4) is the null point, so it differs from (0, 0, 1).
    EXPECT_NE(p - IntPoint3d(2, 3, 4), IntPoint3d(0, 0, 1));
    EXPECT_EQ(-p, IntPoint3d(-2, -3, -4));
    const IntPoint2d big(2147483647, 0);
    // The largest int plus one is expected to wrap to the smallest; that value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    EXPECT_EQ((big + IntPoint2d(1, 0)).x, -2147483647 - 1);
    p.toIntPoint2d().y = 10;  // in place
    EXPECT_EQ(p[1], 10);
    EXPECT_EQ(IntPoint3d::kNull, IntPoint3d(0, 0, 0));
}
