/*
 * Tests Transf3d, a row-major 4x4 matrix of doubles that acts on points, vectors and lines: its
 * constructors from frames, lines and viewing setups, the rotation, scaling, stretching,
 * mirroring, align and projectOn factories, products, inversion, perspective projection, the
 * classification predicates, save and restore, and the static isError flag. Helpers compare points
 * within a tolerance, take the largest entry difference of two matrices, build a matrix from
 * sixteen row-major entries and supply rigid motions and sample points reused across tests.
 * Because isError is process-wide, tests that check it first set it to the opposite value, so the
 * result proves the operation itself cleared or set it.
 */
#include "modeler/geometry/Transf3d.h"

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/SaveRestoreCallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace Facetron;

namespace {

// Absolute tolerance used when a test gives none; tests with large coordinates pass a tolerance
// scaled by 1 + length instead.
constexpr double kTol = 1e-9;

// Compares by Euclidean distance, so the tolerance bounds the whole offset and not each
// coordinate; on failure both points are printed.
void expectNear(const Point3d& a, const Point3d& b, double tol = kTol) {
    EXPECT_LE(a.dist(b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                              << b.y << ", " << b.z << ")";
}

void expectNear(const Vector3d& a, const Vector3d& b, double tol = kTol) {
    // Vectors reuse the point comparison through Point3d's constructor from a vector.
    expectNear(Point3d(a), Point3d(b), tol);
}

double maxDiff(const Transf3d& a, const Transf3d& b) {
    double d = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Keeps the largest absolute entry difference; a result of exactly 0 means every entry
            // matches, which several tests require.
            d = std::fmax(d, std::fabs(a(i, j) - b(i, j)));
        }
    }
    return d;
}

Transf3d entries(const double (&e)[16]) {
    Transf3d t;
    for (int i = 0; i < 16; ++i) {
        // e is read row by row: e[4] goes to (1,0) and e[12..15] fill row three.
        t(i / 4, i % 4) = e[i];
    }
    return t;
}

// A handful of rigid motions in general position (rotation about a skew axis, then a shift).
std::vector<Transf3d> rigidMotions() {
    std::vector<Transf3d> out;
    const Line3d axes[] = {Line3d(Point3d(1, 2, 3), Vector3d(1, 1, 1)),
                           Line3d(Point3d(-4, 0, 2), Vector3d(0.2, -1, 0.5)),
                           Line3d(Point3d(0, 0, 0), Vector3d(0, 0, -2)),
                           Line3d(Point3d(7, -3, 1), Vector3d(3, 0.1, 0))};
    const double angles[] = {0.3, 2.5, -1.2, 3.14159};
    for (int i = 0; i < 4; ++i) {
        // The translation is on the left, so each motion rotates about its axis first and then
        // shifts by (i, -2i, 0.5).
        out.push_back(Transf3d::translation(Vector3d(i, -2.0 * i, 0.5)) *
                      Transf3d::rotation(axes[i], angles[i]));
    }
    return out;
}

// The last point has coordinates in the hundreds, so checks on it scale their tolerance by the
// point's length.
const Point3d kSamplePoints[] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(-3, 2, 7),
                                 Point3d(0.25, -8, 1.5), Point3d(100, 200, -300)};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TEST(Transf3d, DefaultIsTheIdentity) {
    EXPECT_TRUE(Transf3d().isIdentity());
    EXPECT_TRUE(Transf3d::kIdentity.isIdentity());
    Transf3d t;
    t(1, 3) = 1e-300;
    EXPECT_FALSE(t.isIdentity());  // the comparison is exact
}

TEST(Transf3d, EntriesAreRowMajorWithTheTranslationInColumnThree) {
    const Transf3d t = Transf3d::translation(Vector3d(4, 5, 6));
    // The translation sits in column three of rows zero to two, and origin() reads that column.
    EXPECT_EQ(t(0, 3), 4);
    EXPECT_EQ(t(1, 3), 5);
    EXPECT_EQ(t(2, 3), 6);
    EXPECT_EQ(t.origin().x, 4);
    // A point alone gives a pure translation to it: (1,1,1) moves to (5,6,7).
    expectNear(Transf3d(Point3d(4, 5, 6)) * Point3d(1, 1, 1), Point3d(5, 6, 7));
}

TEST(Transf3d, FourAxisFrameNormalisesTheColumns) {
    // The origin and three axis vectors become the columns, each normalised, so the lengths 2, 3
    // and 5 all become 1.
    const Transf3d t(Point3d(1, 2, 3), Vector3d(2, 0, 0), Vector3d(0, 0, 3), Vector3d(0, -5, 0));
    Point3d o;
    Vector3d x, y, z;
    t.getCoordSystem(o, x, y, z);
    expectNear(o, Point3d(1, 2, 3));
    expectNear(x, Vector3d(1, 0, 0));
    expectNear(y, Vector3d(0, 0, 1));
    expectNear(z, Vector3d(0, -1, 0));
    // Local (1, 1, 1) lands at origin + x + y + z.
    expectNear(t * Point3d(1, 1, 1), Point3d(2, 1, 4));
    // getCoordSystem does not normalise.
    Transf3d s = Transf3d::scaling(Point3d::kNull, 3.0);
    s.getCoordSystem(o, x, y, z);
    expectNear(x, Vector3d(3, 0, 0));
}

