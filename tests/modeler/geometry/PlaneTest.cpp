/*
 * Checks Line3d and Plane: line validity, projection and distance; the plane constructors from a
 * normal, three points, two vectors, a point array and a point array with a given normal; and the
 * plane's projections, signed distance and line intersection. Point-array planes are checked
 * against a fan-of-triangles area computed here, which ties the direction of the fitted normal to
 * the order of the points. The tests share nothing beyond the anonymous helper.
 */
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Facetron;

namespace {

// Twice the area of a planar polygon, from the fan of triangles about its first point.
double twiceArea(const std::vector<Point3d>& pts) {
    // Each cross product of two spokes from pts[0] is twice one triangle's signed area vector.
    // Summing the vectors before taking the length lets triangles of opposite sign in a non-convex
    // polygon cancel. Fewer than three points leave the sum null and give 0.
    Vector3d sum = Vector3d::kNull;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        sum += (pts[i] - pts[0]) * (pts[i + 1] - pts[0]);
    }
    return sum.length();
}

}  // namespace

TEST(Line3d, ValidityProjectionAndDistance) {
    EXPECT_FALSE(Line3d().isValid());
    // A direction of length 1e-11 already counts as invalid, so validity uses a length threshold
    // and not an exact zero.
    EXPECT_FALSE(Line3d(Point3d(1, 1, 1), Vector3d(1e-11, 0, 0)).isValid());
    EXPECT_TRUE(Line3d::kZAxis.isValid());
    const Line3d l(Point3d(1, 0, 0), Point3d(1, 4, 0));
    // The two-point constructor keeps the difference unnormalised: (1,4,0) - (1,0,0) = (0,4,0).
    EXPECT_TRUE(l.direction.isEqual(Vector3d(0, 4, 0), 0));
    // The foot of (5,2,3) on the line x = 1, z = 0 is (1,2,0), and the offset (4,0,3) from it has
    // length 5.
    EXPECT_TRUE(l.project(Point3d(5, 2, 3)).isEqual(Point3d(1, 2, 0)));
    EXPECT_DOUBLE_EQ(l.dist(Point3d(5, 2, 3)), 5);
    // With a null direction the distance is the plain distance to the point: (1,1,3) is 2 from
    // (1,1,1).
    EXPECT_DOUBLE_EQ(Line3d(Point3d(1, 1, 1), Vector3d::kNull).dist(Point3d(1, 1, 3)), 2);
}

TEST(Plane, Constructors) {
    const Plane byNormal(Point3d(0, 0, 2), Vector3d(0, 0, 5));
    EXPECT_TRUE(byNormal.isValid());
    // The normal (0,0,5) is normalised before d is found from n·p + d = 0; with n = (0,0,1) and p
    // at z = 2 this gives d = -2 and not -10.
    EXPECT_EQ(byNormal.d, -2);
    const Plane byPoints(Point3d(0, 0, 2), Point3d(1, 0, 2), Point3d(0, 1, 2));
    EXPECT_TRUE(byPoints.isEqual(byNormal));
    const Plane byVectors(Point3d(0, 0, 2), Vector3d(1, 0, 0), Vector3d(0, 3, 0));
    EXPECT_TRUE(byVectors.isEqual(byNormal));
    // Negation flips both normal and d, and isEqual tells the two orientations apart.
    EXPECT_FALSE((-byNormal).isEqual(byNormal));
    EXPECT_TRUE((-byNormal).isEqual(Plane(Point3d(0, 0, 2), Vector3d(0, 0, -1))));
    EXPECT_FALSE(Plane().isValid());
    // Three collinear points give no normal, so the plane is invalid.
    EXPECT_FALSE(Plane(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0)).isValid());
    // isValid needs a unit normal here, not just a nonzero one.
    EXPECT_FALSE(Plane(Vector3d(0, 0, 2), 1).isValid());  // stored as given
}

TEST(Plane, BestFitFollowsPointOrder) {
    const std::vector<Point3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The array constructor orients the normal by point order: counter-clockwise seen from +z
    // gives +z, and the reversed order gives -z.
    const Plane ccw(square.data(), 4);
    EXPECT_TRUE(ccw.isEqual(Plane(Vector3d(0, 0, 1), 0)));
    const std::vector<Point3d> cw(square.rbegin(), square.rend());
    EXPECT_TRUE(Plane(cw.data(), 4).isEqual(Plane(Vector3d(0, 0, -1), 0)));
    // Two points, a null array and five collinear points each leave the plane invalid.
    EXPECT_FALSE(Plane(square.data(), 2).isValid());
    EXPECT_FALSE(Plane(nullptr, 5).isValid());
    const std::vector<Point3d> line = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    EXPECT_FALSE(Plane(line.data(), 5).isValid());
}

