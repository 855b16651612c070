// Morphing maps, skins through profiles and the rectangle-to-circle reducer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/SkinProfile.h"
#include "modeler/geometry/Darray.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

using namespace Facetron;
using FacetronTest::fanVolume;
using FacetronTest::thrownBy;

namespace {

// A profile: one face through the points, counter-clockwise seen from +Z when they are.
Body profile(const std::vector<Point3d>& points) {
    // The face is allocated with new and given the body, and the pointer is then dropped, so the
    // body's face list is the only way back to it.
    Body b;
    new Face(points.data(), static_cast<int>(points.size()), 0, false, &b, nullptr);
    return b;
}

// A square of side s centred on the z axis at height z.
Body square(double s, double z) {
    // Corners run (-,-), (+,-), (+,+), (-,+), which is counter-clockwise from +Z; for example s =
    // 2 gives corners at plus and minus 1 and area 4.
    return profile(
        {{-s / 2, -s / 2, z}, {s / 2, -s / 2, z}, {s / 2, s / 2, z}, {-s / 2, s / 2, z}});
}

// Sorting makes the result independent of face-list order, so a whole solid compares as one
// vector, for example six 4s for a box-like frustum.
std::vector<int> faceSizes(const Body& b) {
    std::vector<int> sizes;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        sizes.push_back(f->edgeCount());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Each triple goes to add in list order as first-profile index, second-profile index, flags, the
// same order get returns them in.
MorphingMap mapOf(std::initializer_list<std::array<int, 3>> entries) {
    MorphingMap m;
    for (const auto& e : entries) {
        m.add(e[0], e[1], e[2]);
    }
    return m;
}

}  // namespace

TEST(MorphingMap, EntriesAndPrintFormat) {
    MorphingMap m;
    EXPECT_TRUE(m.isNull());
    EXPECT_TRUE(m.isIdentity());
    EXPECT_EQ(thrownBy([&] { m.add(-1, 0, 0); }), eNegativeIndexInMorphingMap);
    EXPECT_EQ(thrownBy([&] { m.addAt(0, 0, -3, 0); }), eNegativeIndexInMorphingMap);
    m.add(0, 1, 2);
    testing::internal::CaptureStdout();
    m.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MorphingMap:\n  0 -->  1,   2\n");
    // addAt puts the new entry in position 0, so get(0) yields 7, 8, 1, packed as 7 * 100 + 8 * 10
    // + 1 = 781. The map now holds three entries.
    m.addAt(0, 7, 8, 1);
    m.add(2, 2, 0);
    int f, t, flags;
    m.get(0, f, t, flags);
    EXPECT_EQ(f * 100 + t * 10 + flags, 781);
    // Reading past the end leaves all three outputs zero rather than throwing.
    m.get(9, f, t, flags);
    EXPECT_EQ(f + t + flags, 0);
    // Copies are deep.
    MorphingMap copy = m;
    m.del(0);
    EXPECT_EQ(copy.length(), 3);
    EXPECT_EQ(m.length(), 2);
    // After init, the map is identity although its flags are 1 and 2, so isIdentity looks only at
    // the index pairs.
    m.init();
    m.add(0, 0, 1);
    m.add(1, 1, 2);
    EXPECT_TRUE(m.isIdentity());
    EXPECT_FALSE(copy.isIdentity());
    EXPECT_TRUE(MorphingMap::kNull.isNull());
}

TEST(MorphingMap, CheckRules) {
    struct Case {
        MorphingMap map;
        int c1, c2;
        ErrorCode expected;
    } cases[] = {
        {MorphingMap(), 2, 4, eFaceMustHaveAtLeastThreeEdges},
        {MorphingMap(), 4, 4, eOk},
        {MorphingMap(), 3, 4, eProfileFacesMustHaveTheSameNumberOfEdges},
        {mapOf({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0}}), 3, 4, eOk},
        {mapOf({{0, 0, 0}, {1, 1, 0}}), 3, 4, eBadMorphingMap},             // steps 2 and 3
        {mapOf({{0, 0, 0}, {3, 1, 0}}), 3, 4, eBadMorphingMap},             // out of range
        {mapOf({{0, 0, 0}, {2, 2, 0}, {1, 1, 0}}), 3, 3, eBadMorphingMap},  // backwards
        {mapOf({{0, 0, 0}, {1, 1, 0}, {1, 1, 0}}), 3, 3, eBadMorphingMap},  // repeated
        {mapOf({{1, 1, 0}, {2, 2, 0}, {0, 0, 0}}), 3, 3, eOk},
        // The reducer's map: the circle's first index comes back through a fan.
        {mapOf({{0, 4, 0},
                {0, 6, 0},
                {1, 6, 0},
                {1, 0, 0},
                {2, 0, 0},
                {2, 2, 0},
                {3, 2, 0},
                {3, 4, 0}}),
         4, 8, eOk},
    };
    // The row number goes into the failure message to name the failing case. thrownBy yields eOk
    // when the call returns normally, so the eOk rows check that nothing is thrown.
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { checkMorphingMap(c.map, c.c1, c.c2); }), c.expected)
            << "row " << row;
        ++row;
    }
}

