#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "modeler/construction/TriangulatedHull.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/PointInBodyLocation.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/TestData.h"

namespace Facetron {
namespace {

// The corners of a Boolean result (a sphere, n = 10, less a box nudged by 3e-8) on which gift
// wrapping gave up: corners 1e-8 off one another's planes.
const std::vector<Point3d> kNudgedResultCorners = {
    {-1.1647083184890926e-16, -0.95105651629515364, -0.30901699437494734},
    {0.55901699437494734, -0.7694208842938135, -0.30901699437494734},
    {0.90450849718747373, -0.29389262614623674, -0.30901699437494734},
    {-0.34549150281252639, 0.47552825814757688, -0.80901699437494734},
    {-0.55901699437494756, 0.18163563200134028, -0.80901699437494734},
    {-0.55901699437494756, -0.1816356320013402, -0.80901699437494734},
    {-0.34549150281252644, -0.47552825814757682, -0.80901699437494734},
    {-7.1982932780599676e-17, -0.58778525229247325, -0.80901699437494734},
    {0.34549150281252627, -0.47552825814757699, -0.80901699437494734},
    {0.55901699437494756, -0.18163563200134034, -0.80901699437494734},
    {0.55901699437494756, 0.18163563200134014, -0.80901699437494734},
    {-1.9384611193995482e-08, 0.58778524599403126, -0.80901699437494734},
    {-1.6513720527494097e-08, 0.95105651092952059, -0.30901699437494734},
    {-1.5499291413812946e-08, 0.95105651125912871, -0.14999999841584172},
    {0, 0.95105651629515364, -0.14999999841584186},
    {-1.9848096660394172e-08, 0.20000001235027109, -0.93501605464515336},
    {0, 0.20000001235027109, -0.93501605674057242},
    {0.14530851464888428, 0.20000001245324489, -0.91967542864400154},
    {0.55901699437494767, 0.76942088429381328, -0.15000000227263829},
    {0.54567449084953445, 0.20000001262754166, -0.80901699437494734},
    {0.61553674608453002, 0.20000001255797695, -0.72722084128655751},
    {0.90450849718747384, 0.20000001214244417, -0.30901699437494734},
    {0.90450849718747384, 0.2938926261462364, -0.15000000523750398},
    {0.90450849718747373, 0.20000001188801689, -0.15000000538773225},
};

// A box with each corner doubled and tripled a hair apart.
std::vector<Point3d> hairyBox() {
    std::vector<Point3d> points;
    for (int k = 0; k < 8; ++k) {
        const Point3d p(k & 1 ? 2.0 : 0.0, k & 2 ? 1.0 : 0.0, k & 4 ? 1.5 : 0.0);
        points.push_back(p);
        for (double hair : {3e-9, 2e-8}) {
            points.push_back(Point3d(p.x + hair * (k % 3 - 1), p.y - hair * 0.5, p.z + hair));
        }
    }
    return points;
}

// Points on a sphere, each with a twin 1e-9 along a skew direction.
std::vector<Point3d> twinnedSphere() {
    std::vector<Point3d> points;
    for (int i = 1; i < 8; ++i) {
        for (int j = 0; j < 12; ++j) {
            const double polar = 3.14159265358979 * i / 8;
            const double around = 2 * 3.14159265358979 * j / 12;
            const Point3d p(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around),
                            std::cos(polar));
            points.push_back(p);
            points.push_back(Point3d(p.x + 1e-9, p.y - 2e-9, p.z + 0.5e-9));
        }
    }
    points.push_back(Point3d(0, 0, 1));
    points.push_back(Point3d(0, 0, -1));
    return points;
}

// A 4 x 4 x 4 lattice filling a 3 x 2 x 1 box: most points lie in the box's face planes and
// on its edge lines, in no particular order.
std::vector<Point3d> lattice() {
    std::vector<Point3d> points;
    for (int i = 0; i < 64; ++i) {
        const int k = (i * 37) % 64;
        points.push_back(Point3d((k % 4) * 1.0, (k / 4 % 4) * 2.0 / 3.0, (k / 16) / 3.0));
    }
    return points;
}

// The corners of a Boolean result saved by the robustness tool (tests/data/hull/NAME), and the
// volume of the solid they came from (the "# solid volume" line): the hull holds at least that.
// Sorted by x, the order in which the public hull inserts them.
std::vector<Point3d> savedCorners(const std::string& name, double& solidVolume) {
    std::ifstream in(testDataPath("hull/" + name));
    EXPECT_TRUE(in) << name;
    std::vector<Point3d> points;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("# solid volume ", 0) == 0) {
            solidVolume = std::stod(line.substr(15));
        } else if (!line.empty() && line[0] != '#') {
            Point3d p;
            fields >> p.x >> p.y >> p.z;
            points.push_back(p);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point3d& a, const Point3d& b) { return a.x < b.x; });
    return points;
}

