/*
 * Tests the axis-aligned interval types in one to three dimensions, over double and int. A default
 * interval is null, with lower at the largest value and upper at the smallest, so extending it by
 * a point or another box gives that point or box. Intersection with * can leave lower above upper,
 * which isNull reports. The cases cover constructors that order or keep corners, overlap with &,
 * containment with <=, mid, length, enlarge, projection, and clipping a Line3d ray to a box.
 */
#include "modeler/geometry/IntInterval2d.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/geometry/Interval1d.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"

#include <gtest/gtest.h>

using namespace Facetron;

// Extremes as corners make the first point extended into the box win every min and max.
TEST(Interval, DefaultIsTheCanonicalNull) {
    const Interval3d box;
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(box.lower.x, kMaxReal);
    EXPECT_EQ(box.upper.z, kMinReal);
    EXPECT_TRUE(IntInterval2d().isNull());
    EXPECT_EQ(IntInterval3d::kNull.lower.y, 2147483647);
    EXPECT_EQ(IntInterval3d::kNull.upper.y, -2147483647 - 1);
    EXPECT_TRUE(Interval1d::kNull.isNull());
}

TEST(Interval, ExtendingANullBoxYieldsThePoint) {
    Interval3d box;
    box += Point3d(1, 2, 3);
    EXPECT_FALSE(box.isNull());
    EXPECT_TRUE(box.lower.isEqual(Point3d(1, 2, 3), 0));
    EXPECT_TRUE(box.upper.isEqual(Point3d(1, 2, 3), 0));
    box += Point3d(-1, 5, 3);
    EXPECT_TRUE(box.lower.isEqual(Point3d(-1, 2, 3), 0));
    EXPECT_TRUE(box.upper.isEqual(Point3d(1, 5, 3), 0));

    // The two-point constructor orders the corners per axis, so lower is (0,0,0) whatever the
    // argument order.
    const Interval3d other(Point3d(4, 4, 4), Point3d(0, 0, 0));  // ordered
    // kNull acts as the identity for +, on either side.
    EXPECT_TRUE((Interval3d::kNull + other).lower.isEqual(other.lower, 0));
    EXPECT_TRUE((other + Interval3d::kNull).upper.isEqual(Point3d(4, 4, 4), 0));
}

// Two arguments are ordered into lower and upper. A third argument keeps them as given, so (2, 1,
// 0) stays inverted and counts as null.
TEST(Interval, OrderedAndUnorderedConstructors) {
    const Interval1d ordered(2, 1);
    EXPECT_EQ(ordered.lower, 1);
    EXPECT_EQ(ordered.upper, 2);
    const Interval1d asGiven(2, 1, 0);
    EXPECT_EQ(asGiven.lower, 2);
    EXPECT_TRUE(asGiven.isNull());
    // Centre and half-width: centre (1,1) with 0.5 spans 0.5 to 1.5 on each axis.
    const Interval2d around(Point2d(1, 1), 0.5);
    EXPECT_EQ(around.lower.x, 0.5);
    EXPECT_EQ(around.upper.y, 1.5);
    const IntInterval2d ints(IntPoint2d(5, -1), IntPoint2d(2, 3));
    EXPECT_EQ(ints.lower, IntPoint2d(2, -1));
    EXPECT_EQ(ints.upper, IntPoint2d(5, 3));
}

// For disjoint (0,1) and (2,3), the larger lower is 2 and the smaller upper 1. Binary * returns
// these ordered, the gap 1..2, while *= keeps them as 2..1, which is null.
TEST(Interval, IntersectionOfOneDimensionIsTheGap) {
    const Interval1d gap = Interval1d(0, 1) * Interval1d(2, 3);
    EXPECT_EQ(gap.lower, 1);
    EXPECT_EQ(gap.upper, 2);
    const Interval1d overlap = Interval1d(0, 2) * Interval1d(1, 3);
    EXPECT_EQ(overlap.lower, 1);
    EXPECT_EQ(overlap.upper, 2);
    Interval1d inPlace(0, 1);
    inPlace *= Interval1d(2, 3);
    EXPECT_EQ(inPlace.lower, 2);
    EXPECT_EQ(inPlace.upper, 1);
    EXPECT_TRUE(inPlace.isNull());
}