TEST(Skin, PrismsAndFrustumsByVolume) {
    // Equal profiles make a prism, however many there are.
    std::vector<Body> bodies;
    for (int i = 0; i < 100; ++i) {
        bodies.push_back(square(2, 0.1 * i));
    }
    std::vector<Body*> profiles;
    for (Body& b : bodies) {
        profiles.push_back(&b);
    }
    // In the skin calls here, the third argument closes the chain back to the first profile and
    // the fourth splits warped faces. 100 profiles 0.1 apart span 9.9, which times area 4 gives
    // 39.6.
    const Body prism = Body::skin(profiles.data(), 100, false, true, nullptr);
    EXPECT_EQ(checkBody(prism), "");
    EXPECT_TRUE(prism.isValid());
    EXPECT_NEAR(prism.volume(), 4 * 9.9, 1e-9);
    // The profiles are untouched.
    EXPECT_EQ(bodies[5].faceList()->edgeCount(), 4);

    // Two squares of different sizes: the frustum h/3 (A1 + A2 + sqrt(A1 A2)).
    Body a = square(1, 0), b = square(3, 2);
    Body* pair[2] = {&a, &b};
    const Body frustum = Body::skin(pair, 2, false, true, nullptr);
    // The squares are concentric and aligned, so every side quad is planar. The result is 4 sides
    // plus 2 caps with no splitting, and volume 2/3 (1 + 9 + 3) = 26/3.
    EXPECT_EQ(faceSizes(frustum), (std::vector<int>{4, 4, 4, 4, 4, 4}));
    EXPECT_NEAR(frustum.volume(), 2.0 / 3 * (1 + 9 + 3), 1e-12);
    EXPECT_NEAR(fanVolume(frustum), frustum.volume(), 1e-12);
    EXPECT_TRUE(frustum.isValid());

    // Profiles given top first give the same solid, faces still pointing out.
    Body* reversed[2] = {&b, &a};
    // The volume must still be positive, which shows that reversing the profile order keeps the
    // faces pointing outward.
    EXPECT_NEAR(Body::skin(reversed, 2, false, true, nullptr).volume(), 2.0 / 3 * 13, 1e-12);
}

TEST(Skin, TriangleToSquareByMap) {
    Body tri = profile({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}});
    Body sq = profile({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
    MorphingMap map = mapOf({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0}});
    Body* profiles[2] = {&tri, &sq};
    MorphingMap* maps[1] = {&map};
    // Triangle vertex 2 feeds square corners 2 and 3, giving one triangular side face. The faces
    // are two caps (3 and 4 edges), that triangle and three quads.
    const Body b = Body::skin(profiles, 2, false, false, maps);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(faceSizes(b), (std::vector<int>{3, 3, 4, 4, 4, 4}));
    // Two of the quadrilaterals are warped; split, they make a valid solid.
    const Body split = Body::skin(profiles, 2, false, true, maps);
    EXPECT_EQ(checkBody(split), "");
    EXPECT_TRUE(split.isValid());
    // Splitting each of the two warped quads into two adds two faces: 6 + 2 = 8.
    EXPECT_EQ(faceSizes(split).size(), 8u);
    EXPECT_NEAR(split.volume(), fanVolume(split), 1e-12);

    MorphingMap bad = mapOf({{0, 0, 0}, {1, 1, 0}});
    maps[0] = &bad;
    EXPECT_EQ(thrownBy([&] { Body::skin(profiles, 2, false, false, maps); }), eBadMorphingMap);
    // This map is valid except for the flag 2 on an entry, which is refused for the first profile.
    MorphingMap smooth = mapOf({{0, 0, 2}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0}});
    maps[0] = &smooth;
    EXPECT_EQ(thrownBy([&] { Body::skin(profiles, 2, false, false, maps); }),
              eEdgesOfFirstProfileCannotBeMarkedApproximating);
}

