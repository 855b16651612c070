// Sweeps of a profile along a path: mitred corners, scale and twist, the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/PolygonVertexData.h"
#include "modeler/construction/TorusSurface.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::thrownBy;

namespace {

// A square of the given side in the XY plane centred at the origin.
Body unitSquare(double side = 1.0) {
    const double h = side / 2;
    const Point3d pts[] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    Body b;
    new Face(pts, 4, 0, false, &b, nullptr);
    return b;
}

Body sweep(const Body& profile, const std::vector<Point3d>& path, double scale = 1.0,
           double twist = 0.0) {
    return Body::extrusionAlongPath(profile, Body(), path.data(), nullptr,
                                    static_cast<int>(path.size()), false, true, Point3d::kNull,
                                    scale, twist, MorphingMap::kNull);
}

int faceCount(const Body& b) {
    int n = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(PathExtrusion, StraightPathEqualsExtrusion) {
    const Body square = unitSquare();
    const Body b = sweep(square, {{0, 0, 0}, {0, 0, 3}});
    EXPECT_EQ(checkBody(b), "");
    EXPECT_TRUE(b.isValid());
    EXPECT_EQ(faceCount(b), 6);
    EXPECT_NEAR(b.volume(), 3.0, 1e-12);
    // Scale 2 over the path: the far copy twice as large, a frustum of the squares 1 and 4.
    const Body grown = sweep(square, {{0, 0, 0}, {0, 0, 3}}, 2.0);
    EXPECT_NEAR(grown.volume(), 3.0 / 3 * (1 + 4 + 2), 1e-12);
    // Scale 3 over two equal segments: the middle copy has scale 2.
    const Body three = sweep(square, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 3.0);
    EXPECT_NEAR(three.volume(), (1 + 4 + 2) / 3.0 + (4 + 9 + 6) / 3.0, 1e-12);
    // A quarter twist in three steps: the split sides cut into the prism, never out of it.
    const Body twisted = sweep(square, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, 1.0, kHalfPi);
    EXPECT_EQ(checkBody(twisted), "");
    EXPECT_TRUE(twisted.isValid());
    EXPECT_LT(twisted.volume(), 3.0);
    EXPECT_GT(twisted.volume(), 2.0);
}

// A unit square swept round a right-angled bend: 2 x 4 sides and 2 caps, the copy at the
// corner in the mitre plane, the volume the area times the centre line's length.
TEST(PathExtrusion, MitredBend) {
    const Body square = unitSquare();
    const Body bar = sweep(square, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    EXPECT_EQ(checkBody(bar), "");
    EXPECT_TRUE(bar.isValid());
    EXPECT_EQ(faceCount(bar), 10);
    EXPECT_NEAR(bar.volume(), 20.0, 1e-9);
    bool endCap = false;
    for (const Face* f = bar.faceList(); f != nullptr; f = f->next()) {
        endCap = endCap || (f->plane().normal.isEqual(Vector3d::kXDir) &&
                            std::fabs(f->plane().d + 10) < 1e-9 && std::fabs(f->area() - 1) < 1e-9);
    }
    EXPECT_TRUE(endCap);

    // A pipe bend: a circle of radius 1 round a quarter arc of radius 5 in 8 steps.
    PolygonVertexData right(PolygonVertexData::kArcByBulge, 1.0, 16);
    PolygonVertexData left(PolygonVertexData::kArcByBulge, 1.0, 16);
    const Point3d circle[] = {{-1, 0, 0}, {1, 0, 0}};
    PolygonVertexData* circleData[2] = {&right, &left};
    Body tube;
    new Face(circle, circleData, 2, Vector3d::kZDir, 0, false, &tube);
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(5, 0, 0), Vector3d::kYDir), 5.0), 32);
    const Point3d path[] = {{0, 0, 0}, {5, 0, 5}};
    PolygonVertexData* pathData[2] = {&bend, nullptr};
    const Body pipe = Body::extrusionAlongPath(tube, Body(), path, pathData, 2, false, true,
                                               Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
    EXPECT_EQ(checkBody(pipe), "");
    EXPECT_TRUE(pipe.isValid());
    // Pappus with the 16-gon's area and the centre line's polygon length stay near the volume.
    const double area = 8 * std::sin(kTwoPi / 16);
    EXPECT_NEAR(pipe.volume(), area * 8 * 2 * 5 * std::sin(kPi / 32), 0.02 * area * 5 * kHalfPi);
}

TEST(PathExtrusion, ErrorsInOrder) {
    const Body square = unitSquare();
    const Point3d straight[] = {{0, 0, 0}, {0, 0, 3}};
    const Point3d off[] = {{0, 0, 1}, {0, 0, 3}};
    const Point3d flat[] = {{0, 0, 0}, {3, 0, 0}};
    const Point3d back[] = {{0, 0, 0}, {0, 0, 3}, {0, 0, 0}};
    MorphingMap shifted;
    shifted.add(1, 0, 0);
    auto run = [&](const Point3d* path, int n, bool closed, double scale, double twist,
                   const MorphingMap& map, const Point3d& fixed = Point3d::kNull) {
        return thrownBy([&] {
            Body::extrusionAlongPath(square, Body(), path, nullptr, n, closed, true, fixed, scale,
                                     twist, map);
        });
    };
    EXPECT_EQ(run(nullptr, 2, false, 1, 0, MorphingMap::kNull), ePathPolygonPointerIsNull);
    EXPECT_EQ(run(off, 2, false, 1, 0, MorphingMap::kNull),
              eFirstPathPointMustLieInStartProfilePlane);
    EXPECT_EQ(run(straight, 2, false, 1, 0, shifted), eMorphingMapRequiresEndProfile);
    EXPECT_EQ(run(straight, 2, true, 2, 0, MorphingMap::kNull),
              eScaleFactorNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(straight, 2, true, 1, 1, MorphingMap::kNull),
              eTwistAngleNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(straight, 2, false, 2, 0, MorphingMap::kNull, Point3d(0, 0, 1)),
              eFixedPointMustLieInStartProfilePlane);
    EXPECT_EQ(run(straight, 2, false, 0, 0, MorphingMap::kNull), eScaleFactorMustBePositive);
    EXPECT_EQ(run(flat, 2, false, 1, 0, MorphingMap::kNull),
              eStartProfileIsParallelWithFirstPathSegment);
    EXPECT_EQ(run(back, 3, false, 1, 0, MorphingMap::kNull), eBadPath);
}

namespace {

Body squareAt(double side, double z, const Point3d& centre = Point3d::kNull) {
    const double h = side / 2;
    const Point3d pts[] = {{centre.x - h, centre.y - h, z},
                           {centre.x + h, centre.y - h, z},
                           {centre.x + h, centre.y + h, z},
                           {centre.x - h, centre.y + h, z}};
    Body b;
    new Face(pts, 4, 0, false, &b, nullptr);
    return b;
}

Body morph(const Body& start, const Body& end, const std::vector<Point3d>& path,
           const MorphingMap& map = MorphingMap::kNull) {
    return Body::extrusionAlongPath(start, end, path.data(), nullptr, static_cast<int>(path.size()),
                                    false, true, Point3d::kNull, 1.0, 0.0, map);
}

}  // namespace

// Growing into a larger end square follows the frustum formula, over one segment or spread
// over two (the middle copy then halfway in shape).
TEST(PathExtrusion, MorphIntoEndProfileIsAFrustum) {
    const Body start = squareAt(1, 0);
    const Body end = squareAt(2, 3);
    const double frustum = 3.0 / 3 * (1 + 4 + 2);
    for (const std::vector<Point3d>& path :
         {std::vector<Point3d>{{0, 0, 0}, {0, 0, 3}},
          std::vector<Point3d>{{0, 0, 0}, {0, 0, 1.5}, {0, 0, 3}}}) {
        const Body b = morph(start, end, path);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_TRUE(b.isValid());
        EXPECT_NEAR(b.volume(), frustum, 1e-12);
    }
    // A triangle into the square by a map that fans the triangle's last corner over two square
    // corners, along three points: the map is split over a middle profile of four vertices.
    const Point3d tri[] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}};
    Body triangle;
    new Face(tri, 3, 0, false, &triangle, nullptr);
    MorphingMap map;
    map.add(0, 0, 0);
    map.add(1, 1, 0);
    map.add(2, 2, 0);
    map.add(2, 3, 0);
    for (const std::vector<Point3d>& path :
         {std::vector<Point3d>{{0, 0, 0}, {0, 0, 3}},
          std::vector<Point3d>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}}) {
        const Body b = morph(triangle, end, path, map);
        EXPECT_EQ(checkBody(b), "") << path.size();
        EXPECT_TRUE(b.isValid());
        // Between the prisms of the two ends' areas.
        EXPECT_GT(b.volume(), 0.5 * 3);
        EXPECT_LT(b.volume(), 4.0 * 3);
        EXPECT_EQ(faceCount(b) >= 6, true);
    }
}