// Disjoint boxes give a null result; overlapping boxes give the per-axis overlap, which lies
// inside both.
TEST(Interval, IntersectionOfBoxes) {
    const Interval3d a(Point3d(0, 0, 0), Point3d(1, 1, 1));
    const Interval3d b(Point3d(2, 2, 2), Point3d(3, 3, 3));
    EXPECT_TRUE((a * b).isNull());
    const Interval3d c(Point3d(0.5, -1, 0.25), Point3d(2, 0.5, 3));
    const Interval3d ac = a * c;
    EXPECT_TRUE(ac.lower.isEqual(Point3d(0.5, 0, 0.25), 0));
    EXPECT_TRUE(ac.upper.isEqual(Point3d(1, 0.5, 1), 0));
    EXPECT_TRUE(ac <= a);
    EXPECT_TRUE(ac <= c);
}

// Touching edges (0..1 and 1..2) count as overlap, and a single-point interval overlaps itself; a
// separation of 0.001 is enough to miss.
TEST(Interval, OverlapAndContainment) {
    struct Case {
        double a0, a1, b0, b1;
        bool overlap;
    };
    const Case cases[] = {{0, 1, 1, 2, true},
                          {0, 1, 1.001, 2, false},
                          {0, 3, 1, 2, true},
                          {2, 3, 0, 1, false},
                          {0, 0, 0, 0, true}};
    for (const Case& c : cases) {
        const Interval2d a(Point2d(c.a0, 0), Point2d(c.a1, 1));
        const Interval2d b(Point2d(c.b0, 0), Point2d(c.b1, 1));
        EXPECT_EQ(a & b, c.overlap);
        EXPECT_EQ(b & a, c.overlap);
    }
    const Interval3d box(Point3d(0, 0, 0), Point3d(1, 1, 1));
    EXPECT_TRUE(box & Point3d(1, 0, 0.5));
    EXPECT_FALSE(box & Point3d(1, 0, 1.5));
    // The null box overlaps nothing, yet lies inside every box, while a real box is not inside the
    // null one.
    EXPECT_FALSE(Interval3d::kNull & box);
    EXPECT_TRUE(Interval3d::kNull <= box);
    EXPECT_FALSE(box <= Interval3d::kNull);
    EXPECT_TRUE(box <= box);
}

// Containment is checked per axis: a lower x of 1 falls outside a box starting at 1.5.
TEST(Interval, IntegerBoxInsideDoubleBox) {
    const IntInterval2d ints(IntPoint2d(1, 1), IntPoint2d(3, 4));
    EXPECT_TRUE(ints <= Interval2d(Point2d(0.5, 1), Point2d(3, 4.5)));
    EXPECT_FALSE(ints <= Interval2d(Point2d(1.5, 1), Point2d(3, 4.5)));
}

// mid truncates toward zero, so (-3 + 0) / 2 gives -1. The range 2147483600..2147483646 still
// gives 2147483623 although the ends' sum exceeds the int range.
TEST(Interval, MidLengthAndEnlarge) {
    EXPECT_EQ(IntInterval1d(3, 8).mid(), 5);
    EXPECT_EQ(IntInterval1d(-3, 0).mid(), -1);
    EXPECT_EQ(IntInterval1d(2147483600, 2147483646).mid(), 2147483623);
    const Interval3d box(Point3d(0, 0, 0), Point3d(1, 2, 2));
    // With no axis, length() is the diagonal, sqrt(1 + 4 + 4) = 3; length(1) is the y extent, 2.
    EXPECT_EQ(box.length(), 3);
    EXPECT_EQ(box.length(1), 2);
    EXPECT_TRUE(box.mid().isEqual(Point3d(0.5, 1, 1), 0));
    EXPECT_EQ(Interval1d(1, 4).length(), 3);
    Interval3d grown = box;
    grown.enlarge(0.5);
    EXPECT_TRUE(grown.lower.isEqual(Point3d(-0.5, -0.5, -0.5), 0));
    EXPECT_TRUE(grown.upper.isEqual(Point3d(1.5, 2.5, 2.5), 0));
    // Enlarging a null box, double or int, leaves it null.
    Interval3d null;
    EXPECT_TRUE(null.enlarge(1e6).isNull());
    IntInterval3d intNull;
    EXPECT_TRUE(intNull.enlarge(10).isNull());
    IntInterval2d ints(IntPoint2d(0, 0), IntPoint2d(2, 2));
    // Enlarging 0..2 by 3 gives -3..5, so length(0) is 8.
    ints.enlarge(3);
    EXPECT_EQ(ints.lower, IntPoint2d(-3, -3));
    EXPECT_EQ(ints.length(0), 8);
}

