// Augmented polygons: the records, their expansion into facet points, the polygon checks and
// the face built from them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "modeler/construction/CircleCurve.h"
#include "modeler/construction/ExpandAugmentedPolygon.h"
#include "modeler/construction/PolygonCheck.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

using Record = PolygonVertexData;

// Holds the outputs of one expansion. The two unique_ptrs take over the arrays that
// expandAugmentedPolygonToSimplePolygon returns through its out-parameters and release them with
// delete[]. count and plane are its other two outputs.
struct Expanded {
    std::unique_ptr<Point3d[]> points;
    std::unique_ptr<PolygonVertexData*[]> data;
    int count = 0;
    Plane plane;
};

// Gives the expansion a value-returning form. A null data array means no vertex carries a record.
// The normal defaults to +Z, and the tests pass Vector3d::kNull to ask for a path polygon.
Expanded expand(const std::vector<Point3d>& pts, PolygonVertexData** data,
                const Vector3d& normal = Vector3d::kZDir) {
    // The raw outputs start null and are adopted only after the call returns, so a throwing call
    // leaves nothing for the Expanded to free.
    Point3d* p = nullptr;
    PolygonVertexData** d = nullptr;
    Expanded e;
    expandAugmentedPolygonToSimplePolygon(pts.data(), data, static_cast<int>(pts.size()), normal, p,
                                          d, e.count, e.plane);
    e.points.reset(p);
    e.data.reset(d);
    return e;
}

// The signed area in the XY plane (shoelace), an independent measure of the expanded outline.
double shoelace(const Point3d* p, int n) {
    double a = 0;
    for (int k = 0; k < n; ++k) {
        // The modulo wraps the last point back to the first so the closing edge counts. For the
        // unit square the terms are 0, 1, 1 and 0, and halving gives 1; a clockwise outline would
        // give a negative value.
        const Point3d& q = p[(k + 1) % n];
        a += p[k].x * q.y - q.x * p[k].y;
    }
    return a / 2;
}

}  // namespace

// Each row pairs one constructor call with the code thrownBy must report, eOk meaning nothing was
// thrown. The order of the rows shows which check wins. The three-argument form checks the
// approximation before the type, because row one has both a radius type and approximation 3. The
// four-argument form checks type, then radius, then approximation. The circle form checks type,
// then radius, then approximation. A radius of 1e-9 already counts as zero or not positive.
TEST(PolygonVertexData, ConstructorChecksInOrder) {
    const Circle3d unit(Line3d(Point3d::kNull, Vector3d::kZDir), 1.0);
    const Circle3d flat(Line3d(Point3d::kNull, Vector3d::kZDir), 1e-9);
    struct Case {
        ErrorCode expected;
        std::function<void()> make;
    } cases[] = {
        {eApproximationMustBeAtLeastFour, [] { Record(Record::kArcByRadius, 0.0, 3); }},
        {eFilletRadiusMustBePositive, [] { Record(Record::kFilletByRadius, 1e-9, 8); }},
        {eFilletByRadiusOrArcByBulgeTypeExpected, [] { Record(Record::kArc3d, 1.0, 8); }},
        {eOk, [] { Record(Record::kArcByBulge, 0.0, 4); }},
        {eOk, [] { Record(Record::kFilletByRadius, 0.5, 4); }},
        {eArcByRadiusTypeExpected, [] { Record(Record::kArcByBulge, 0.0, true, 3); }},
        {eRadiusMustNotBeZero, [] { Record(Record::kArcByRadius, 1e-9, true, 3); }},
        {eApproximationMustBeAtLeastFour, [] { Record(Record::kArcByRadius, -2.0, false, 3); }},
        {eOk, [] { Record(Record::kArcByRadius, -2.0, false, 4); }},
        {eArc3dTypeExpected, [&] { Record(Record::kArcByRadius, flat, 3); }},
        {eRadiusMustNotBeZero, [&] { Record(Record::kArc3d, flat, 3); }},
        {eApproximationMustBeAtLeastFour, [&] { Record(Record::kArc3d, unit, 3); }},
        {eOk, [&] { Record(Record::kArc3d, unit, 4); }},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy(c.make), c.expected) << "row " << row;
        ++row;
    }
    // A valid four-argument record keeps the signed radius as given (-2 stays -2) and the
    // leftCenter flag. It has no curve or surface until a face is built from it.
    const Record r(Record::kArcByRadius, -2.0, false, 6);
    EXPECT_EQ(r.circle.radius, -2.0);
    EXPECT_FALSE(r.leftCenter);
    EXPECT_EQ(r.curve, nullptr);
    EXPECT_EQ(r.surface, nullptr);
}