TEST(PathExtrusion, SplitMorphingMapGoesThroughAMiddleProfile) {
    const Point3d tri[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    Body triangle;
    new Face(tri, 3, 0, false, &triangle, nullptr);
    const Body square = squareAt(1, 1);
    MorphingMap map;
    map.add(0, 0, 1);
    map.add(1, 1, 0);
    map.add(2, 2, 0);
    map.add(2, 3, 0);
    Body middle;
    MorphingMap mapMiddle, map1, map2;
    splitMorphingMap(triangle, square, map, middle, mapMiddle, map1, map2);
    ASSERT_FALSE(middle.isNull());
    EXPECT_EQ(middle.faceList()->edgeCount(), 4);
    // One middle vertex per side edge: map1 from the triangle's corners to the middle's (the
    // fan's two side edges start at one corner), mapMiddle the identity, map2 on to the
    // square's corners; the first entry's approximating side edge becomes bit 1 of map2.
    const int expected1[4][3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0}};
    const int expected2[4][3] = {{0, 0, 2}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    for (int i = 0; i < 4; ++i) {
        int f, t, flags;
        map1.get(i, f, t, flags);
        EXPECT_EQ((std::vector<int>{f, t, flags}),
                  (std::vector<int>{expected1[i][0], expected1[i][1], expected1[i][2]}));
        map2.get(i, f, t, flags);
        EXPECT_EQ((std::vector<int>{f, t, flags}),
                  (std::vector<int>{expected2[i][0], expected2[i][1], expected2[i][2]}));
    }
    EXPECT_TRUE(mapMiddle.isIdentity());
    EXPECT_EQ(mapMiddle.length(), 4);
    // A map that does not fit the profiles is refused by the check of the map.
    MorphingMap bad;
    bad.add(0, 0, 0);
    bad.add(1, 1, 0);
    EXPECT_EQ(
        thrownBy([&] { splitMorphingMap(triangle, square, bad, middle, mapMiddle, map1, map2); }),
        eBadMorphingMap);
}

TEST(PathExtrusion, EndProfileErrorsInOrder) {
    const Body start = squareAt(1, 0);
    const Body end = squareAt(2, 3);
    const Body tilted = [] {
        const Point3d pts[] = {{-1, -1, 3}, {1, -1, 3}, {1, 1, 3.5}, {-1, 1, 3.5}};
        Body b;
        new Face(pts, 4, 0, false, &b, nullptr);
        return b;
    }();
    Body facingBack = squareAt(2, 3);
    facingBack.faceList()->negate();
    Body facingBackStart = squareAt(1, 0);
    facingBackStart.faceList()->negate();
    const Point3d straight[] = {{0, 0, 0}, {0, 0, 3}};
    const Point3d shortPath[] = {{0, 0, 0}, {0, 0, 2}};
    auto run = [&](const Body& s, const Body& e, const Point3d* path, bool closed,
                   const MorphingMap& map = MorphingMap::kNull) {
        return thrownBy([&] {
            Body::extrusionAlongPath(s, e, path, nullptr, 2, closed, true, Point3d::kNull, 1.0, 0.0,
                                     map);
        });
    };
    Body twoFaces = Body::box(Point3d(0, 0, 3), Vector3d(1, 1, 1));
    EXPECT_EQ(run(start, twoFaces, straight, false), eBodyProfileMustContainExactlyOneFace);
    EXPECT_EQ(run(start, end, shortPath, false), eLastPathPointMustLieInEndProfilePlane);
    MorphingMap bad;
    bad.add(0, 0, 0);
    bad.add(1, 2, 0);
    EXPECT_EQ(run(start, end, straight, false, bad), eBadMorphingMap);
    EXPECT_EQ(run(start, end, straight, true), eEndProfileNotAllowedWhenPathIsClosed);
    EXPECT_EQ(run(facingBackStart, end, straight, false),
              eStartProfileNormalHasOppositeDirectionThanFirstPathSegment);
    EXPECT_EQ(run(start, facingBack, straight, false),
              eEndProfileNormalHasOppositeDirectionThanLastPathSegment);
    EXPECT_EQ(run(start, tilted, straight, false), eLastPathPointMustLieInEndProfilePlane);
}

// A pipe bend of a circle profile along a quarter arc: every side facet on a TorusSurface about
// the arc's axis, of major radius 5 and minor radius 1, one per arc of the profile.
TEST(PathExtrusion, PipeBendSidesLieOnATorus) {
    PolygonVertexData a(PolygonVertexData::kArcByBulge, 1.0, 16);
    PolygonVertexData b(PolygonVertexData::kArcByBulge, 1.0, 16);
    const Point3d circle[] = {{-1, 0, 0}, {1, 0, 0}};
    PolygonVertexData* data[] = {&a, &b};
    Body tube;
    new Face(circle, data, 2, Vector3d::kZDir, 0, false, &tube);
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(5, 0, 0), Vector3d::kYDir), 5.0), 32);
    const Point3d path[] = {{0, 0, 0}, {5, 0, 5}};
    PolygonVertexData* pathData[2] = {&bend, nullptr};
    const Body pipe = Body::extrusionAlongPath(tube, Body(), path, pathData, 2, false, true,
                                               Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
    EXPECT_EQ(checkBody(pipe), "");
    std::set<const Surface*> tori;
    int caps = 0;
    for (const Face* f = pipe.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() == nullptr) {
            ++caps;
            continue;
        }
        ASSERT_EQ(f->surface()->type(), Surface::kTorus);
        tori.insert(f->surface());
        const auto* t = static_cast<const TorusSurface*>(f->surface());
        EXPECT_NEAR(t->majorRadius(), 5.0, 1e-9);
        EXPECT_NEAR(t->minorRadius(), 1.0, 1e-9);
        EXPECT_LT(t->axis().dist(Point3d(5, 7, 0)), 1e-9);
    }
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(tori.size(), 2u);
}