TEST(Transf3d, TwoDirectionFrameIsRightHandedAndOrthonormal) {
    struct Case {
        Vector3d x, y;
    };
    const Case cases[] = {{Vector3d(1, 0, 0), Vector3d(0, 1, 0)},
                          {Vector3d(3, 0, 0), Vector3d(1, 1, 0)},
                          {Vector3d(1, 2, 3), Vector3d(-2, 0.5, 4)},
                          {Vector3d(0, 0, -1), Vector3d(1, 1, 1)}};
    for (const Case& c : cases) {
        // Set beforehand so the check below proves the constructor cleared it.
        Transf3d::isError = true;
        const Transf3d t(Point3d(1, -2, 3), c.x, c.y);
        EXPECT_FALSE(Transf3d::isError);
        Point3d o;
        Vector3d x, y, z;
        t.getCoordSystem(o, x, y, z);
        expectNear(o, Point3d(1, -2, 3));
        // x is the first direction normalised; y is the part of the second direction perpendicular
        // to x, normalised; z = x * y makes the frame right-handed.
        expectNear(x, c.x.normalize());
        EXPECT_NEAR(x.length(), 1, kTol);
        EXPECT_NEAR(y.length(), 1, kTol);
        EXPECT_NEAR(x % y, 0, kTol);
        expectNear(x * y, z);
        // For x = (1,0,0) and input (1,1,0), the perpendicular part is (0,1,0), so y is (0,1,0)
        // and y % input is 1.
        EXPECT_NEAR(y % c.y, (c.y - x * (x % c.y)).length(), kTol);  // y leans toward the input
        EXPECT_FALSE(t.isMirror());
    }
}

TEST(Transf3d, TwoDirectionFrameOfParallelOrNullDirectionsIsTheIdentity) {
    const Vector3d bad[][2] = {{Vector3d(1, 0, 0), Vector3d(2, 0, 0)},
                               {Vector3d(1, 0, 0), Vector3d(-1, 0, 0)},
                               {Vector3d(1, 0, 0), Vector3d(0, 0, 0)},
                               {Vector3d(0, 0, 0), Vector3d(0, 1, 0)}};
    for (const auto& b : bad) {
        // Cleared beforehand so the check below proves the constructor set it.
        Transf3d::isError = false;
        const Transf3d t(Point3d(5, 6, 7), b[0], b[1]);
        EXPECT_TRUE(Transf3d::isError);
        EXPECT_TRUE(t.isIdentity());  // not even the translation
    }
}

TEST(Transf3d, LineFrameHasItsZAxisAlongTheLine) {
    const Line3d lines[] = {Line3d(Point3d(1, 2, 3), Vector3d(0, 0, 5)),
                            Line3d(Point3d(0, 0, 0), Vector3d(1, 0, 0)),
                            Line3d(Point3d(-1, 4, 2), Vector3d(1, -2, 0.3))};
    for (const Line3d& l : lines) {
        Transf3d::isError = true;
        // The line's point becomes the origin and its normalised direction the z column.
        const Transf3d t(l);
        EXPECT_FALSE(Transf3d::isError);
        Point3d o;
        Vector3d x, y, z;
        t.getCoordSystem(o, x, y, z);
        expectNear(o, l.point);
        expectNear(z, l.direction.normalize());
        // x must equal perpend() of the direction as returned, so perpend() yields a unit vector
        // here and any change to it changes these frames.
        expectNear(x, l.direction.perpend());
        expectNear(y, z * x);
        EXPECT_TRUE(t.isEqualScalingOrthogonal());
        EXPECT_FALSE(t.isMirror());
    }
    // A null direction sets isError and leaves only a translation to the line's point, matched
    // entry for entry.
    const Transf3d t(Line3d(Point3d(1, 2, 3), Vector3d::kNull));
    EXPECT_TRUE(Transf3d::isError);
    EXPECT_EQ(maxDiff(t, Transf3d(Point3d(1, 2, 3))), 0);
}

// ---------------------------------------------------------------------------------------------
// Factories

TEST(Transf3d, RotationQuarterTurnAboutZ) {
    // The angle follows the right-hand rule about the axis direction: a quarter turn about +z
    // takes x to y and y to -x.
    const Transf3d r = Transf3d::rotation(Line3d::kZAxis, kHalfPi);
    expectNear(r * Point3d(1, 0, 0), Point3d(0, 1, 0));
    expectNear(r * Point3d(0, 1, 0), Point3d(-1, 0, 0));
    // About a shifted axis the axis point stays and the rest turns about it.
    const Transf3d s = Transf3d::rotation(Line3d(Point3d(1, 1, 0), Vector3d(0, 0, 2)), kHalfPi);
    // (2,1,5) is one unit along x from the axis at (1,1); a quarter turn puts it one unit along y,
    // at (1,2), with z unchanged.
    expectNear(s * Point3d(2, 1, 5), Point3d(1, 2, 5));
}