// The record sits at index 2, so it rounds the corner (1,1). Its circle of radius 0.25 touches
// both sides 0.25 before the corner.
TEST(ExpandAugmentedPolygon, FilletedCornerOfASquare) {
    const double r = 0.25;
    Record fillet(Record::kFilletByRadius, r, 16);
    PolygonVertexData* data[4] = {nullptr, nullptr, &fillet, nullptr};
    const std::vector<Point3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Expanded e = expand(square, data);
    // The corner (1,1) is replaced by the touching points (1, 0.75), (0.75, 1) and the grid
    // points of the fillet circle between them: a quarter of 16 steps.
    ASSERT_EQ(e.count, 3 + 5);
    // Points 2 to 6 are the fillet: the two touching points and three grid points between them,
    // replacing the single corner (1,1).
    EXPECT_TRUE(e.points[2].isEqual(Point3d(1, 0.75, 0)));
    EXPECT_TRUE(e.points[6].isEqual(Point3d(0.75, 1, 0)));
    const Point3d centre(0.75, 0.75, 0);
    for (int k = 2; k <= 6; ++k) {
        EXPECT_NEAR(e.points[k].dist(centre), r, 1e-12) << k;
    }
    // The segments from the first touching point on follow the fillet.
    for (int k = 0; k < e.count; ++k) {
        // Only the four chord segments starting at points 2 to 5 point back to the record, and the
        // straight sides stay untagged.
        EXPECT_EQ(e.data[k], k >= 2 && k < 6 ? &fillet : nullptr) << k;
    }
    // The expansion writes the fillet centre back into the caller's record, one radius in from
    // both sides.
    EXPECT_TRUE(fillet.circle.center().isEqual(centre));
    // Area: the square less the corner the fillet cuts off, plus what the chords lose.
    const double exact = 1 - r * r * (1 - kPi / 4);
    // Each of the four chords, of angle pi/8, cuts off a segment of area r^2/2 (theta - sin
    // theta). Summed, that gives r^2/2 (pi/2 - 4 sin(pi/8)).
    const double chordLoss = r * r / 2 * (kHalfPi - 4 * std::sin(kHalfPi / 4));
    EXPECT_NEAR(shoelace(e.points.get(), e.count), exact - chordLoss, 1e-12);
    EXPECT_TRUE(e.plane.normal.isEqual(Vector3d::kZDir));
}

TEST(ExpandAugmentedPolygon, BulgesDuplicatesAndPaths) {
    // A repeated closing point is dropped.
    const std::vector<Point3d> closedTwice = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    // The last point equals the first, so only three points remain.
    EXPECT_EQ(expand(closedTwice, nullptr).count, 3);

    // Bulge 1 from (0,0) to (2,0) about +Z: the half circle below the chord; -1: above.
    for (double bulge : {1.0, -1.0}) {
        // The record is on point 0, so it bends the segment from (0,0) to (2,0). The third corner
        // is set on the other side of the chord from the arc, so the outline stays simple.
        Record arc(Record::kArcByBulge, bulge, 8);
        PolygonVertexData* data[3] = {&arc, nullptr, nullptr};
        const std::vector<Point3d> pts = {{0, 0, 0}, {2, 0, 0}, {1, 3 * bulge, 0}};
        const Expanded e = expand(pts, data);
        // Half of 8 steps is 4 chords, so three inner arc points join the three given corners, six
        // points in all.
        ASSERT_EQ(e.count, 2 + 4 + 1 - 1);
        EXPECT_TRUE(arc.circle.center().isEqual(Point3d(1, 0, 0)));
        // The stored radius keeps the sign of the bulge, -1 for the negative one, while the centre
        // is the chord midpoint in both cases.
        EXPECT_DOUBLE_EQ(arc.circle.radius, bulge);
        for (int k = 1; k < 4; ++k) {
            EXPECT_NEAR(e.points[k].dist(Point3d(1, 0, 0)), 1.0, 1e-12);
            // The product with the bulge is negative when the point lies on the side opposite the
            // third corner.
            EXPECT_LT(e.points[k].y * bulge, 0.0) << k;
        }
    }

    // A zero bulge is a straight segment and tags nothing.
    Record straight(Record::kArcByBulge, 0.0, 8);
    PolygonVertexData* data[3] = {&straight, nullptr, nullptr};
    const Expanded e = expand({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, data);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.data[0], nullptr);

    // Path polygons (null normal) take only 3D arcs and fillets.
    Record byRadius(Record::kArcByRadius, 2.0, true, 8);
    Record byBulge(Record::kArcByBulge, 0.5, 8);
    const std::vector<Point3d> path = {{0, 0, 0}, {1, 0, 0}, {1, 1, 3}};
    PolygonVertexData* d1[3] = {&byRadius, nullptr, nullptr};
    PolygonVertexData* d2[3] = {nullptr, &byBulge, nullptr};
    EXPECT_EQ(thrownBy([&] { expand(path, d1, Vector3d::kNull); }),
              eArcByRadiusNotAllowedForPathPolygons_UseArc3d);
    EXPECT_EQ(thrownBy([&] { expand(path, d2, Vector3d::kNull); }),
              eArcByBulgeNotAllowedForPathPolygons_UseArc3d);
    // A path without records expands to its own three points and gets no valid plane.
    const Expanded p = expand(path, nullptr, Vector3d::kNull);
    EXPECT_EQ(p.count, 3);
    EXPECT_FALSE(p.plane.isValid());
}