TEST(Interval, Projections) {
    const Interval3d box(Point3d(1, 2, 3), Point3d(4, 5, 6));
    // toInterval2d(axis) drops that axis and keeps the other two in cyclic order: 0 gives (y, z),
    // 1 gives (z, x) and 2 gives (x, y).
    const Interval2d yz = box.toInterval2d(0), zx = box.toInterval2d(1), xy = box.toInterval2d(2);
    EXPECT_TRUE(yz.lower.isEqual(Point2d(2, 3), 0));
    EXPECT_TRUE(zx.upper.isEqual(Point2d(6, 4), 0));
    EXPECT_TRUE(xy.lower.isEqual(Point2d(1, 2), 0));
    const Interval2d fromNull = Interval3d::kNull.toInterval2d(2);
    EXPECT_EQ(fromNull.lower.x, kMinReal);
    EXPECT_EQ(fromNull.upper.y, kMaxReal);
    // The third argument keeps the y ends as 9 and 5, and project(1) returns them as 5..9.
    const IntInterval3d ints(IntPoint3d(1, 9, 3), IntPoint3d(4, 5, 6), 0);  // unordered y
    const IntInterval1d y = ints.project(1);
    EXPECT_EQ(y.lower, 5);
    EXPECT_EQ(y.upper, 9);
}

// box * Line3d clips the ray from its start, along the direction, to where it leaves the box, and
// returns the box spanned by start and exit. From (5,5,5) along (-1,-2,0), y reaches 0 at t = 2.5,
// where x is 2.5.
TEST(Interval, RayExitBox) {
    const Interval3d box(Point3d(0, 0, 0), Point3d(10, 10, 10));
    struct Case {
        Point3d start;
        Vector3d direction;
        Point3d exit;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 0, 0}, {10, 1, 1}},
        {{5, 5, 5}, {-1, -2, 0}, {2.5, 0, 5}},
        {{5, 5, 5}, {0, 0, 3}, {5, 5, 10}},
        {{2, 8, 1}, {1, 1, 1}, {4, 10, 3}},
    };
    for (const Case& c : cases) {
        const Interval3d part = box * Line3d(c.start, c.direction);
        EXPECT_TRUE(part <= box);
        const Interval3d expected(c.start, c.exit);
        EXPECT_TRUE(part.lower.isEqual(expected.lower)) << c.exit.x;
        EXPECT_TRUE(part.upper.isEqual(expected.upper)) << c.exit.x;
    }
}

// A start outside the box moving away gives a null box, while a start inside moving toward a face
// gives a segment.
TEST(Interval, RayStartingBeyondTheBoxAndMovingAwayGivesANullBox) {
    const Interval3d box(Point3d(0, 0, 0), Point3d(10, 10, 10));
    EXPECT_TRUE((box * Line3d(Point3d(12, 5, 5), Vector3d(1, 0, 0))).isNull());
    EXPECT_TRUE((box * Line3d(Point3d(5, -3, 5), Vector3d(0, -1, 0))).isNull());
    EXPECT_FALSE((box * Line3d(Point3d(5, 5, 5), Vector3d(0, -1, 0))).isNull());
}