TEST(Transf3d, RotationPreservesLengthsAnglesAndTheAxis) {
    const Line3d axes[] = {Line3d(Point3d(1, 2, 3), Vector3d(1, 1, 1)),
                           Line3d(Point3d(0, -1, 0), Vector3d(0.001, 0.002, -1)),
                           Line3d(Point3d(5, 5, 5), Vector3d(-3, 2, 0))};
    const double angles[] = {0.0, 0.7, -2.0, kPi, 5.5};
    for (const Line3d& axis : axes) {
        for (double a : angles) {
            // Each rotation must be rigid, non-mirroring and valid, and fix every point of its
            // axis.
            const Transf3d r = Transf3d::rotation(axis, a);
            EXPECT_TRUE(r.isEqualScalingOrthogonal());
            EXPECT_FALSE(r.isMirror());
            EXPECT_TRUE(r.isValid());
            expectNear(r * axis.point, axis.point);
            expectNear(r * (axis.point + axis.direction * 3.0), axis.point + axis.direction * 3.0);
            for (const Point3d& p : kSamplePoints) {
                for (const Point3d& q : kSamplePoints) {
                    // Distances must be kept, with the tolerance growing with the distance between
                    // the two sample points.
                    EXPECT_NEAR((r * p).dist(r * q), p.dist(q), 1e-9 * (1 + p.dist(q)));
                    const Vector3d u = p - axis.point, v = q - axis.point;
                    // Dot products of offsets from the axis point must be kept too, so angles are
                    // preserved.
                    EXPECT_NEAR((r * u) % (r * v), u % v, 1e-9 * (1 + u.length() * v.length()));
                }
            }
            // Right-hand rule: the turn of a perpendicular vector has a positive component
            // along the axis for angles in (0, pi).
            const Vector3d w = axis.direction.perpend();
            // w is a unit vector perpendicular to the axis, so w * (r * w) is sin(a) times the
            // unit axis, and the dot product gives sin(a) with its sign, also for negative angles
            // and those past pi.
            const double turn = (w * (r * w)) % axis.direction.normalize();
            EXPECT_NEAR(turn, std::sin(a), kTol);
            // Turning back undoes it.
            const Transf3d back = Transf3d::rotation(axis, -a) * r;
            // Rotating by -a after a about the same axis must give the identity to 1e-12.
            EXPECT_LT(maxDiff(back, Transf3d()), 1e-12);
        }
    }
}

TEST(Transf3d, Scaling) {
    // Uniform scaling by 2 about (1,1,1): the origin's offset (-1,-1,-1) doubles to (-2,-2,-2),
    // landing at (-1,-1,-1).
    const Transf3d s = Transf3d::scaling(Point3d(1, 1, 1), 2.0);
    expectNear(s * Point3d(1, 1, 1), Point3d(1, 1, 1));
    expectNear(s * Point3d(0, 0, 0), Point3d(-1, -1, -1));
    EXPECT_TRUE(s.isEqualScalingOrthogonal());
    const Transf3d n = Transf3d::scaling(Point3d(1, 2, 3), Vector3d(2, 3, -1));
    expectNear(n * Point3d(1, 2, 3), Point3d(1, 2, 3));
    // Per-axis factors about (1,2,3): the offset (1,1,1) becomes (2,3,-1) and lands at (3,5,2);
    // the negative factor makes this a mirror.
    expectNear(n * Point3d(2, 3, 4), Point3d(3, 5, 2));
    EXPECT_TRUE(n.isMirror());
    EXPECT_FALSE(n.isEqualScalingOrthogonal());
}

TEST(Transf3d, StretchingAlongZ) {
    // Stretching along a line scales by the direction's length, 3 here, along it and leaves the
    // plane through the line's point perpendicular to it fixed.
    const Transf3d s = Transf3d::stretching(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)));
    expectNear(s * Point3d(1, 1, 1), Point3d(1, 1, 3));
    // With the stretch along a coordinate axis the columns stay perpendicular, and stretchVector
    // reports the stretched column (0,0,3).
    expectNear(s.stretchVector(), Vector3d(0, 0, 3));
    EXPECT_FALSE(s.isEqualScalingOrthogonal());
    EXPECT_TRUE(s.isOrthogonal());
}

TEST(Transf3d, StretchingFixesThePlaneAndScalesAlongTheDirection) {
    // |(1,2,2)| = 3, so heights above the fixed plane triple.
    const Line3d l(Point3d(1, -2, 0.5), Vector3d(1, 2, 2));  // length 3
    const Transf3d s = Transf3d::stretching(l);
    EXPECT_FALSE(Transf3d::isError);
    const Vector3d u = l.direction.normalize();
    const Vector3d v = u.perpend(), w = u * v;
    for (const Point3d& p : kSamplePoints) {
        // h is the signed height along the unit direction; the image must have height 3h and no
        // motion across v or w.
        const double h = u % (p - l.point);  // height above the fixed plane
        const Point3d q = s * p;
        EXPECT_NEAR(u % (q - l.point), 3 * h, 1e-9 * (1 + std::fabs(h)));
        EXPECT_NEAR(v % (q - p), 0, 1e-9 * (1 + p.length()));
        EXPECT_NEAR(w % (q - p), 0, 1e-9 * (1 + p.length()));
    }
    // Along a skew direction the axis columns are no longer perpendicular, so no single
    // column carries the stretch.
    EXPECT_FALSE(s.isOrthogonal());
    expectNear(s.stretchVector(), Vector3d::kNull);
}

TEST(Transf3d, MirroringInTheHorizontalPlane) {
    // The plane (0,0,1) with d = -1 is z = 1; the origin, one unit below it, goes one unit above,
    // to (0,0,2).
    const Transf3d m = Transf3d::mirroring(Plane(Vector3d(0, 0, 1), -1));  // z = 1
    expectNear(m * Point3d(0, 0, 0), Point3d(0, 0, 2));
    expectNear(m * Point3d(3, 4, 1), Point3d(3, 4, 1));
    EXPECT_TRUE(m.isMirror());
    EXPECT_TRUE(m.isEqualScalingOrthogonal());
}

TEST(Transf3d, MirroringTwiceIsTheIdentity) {
    const Plane planes[] = {Plane(Point3d(1, 2, 3), Vector3d(1, 1, 1)),
                            Plane(Point3d(0, 0, 0), Vector3d(0, 1, 0)),
                            Plane(Point3d(-5, 2, 0), Vector3d(0.01, 0, 1))};
    for (const Plane& pl : planes) {
        const Transf3d m = Transf3d::mirroring(pl);
        EXPECT_FALSE(Transf3d::isError);
        // Mirroring in the same plane twice must give the identity to 1e-12.
        EXPECT_LT(maxDiff(m * m, Transf3d()), 1e-12);
        for (const Point3d& p : kSamplePoints) {
            // A mirrored point has the negated signed distance and the same foot on the plane.
            EXPECT_NEAR(pl.dist(m * p), -pl.dist(p), 1e-9 * (1 + p.length()));
            expectNear(pl.project(m * p), pl.project(p), 1e-9 * (1 + p.length()));
        }
    }
}

