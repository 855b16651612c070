// The corner piece of two walls, and the profile-against-axis check.
#include "modeler/construction/WallCorner.h"

#include <gtest/gtest.h>

#include "modeler/construction/FaceAgainstAxis.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

// Holds the body together with the two planes and two flags that createWallCornerBody fills
// through its output parameters, so each test can read them as fields.
struct Corner {
    Body body;
    Plane plane1, plane2;
    bool moved1 = false, moved2 = false;
};

// Passes 1, 1 and 3 after swap; the error checks below show that the first is the width and the
// third the height.
Corner corner(Point2d first, Point2d at, Point2d last, bool swap, Color c) {
    Corner k;
    k.body = createWallCornerBody(first, at, last, swap, 1, 1, 3, c, k.plane1, k.plane2, k.moved1,
                                  k.moved2);
    return k;
}

// Returns the first face in the body's list whose plane normal equals n by isEqual, or nullptr
// when none does; callers that dereference the result directly rely on such a face existing.
const Face* faceWithNormal(const Body& b, const Vector3d& n) {
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal.isEqual(n)) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

TEST(WallCorner, InsideCornerCutsBothWalls) {
    const Color c = static_cast<Color>(5);
    Corner k = corner(Point2d(10, 0), Point2d(0, 0), Point2d(0, 10), false, c);
    EXPECT_EQ(checkBody(k.body), "");
    EXPECT_TRUE(k.body.isValid());
    // The volume 3 is the product of the three sizes passed: 1, 1 and 3.
    EXPECT_NEAR(k.body.volume(), 3.0, 1e-12);
    const Interval3d& box = k.body.interval();
    // The expected box reaches 10 * gEpsAbs past x = 0 and y = 1, so the test checks that
    // enlargement and not the nominal coordinates.
    EXPECT_NEAR(box.lower.x, 0 - 10 * gEpsAbs, 1e-12);
    EXPECT_NEAR(box.upper.y, 1 + 10 * gEpsAbs, 1e-12);
    // At this inside corner both cutting planes were moved, one wall width (1) away from the
    // meeting point at the origin.
    EXPECT_TRUE(k.moved1 && k.moved2);
    EXPECT_TRUE(k.plane1.normal.isEqual(-Vector3d::kXDir));
    EXPECT_NEAR(k.plane1.d, 1.0, 1e-12);  // x = 1 with normal -X
    EXPECT_TRUE(k.plane2.normal.isEqual(-Vector3d::kYDir));
    EXPECT_NEAR(k.plane2.d, 1.0, 1e-12);
    // The faces facing +X and +Y take the given colour, while the top face keeps gDefaultColor.
    const Face* x1 = faceWithNormal(k.body, Vector3d::kXDir);
    const Face* y1 = faceWithNormal(k.body, Vector3d::kYDir);
    ASSERT_TRUE(x1 != nullptr && y1 != nullptr);
    EXPECT_EQ(x1->color(), c);
    EXPECT_EQ(y1->color(), c);
    EXPECT_EQ(faceWithNormal(k.body, Vector3d::kZDir)->color(), gDefaultColor);
    // The vertical edge between the two coloured faces keeps the default colour.
    const Edge* e = x1->edgeLoop();
    // Walks the +X face's loop once; exactly one edge has its partner on the +Y face, and only
    // that edge keeps the default colour.
    int between = 0;
    do {
        if (e->partner()->face() == y1) {
            EXPECT_EQ(e->color(), gDefaultColor);
            ++between;
        } else {
            EXPECT_EQ(e->color(), c);
        }
        e = e->next();
    } while (e != x1->edgeLoop());
    EXPECT_EQ(between, 1);
}

TEST(WallCorner, OutsideCornerAndInLineWalls) {
    const Color c = static_cast<Color>(3);
    Corner k = corner(Point2d(10, 0), Point2d(0, 0), Point2d(0, -10), false, c);
    EXPECT_EQ(checkBody(k.body), "");
    EXPECT_NEAR(k.body.volume(), 3.0, 1e-12);
    // With the second wall running to negative y the corner is outside: neither plane is moved,
    // and both pass through the origin (d = 0).
    EXPECT_FALSE(k.moved1 || k.moved2);
    EXPECT_TRUE(k.plane1.normal.isEqual(-Vector3d::kXDir));
    EXPECT_NEAR(k.plane1.d, 0.0, 1e-12);
    EXPECT_TRUE(k.plane2.normal.isEqual(Vector3d::kYDir));
    EXPECT_NEAR(k.plane2.d, 0.0, 1e-12);
    EXPECT_EQ(faceWithNormal(k.body, Vector3d::kXDir)->color(), c);
    EXPECT_EQ(faceWithNormal(k.body, -Vector3d::kYDir)->color(), c);

    // Collinear walls give a null body, yet both planes are still filled and face opposite ways
    // along x.
    Corner line = corner(Point2d(-5, 0), Point2d(0, 0), Point2d(5, 0), false, c);
    EXPECT_TRUE(line.body.isNull());
    EXPECT_FALSE(line.moved1 || line.moved2);
    EXPECT_TRUE(line.plane1.normal.isEqual(Vector3d::kXDir));
    EXPECT_TRUE(line.plane2.normal.isEqual(-Vector3d::kXDir));

    Plane p1, p2;
    bool m1, m2;
    // A zero width and a zero height are each refused with their own code, which is read back
    // through thrownBy.
    EXPECT_EQ(thrownBy([&] {
                  createWallCornerBody(Point2d(1, 0), Point2d(0, 0), Point2d(0, 1), false, 0, 1, 3,
                                       c, p1, p2, m1, m2);
              }),
              eWidthTooSmall);
    EXPECT_EQ(thrownBy([&] {
                  createWallCornerBody(Point2d(1, 0), Point2d(0, 0), Point2d(0, 1), false, 1, 1, 0,
                                       c, p1, p2, m1, m2);
              }),
              eHeightTooSmall);
}

// The square spans x from 1 to 2. An axis along Y through x = 0 passes with eOk, while axes at x =
// 1 (its edge) and x = 1.5 (through it) are refused.
TEST(FaceAgainstAxis, OneSideOnly) {
    Body b;
    const Point3d pts[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    Face* f = new Face(pts, 4, 0, false, &b, nullptr);
    EXPECT_EQ(thrownBy([&] { checkFaceAgainstAxis(f, Line3d(Point3d::kNull, Vector3d::kYDir)); }),
              eOk);
    EXPECT_EQ(thrownBy([&] { checkFaceAgainstAxis(nullptr, Line3d::kYAxis); }), eFacePointerIsNull);
    EXPECT_EQ(thrownBy([&] { checkFaceAgainstAxis(f, Line3d(Point3d::kNull, Vector3d::kNull)); }),
              eBadAxis);
    for (double x : {1.0, 1.5}) {
        EXPECT_EQ(
            thrownBy([&] { checkFaceAgainstAxis(f, Line3d(Point3d(x, 0, 0), Vector3d::kYDir)); }),
            eAxisOfRevolutionIntersectsPolygon);
    }
}