TEST(Plane, NewellNormalMeasuresTwiceTheArea) {
    // Tilted, non-convex polygons: the unnormalised Newell normal is twice the area, so the
    // normalised plane must contain every point and face the right-hand side.
    const std::vector<std::vector<Point3d>> polygons = {
        {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},  // L shape
        {{0, 0, 1}, {2, 0, 1}, {3, 1, 1.5}, {1, 2, 2}, {0, 1, 1.5}},         // tilted pentagon
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},                                   // triangle
    };
    for (const auto& pts : polygons) {
        const Plane plane(pts.data(), static_cast<int>(pts.size()));
        ASSERT_TRUE(plane.isValid());
        for (const Point3d& p : pts) {
            EXPECT_NEAR(plane.dist(p), 0.0, 1e-12);
        }
        Vector3d fan = Vector3d::kNull;
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            fan += (pts[i] - pts[0]) * (pts[i + 1] - pts[0]);
        }
        // The dot product is positive only if the fitted normal points the same way as the fan,
        // and it equals the fan's length only if the normal is the unit fan direction.
        EXPECT_GT(fan % plane.normal, 0.0);
        EXPECT_NEAR(fan % plane.normal, twiceArea(pts), 1e-12);
    }
}

TEST(Plane, ThroughCentroidWithGivenNormal) {
    const std::vector<Point3d> pts = {{0, 0, 1}, {2, 0, 3}, {1, 1, 2}};
    // The given normal (0,0,2) is normalised and the plane passes through the centroid (1, 1/3,
    // 2), so d = -2.
    const Plane plane(pts.data(), 3, Vector3d(0, 0, 2));
    EXPECT_TRUE(plane.isEqual(Plane(Vector3d(0, 0, 1), -2)));
    // With a null array the plane passes through the origin, giving d = 0 with the normalised
    // normal.
    const Plane noPoints(nullptr, 3, Vector3d(0, 0, 2));
    EXPECT_TRUE(noPoints.isEqual(Plane(Vector3d(0, 0, 1), 0)));
    EXPECT_FALSE(Plane(pts.data(), 3, Vector3d::kNull).isValid());
}

TEST(Plane, ProjectionsAndIntersection) {
    const Plane z0(Vector3d(0, 0, 1), 0);
    EXPECT_TRUE(z0.project(Point3d(1, 0, 1)).isEqual(Point3d(1, 0, 0), 0));
    EXPECT_TRUE(z0.project(Vector3d(1, 2, 3)).isEqual(Vector3d(1, 2, 0), 0));
    // Projecting a line also projects its direction: (1,0,1) flattens to (1,0,0).
    const Line3d projected = z0.project(Line3d(Point3d(0, 0, 5), Vector3d(1, 0, 1)));
    EXPECT_TRUE(projected.direction.isEqual(Vector3d(1, 0, 0), 0));
    // dist is signed: a point below a plane whose normal points up gives a negative value.
    EXPECT_EQ(z0.dist(Point3d(0, 0, -2)), -2);

    const Plane tilted(Point3d(1, 1, 1), Vector3d(1, 1, 1));
    const Line3d line(Point3d(-3, 2, 7), Vector3d(0.2, -1, 3));
    // A plane times a line is their intersection point, which must lie on both.
    const Point3d hit = tilted * line;
    EXPECT_NEAR(tilted.dist(hit), 0.0, 1e-12);
    EXPECT_NEAR(line.dist(hit), 0.0, 1e-12);
    const Line3d parallel(Point3d(0, 0, 4), Vector3d(1, -1, 0));
    // The direction (1,-1,0) is perpendicular to the normal (1,1,1), so there is no single
    // crossing and the result is the line's own point.
    EXPECT_TRUE((tilted * parallel).isEqual(parallel.point, 0));

    int i, j, k;
    // With all three normal components equal, k comes out as 2.
    tilted.orthoPlane(i, j, k);
    EXPECT_EQ(k, 2);
}