// Nudged Boolean results: the insertion once grew a patch over unseen triangles there and left
// points up to 0.04 in front of the hull (gift wrapping gives up on them too). On the last two,
// inserting those points again did not settle it in the points' own order.
const char* const kSavedCorners[] = {
    "sphere-minus-pipe-n13-22756.txt", "sphere-minus-pipe-n12-32852.txt",
    "sphere-minus-pipe-n12-37559.txt", "sphere-times-pipe-n12-6862.txt",
    "pipe-times-pipe-n16-39464.txt"};
// One the insertion settles only with a coarser tolerance (the public hull's last resort).
const char* const kCoarselySettledCorners[] = {"sphere-times-pipe-n16-18802.txt"};

struct HullCase {
    const char* name;
    std::vector<Point3d> points;
    // The hull's volume when known in advance; 0: only positive.
    double volume;
    // A volume the hull holds at least (the solid's the points are corners of).
    double atLeast = 0.0;
};

// Checked without the hull's own code: every directed edge has its reverse exactly once
// (closed, consistently oriented), V - E + F = 2, every point lies behind every triangle's
// plane (within the tolerance), and the volume by the divergence theorem is positive (and the
// box's where the hull is a box).
TEST(TriangulatedHull, ClosedConvexAndHoldsEveryPoint) {
    const double eps = 1e-7;
    std::vector<HullCase> cases = {{"nudged result corners", kNudgedResultCorners, 0.0},
                                   {"box with hairy corners", hairyBox(), 3.0},
                                   {"sphere with twins", twinnedSphere(), 0.0},
                                   {"lattice in a box", lattice(), 6.0}};
    for (const char* name : kSavedCorners) {
        double solid = 0.0;
        std::vector<Point3d> points = savedCorners(name, solid);
        cases.push_back({name, points, 0.0, solid});
    }
    for (const HullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::array<int, 3>> triangles = triangulatedHull(c.points, eps);
        std::map<std::pair<int, int>, int> edges;
        std::set<int> corners;
        double volume = 0.0;
        for (const std::array<int, 3>& t : triangles) {
            const Point3d& a = c.points[t[0]];
            const Point3d& b = c.points[t[1]];
            const Point3d& d = c.points[t[2]];
            const Vector3d n = ((b - a) * (d - a)).normalize();
            for (const Point3d& p : c.points) {
                EXPECT_LE(n % (p - a), 10 * eps);
            }
            volume += Vector3d(a.x, a.y, a.z) % ((b - a) * (d - a)) / 6.0;
            for (int i = 0; i < 3; ++i) {
                ++edges[{t[i], t[(i + 1) % 3]}];
                corners.insert(t[i]);
            }
        }
        for (const auto& e : edges) {
            EXPECT_EQ(e.second, 1);
            EXPECT_EQ(edges.count({e.first.second, e.first.first}), 1u);
        }
        const int v = static_cast<int>(corners.size());
        const int e = static_cast<int>(edges.size()) / 2;
        EXPECT_EQ(v - e + static_cast<int>(triangles.size()), 2);
        EXPECT_GT(volume, 0.0);
        if (c.volume > 0.0) {
            EXPECT_NEAR(volume, c.volume, 1e-6);
        }
        EXPECT_GE(volume, c.atLeast);
    }
}

