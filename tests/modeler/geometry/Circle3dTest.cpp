#include "modeler/geometry/Circle3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "tests/support/ThrownBy.h"

using namespace Facetron;

namespace {

// Counter-clockwise angle of p about the +Z axis through c, in [0, 2 pi).
double angleAboutZ(const Point3d& p, const Point3d& c) {
    double a = std::atan2(p.y - c.y, p.x - c.x);
    return a < 0 ? a + kTwoPi : a;
}

// Whether p lies on the circle: in its plane and at its distance from the centre.
::testing::AssertionResult onCircle(const Circle3d& c, const Point3d& p, double tol = 1e-9) {
    const Vector3d n = c.axis.direction.normalize();
    const double off = (p - c.axis.point) % n;
    const double r = (p - c.axis.point).length();
    if (std::fabs(off) > tol || std::fabs(r - std::fabs(c.radius)) > tol) {
        return ::testing::AssertionFailure()
               << "off plane " << off << ", distance " << r << " for radius " << c.radius;
    }
    return ::testing::AssertionSuccess();
}

// Restores the tolerance after tests that change it.
class EpsGuard {
public:
    EpsGuard() : saved_(gEpsAbs) {}
    ~EpsGuard() { setEpsAbs(saved_); }

private:
    double saved_;
};

}  // namespace

TEST(Circle3d, NullCircleAndValidity) {
    const Circle3d null;
    EXPECT_FALSE(null.isValid());
    EXPECT_TRUE(null.axis.point.isExactNull());
    EXPECT_TRUE(null.axis.direction.isExactNull());
    EXPECT_EQ(null.radius, 0.0);

    struct Case {
        Vector3d normal;
        double radius;
        bool valid;
    } cases[] = {
        {Vector3d(0, 0, 1), 1.0, true},
        {Vector3d(0, 0, 1), -1.0, true},    // negative radius is legal
        {Vector3d(0, 0, 1), 1e-300, true},  // only exactly 0 is invalid
        {Vector3d(0, 0, 1), 0.0, false},
        {Vector3d(1e-11, 0, 0), 1.0, false},
        {Vector3d(2e-10, 0, 0), 1.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Circle3d(Line3d(Point3d(1, 2, 3), c.normal), c.radius).isValid(), c.valid)
            << c.normal.x << " " << c.radius;
    }
    // The axis is stored as given.
    const Circle3d raw(Line3d(Point3d(1, 2, 3), Vector3d(0, 0, 7)), -2);
    EXPECT_EQ(raw.axis.direction.z, 7);
    EXPECT_EQ(raw.radius, -2);
}

TEST(Circle3d, IsEqualUsesTheTolerances) {
    const Circle3d base(Line3d(Point3d(1, 2, 3), Vector3d(0, 0, 1)), 2);
    struct Case {
        Vector3d dc, dn;
        double dr;
        bool equal;
    } cases[] = {
        {Vector3d(0, 0, 0), Vector3d(0, 0, 0), 0, true},
        {Vector3d(0.9e-8, 0, 0), Vector3d(0, 0, 0), 0, true},
        {Vector3d(1.1e-8, 0, 0), Vector3d(0, 0, 0), 0, false},
        {Vector3d(0, 0, 0), Vector3d(0.9e-10, 0, 0), 0, true},
        {Vector3d(0, 0, 0), Vector3d(1.1e-10, 0, 0), 0, false},
        {Vector3d(0, 0, 0), Vector3d(0, 0, 0), 0.9e-8, true},
        {Vector3d(0, 0, 0), Vector3d(0, 0, 0), -1.1e-8, false},
        {Vector3d(0, 0, 0), Vector3d(0, 0, -2), 0, false},  // opposite normal
        {Vector3d(0, 0, 0), Vector3d(0, 0, 0), -4, false},  // opposite sense
    };
    for (const Case& c : cases) {
        const Circle3d other(Line3d(base.axis.point + c.dc, base.axis.direction + c.dn),
                             base.radius + c.dr);
        EXPECT_EQ(base.isEqual(other), c.equal) << c.dc.x << " " << c.dn.x << " " << c.dr;
        EXPECT_EQ(other.isEqual(base), c.equal);
    }
}