TEST(ExpandAugmentedPolygon, FailuresLeaveEmptyOutputs) {
    // The outputs start as non-null, non-zero values so the test can see that each failure resets
    // them. These pointers are only compared and never dereferenced.
    Point3d* p = reinterpret_cast<Point3d*>(8);
    PolygonVertexData** d = reinterpret_cast<PolygonVertexData**>(8);
    int count = 5;
    Plane plane(Vector3d::kXDir, 3);
    EXPECT_EQ(thrownBy([&] {
                  expandAugmentedPolygonToSimplePolygon(nullptr, nullptr, 3, Vector3d::kZDir, p, d,
                                                        count, plane);
              }),
              ePolygonPointerIsNull);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(count, 0);
    const Point3d bowTie[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(thrownBy([&] {
                  expandAugmentedPolygonToSimplePolygon(bowTie, nullptr, 4, Vector3d::kZDir, p, d,
                                                        count, plane);
              }),
              ePolygonIsSelfIntersectingOrTouching);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(count, 0);
    // A fillet too large for its corner would run past the neighbouring points.
    Record big(Record::kFilletByRadius, 5.0, 8);
    PolygonVertexData* data[4] = {nullptr, &big, nullptr, nullptr};
    const Point3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(thrownBy([&] {
                  expandAugmentedPolygonToSimplePolygon(square, data, 4, Vector3d::kZDir, p, d,
                                                        count, plane);
              }),
              eCannotCreateFillet);
    EXPECT_EQ(p, nullptr);
}

TEST(PolygonCheck, RulesInOrder) {
    const Point3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Point3d bowTie[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    const Point3d warped[] = {{0, 0, 0}, {1, 0, 0.1}, {1, 1, 0}, {0, 1, 0.1}};
    // A vertex touching a non-neighbouring edge counts; neighbours sharing a point do not.
    const Point3d touching[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}};
    const Plane xy(Vector3d::kZDir, 0);
    EXPECT_EQ(checkPolygon(square, 4, xy, Vector3d::kZDir), eOk);
    // The given normal may point either way along the plane normal.
    EXPECT_EQ(checkPolygon(square, 4, xy, -Vector3d::kZDir), eOk);
    EXPECT_EQ(checkPolygon(bowTie, 4, xy, Vector3d::kZDir), ePolygonIsSelfIntersectingOrTouching);
    EXPECT_EQ(checkPolygon(touching, 5, xy, Vector3d::kZDir), ePolygonIsSelfIntersectingOrTouching);
    // This plane normal has length 2, and checkPolygon reports eBadPolygon for it.
    EXPECT_EQ(checkPolygon(square, 4, Plane(Vector3d(0, 0, 2), 0), Vector3d::kZDir), eBadPolygon);
    EXPECT_EQ(checkPolygon(square, 4, Plane(Vector3d::kXDir, 0), Vector3d::kZDir),
              ePolygonNormalNotPerpendicularToPolygonPlane);
    // The plane is fitted to the warped points, whose corners lie 0.1 off it by turns.
    EXPECT_EQ(checkPolygon(warped, 4, Plane(warped, 4), Vector3d::kZDir), eNonPlanarPolygon);
    // Paths.
    EXPECT_EQ(checkPolygon(square, 1, Plane(), Vector3d::kNull), eBadPolygon);
    // With a null normal the outline is a path, so crossing itself is allowed.
    EXPECT_EQ(checkPolygon(bowTie, 4, Plane(), Vector3d::kNull), eOk);
    const Point3d loop[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1e-9}};
    // The last point is 1e-9 from the first, and that is reported as coinciding points.
    EXPECT_EQ(checkPolygon(loop, 4, Plane(), Vector3d::kNull), ePolygonPointsCoincide);
}