// Twins far closer than rounding lets a sliver's plane be found, with a tolerance below that:
// a sound hull or a refusal, never triangles that leave points outside.
TEST(TriangulatedHull, SliversBelowRoundingGiveTheHullOrARefusal) {
    const std::vector<Point3d> points = twinnedSphere();
    try {
        const std::vector<std::array<int, 3>> triangles = triangulatedHull(points, 1e-12);
        for (const std::array<int, 3>& t : triangles) {
            const Point3d& a = points[t[0]];
            const Vector3d n = ((points[t[1]] - a) * (points[t[2]] - a)).normalize();
            for (const Point3d& p : points) {
                EXPECT_LE(n % (p - a), 1e-9);
            }
        }
    } catch (ErrorCode code) {
        EXPECT_EQ(code, ePointsDoNotDefineConvexPolyhedron);
    }
}

TEST(TriangulatedHull, FlatOrTooFewPointsAreRefused) {
    const std::vector<Point3d> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1e-12}, {2, 3, 0}};
    const std::vector<Point3d> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    const std::vector<Point3d> onALine = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3 + 1e-12}};
    for (const std::vector<Point3d>* points : {&flat, &three, &onALine}) {
        EXPECT_THROW(
            {
                try {
                    triangulatedHull(*points, 1e-9);
                } catch (ErrorCode code) {
                    EXPECT_EQ(code, eAtLeast4NonCoplanarPointsRequired);
                    throw;
                }
            },
            ErrorCode);
    }
}

// Where gift wrapping gives up, the public hull falls back on insertion: it is a closed body
// whose corners are input points and which holds them all.
TEST(TriangulatedHull, ConvexHullFallsBackOnIt) {
    const Body hull = Body::convexHull(kNudgedResultCorners.data(),
                                       static_cast<int>(kNudgedResultCorners.size()));
    ASSERT_FALSE(hull.isNull());
    for (const Vertex* v = hull.vertexList(); v != nullptr; v = v->next()) {
        double nearest = 1e30;
        for (const Point3d& p : kNudgedResultCorners) {
            nearest = std::min(nearest, p.dist(v->point()));
        }
        EXPECT_EQ(nearest, 0.0);
    }
    for (const Point3d& p : kNudgedResultCorners) {
        EXPECT_NE(hull.contains(p), eOutside);
    }
    EXPECT_EQ(hull.vertexCount() - hull.edgeCount() / 2 + hull.faceCount(), 2);
}

// The saved corners of Boolean results through the public hull: a closed body of triangles with
// every corner behind every triangle's plane (to within what the coarsest insertion allows) and
// at least the solid's volume, as the validity check needs.
TEST(TriangulatedHull, CornersOfNearCoincidentResultsHaveAHull) {
    std::vector<const char*> names(std::begin(kSavedCorners), std::end(kSavedCorners));
    names.insert(names.end(), std::begin(kCoarselySettledCorners),
                 std::end(kCoarselySettledCorners));
    for (std::size_t k = 0; k < names.size(); ++k) {
        const char* name = names[k];
        SCOPED_TRACE(name);
        // Within the insertion's reach: ten times its tolerance, 10 gEpsAbs at first, 1000
        // gEpsAbs at the coarsest.
        const double reach = k < std::size(kSavedCorners) ? 1e-6 : 1e-4;
        double solid = 0.0;
        const std::vector<Point3d> points = savedCorners(name, solid);
        ASSERT_GT(points.size(), 4u);
        const Body hull = Body::convexHull(points.data(), static_cast<int>(points.size()));
        ASSERT_FALSE(hull.isNull());
        EXPECT_GE(hull.volume(), solid);
        double worst = -1.0;
        for (const Face* f = hull.faceList(); f != nullptr; f = f->next()) {
            const Edge* e = f->edgeLoop();
            const Point3d& a = e->vertex()->point();
            const Point3d& b = e->next()->vertex()->point();
            const Point3d& c = e->next()->next()->vertex()->point();
            const Vector3d n = ((b - a) * (c - a)).normalize();
            for (const Point3d& p : points) {
                worst = std::max(worst, n % (p - a));
            }
        }
        EXPECT_LE(worst, reach);
        EXPECT_EQ(hull.vertexCount() - hull.edgeCount() / 2 + hull.faceCount(), 2);
    }
}

}  // namespace
}  // namespace Facetron