TEST(Circle3d, TwoPointCircleLiesOnBothPointsOnTheChosenSide) {
    const Point3d p1(1, 2, 3), p2(4, 6, 3);  // 5 apart
    const Vector3d normals[] = {Vector3d(0, 0, 2), Vector3d(0, 0, -1), Vector3d(-4, 3, 1)};
    for (const Vector3d& n0 : normals) {
        // Project the points into a plane with this normal so that both lie on a circle.
        const Vector3d n = n0.normalize();
        const Point3d q1 = p1, q2 = p2 - n * ((p2 - p1) % n);
        const double d = q1.dist(q2);
        for (double r : {2.6, -2.6, 10.0, d / 2}) {
            for (bool flag : {true, false}) {
                const Circle3d c(q1, q2, n0, r, flag);
                EXPECT_TRUE(c.axis.direction.isEqual(n, 1e-30));
                EXPECT_EQ(c.radius, r);
                EXPECT_TRUE(onCircle(c, q1));
                EXPECT_TRUE(onCircle(c, q2));
                // The counter-clockwise sweep about the normal from q1 to q2.
                const Vector3d a = q1 - c.axis.point, b = q2 - c.axis.point;
                double sweep = std::atan2((a * b) % n, a % b);
                if (sweep < 0) {
                    sweep += kTwoPi;
                }
                if (std::fabs(r) > d / 2 + 1e-9) {
                    EXPECT_EQ(sweep < kPi, flag) << r << " " << flag;
                } else {
                    EXPECT_TRUE(c.axis.point.isEqual(q1 + (q2 - q1) * 0.5));
                }
            }
        }
    }
}

TEST(Circle3d, TwoPointCircleLimitsAndChecks) {
    const Point3d p1(0, 0, 0), p2(2, 0, 0);
    const Vector3d z(0, 0, 1);
    // A diameter apart, and just within tolerance of it: the centre is the midpoint.
    EXPECT_TRUE(Circle3d(p1, p2, z, 1, true).axis.point.isEqual(Point3d(1, 0, 0), 0));
    EXPECT_TRUE(
        Circle3d(p1, p2, z, 1 - 0.4 * gEpsAbs, false).axis.point.isEqual(Point3d(1, 0, 0), 0));
    EXPECT_EQ(thrownBy([&] { Circle3d(p1, Point3d(2 + 2 * gEpsAbs, 0, 0), z, 1, true); }),
              eRadiusTooSmall);
    EXPECT_EQ(thrownBy([&] { Circle3d(p1, Point3d(2 + 2 * gEpsAbs, 0, 0), z, -1, true); }),
              eRadiusTooSmall);

    // The checks come in order: radius, normal, distance.
    const Point3d far(100, 0, 0);
    struct Case {
        Vector3d normal;
        double radius;
        ErrorCode code;
    } cases[] = {
        {Vector3d::kNull, 0.0, eRadiusMustNotBeZero},
        {Vector3d::kNull, -gEpsAbs, eRadiusMustNotBeZero},
        {Vector3d(1e-11, 0, 0), 1.0, eNullNormalVector},
        {z, 1.0, eRadiusTooSmall},
        {z, 50.0, eOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { Circle3d(p1, far, c.normal, c.radius, true); }), c.code)
            << c.radius;
    }
}

TEST(Circle3d, TouchingCircleTouchesBothSidesFromInside) {
    // Rigid placements of a corner, covering planes whose dominant normal coordinate is negative.
    const Transf3d placements[] = {
        Transf3d(),
        Transf3d::rotation(Line3d(Point3d(1, 2, 3), Vector3d(1, 0, 0)), 2.5),
        Transf3d::rotation(Line3d(Point3d(-1, 0, 4), Vector3d(1, -2, 0.5)), 1.1),
        Transf3d::rotation(Line3d(Point3d(0, 5, 0), Vector3d(0, 1, 0)), -kHalfPi),
    };
    struct Corner {
        Point3d p1, p2, p3;
        double r;
    } corners[] = {
        {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 10, 0), 2},   // left turn
        {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, -10, 0), 2},  // right turn
        {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(0, 1, 0), 0.3},   // sharp
        {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(20, 0.5, 0), 5},  // nearly straight
    };
    for (const Transf3d& t : placements) {
        for (const Corner& k : corners) {
            const Point3d p1 = t * k.p1, p2 = t * k.p2, p3 = t * k.p3;
            const Circle3d c(p1, p2, p3, k.r);
            const Vector3d n = ((p2 - p1) * (p3 - p2)).normalize();
            EXPECT_TRUE(c.axis.direction.isEqual(n, 1e-24));
            EXPECT_EQ(c.radius, k.r);
            EXPECT_NEAR((c.axis.point - p2) % n, 0, 1e-9);
            // At the radius from both side lines, on the inside (left, seen against n).
            const Line3d side1(p1, p2), side2(p2, p3);
            EXPECT_NEAR(side1.dist(c.axis.point), k.r, 1e-9);
            EXPECT_NEAR(side2.dist(c.axis.point), k.r, 1e-9);
            EXPECT_GT(((p2 - p1) * (c.axis.point - p1)) % n, 0);
            EXPECT_GT(((p3 - p2) * (c.axis.point - p2)) % n, 0);
            // Counter-clockwise from the touching point on p1p2 to the one on p2p3.
            const Vector3d a = side1.project(c.axis.point) - c.axis.point;
            const Vector3d b = side2.project(c.axis.point) - c.axis.point;
            EXPECT_GE((a * b) % n, -1e-9);
        }
    }
    // Placement does not change the result: the circle moves with the corner.
    const Transf3d t = placements[2];
    Circle3d c(Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 10, 0), 2);
    EXPECT_TRUE(c.axis.point.isEqual(Point3d(8, 2, 0), 1e-24));
    c *= t;
    EXPECT_TRUE(c.isEqual(
        Circle3d(t * Point3d(0, 0, 0), t * Point3d(10, 0, 0), t * Point3d(10, 10, 0), 2)));
}

