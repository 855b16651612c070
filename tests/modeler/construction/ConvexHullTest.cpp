/*
 * Tests Body::convexHull on seeded random clouds, exact boxes and tetrahedra, points within
 * tolerance of each other, the member form, and degenerate input. expectHull holds the shared
 * check: the body passes checkBody, every face is planar, convex and flagged convex, fanVolume is
 * positive, no input point lies more than gEpsAbs in front of any face, and the vertices are
 * exactly the extreme points. RandomClouds seeds one generator per test from its parameter, so
 * each seed repeats the same cloud. The clouds are shuffled, so the order in which points are
 * given differs from the order in which they were made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/construction/ConstructionTestSupport.h"
#include "tests/modeler/construction/PrimitiveTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using FacetronTest::allFacesPlanarAndConvex;
using FacetronTest::countFaces;
using FacetronTest::doubleVectorArea;
using FacetronTest::facesOf;
using FacetronTest::fanVolume;
using FacetronTest::loopPointsOf;
using FacetronTest::thrownBy;

// Passes the vector's data and size to the pointer-and-count form.
Body hullOf(const std::vector<Point3d>& p) {
    return Body::convexHull(p.data(), static_cast<int>(p.size()));
}

// Each point of want matched by its own vertex of the body, and no vertex left over.
bool verticesAre(const Body& b, const std::vector<Point3d>& want) {
    // Counts are checked first; with equal counts, every vertex claiming its own unused point
    // means every wanted point is claimed.
    if (b.vertexCount() != static_cast<int>(want.size())) {
        return false;
    }
    std::vector<bool> used(want.size(), false);
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        bool matched = false;
        for (std::size_t k = 0; k < want.size() && !matched; ++k) {
            // The used flags make repeated wanted points each need a separate vertex; the very
            // small tolerance requires the corners to keep the input coordinates.
            if (!used[k] && v->point().isEqual(want[k], 1e-24)) {
                used[k] = matched = true;
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

// The properties that make a body the convex hull of the points: closed and convex, every
// input point behind every face within gEpsAbs (face planes taken from the loops themselves),
// corners exactly the extreme points.
void expectHull(const std::vector<Point3d>& points, const std::vector<Point3d>& extreme) {
    const Body b = hullOf(points);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_TRUE(allFacesPlanarAndConvex(b, gEpsAbs));
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->isFlagOff(kFaceConvexFlag); }), 0);
    EXPECT_GT(fanVolume(b), 0.0);
    // worst is the largest signed distance of any input point in front of any face plane; it
    // starts at -1, so a body with no faces would still pass this bound.
    double worst = -1.0;
    for (const Face* f : facesOf(b)) {
        // The plane comes from the loop's own vector area and first point, so the check does not
        // depend on any plane stored with the face.
        const Vector3d n = doubleVectorArea(f).normalize();
        const Point3d on = loopPointsOf(f)[0];
        for (const Point3d& p : points) {
            worst = std::max(worst, n % (p - on));
        }
    }
    EXPECT_LE(worst, gEpsAbs);
    EXPECT_TRUE(verticesAre(b, extreme))
        << b.vertexCount() << " vertices for " << extreme.size() << " extreme points";
}

std::vector<Point3d> boxCorners(const Point3d& lo, const Point3d& hi) {
    std::vector<Point3d> c;
    for (int k = 0; k < 8; ++k) {
        // Bit 0 of k picks x, bit 1 picks y and bit 2 picks z; for example k = 5 gives (hi.x,
        // lo.y, hi.z).
        c.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    }
    return c;
}

Point3d lerp(const Point3d& a, const Point3d& b, double t) {
    return a + (b - a) * t;
}

class RandomClouds : public ::testing::TestWithParam<unsigned> {
protected:
    // One generator per test, seeded with the parameter, so a failure can be rerun with the same
    // seed.
    std::mt19937 rng{GetParam()};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
};

TEST_P(RandomClouds, CubeCornersWithInnerAndEdgePoints) {
    const Point3d lo(-1, 0.5, 2), hi(3, 2.5, 3);
    std::vector<Point3d> corners = boxCorners(lo, hi);
    std::vector<Point3d> points;
    for (int k = 0; k < 150; ++k) {
        points.emplace_back(uniform(lo.x, hi.x), uniform(lo.y, hi.y), uniform(lo.z, hi.z));
    }
    for (int a = 0; a < 8; ++a) {
        for (int b = a + 1; b < 8; ++b) {
            // Corners whose indices differ in exactly one bit share a box edge, which gives 12
            // pairs. Each pair adds its midpoint and a random point on the edge: both lie on the
            // hull, but neither may become a vertex.
            const int diff = a ^ b;
            if (diff == 1 || diff == 2 || diff == 4) {
                points.push_back(lerp(corners[a], corners[b], 0.5));
                points.push_back(lerp(corners[a], corners[b], uniform(0.01, 0.99)));
            }
        }
    }
    // Corners among the rest, in random order.
    points.insert(points.end(), corners.begin(), corners.end());
    std::shuffle(points.begin(), points.end(), rng);
    expectHull(points, corners);
    // hi - lo = (4, 2, 1), so the volume is 8.
    EXPECT_NEAR(hullOf(points).volume(), 4.0 * 2.0 * 1.0, 1e-12);
}

TEST_P(RandomClouds, PointsOnASphere) {
    const Point3d centre(uniform(-5, 5), uniform(-5, 5), uniform(-5, 5));
    const double radius = uniform(0.5, 20);
    std::normal_distribution<> g;
    std::vector<Point3d> points;
    for (int k = 0; k < 120; ++k) {
        // A normalised Gaussian vector has a uniformly random direction, so all 120 points lie on
        // the sphere and every one of them is extreme.
        points.push_back(centre + Vector3d(g(rng), g(rng), g(rng)).normalize() * radius);
    }
    expectHull(points, points);
}

// So dense and small that four neighbours often lie within gEpsAbs of one plane, and a point
// claimed by one face can be claimed again by the next.
TEST_P(RandomClouds, DensePointsOnATinySphere) {
    std::normal_distribution<> g;
    std::vector<Point3d> points;
    for (int k = 0; k < 600; ++k) {
        points.push_back(Point3d(1, 1, 1) + Vector3d(g(rng), g(rng), g(rng)).normalize() * 1e-3);
    }
    expectHull(points, points);
}

TEST_P(RandomClouds, ManyPointsOnTheFacesOfABox) {
    const Point3d lo(uniform(-3, 0), uniform(-3, 0), uniform(-3, 0));
    // Every box edge is between 0.5 and 4 long.
    const Point3d hi = lo + Vector3d(uniform(0.5, 4), uniform(0.5, 4), uniform(0.5, 4));
    const std::vector<Point3d> corners = boxCorners(lo, hi);
    std::vector<Point3d> points = corners;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        for (int k = 0; k < 30; ++k) {
            Point3d p(uniform(lo.x, hi.x), uniform(lo.y, hi.y), uniform(lo.z, hi.z));
            // face / 2 picks the axis, and face % 2 picks the low or high side; the point is
            // pinned to that face plane.
            p[axis] = face % 2 ? hi[axis] : lo[axis];
            points.push_back(p);
        }
    }
    std::shuffle(points.begin(), points.end(), rng);
    expectHull(points, corners);
}

TEST_P(RandomClouds, ManyPointsOnTheFacesOfATetrahedron) {
    std::vector<Point3d> corners = {Point3d(0, 0, 0), Point3d(4, 0.5, 0), Point3d(1, 3, 0.5),
                                    Point3d(1.5, 1, 3)};
    for (Point3d& c : corners) {
        c += Vector3d(uniform(-0.3, 0.3), uniform(-0.3, 0.3), uniform(-0.3, 0.3));
    }
    std::vector<Point3d> points = corners;
    // Three consecutive corners taken modulo 4 leave out a different corner each time, so the four
    // triples cover the four faces.
    for (int face = 0; face < 4; ++face) {
        const Point3d& a = corners[face];
        const Point3d& b = corners[(face + 1) % 4];
        const Point3d& c = corners[(face + 2) % 4];
        for (int k = 0; k < 25; ++k) {
            double s = uniform(0, 1), t = uniform(0, 1);
            // Folding a pair whose sum exceeds 1 keeps the point inside the triangle; for example
            // s = 0.7, t = 0.6 becomes 0.3, 0.4.
            if (s + t > 1) {
                s = 1 - s;
                t = 1 - t;
            }
            points.push_back(a + (b - a) * s + (c - a) * t);
        }
        // Points along an edge and the middle of the solid.
        points.push_back(lerp(a, b, uniform(0.1, 0.9)));
        // The midpoint of the midpoints of two opposite edges is (a + b + c + d) / 4, the
        // centroid, which lies inside the solid.
        points.push_back(lerp(lerp(a, b, 0.5), lerp(c, corners[(face + 3) % 4], 0.5), 0.5));
    }
    std::shuffle(points.begin(), points.end(), rng);
    expectHull(points, corners);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomClouds, ::testing::Values(1u, 2u, 3u, 17u, 1234u));

TEST(ConvexHull, CubeWithCentreAndEdgeMidpointsHasSixQuadrilaterals) {
    std::vector<Point3d> points = boxCorners(Point3d(0, 0, 0), Point3d(1, 1, 1));
    points.emplace_back(0.5, 0.5, 0.5);
    for (int k = 0; k < 4; ++k) {
        // u and v are the two low bits of k; across the three lines the four pairs give the 12
        // edge midpoints.
        const double u = k & 1, v = (k >> 1) & 1;
        points.emplace_back(0.5, u, v);
        points.emplace_back(u, 0.5, v);
        points.emplace_back(u, v, 0.5);
    }
    const Body b = hullOf(points);
    EXPECT_EQ(checkBody(b), "");
    // The centre and the edge midpoints add no vertices, and each side of the cube stays one
    // quadrilateral face.
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_EQ(b.vertexCount(), 8);
    EXPECT_EQ(countFaces(b, [](const Face* f) { return f->edgeCount() != 4; }), 0);
    EXPECT_NEAR(b.volume(), 1.0, 1e-14);
    // The hull has only planar faces and straight edges, so no surfaces or curves are recorded.
    EXPECT_EQ(b.surfaceCount(), 0);
    EXPECT_EQ(b.curveCount(), 0);
}

TEST(ConvexHull, FourPointsGiveAnOutwardTetrahedronInEitherOrder) {
    const Point3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
    // The second order swaps the first two points and the third reverses all four; each must still
    // give an outward tetrahedron of volume 1/6.
    for (const std::vector<Point3d>& p :
         {std::vector<Point3d>{a, b, c, d}, std::vector<Point3d>{b, a, c, d},
          std::vector<Point3d>{d, c, b, a}}) {
        const Body t = hullOf(p);
        EXPECT_EQ(checkBody(t), "");
        EXPECT_EQ(t.faceCount(), 4);
        EXPECT_NEAR(t.volume(), 1.0 / 6.0, 1e-15);
    }
}

TEST(ConvexHull, PointsWithinToleranceCountOnce) {
    std::vector<Point3d> points = boxCorners(Point3d(0, 0, 0), Point3d(2, 2, 2));
    const std::vector<Point3d> corners = points;
    for (const Point3d& p : corners) {
        // The offsets have lengths of about 0.52 gEpsAbs and 0.5 gEpsAbs, within tolerance of the
        // corners, so they merge with them.
        points.push_back(p + Vector3d(0.3, -0.3, 0.3) * gEpsAbs);
        points.push_back(p - Vector3d(0.0, 0.5, 0.0) * gEpsAbs);
    }
    const Body b = hullOf(points);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_EQ(b.vertexCount(), 8);
    EXPECT_EQ(b.faceCount(), 6);
}

TEST(ConvexHull, MemberFormWrapsTheVertices) {
    // A sphere is convex: its hull has the same vertices, faces and volume.
    const Body s = Body::sphere(Point3d(1, 2, 3), 2.0, 12);
    const Body h = s.convexHull();
    EXPECT_EQ(checkBody(h), "");
    EXPECT_EQ(h.vertexCount(), s.vertexCount());
    EXPECT_EQ(h.faceCount(), s.faceCount());
    EXPECT_NEAR(h.volume(), s.volume(), 1e-12);
    EXPECT_EQ(h.surfaceCount(), 0);
    // The member form leaves the source body in place.
    EXPECT_FALSE(s.isNull());

    // A torus's hull drops the inner vertices and closes over the hole.
    const Body t = Body::torus(Line3d::kZAxis, 5, 1, 16, 8);
    const Body th = t.convexHull();
    EXPECT_EQ(checkBody(th), "");
    EXPECT_GT(th.volume(), t.volume());
    // The hull drops vertices on the inner side of the ring and spans the hole, so it has more
    // volume than the torus.
    EXPECT_LT(th.vertexCount(), t.vertexCount());
}

TEST(ConvexHull, RefusesDegenerateInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Point3d> square = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0),
                                   Point3d(0, 1, 0)};
    std::vector<Point3d> grid, line, twoPoints, flatWithTwin, tilted;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            // All 100 grid points lie on the plane z = 0.25 x - 0.5 y.
            grid.emplace_back(i, j, 0.25 * i - 0.5 * j);
        }
        // Every point lies on the line through (1, 2, 3) with direction (1, 2, -1).
        line.emplace_back(1 + i, 2 + 2 * i, 3 - i);
        // x alternates between 0 and 1, and z stays below gEpsAbs, so the points form two
        // clusters.
        twoPoints.emplace_back(i % 2, 0, 0.1 * gEpsAbs * i);
    }
    // Almost coplanar: within gEpsAbs of one plane.
    tilted = square;
    tilted.emplace_back(0.5, 0.5, 0.5 * gEpsAbs);
    tilted.emplace_back(2, 2, -0.5 * gEpsAbs);
    struct Case {
        std::string name;
        const Point3d* points;
        int count;
        ErrorCode code;
    };
    const Point3d bad[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, nan, 0),
                            Point3d(0, 0, 1)};
    const Point3d huge[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0),
                             Point3d(0, 0, 2e30)};
    const Case cases[] = {
        {"three", square.data(), 3, eAtLeast4NonCoplanarPointsRequired},
        {"negative count", nullptr, -1, eAtLeast4NonCoplanarPointsRequired},
        {"null", nullptr, 8, ePointerIsNull},
        {"square", square.data(), 4, eAtLeast4NonCoplanarPointsRequired},
        {"grid", grid.data(), 100, eAtLeast4NonCoplanarPointsRequired},
        {"nearly flat", tilted.data(), 6, eAtLeast4NonCoplanarPointsRequired},
        {"line", line.data(), 10, eAtLeast4NonCoplanarPointsRequired},
        {"two points", twoPoints.data(), 10, eAtLeast4NonCoplanarPointsRequired},
        {"not a number", bad, 4, eBadInput},
        {"beyond kMaxReal", huge, 4, eBadInput},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownBy([&] { Body::convexHull(c.points, c.count); }), c.code) << c.name;
    }
    // The member form of a flat body.
    Body lamina;
    for (const Point3d& p : square) {
        // Each vertex is created straight into the body, which then has four coplanar vertices and
        // no faces.
        new Vertex(p, &lamina);
    }
    EXPECT_EQ(thrownBy([&] { lamina.convexHull(); }), eAtLeast4NonCoplanarPointsRequired);
}

}  // namespace
}  // namespace Facetron