TEST(Transf3d, AlignMapsTheFirstFrameOntoTheSecond) {
    const Point3d p1(1, 2, 3), p2(-4, 0, 7);
    const Vector3d x1(1, 1, 0), y1(0, 1, 2), x2(0, 0, -3), y2(1, 0.5, 1);
    // align maps the frame at p1 spanned by x1, y1 onto the frame at p2 spanned by x2, y2.
    const Transf3d t = Transf3d::align(p1, x1, y1, p2, x2, y2);
    EXPECT_FALSE(Transf3d::isError);
    expectNear(t * p1, p2);
    // Since t is rigid, the unit x1 goes to the unit x2.
    expectNear(t * x1.normalize(), x2.normalize());
    // The plane of x1, y1 goes to that of x2, y2, same side.
    expectNear((t * (x1 * y1)).normalize(), (x2 * y2).normalize());
    EXPECT_TRUE(t.isEqualScalingOrthogonal());
    EXPECT_FALSE(t.isMirror());
    // Equivalently: frame B equals t times frame A.
    const Transf3d a(p1, x1, y1), b(p2, x2, y2);
    // t therefore acts as b times the inverse of a, with a and b built by the two-direction frame
    // constructor.
    EXPECT_LT(maxDiff(t * a, b), 1e-12);
}

TEST(Transf3d, AlignByPointsAndByOneDirection) {
    const Point3d a1(0, 0, 0), a2(2, 0, 0), a3(0, 5, 0);
    const Point3d b1(1, 1, 1), b2(1, 4, 1), b3(1, 1, 9);
    // Point form: a2 - a1 and a3 - a1 give the source directions, b2 - b1 = (0,3,0) and b3 - b1 =
    // (0,0,8) the destination; (1,0,0) moves one unit along (0,1,0) to (1,2,1), and (0,1,0) one
    // unit along (0,0,1) to (1,1,2).
    const Transf3d t = Transf3d::align(a1, a2, a3, b1, b2, b3);
    expectNear(t * a1, b1);
    expectNear(t * Point3d(1, 0, 0), Point3d(1, 2, 1));
    expectNear(t * Point3d(0, 1, 0), Point3d(1, 1, 2));

    struct Case {
        Vector3d a, b;
    };
    const Case cases[] = {{Vector3d(1, 0, 0), Vector3d(0, 1, 0)},
                          {Vector3d(1, 2, 3), Vector3d(1, 2, 3)},   // parallel
                          {Vector3d(0, 0, 1), Vector3d(0, 0, -4)},  // opposite
                          {Vector3d(1, -1, 0.5), Vector3d(-2, 0.3, 1)}};
    for (const Case& c : cases) {
        // The one-direction form must still give a rigid, non-mirroring map for parallel and
        // opposite pairs, where a * b is null and there is no common normal.
        const Transf3d s = Transf3d::align(a1, c.a, b1, c.b);
        expectNear(s * a1, b1);
        expectNear(s * c.a.normalize(), c.b.normalize());
        EXPECT_TRUE(s.isEqualScalingOrthogonal());
        EXPECT_FALSE(s.isMirror());
        const Vector3d n = c.a * c.b;
        // Only pairs whose common normal is longer than the squared-length threshold gEpsNorSqrd
        // have a normal to check.
        if (n.lengthSqrd() > gEpsNorSqrd) {
            expectNear(s * n.normalize(), n.normalize());  // the common normal is kept
        }
    }
}

TEST(Transf3d, AlignThrowsForDegenerateFrames) {
    struct Case {
        Point3d a1, a2, a3, b1, b2, b3;
        ErrorCode code;
    };
    const Point3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), x2(2, 0, 0);
    const Case cases[] = {
        {o, x, x2, o, x, y, eSourceArgumentsAreColinearOrCoincident},
        {o, o, y, o, x, y, eSourceArgumentsAreColinearOrCoincident},
        {o, x, y, o, x, x2, eDestinationArgumentsAreColinearOrCoincident},
        {o, x, y, y, y, x, eDestinationArgumentsAreColinearOrCoincident},
        {o, x, x2, o, x, x2, eSourceArgumentsAreColinearOrCoincident},  // source checked first
    };
    for (const Case& c : cases) {
        // The ErrorCode value tells a degenerate source from a degenerate destination; ADD_FAILURE
        // catches a missing throw.
        try {
            Transf3d::align(c.a1, c.a2, c.a3, c.b1, c.b2, c.b3);
            ADD_FAILURE() << "no throw for " << errorString(c.code);
        } catch (ErrorCode e) {
            EXPECT_EQ(e, c.code);
        }
    }
    // A null direction in the one-direction form also throws.
    EXPECT_THROW(Transf3d::align(o, Vector3d(0, 0, 0), o, Vector3d(1, 0, 0)), ErrorCode);
}