TEST(Skin, ClosedRingAndErrors) {
    // Eight squares standing round the z axis: a closed ring of genus one.
    std::vector<Body> bodies;
    for (int i = 0; i < 8; ++i) {
        const double a = kTwoPi * i / 8;
        const Vector3d radial(std::cos(a), std::sin(a), 0);
        const Point3d c = Point3d::kNull + radial * 5;
        bodies.push_back(profile(
            {c - radial * 0.5 + Vector3d(0, 0, -0.5), c + radial * 0.5 + Vector3d(0, 0, -0.5),
             c + radial * 0.5 + Vector3d(0, 0, 0.5), c - radial * 0.5 + Vector3d(0, 0, 0.5)}));
    }
    std::vector<Body*> profiles;
    for (Body& b : bodies) {
        profiles.push_back(&b);
    }
    // Each square stands in the plane through the z axis and its radial direction, centred at
    // radius 5. Closing the chain gives 8 gaps times 4 sides = 32 faces and no caps.
    const Body ring = Body::skin(profiles.data(), 8, true, true, nullptr);
    EXPECT_EQ(checkBody(ring, 0), "");
    EXPECT_TRUE(ring.isValid());
    EXPECT_EQ(faceSizes(ring).size(), 32u);
    // Each piece between two profiles is a frustum of a wedge: its volume is the mean of the
    // radial positions times the angle's chord factor; the total is below Pappus' 2 pi R A.
    EXPECT_LT(ring.volume(), kTwoPi * 5);
    EXPECT_GT(ring.volume(), 8 * std::sin(kTwoPi / 8) / 2 * (5.5 * 5.5 - 4.5 * 4.5) * 0.999);

    EXPECT_EQ(thrownBy([&] { Body::skin(profiles.data(), 1, false, true, nullptr); }),
              eAtLeastTwoProfilesExpected);
    // Two profiles cannot be closed into a ring.
    EXPECT_EQ(thrownBy([&] { Body::skin(profiles.data(), 2, true, true, nullptr); }),
              eBodyCannotBeClosed);
    Body empty;
    Body two = square(1, 0);
    const Point3d triangle[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    new Face(triangle, 3, 0, false, &two, nullptr);
    Body line;
    const Point3d seg[] = {{0, 0, 0}, {1, 0, 0}};
    new Face(seg, 2, 0, false, &line, nullptr);
    Body warped = profile({{0, 0, 0}, {1, 0, 0.1}, {1, 1, 0}, {0, 1, 0.1}});
    // Cases: no face, two faces, a two-point face, and corners alternating between z = 0 and 0.1.
    for (auto [body, expected] :
         {std::pair<Body*, ErrorCode>{&empty, eBodyProfileMustContainExactlyOneFace},
          {&two, eBodyProfileMustContainExactlyOneFace},
          {&line, eFaceMustHaveAtLeastThreeEdges},
          {&warped, eNonPlanarProfileFace}}) {
        EXPECT_EQ(thrownBy([&] { checkProfile(*body); }), expected);
    }
}

TEST(SkinProfile, OrderAndExtremes) {
    Body low = square(1, 0), high = square(1, 1), touching = square(1, 0.5e-8);
    EXPECT_TRUE(profilesOrdered(low, high));
    EXPECT_FALSE(profilesOrdered(high, low));
    // A gap of 0.5e-8 along z does not count as ordered.
    EXPECT_FALSE(profilesOrdered(low, touching));
    Vertex* lowest = nullptr;
    Vertex* highest = nullptr;
    // Along (1, 1, 0), the extremes of the side-1 square at z = 1 are its corners at (-0.5, -0.5)
    // and (0.5, 0.5).
    extremeVertices(high, Vector3d(1, 1, 0), lowest, highest);
    ASSERT_NE(lowest, nullptr);
    EXPECT_TRUE(lowest->point().isEqual(Point3d(-0.5, -0.5, 1)));
    EXPECT_TRUE(highest->point().isEqual(Point3d(0.5, 0.5, 1)));
    EXPECT_EQ(thrownBy([&] { extremeVertices(high, Vector3d::kNull, lowest, highest); }),
              eNullVector);
    Body empty;
    // An empty body resets both outputs to null even though they held vertices before.
    extremeVertices(empty, Vector3d::kZDir, lowest, highest);
    EXPECT_EQ(lowest, nullptr);

    // Index to edge: the triangle-to-square map sends triangle vertex 2 to square edge 2.
    Body sq = square(2, 1);
    Darray result;
    // There is one result entry per first-profile index, and entry k is the square's k-th loop
    // edge; the walk below checks this.
    makeIndexToEdgeMap(3, sq, mapOf({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0}}), result);
    ASSERT_EQ(result.length(), 3);
    const Edge* e = sq.faceList()->edgeLoop();
    for (int k = 0; k < 3; ++k, e = e->next()) {
        EXPECT_EQ(result[k], e) << k;
    }
    // An empty map cannot match 3 indices to a 4-edge face.
    EXPECT_EQ(thrownBy([&] { makeIndexToEdgeMap(3, sq, MorphingMap(), result); }), eBadInput);
}