TEST(Circle3d, TouchingCircleChecksInOrder) {
    const Point3d a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), onLine(2, 0, 0);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, onLine, 0.0); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, c, -1.0); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, c, gEpsAbs); }), eRadiusMustBePositive);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, onLine, 1.0); }), ePointsAreColinearOrCoincident);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, a, c, 1.0); }), ePointsAreColinearOrCoincident);
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, Point3d(0, 0, 0), 1.0); }),
              ePointsAreColinearOrCoincident);  // turning straight back
    EXPECT_EQ(thrownBy([&] { Circle3d(a, b, c, 1.0); }), eOk);

    // With a coarse tolerance, sides short enough to pass the normal test no longer
    // intersect in the projection.
    EpsGuard guard;
    setEpsAbs(1e-4);
    EXPECT_EQ(thrownBy([&] {
                  Circle3d(Point3d(0, 0, 0), Point3d(1e-5, 0, 0), Point3d(1e-5, 1e-5, 0), 1.0);
              }),
              eCannotCreateTouchingCircle);
}

TEST(Circle3d, TransformedCircleIsTheCircleOfTransformedPoints) {
    const Circle3d c(Point3d(1, 0, 0), Point3d(0, 3, -2), Vector3d(1, 1, 1), 2.5, true);
    const Transf3d transforms[] = {
        Transf3d::translation(Vector3d(3, -2, 7)),
        Transf3d::rotation(Line3d(Point3d(1, 1, 0), Vector3d(0, 1, 1)), 0.7),
        Transf3d::scaling(Point3d(4, 0, 0), 2.5),
        Transf3d::mirroring(Plane(Point3d(0, 0, 1), Vector3d(1, 2, 0))),
        Transf3d::scaling(Point3d(0, 0, 0), 0.5) *
            Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)), 2),
    };
    Point3d pts[10];
    const int n = c.tessellate(8, true, Point3d(1, 0, 0), Point3d(1, 0, 0), pts);
    for (const Transf3d& t : transforms) {
        Circle3d moved = c;
        moved *= t;
        EXPECT_TRUE(moved.isValid());
        EXPECT_NEAR(moved.axis.direction.length(), 1, 1e-15);
        EXPECT_TRUE(moved.axis.point.isEqual(t * c.axis.point));
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(onCircle(moved, t * pts[i]));
        }
        // The normal follows the transformation, mirrors included.
        EXPECT_GT(moved.axis.direction % (t * c.axis.direction), 0);
    }
}

TEST(Circle3d, TessellateQuarterCircle) {
    const Circle3d unit(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1);
    Point3d out[10];
    const Point3d s(1, 0, 0), e(0, 1, 0);
    ASSERT_EQ(unit.tessellate(8, true, s, e, out), 3);
    EXPECT_TRUE(out[0].isEqual(s, 0));
    EXPECT_TRUE(out[1].isEqual(Point3d(std::sqrt(0.5), std::sqrt(0.5), 0)));
    EXPECT_TRUE(out[2].isEqual(e, 0));

    ASSERT_EQ(unit.tessellate(8, false, s, e, out), 7);
    const double degrees[] = {315, 270, 225, 180, 135};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(angleAboutZ(out[i + 1], Point3d::kNull), degrees[i] * kDeg2Rad, 1e-12);
    }
    EXPECT_TRUE(out[6].isEqual(e, 0));

    // A negative radius turns the other way round.
    const Circle3d reversed(unit.axis, -1);
    Point3d rev[10];
    ASSERT_EQ(reversed.tessellate(8, true, s, e, rev), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(rev[i].isEqual(out[i]));
    }
}