TEST(Transf3d, ProjectOnSlidesPointsAlongTheDirectionIntoThePlane) {
    struct Case {
        Plane plane;
        Vector3d dir;
        Vector3d effective;  // direction actually used
        bool error;
    };
    const Plane tilted(Point3d(1, 2, 3), Vector3d(1, -1, 2));
    // effective is the direction the test expects projectOn to use: a null direction falls back to
    // the plane normal without a flag, and one lying in the plane falls back to the normal with
    // isError set.
    const Case cases[] = {
        {Plane(Vector3d(0, 0, 1), -2), Vector3d(1, 0, 1), Vector3d(1, 0, 1), false},
        {Plane(Vector3d(0, 0, 1), -2), Vector3d(0, 0, 0), Vector3d(0, 0, 1), false},
        {Plane(Vector3d(0, 0, 1), -2), Vector3d(1, 1, 0), Vector3d(0, 0, 1), true},  // in plane
        {tilted, Vector3d(0.3, 1, 2), Vector3d(0.3, 1, 2), false},
        {tilted, Vector3d(1, 1, 0), tilted.normal, true},  // perpendicular to the normal
    };
    for (const Case& c : cases) {
        const Transf3d t = Transf3d::projectOn(c.plane, c.dir);
        EXPECT_EQ(Transf3d::isError, c.error);
        // Projection must be idempotent: t * t equals t to 1e-9.
        EXPECT_LT(maxDiff(t * t, t), 1e-9);  // projecting twice changes nothing
        for (const Point3d& p : kSamplePoints) {
            const Point3d q = t * p;
            const double scale = 1 + p.length();
            EXPECT_NEAR(c.plane.dist(q), 0, 1e-9 * scale);
            // The cross product of the shift q - p with the unit effective direction is null only
            // if p moved along that direction.
            EXPECT_LE(((q - p) * c.effective.normalize()).length(), 1e-9 * scale);
        }
    }
}