TEST(RectangleToCircleReducer, ShapeSurfacesAndErrors) {
    // The circle's axis leans towards +x while its centre sits 5 above the base; approx 6 is
    // expected to become 8 circle vertices.
    const Circle3d top(Line3d(Point3d(1, 1, 5), Vector3d(0.3, 0, 1)), 0.8);
    const Body b = Body::rectangleToCircleReducer(Point3d(0, 0, 0), Vector2d(2, 2), top, 6);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_TRUE(b.isValid());
    std::set<const Surface*> sides;
    int caps = 0, circleVertices = 0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        if (f->surface() == nullptr) {
            ++caps;
            if (f->edgeCount() != 4) {
                circleVertices = f->edgeCount();
                // The circle cap's normal is expected to be +Z even though the axis is tilted.
                EXPECT_TRUE(f->plane().normal.isEqual(Vector3d::kZDir));
            }
        } else {
            sides.insert(f->surface());
        }
    }
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(circleVertices, 8);  // approx 6 rounded up to a multiple of 4
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ((*sides.begin())->type(), Surface::kUnspecified);
    // Between the volumes of the prism on the circle and the box on the rectangle.
    EXPECT_GT(b.volume(), 5 * 8 * 0.5 * 0.64 * std::sin(kTwoPi / 8));
    EXPECT_LT(b.volume(), 5 * 4.0);

    const Point3d o(0, 0, 0);
    const Vector2d s(2, 2);
    struct Case {
        ErrorCode expected;
        // The lambdas capture o, s and top by reference, and they all live until the loop below
        // has run.
        std::function<void()> run;
    } cases[] = {
        {eBaseSizesMustBePositive,
         [&] { Body::rectangleToCircleReducer(o, Vector2d(0, 2), top, 8); }},
        {eRadiusMustBePositive,
         [&] { Body::rectangleToCircleReducer(o, s, Circle3d(top.axis, 0), 8); }},
        {eApproximationMustBeAtLeastFour, [&] { Body::rectangleToCircleReducer(o, s, top, 3); }},
        {eTopCircleMustLieAboveBaseRectangle,
         [&] { Body::rectangleToCircleReducer(Point3d(0, 0, 5), s, top, 8); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy(c.run), c.expected);
    }
}
