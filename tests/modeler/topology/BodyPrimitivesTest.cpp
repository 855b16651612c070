/*
 * Checks box and tetrahedron construction by entity counts, by a structural check with checkBody,
 * and by volumes found two ways, from face planes and by the divergence theorem, which must agree.
 * Box points are sorted so that boxes spanned from different corners can be compared point for
 * point. A face centre is taken as the mean of its loop points. Sizes no greater than gEpsAbs, and
 * coplanar or coincident tetrahedron points, must throw their codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using polygon_test::divergenceVolume;
using polygon_test::faces;
using polygon_test::loopPoints;
using polygon_test::planeVolume;

std::vector<Point3d> sortedPoints(const Body& b) {
    std::vector<Point3d> p;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        p.push_back(v->point());
    }
    // Orders points exactly by x, then y, then z, so two boxes with the same corners list them in
    // the same order before the tolerant comparison in samePoints.
    std::sort(p.begin(), p.end(), [](const Point3d& a, const Point3d& c) {
        return a.x != c.x ? a.x < c.x : a.y != c.y ? a.y < c.y : a.z < c.z;
    });
    return p;
}

bool samePoints(const std::vector<Point3d>& a, const std::vector<Point3d>& c) {
    if (a.size() != c.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isEqual(c[i])) {
            return false;
        }
    }
    return true;
}

Point3d centroid(const Face* f) {
    const std::vector<Point3d> p = loopPoints(f);
    Vector3d sum = Vector3d::kNull;
    for (const Point3d& q : p) {
        sum += polygon_test::vec(q);
    }
    // The vector sum divided by the point count is added to the origin point; for the face x = 1
    // of the unit cube this gives (1, 0.5, 0.5).
    return Point3d::kNull + sum / static_cast<double>(p.size());
}

TEST(BodyPrimitivesTest, UnitCube) {
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    EXPECT_EQ(checkBody(cube), "");
    EXPECT_EQ(cube.vertexCount(), 8);
    EXPECT_EQ(cube.faceCount(), 6);
    // Each of the six faces has its own four edges, 6 × 4 = 24, and each square splits into two
    // triangles, 12 in all.
    EXPECT_EQ(cube.edgeCount(), 24);
    EXPECT_EQ(cube.triangleCount(), 12);
    EXPECT_NEAR(planeVolume(cube), 1.0, 1e-12);
    EXPECT_NEAR(divergenceVolume(cube), 1.0, 1e-12);
    const Point3d middle(0.5, 0.5, 0.5);
    Vector3d normalSum = Vector3d::kNull;
    for (const Face* f : faces(cube)) {
        EXPECT_TRUE(f->isFlagOn(kFaceConvexFlag));
        EXPECT_NEAR(f->area(), 1.0, 1e-12);
        const Vector3d n = f->plane().normal;
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        // Axis-parallel and pointing away from the middle.
        EXPECT_NEAR(std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)}), 1.0, 1e-12);
        // A unit outward normal times the offset from the middle to the face centre is 0.5, e.g.
        // (1, 0, 0) with (0.5, 0, 0).
        EXPECT_NEAR(n % (centroid(f) - middle), 0.5, 1e-12);
        normalSum += n;
    }
    // Opposite faces have opposite normals, so the six cancel.
    EXPECT_NEAR(normalSum.length(), 0.0, 1e-12);
}

TEST(BodyPrimitivesTest, BoxIsTheSameFromEveryCorner) {
    const Point3d lo(-1, 2, 0.5);
    const Vector3d size(2, 3, 4);
    const Body reference = Body::box(lo, size);
    const std::vector<Point3d> corners = sortedPoints(reference);
    for (int signs = 0; signs < 8; ++signs) {
        SCOPED_TRACE(signs);
        // Start from any corner and span the box with the matching signs.
        const Vector3d s((signs & 1) ? -size.x : size.x, (signs & 2) ? -size.y : size.y,
                         (signs & 4) ? -size.z : size.z);
        const Point3d corner((signs & 1) ? lo.x + size.x : lo.x, (signs & 2) ? lo.y + size.y : lo.y,
                             (signs & 4) ? lo.z + size.z : lo.z);
        // Bit 0 of signs flips x, bit 1 flips y and bit 2 flips z; for signs = 5 the box starts at
        // (1, 2, 4.5) and spans (-2, 3, -4), the same box as the reference, with volume 2 × 3 × 4
        // = 24.
        Body box = Body::box(corner, s);
        EXPECT_EQ(checkBody(box), "");
        EXPECT_TRUE(samePoints(sortedPoints(box), corners));
        EXPECT_NEAR(planeVolume(box), 24.0, 1e-12);
        EXPECT_NEAR(divergenceVolume(box), 24.0, 1e-12);
    }
    Body unit = Body::box(Point3d(1, 1, 1), Vector3d(-1, -1, -1));
    EXPECT_TRUE(samePoints(sortedPoints(unit),
                           sortedPoints(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)))));
}

TEST(BodyPrimitivesTest, BoxSizesMustNotBeZero) {
    // Size is judged by magnitude in each axis: -1e-9 is refused like 1e-9. A side exactly gEpsAbs
    // long is refused, while one of 2 * gEpsAbs is accepted.
    const Vector3d sizes[] = {Vector3d(1e-9, 1, 1), Vector3d(1, -1e-9, 1), Vector3d(1, 1, 1e-9),
                              Vector3d(0, 0, 0), Vector3d(1, 1, gEpsAbs)};
    for (const Vector3d& s : sizes) {
        EXPECT_EQ(thrownBy([&] { Body::box(Point3d(0, 0, 0), s); }), eBoxSizesMustNotBeZero);
    }
    EXPECT_EQ(checkBody(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 2 * gEpsAbs))), "");
}

TEST(BodyPrimitivesTest, UnitTetrahedron) {
    const Point3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    for (bool exchanged : {false, true}) {
        SCOPED_TRACE(exchanged);
        // Swapping the first two points reverses the handedness. The body must come out valid
        // either way, with exactly one face, the one in the plane z = 0, facing (0, 0, -1).
        Body t = exchanged ? Body::tetrahedron(x, o, y, z) : Body::tetrahedron(o, x, y, z);
        EXPECT_EQ(checkBody(t), "");
        EXPECT_EQ(t.vertexCount(), 4);
        EXPECT_EQ(t.faceCount(), 4);
        EXPECT_EQ(t.edgeCount(), 12);
        EXPECT_NEAR(planeVolume(t), 1.0 / 6.0, 1e-12);
        EXPECT_NEAR(divergenceVolume(t), 1.0 / 6.0, 1e-12);
        int down = 0;
        for (const Face* f : faces(t)) {
            EXPECT_EQ(f->edgeCount(), 3);
            down += (f->plane().normal - Vector3d(0, 0, -1)).length() < 1e-12;
        }
        EXPECT_EQ(down, 1);
    }
}

TEST(BodyPrimitivesTest, TetrahedraOfEitherHandednessPointOutward) {
    const Point3d pts[][4] = {
        {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 3, 0), Point3d(1, 1, -4)},
        {Point3d(5, 5, 5), Point3d(6, 5, 5), Point3d(5, 7, 6), Point3d(4, 4, 9)},
        {Point3d(-1, 0, 2), Point3d(0, 1, 2), Point3d(1, 0, 2.001), Point3d(0, -1, 2)},
    };
    for (const auto& p : pts) {
        // The expected volume is |det| / 6, the same for both point orders; the third set is thin,
        // its det being 0.002.
        const double volume =
            std::fabs(polygon_test::det(p[1] - p[0], p[2] - p[0], p[3] - p[0])) / 6.0;
        for (int order = 0; order < 2; ++order) {
            // Swapping p[1] and p[2] reverses the handedness, and positive volumes for both orders
            // show the faces point outward regardless.
            Body t = order == 0 ? Body::tetrahedron(p[0], p[1], p[2], p[3])
                                : Body::tetrahedron(p[0], p[2], p[1], p[3]);
            EXPECT_EQ(checkBody(t), "");
            EXPECT_NEAR(planeVolume(t), volume, 1e-9);
            EXPECT_NEAR(divergenceVolume(t), volume, 1e-9);
        }
    }
}

TEST(BodyPrimitivesTest, CoplanarTetrahedronPointsAreRefused) {
    // Four points in z = 0, three collinear points with a fourth, a repeated point, and four equal
    // points are each refused with the same code.
    const Point3d pts[][4] = {
        {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(1, 1, 0)},
        {Point3d(0, 0, 0), Point3d(1, 1, 1), Point3d(2, 2, 2), Point3d(0, 0, 5)},
        {Point3d(0, 0, 0), Point3d(0, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1)},
        {Point3d(3, 3, 3), Point3d(3, 3, 3), Point3d(3, 3, 3), Point3d(3, 3, 3)},
    };
    for (const auto& p : pts) {
        EXPECT_EQ(thrownBy([&] { Body::tetrahedron(p[0], p[1], p[2], p[3]); }), ePointsAreCoplanar);
    }
}

}  // namespace
}  // namespace Facetron