TEST(Transf3d, ProjectOnAPlaneWithoutNormalIsFlaggedNotNan) {
    // A default Plane has no normal; the result is the identity instead of a matrix of NaNs, with
    // isError set.
    const Transf3d t = Transf3d::projectOn(Plane(), Vector3d(0, 0, 1));
    EXPECT_TRUE(Transf3d::isError);
    EXPECT_TRUE(t.isIdentity());
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST(Transf3d, ProductAppliesTheRightOperandFirst) {
    const Transf3d a = Transf3d::rotation(Line3d::kZAxis, kHalfPi);
    const Transf3d b = Transf3d::translation(Vector3d(1, 0, 0));
    // a * b translates first and then rotates: the origin goes to (1,0,0) and then to (0,1,0); b *
    // a turns the origin in place and then moves it to (1,0,0).
    expectNear((a * b) * Point3d(0, 0, 0), Point3d(0, 1, 0));
    expectNear((b * a) * Point3d(0, 0, 0), Point3d(1, 0, 0));
    for (const Transf3d& m : rigidMotions()) {
        for (const Transf3d& n : rigidMotions()) {
            for (const Point3d& p : kSamplePoints) {
                expectNear((m * n) * p, m * (n * p), 1e-9 * (1 + p.length()));
            }
        }
    }
    // A product is an operation that clears the flag on entry.
    Transf3d::isError = true;
    (void)(a * b);
    EXPECT_FALSE(Transf3d::isError);
}

TEST(Transf3d, VectorsAndLinesIgnoreOrKeepTheTranslation) {
    const Transf3d t =
        Transf3d::translation(Vector3d(1, 2, 3)) * Transf3d::rotation(Line3d::kZAxis, kHalfPi);
    // Vectors take only the upper 3x3 part: (1,0,0) turns to (0,1,0) with no shift, while the
    // point (1,0,0) turns and then shifts by (1,2,3) to (1,3,3).
    expectNear(t * Vector3d(1, 0, 0), Vector3d(0, 1, 0));
    expectNear(t * Point3d(1, 0, 0), Point3d(1, 3, 3));

    Vector3d v(1, 0, 0);
    // *= applies t to its left operand and matches t * v and t * p.
    v *= t;
    expectNear(v, Vector3d(0, 1, 0));
    Point3d p(1, 0, 0);
    p *= t;
    expectNear(p, Point3d(1, 3, 3));

    const Line3d l(Point3d(1, 0, 0), Vector3d(0, 2, 0));
    const Line3d image = t * l;
    expectNear(image.point, Point3d(1, 3, 3));
    // A line's point moves as a point and its direction as a vector, keeping its length: (0,2,0)
    // turns to (-2,0,0).
    expectNear(image.direction, Vector3d(-2, 0, 0));
    Line3d m = l;
    m *= t;
    expectNear(m.point, image.point);
    expectNear(m.direction, image.direction);
}

TEST(Transf3d, GeneralInverseUndoesTheTransformation) {
    std::vector<Transf3d> matrices = rigidMotions();
    // Besides rigid motions the list holds non-uniform scaling with a negative factor, a skew
    // stretch, a mirror, a general affine matrix, a perspective view and a matrix with a full row
    // three.
    matrices.push_back(Transf3d::scaling(Point3d(1, 2, 3), Vector3d(2, -0.5, 7)));
    matrices.push_back(Transf3d::stretching(Line3d(Point3d(1, 0, 1), Vector3d(1, 1, 4))));
    matrices.push_back(Transf3d::mirroring(Plane(Point3d(0, 1, 2), Vector3d(3, 1, -1))));
    matrices.push_back(entries({1, 0.5, 0.2, 3, 0, 2, 0.1, -1, 0.3, 0, 1, 2, 0, 0, 0, 1}));
    matrices.push_back(
        Transf3d(Transf3d::kPerspective, Point3d(3, 4, 10), Point3d(0, 0, 0), Vector3d(0, 0, 1)));
    matrices.push_back(entries({2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 0.5, 0, 1, 2}));
    for (const Transf3d& m : matrices) {
        Transf3d::isError = true;
        // invert(false) is the general inverse and must leave isError cleared for every invertible
        // matrix.
        const Transf3d inv = m.invert(false);
        EXPECT_FALSE(Transf3d::isError);
        EXPECT_LT(maxDiff(m * inv, Transf3d()), 1e-12);
        EXPECT_LT(maxDiff(inv * m, Transf3d()), 1e-12);
        // The affine image ignores w, so the point round trip is only checked for matrices without
        // perspective.
        if (!m.isPerspective()) {
            for (const Point3d& p : kSamplePoints) {
                expectNear(inv * (m * p), p, 1e-9 * (1 + p.length()));
            }
        }
    }
}

TEST(Transf3d, RigidInverseEqualsTheGeneralInverseForRigidMatrices) {
    std::vector<Transf3d> rigid = rigidMotions();
    rigid.push_back(Transf3d::mirroring(Plane(Point3d(1, 1, 1), Vector3d(1, 2, 3))));
    rigid.push_back(Transf3d(Line3d(Point3d(3, 2, 1), Vector3d(-1, 4, 2))));
    rigid.push_back(Transf3d::kIsometricView);
    for (const Transf3d& m : rigid) {
        // invert(true) takes the rigid-matrix path and must agree with the general inverse to
        // 1e-12 for these matrices.
        EXPECT_LT(maxDiff(m.invert(true), m.invert(false)), 1e-12);
        EXPECT_EQ(maxDiff(m.invert(), m.invert(false)), 0);  // default: general
        for (const Point3d& p : kSamplePoints) {
            expectNear(m.invert(true) * (m * p), p, 1e-9 * (1 + p.length()));
        }
    }
}

TEST(Transf3d, SingularMatrixInvertsToTheIdentity) {
    // One zero scale factor, two proportional rows, all zeros, and a uniform scale whose
    // determinant falls under the zero threshold.
    const Transf3d singular[] = {
        Transf3d::scaling(Point3d(1, 2, 3), Vector3d(1, 0, 1)),
        entries({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}),
        entries({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        Transf3d::scaling(Point3d::kNull, 1e-5),  // determinant 1e-15 is below kEpsZero
    };
    for (const Transf3d& m : singular) {
        Transf3d::isError = true;
        // A singular matrix inverts to the identity without setting isError, so the flag does not
        // reveal it.
        EXPECT_TRUE(m.invert(false).isIdentity());
        EXPECT_FALSE(Transf3d::isError);
    }
}

TEST(Transf3d, PerspectiveProjectDividesByW) {
    // Eye at (0,0,10) looking at the origin with no up vector.
    const Transf3d v(Transf3d::kPerspective, Point3d(0, 0, 10), Point3d(0, 0, 0), Vector3d::kNull);
    EXPECT_TRUE(v.isPerspective());
    // w = 1 - z / 10: nearer points are enlarged, points on the target plane are not.
    const struct {
        Point3d p, expected;
    } cases[] = {{Point3d(1, 1, 0), Point3d(1, 1, 0)},
                 {Point3d(1, 2, 5), Point3d(2, 4, 10)},
                 {Point3d(3, 0, -10), Point3d(1.5, 0, -5)}};
    for (const auto& c : cases) {
        Transf3d::isError = true;
        // project divides by w: (1,2,5) has w = 0.5 and goes to (2,4,10); (3,0,-10) has w = 2 and
        // goes to (1.5,0,-5).
        expectNear(v.project(c.p), c.expected);
        EXPECT_FALSE(Transf3d::isError);
        // Point3d::project(v) must give the same point as v.project(p).
        expectNear(c.p.project(v), c.expected);
    }
    // A point in the eye plane has w = 0: flagged and left undivided.
    const Point3d eye(2, 3, 10);
    expectNear(v.project(eye), v * eye);
    EXPECT_TRUE(Transf3d::isError);
    // Without perspective project is the affine image.
    const Transf3d r = rigidMotions()[1];
    expectNear(r.project(Point3d(1, 2, 3)), r * Point3d(1, 2, 3));
    expectNear(Point3d(1, 2, 3).project(r), r * Point3d(1, 2, 3));
    EXPECT_FALSE(Transf3d::isError);
}

// ---------------------------------------------------------------------------------------------
// Classification

TEST(Transf3d, Predicates) {
    struct Case {
        const char* name;
        Transf3d t;
        bool orthogonal, equalScaling, mirror, perspective, valid;
        Vector3d stretch;
    };
    // Each case gives isOrthogonal, isEqualScalingOrthogonal, isMirror, isPerspective, isValid and
    // the expected stretchVector. By this table a uniform or mirrored matrix reports its z column
    // as the stretch, one odd axis reports that axis's column, and three different lengths, shear
    // or a flat matrix report null; any change to row three, even only entry (3,3), counts as
    // perspective.
    const Case cases[] = {
        {"identity", Transf3d(), true, true, false, false, true, Vector3d(0, 0, 1)},
        {"rigid", rigidMotions()[0], true, true, false, false, true,
         rigidMotions()[0] * Vector3d(0, 0, 1)},
        {"uniform", Transf3d::scaling(Point3d(1, 1, 1), 3.0), true, true, false, false, true,
         Vector3d(0, 0, 3)},
        {"stretch z", Transf3d::scaling(Point3d::kNull, Vector3d(2, 2, 5)), true, false, false,
         false, true, Vector3d(0, 0, 5)},
        {"stretch x", Transf3d::scaling(Point3d::kNull, Vector3d(5, 2, 2)), true, false, false,
         false, true, Vector3d(5, 0, 0)},
        {"stretch y", Transf3d::scaling(Point3d::kNull, Vector3d(2, 5, 2)), true, false, false,
         false, true, Vector3d(0, 5, 0)},
        {"three lengths", Transf3d::scaling(Point3d::kNull, Vector3d(1, 2, 3)), true, false, false,
         false, true, Vector3d(0, 0, 0)},
        {"mirror", Transf3d::scaling(Point3d::kNull, Vector3d(1, -1, 1)), true, true, true, false,
         true, Vector3d(0, 0, 1)},
        {"shear", entries({1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false, false, false,
         false, true, Vector3d(0, 0, 0)},
        {"flat", Transf3d::scaling(Point3d::kNull, Vector3d(1, 1, 0)), false, false, false, false,
         false, Vector3d(0, 0, 0)},
        {"coplanar axes", entries({1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false, false,
         false, false, false, Vector3d(0, 0, 0)},
        {"perspective", entries({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.1, 1}), true, true,
         false, true, true, Vector3d(0, 0, 1)},
        {"w scale", entries({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}), true, true, false,
         true, true, Vector3d(0, 0, 1)},
    };
    for (const Case& c : cases) {
        // Names the failing case in each message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.t.isOrthogonal(), c.orthogonal);
        EXPECT_EQ(c.t.isEqualScalingOrthogonal(), c.equalScaling);
        EXPECT_EQ(c.t.isMirror(), c.mirror);
        EXPECT_EQ(c.t.isPerspective(), c.perspective);
        EXPECT_EQ(c.t.isValid(), c.valid);
        expectNear(c.t.stretchVector(), c.stretch);
    }
}

// ---------------------------------------------------------------------------------------------
// Viewing

TEST(Transf3d, ViewConstantsEqualTheViewingConstructor) {
    const struct {
        const Transf3d* constant;
        Point3d viewPoint;
    } views[] = {{&Transf3d::kFrontView, Point3d(1, 0, 0)},
                 {&Transf3d::kBackView, Point3d(-1, 0, 0)},
                 {&Transf3d::kTopView, Point3d(0, 0, 1)},
                 {&Transf3d::kBottomView, Point3d(0, 0, -1)},
                 {&Transf3d::kLeftView, Point3d(0, -1, 0)},
                 {&Transf3d::kRightView, Point3d(0, 1, 0)},
                 {&Transf3d::kIsometricView, Point3d(1, 1, 1)},
                 {&Transf3d::kDimetricView, Point3d(0.881917103688197, 1.0 / 3, 1.0 / 3)}};
    for (const auto& v : views) {
        // Each constant must equal, entry for entry, a parallel view of the origin from its view
        // point with no up vector.
        const Transf3d computed(Transf3d::kParallel, v.viewPoint, Point3d::kNull, Vector3d::kNull);
        EXPECT_EQ(maxDiff(*v.constant, computed), 0) << v.viewPoint.x << v.viewPoint.y;
        // Target at the origin, viewer on the positive z axis, a rigid non-mirroring frame.
        expectNear(*v.constant * v.viewPoint, Point3d(0, 0, v.viewPoint.length()));
        EXPECT_TRUE(v.constant->isEqualScalingOrthogonal());
        EXPECT_FALSE(v.constant->isMirror());
        EXPECT_FALSE(v.constant->isPerspective());
    }
    EXPECT_NEAR(Vector3d(0.881917103688197, 1.0 / 3, 1.0 / 3).length(), 1, 1e-12);
}

TEST(Transf3d, TopAndFrontViewsAreOrientedAsOnPaper) {
    // Top: world x to the right, world y up.
    expectNear(Transf3d::kTopView * Vector3d(1, 0, 0), Vector3d(1, 0, 0));
    expectNear(Transf3d::kTopView * Vector3d(0, 1, 0), Vector3d(0, 1, 0));
    // Front: world y to the right, world z up.
    expectNear(Transf3d::kFrontView * Vector3d(0, 1, 0), Vector3d(1, 0, 0));
    expectNear(Transf3d::kFrontView * Vector3d(0, 0, 1), Vector3d(0, 1, 0));
    // A parallel view from (0, 0, 5) of the origin with no up vector is the top view.
    const Transf3d t(Transf3d::kParallel, Point3d(0, 0, 5), Point3d(0, 0, 0), Vector3d::kNull);
    // With no up vector, a view straight down z gives the top view, to 1e-15.
    EXPECT_LT(maxDiff(t, Transf3d::kTopView), 1e-15);
}

TEST(Transf3d, ViewingConstructorKeepsUpUpAndTheTargetCentred) {
    struct Case {
        Point3d viewPoint, target;
        Vector3d up;
    };
    const Case cases[] = {{Point3d(10, 5, 3), Point3d(1, 1, 1), Vector3d(0, 0, 1)},
                          {Point3d(-2, 8, 1), Point3d(0, 0, 0), Vector3d(1, 1, 0)},
                          {Point3d(0, 0, -7), Point3d(0, 0, 1), Vector3d(0, 1, 0)},
                          {Point3d(4, 4, 4), Point3d(4, 4, 0), Vector3d(0, 0, 2)}};  // parallel
    for (const Case& c : cases) {
        const Transf3d v(Transf3d::kParallel, c.viewPoint, c.target, c.up);
        EXPECT_FALSE(Transf3d::isError);
        // The target maps to the origin and the view point onto the positive z axis at their
        // distance, so the viewer looks down -z.
        expectNear(v * c.target, Point3d(0, 0, 0));
        expectNear(v * c.viewPoint, Point3d(0, 0, c.viewPoint.dist(c.target)));
        EXPECT_TRUE(v.isEqualScalingOrthogonal());
        EXPECT_FALSE(v.isMirror());
        const Vector3d d = c.viewPoint - c.target;
        // An up vector parallel to the viewing direction cannot set the screen orientation, so it
        // is only checked otherwise; the fourth case is parallel and must still not set isError.
        if (!c.up.isParallel(d)) {
            const Vector3d upOnScreen = v * c.up;
            EXPECT_NEAR(upOnScreen.x, 0, kTol);
            EXPECT_GT(upOnScreen.y, 0);
        }
    }
}

TEST(Transf3d, ViewPointOnTheTargetThrows) {
    for (const auto type : {Transf3d::kParallel, Transf3d::kPerspective}) {
        try {
            // Both view types reject a view point on the target with the same ErrorCode.
            Transf3d(type, Point3d(1, 2, 3), Point3d(1, 2, 3), Vector3d(0, 0, 1));
            ADD_FAILURE();
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eViewPointCoincidesWithTargetPoint);
        }
    }
}

TEST(Transf3d, PerspectiveViewIsTheParallelViewWithARowThree) {
    const Point3d eye(3, -4, 12), target(1, 1, 1);
    const Transf3d par(Transf3d::kParallel, eye, target, Vector3d(0, 0, 1));
    const Transf3d per(Transf3d::kPerspective, eye, target, Vector3d(0, 0, 1));
    Transf3d row3;
    // Entry (3,2) = -1/distance applied after the parallel view gives w = 1 - z/distance; here eye
    // - target = (2,-5,11) and the distance is sqrt(150).
    row3(3, 2) = -1.0 / eye.dist(target);
    EXPECT_LT(maxDiff(per, row3 * par), 1e-15);
    // The target stays centred, the eye point's w is 0.
    expectNear(per.project(target), Point3d(0, 0, 0));
    // The eye lies at view z = distance, so its w is 0 and isError is set.
    per.project(eye);
    EXPECT_TRUE(Transf3d::isError);
}

// ---------------------------------------------------------------------------------------------
// Save and restore

TEST(Transf3d, SaveWritesTheEntriesInOrderAndRestoreReadsThemBack) {
    Transf3d t = rigidMotions()[2];
    t(3, 0) = 0.25;  // every entry distinct from the identity's pattern
    ByteStream stream;
    t.save(&stream);
    ASSERT_EQ(stream.bytes.size(), 128u);
    for (int i = 0; i < 16; ++i) {
        double e;
        // Entry i is read straight from offset 8 * i, row by row as saved.
        std::memcpy(&e, stream.bytes.data() + 8 * i, 8);
        EXPECT_EQ(e, t(i / 4, i % 4)) << i;
    }
    Transf3d back;
    back.restore(&stream);
    EXPECT_EQ(maxDiff(back, t), 0);
    // restore advances the read position past all 128 bytes.
    EXPECT_EQ(stream.position, 128u);

    // A short stream's error reaches the caller.
    Transf3d other;
    // The stream is already at its end after the first restore.
    EXPECT_THROW(other.restore(&stream), ErrorCode);
}

TEST(Transf3d, NullCallbackDoesNothing) {
    Transf3d t = Transf3d::translation(Vector3d(1, 2, 3));
    // A null callback makes save and restore no-ops, so the matrix is still exactly the
    // translation.
    t.save(nullptr);
    t.restore(nullptr);
    EXPECT_EQ(maxDiff(t, Transf3d::translation(Vector3d(1, 2, 3))), 0);
}

// ---------------------------------------------------------------------------------------------
// The error flag

TEST(Transf3d, ErrorFlagIsClearedOnEntryAndSetOnlyForDegenerateInput) {
    struct Case {
        const char* name;
        // Each op builds a transformation and discards it; only its effect on isError is checked.
        std::function<void()> op;
        bool error;
    };
    const Vector3d x(1, 0, 0), y(0, 1, 0);
    const Case cases[] = {
        {"frame ok", [&] { Transf3d(Point3d::kNull, x, y); }, false},
        {"frame parallel", [&] { Transf3d(Point3d::kNull, x, x * 2.0); }, true},
        {"line ok", [] { (void)Transf3d(Line3d::kXAxis); }, false},
        {"line null", [] { (void)Transf3d(Line3d::kNull); }, true},
        {"stretching null", [] { Transf3d::stretching(Line3d::kNull); }, true},
        {"stretching ok", [] { Transf3d::stretching(Line3d::kZAxis); }, false},
        {"mirroring null", [] { Transf3d::mirroring(Plane()); }, true},
        {"mirroring ok", [] { Transf3d::mirroring(Plane(Vector3d(0, 0, 1), 0)); }, false},
        {"projectOn in plane",
         [] { Transf3d::projectOn(Plane(Vector3d(0, 0, 1), 0), Vector3d(1, 0, 0)); }, true},
        {"projectOn ok",
         [] { Transf3d::projectOn(Plane(Vector3d(0, 0, 1), 0), Vector3d(1, 0, 1)); }, false},
        {"product", [] { (void)(Transf3d() * Transf3d()); }, false},
        {"invert", [] { (void)Transf3d().invert(false); }, false},
        {"view",
         [] { Transf3d(Transf3d::kParallel, Point3d(1, 2, 3), Point3d::kNull, Vector3d::kNull); },
         false},
        {"align", [&] { Transf3d::align(Point3d::kNull, x, y, Point3d::kNull, y, x); }, false},
    };
    // Running every case from both starting values tells clearing the flag on entry apart from
    // just leaving it alone.
    for (bool before : {false, true}) {
        for (const Case& c : cases) {
            Transf3d::isError = before;
            c.op();
            EXPECT_EQ(Transf3d::isError, c.error) << c.name << " after " << before;
        }
    }
}