// A profile reaching past the centre of a path arc puts the copies inside the arc out of
// order: dropped as long as four are left, an error below that.
TEST(PathExtrusion, CopiesBehindInsideAnArc) {
    const Body wide = squareAt(4, 0, Point3d(0, 0, 0));
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(1, 0, 0), Vector3d::kYDir), 1.0), 16);
    const Point3d path[] = {{0, 0, 0}, {1, 0, 1}};
    PolygonVertexData* pathData[2] = {&bend, nullptr};
    EXPECT_EQ(thrownBy([&] {
                  Body::extrusionAlongPath(wide, Body(), path, pathData, 2, false, true,
                                           Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
              }),
              eExtrusionBodyLooksSelfIntersecting);
}

// A straight run turning sharply into an arc: a wide profile's first copies inside the arc fall
// behind the mitred copy at the corner and are dropped; the rest is a sound solid.
TEST(PathExtrusion, CopiesBehindTheCornerOfAnArcAreDropped) {
    const Body wide = squareAt(3, 0);
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(0, 0, 12), Vector3d::kYDir), 2.0), 16);
    const Point3d path[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 14}, {0, 0, 20}};
    PolygonVertexData* pathData[4] = {nullptr, &bend, nullptr, nullptr};
    // 11 path points (7 inside the half circle) would give 10 bands of 4 sides and 2 caps.
    for (bool check : {true, false}) {
        const Body b = Body::extrusionAlongPath(wide, Body(), path, pathData, 4, false, check,
                                                Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_TRUE(b.isValid());
        EXPECT_EQ(faceCount(b), 9 * 4 + 2);
        EXPECT_GT(b.volume(), 0.0);
    }
}