// The swept test agrees with the test of every pair on random polygons in every plane.
TEST(PolygonCheck, SelfIntersectionAgreesWithAllPairs) {
    // A linear congruential generator with a fixed seed makes the test repeatable. It yields
    // coordinates 0 to 6, so there are many collinear and touching cases.
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 7);
    };
    int hits = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 4 + trial % 6;
        std::vector<Point3d> p(n);
        for (Point3d& q : p) {
            q = Point3d(rnd(), rnd(), rnd());
        }
        for (int axes = 0; axes < 3; ++axes) {
            // Each axis pair projects the polygon onto one coordinate plane: (x,y), (y,z) and
            // (z,x).
            const int i = axes, j = (axes + 1) % 3;
            bool expected = false;
            for (int k = 0; k + 2 < n; ++k) {
                for (int m = k + 2; m < n; ++m) {
                    // Starting m at k + 2 skips adjacent edges. The first and last edges also
                    // share point 0, so they are skipped too.
                    if (k == 0 && m == n - 1) {
                        continue;
                    }
                    const Point3d &a = p[k], &b = p[k + 1], &c = p[m], &d = p[(m + 1) % n];
                    expected = expected || doIntersect(Point2d(a[i], a[j]), Point2d(b[i], b[j]),
                                                       Point2d(c[i], c[j]), Point2d(d[i], d[j]));
                }
            }
            hits += expected;
            EXPECT_EQ(isPolygonSelfIntersecting(p.data(), n, i, j), expected) << trial;
        }
    }
    // There are 300 trials in 3 planes, 900 checks in all. These bounds make sure both outcomes
    // occur often.
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 900);
}

// The records sit on point 1 and point 3, so they bend the right side (4,-1)→(4,1) and the left
// side (0,1)→(0,-1).
TEST(FaceFromAugmentedPolygon, SlotWithTwoHalfCircles) {
    // A slot: two straight sides joined by half circles of radius 1, as bulges of -1 and -1
    // seen from above running counter-clockwise.
    Record right(Record::kArcByBulge, 1.0, 16);
    Record left(Record::kArcByBulge, 1.0, 16);
    const Point3d pts[] = {{0, -1, 0}, {4, -1, 0}, {4, 1, 0}, {0, 1, 0}};
    // Counter-clockwise about +Z the arc from (4,-1) to (4,1) with bulge 1 bulges to the right.
    PolygonVertexData* data[4] = {nullptr, &right, nullptr, &left};
    Body body;
    Face* const face = new Face(pts, data, 4, Vector3d::kZDir, 0, false, &body);
    // Building the face gives each record a circle curve, and its edges are linked to that curve.
    ASSERT_NE(right.curve, nullptr);
    ASSERT_NE(left.curve, nullptr);
    EXPECT_NEAR(right.curve->radius(), 1.0, 1e-12);
    EXPECT_TRUE(right.curve->origin().isEqual(Point3d(4, 0, 0)));
    EXPECT_TRUE(left.curve->origin().isEqual(Point3d(0, 0, 0)));
    // 2 straight edges and 8 facets of each half circle.
    EXPECT_EQ(face->edgeCount(), 18);
    int onRight = 0, onLeft = 0;
    Edge* e = face->edgeLoop();
    do {
        onRight += e->curve() == right.curve;
        onLeft += e->curve() == left.curve;
        e = e->next();
    } while (e != face->edgeLoop());
    EXPECT_EQ(onRight, 8);
    EXPECT_EQ(onLeft, 8);
    // Area: the rectangle and a full 16-gon of radius 1 (8 sin(2 pi / 16)).
    EXPECT_NEAR(face->area(), 8 + 8 * std::sin(kTwoPi / 16), 1e-12);
    EXPECT_TRUE(face->plane().normal.isEqual(Vector3d::kZDir));

    EXPECT_EQ(thrownBy([&] { Face(nullptr, data, 4, Vector3d::kZDir, 0, false, &body); }),
              eBadPolygon);
    const Point3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Three collinear points with a null normal give no normal to build a face from.
    EXPECT_EQ(thrownBy([&] { Face(line, nullptr, 3, Vector3d::kNull, 0, false, &body); }),
              eBadNormal);
}