TEST(Circle3d, TessellateFullTurn) {
    const Circle3d c(Line3d(Point3d(2, 1, 5), Vector3d(0, 0, 3)), 2);
    Point3d out[26];
    // Off the grid: start, all 24 grid points, end.
    const Point3d off = c.axis.point + Vector3d(2 * std::cos(0.1), 2 * std::sin(0.1), 0);
    ASSERT_EQ(c.tessellate(24, true, off, off, out), 26);
    // On the grid: the grid point at the start is not repeated and the one at the end is
    // replaced by the end.
    const Point3d on = c.axis.point + Vector3d(0, 2, 0);
    const int n = c.tessellate(24, false, on, on, out);
    ASSERT_EQ(n, 25);
    EXPECT_TRUE(out[0].isEqual(on, 0));
    EXPECT_TRUE(out[n - 1].isEqual(on, 0));
    for (int i = 0; i + 1 < n; ++i) {
        // Equal chords, turning clockwise about the normal.
        EXPECT_NEAR(out[i].dist(out[i + 1]), 4 * std::sin(kPi / 24), 1e-12);
        EXPECT_LT(((out[i] - c.axis.point) * (out[i + 1] - c.axis.point)).z, 0);
    }
}

TEST(Circle3d, TessellateNearGridPoints) {
    const Circle3d unit(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1);
    Point3d out[10];
    const double tiny = 1e-10;
    // A start just short of a grid point in the direction of travel.
    const Point3d s(std::cos(kPi / 4 - tiny), std::sin(kPi / 4 - tiny), 0);
    ASSERT_EQ(unit.tessellate(8, true, s, Point3d(-1, 0, 0), out), 4);
    EXPECT_NEAR(angleAboutZ(out[1], Point3d::kNull), kHalfPi, 1e-12);
    EXPECT_NEAR(angleAboutZ(out[2], Point3d::kNull), 3 * kPi / 4, 1e-12);
    EXPECT_TRUE(out[3].isEqual(Point3d(-1, 0, 0), 0));
    // An end just past a grid point: the grid point gives way to the end.
    const Point3d e(std::cos(kHalfPi + tiny), std::sin(kHalfPi + tiny), 0);
    ASSERT_EQ(unit.tessellate(8, true, Point3d(1, 0, 0), e, out), 3);
    EXPECT_TRUE(out[2].isEqual(e, 0));
    // Start and end within tolerance but not equal still give start and end.
    ASSERT_EQ(unit.tessellate(8, true, s, Point3d(std::cos(kPi / 4), std::sin(kPi / 4), 0), out),
              2);
}

TEST(Circle3d, ArcsOfOneCircleShareTheirGrid) {
    const Circle3d c(Line3d(Point3d(1, -2, 0.5), Vector3d(1, 2, -2)), 3);
    const int approx = 16;
    std::vector<Point3d> full(approx + 2);
    const Transf3d frame(c.axis);
    auto at = [&](double a) { return frame * Point3d(3 * std::cos(a), 3 * std::sin(a), 0); };
    const int nFull = c.tessellate(approx, true, at(0.05), at(0.05), full.data());
    ASSERT_EQ(nFull, approx + 2);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    for (int trial = 0; trial < 200; ++trial) {
        const bool ccw = trial % 2 == 0;
        const Point3d s = at(angle(rng)), e = at(angle(rng));
        // Exactly the room the caller must provide, so overruns show under the sanitizers.
        std::vector<Point3d> arc(approx + 2);
        const int n = c.tessellate(approx, ccw, s, e, arc.data());
        ASSERT_GE(n, 2);
        ASSERT_LE(n, approx + 2);
        EXPECT_TRUE(arc[0].isEqual(s, 0));
        EXPECT_TRUE(arc[n - 1].isEqual(e, 0));
        for (int i = 1; i + 1 < n; ++i) {
            EXPECT_TRUE(onCircle(c, arc[i]));
            bool shared = false;
            for (int j = 1; j + 1 < nFull; ++j) {
                shared = shared || arc[i].isEqual(full[j], 1e-18);
            }
            EXPECT_TRUE(shared) << trial << " " << i;
        }
        for (int i = 0; i + 1 < n; ++i) {
            const double turn =
                ((arc[i] - c.axis.point) * (arc[i + 1] - c.axis.point)) % c.axis.direction;
            EXPECT_TRUE(ccw ? turn > 0 : turn < 0) << trial << " " << i;
        }
    }
}

TEST(Circle3d, TessellateChecksInOrder) {
    const Line3d z(Point3d(0, 0, 0), Vector3d(0, 0, 1));
    Point3d out[8];
    const Point3d s(1, 0, 0);
    EXPECT_EQ(thrownBy([&] { Circle3d(z, 0.5 * gEpsAbs).tessellate(8, true, s, s, out); }),
              eRadiusMustNotBeZero);
    EXPECT_EQ(thrownBy([&] { Circle3d(z, -0.5 * gEpsAbs).tessellate(2, true, s, s, out); }),
              eRadiusMustNotBeZero);
    EXPECT_EQ(thrownBy([&] { Circle3d(z, 1).tessellate(3, true, s, s, out); }),
              eApproximationMustBeAtLeastFour);
    EXPECT_EQ(thrownBy([&] { Circle3d(z, 1).tessellate(4, true, s, s, out); }), eOk);
}
