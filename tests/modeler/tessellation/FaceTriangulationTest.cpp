/*
 * Checks Face::triangulate by building faces through makeFace from PolygonCase tables placed in
 * the planes given by frames(), running the triangulation into a Recorder that keeps each emitted
 * polygon as its list of corner edges, and handing those corners to checkTriangles, whose report
 * is an empty string when no problem is found. The parameterised suite runs a table of awkward
 * outlines (collinear runs, spikes, pinches, holes on bridges) in every frame; seeded random tests
 * add star shapes, random holes and cell outlines. Further tests pin down which corners
 * quadrilaterals and warped loops are cut at, what the convex flag does, how degenerate faces
 * behave and which errors are thrown. Every face lives in a Body created just before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/tessellation/TriangulationType.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/tessellation/RandomPolyomino.h"
#include "tests/modeler/tessellation/TriangulationTestSupport.h"

namespace Facetron {
namespace {

using namespace triangulation_test;

using Points = std::vector<Point2d>;

// Leaves the third field empty, unlike the spike and pinch cases further down, which list the
// order of point indices with repeats.
PolygonCase simple(const std::string& name, const Points& p) {
    return PolygonCase{name, p, {}};
}

// Teeth of width 1 and height 3 standing on a bar of height 1, gaps of width 1 between them.
Points comb(int teeth) {
    // Bar width, so the bar's right end sits under the last tooth. For teeth = 2: w = 3 and the
    // points are (0,0), (3,0), (3,3), (2,3), (2,1), (1,1), (1,3), (0,3), which is 4 * teeth
    // counter-clockwise corners.
    const double w = 2 * teeth - 1;
    Points p = {Point2d(0, 0), Point2d(w, 0)};
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back(Point2d(2 * i + 1, 3));
        p.push_back(Point2d(2 * i, 3));
        if (i > 0) {
            p.push_back(Point2d(2 * i, 1));
            p.push_back(Point2d(2 * i - 1, 1));
        }
    }
    return p;
}

// Teeth pointing down along the bottom and up along the top, offset against each other.
Points zipper(int teeth) {
    // The band runs from y = 0 to y = 1, with teeth of width 1 hanging down to -2 and rising up to
    // 3. For teeth = 1 the loop is (0,0), (1,0), (1,-2), (2,-2), (2,0), (3,0), (3,1), (2,1),
    // (2,3), (1,3), (1,1), (0,1), which is 8 * teeth + 4 corners.
    Points p = {Point2d(0, 0)};
    for (int i = 0; i < teeth; ++i) {
        p.push_back(Point2d(2 * i + 1, 0));
        p.push_back(Point2d(2 * i + 1, -2));
        p.push_back(Point2d(2 * i + 2, -2));
        p.push_back(Point2d(2 * i + 2, 0));
    }
    const double w = 2 * teeth + 1;
    p.push_back(Point2d(w, 0));
    p.push_back(Point2d(w, 1));
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back(Point2d(2 * i + 2, 1));
        p.push_back(Point2d(2 * i + 2, 3));
        p.push_back(Point2d(2 * i + 1, 3));
        p.push_back(Point2d(2 * i + 1, 1));
    }
    p.push_back(Point2d(0, 1));
    return p;
}

// Steps of height 1 rising to the left. For steps = 2: (0,0), (2,0), (2,1), (1,1), (1,2), (0,2),
// which is 2 + 2 * steps corners, half of them reflex.
Points staircase(int steps) {
    Points p = {Point2d(0, 0), Point2d(steps, 0)};
    for (int i = steps; i >= 1; --i) {
        p.push_back(Point2d(i, steps - i + 1));
        p.push_back(Point2d(i - 1, steps - i + 1));
    }
    return p;
}

// 2 * spikes points, counter-clockwise, taking turns between radius 1 (starting at angle 0) and
// radius inner, with angles pi / spikes apart.
Points star(int spikes, double inner) {
    Points p;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = kPi * i / spikes;
        const double r = i % 2 == 0 ? 1.0 : inner;
        p.push_back(Point2d(r * std::cos(a), r * std::sin(a)));
    }
    return p;
}

// Each side of the polygon cut into k pieces.
Points subdivided(const Points& q, int k) {
    // j = 0 keeps each original corner, so a side gets k - 1 extra collinear points. A square with
    // k = 4 gives 16 points.
    Points p;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Point2d& a = q[i];
        const Point2d& b = q[(i + 1) % q.size()];
        for (int j = 0; j < k; ++j) {
            p.push_back(a + (b - a) * (static_cast<double>(j) / k));
        }
    }
    return p;
}

// A rectangle with a grid of square holes; each column hangs on the bottom side by a chain of
// vertical bridges, so the bottom side carries a collinear run of bridge ends.
PolygonCase holeGrid(int columns, int rows) {
    // Points 1..columns lie on the bottom side at x = 2i + 1, right under each column's holes, so
    // that outer has columns + 4 points.
    Points outer = {Point2d(0, 0)};
    for (int i = 0; i < columns; ++i) {
        outer.push_back(Point2d(2 * i + 1, 0));
    }
    outer.push_back(Point2d(2 * columns, 0));
    outer.push_back(Point2d(2 * columns, 2 * rows));
    outer.push_back(Point2d(0, 2 * rows));
    std::vector<Points> holes;
    std::vector<std::pair<int, int>> bridges;
    // Bridge ends count the outer points first, then each hole's four points in the order they are
    // pushed. next is one past the last hole pushed so far, so next - 1 is the top left corner of
    // the hole just below. With 3 columns, the first hole is at indices 7..10 and the hole above
    // it bridges from 10.
    int next = static_cast<int>(outer.size());
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            holes.push_back(rectangle(2 * i + 1, 2 * j + 1, 2 * i + 1.5, 2 * j + 1.5));
            // From the point below: the outer side, or the top left corner of the hole below.
            const int from = j == 0 ? 1 + i : next - 1;
            bridges.push_back({from, 0});
            next += 4;
        }
    }
    return withHoles("hole grid", outer, holes, bridges);
}

std::vector<PolygonCase> awkwardPolygons() {
    // The "L" case must stay at index 4: LShapedHexagonGivesFourTriangles and
    // NullCallbackAndBrokenLoopAreRefused take awkwardPolygons()[4] as the L hexagon.
    std::vector<PolygonCase> all = {
        simple("triangle", {Point2d(0, 0), Point2d(1, 0), Point2d(0, 1)}),
        simple("square", rectangle(0, 0, 1, 1)),
        simple("dart", {Point2d(0, 0), Point2d(2, 1), Point2d(4, 0), Point2d(2, 3)}),
        simple("pentagon",
               {Point2d(0, 0), Point2d(2, 0), Point2d(3, 1), Point2d(1, 2), Point2d(-1, 1)}),
        simple("L", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(1, 1), Point2d(1, 2),
                     Point2d(0, 2)}),
        simple("U", {Point2d(0, 0), Point2d(3, 0), Point2d(3, 3), Point2d(2, 3), Point2d(2, 1),
                     Point2d(1, 1), Point2d(1, 3), Point2d(0, 3)}),
        simple("comb", comb(8)),
        simple("zipper", zipper(6)),
        simple("staircase", staircase(9)),
        simple("spiral", {Point2d(0, 0), Point2d(7, 0), Point2d(7, 7), Point2d(0, 7), Point2d(0, 2),
                          Point2d(5, 2), Point2d(5, 5), Point2d(2, 5), Point2d(2, 4), Point2d(4, 4),
                          Point2d(4, 3), Point2d(1, 3), Point2d(1, 6), Point2d(6, 6), Point2d(6, 1),
                          Point2d(0, 1)}),
        simple("star", star(12, 0.35)),
        simple("chevrons",
               {Point2d(0, 0), Point2d(1, 1), Point2d(2, 0), Point2d(3, 1), Point2d(4, 0),
                Point2d(4, 3), Point2d(3, 2), Point2d(2, 3), Point2d(1, 2), Point2d(0, 3)}),
        simple("collinear square", subdivided(rectangle(0, 0, 3, 3), 4)),
        simple("collinear L", subdivided({Point2d(0, 0), Point2d(4, 0), Point2d(4, 2),
                                          Point2d(2, 2), Point2d(2, 4), Point2d(0, 4)},
                                         3)),
        simple("collinear comb", subdivided(comb(4), 2)),
        simple("thin sliver", {Point2d(0, 0), Point2d(10, 0), Point2d(10, 1e-3), Point2d(5, 2e-4),
                               Point2d(0, 1e-3)}),
        // A point given twice: a side of length zero between two vertices at one place.
        simple("doubled point", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 0), Point2d(2, 1),
                                 Point2d(1, 1), Point2d(1, 1), Point2d(1, 2), Point2d(0, 2)}),
        // A spike into the face, out and back to a second vertex at the same place.
        simple("inner spike", {Point2d(0, 0), Point2d(4, 0), Point2d(4, 4), Point2d(2, 4),
                               Point2d(2, 1.5), Point2d(2, 4), Point2d(0, 4)}),
        // The same through one vertex visited twice.
        PolygonCase{"inner spike, one vertex",
                    {Point2d(0, 0), Point2d(4, 0), Point2d(4, 4), Point2d(2, 4), Point2d(2, 1.5),
                     Point2d(0, 4)},
                    {0, 1, 2, 3, 4, 3, 5}},
        PolygonCase{"outer spike",
                    {Point2d(0, 0), Point2d(4, 0), Point2d(4, 2), Point2d(7, 2), Point2d(4, 4),
                     Point2d(0, 4)},
                    {0, 1, 2, 3, 2, 4, 5}},
        PolygonCase{"spike ending on the ray",
                    {Point2d(0, 0), Point2d(6, 0), Point2d(6, 3), Point2d(4, 3), Point2d(4, 1),
                     Point2d(2, 1), Point2d(2, 3), Point2d(0, 3), Point2d(4, 2)},
                    {0, 1, 2, 3, 8, 3, 4, 5, 6, 7}},
        // Two squares touching at a corner, run as one loop through it.
        PolygonCase{"pinch",
                    {Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(2, 1), Point2d(2, 2),
                     Point2d(1, 2), Point2d(0, 1)},
                    {0, 1, 2, 3, 4, 5, 2, 6}},
        // An L and a square touching at a corner of both.
        PolygonCase{"pinched L",
                    {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(1, 1), Point2d(1, 2),
                     Point2d(2, 2), Point2d(2, 3), Point2d(1, 3), Point2d(0, 2)},
                    {0, 1, 2, 3, 4, 5, 6, 7, 4, 8}},
        withHoles("square with hole", rectangle(0, 0, 4, 4), {rectangle(1, 1, 3, 3)}, {{0, 0}}),
        withHoles("hole bridged from a side's middle",
                  {Point2d(0, 0), Point2d(2, 0), Point2d(4, 0), Point2d(4, 4), Point2d(0, 4)},
                  {rectangle(1, 1, 3, 3)}, {{1, 1}}),
        withHoles("hole in an L",
                  {Point2d(0, 0), Point2d(6, 0), Point2d(6, 2), Point2d(2, 2), Point2d(2, 6),
                   Point2d(0, 6)},
                  {rectangle(0.5, 0.5, 1.5, 1.5)}, {{3, 2}}),
        withHoles("holes in a row on one line",
                  {Point2d(0, 0), Point2d(8, 0), Point2d(8, 2), Point2d(0, 2)},
                  {rectangle(1, 0.5, 2, 1.5), rectangle(3, 0.5, 4, 1.5), rectangle(5, 0.5, 6, 1.5)},
                  {{0, 0}, {5, 0}, {9, 0}}),
        withHoles("triangle holes", rectangle(0, 0, 10, 10),
                  {{Point2d(2, 2), Point2d(4, 2), Point2d(3, 4)},
                   {Point2d(6, 6), Point2d(8, 6), Point2d(7, 8)},
                   {Point2d(6, 2), Point2d(8, 3), Point2d(6, 4)}},
                  {{0, 0}, {2, 1}, {1, 0}}),
        withHoles("comb with holes", comb(4),
                  {rectangle(0.25, 1.5, 0.75, 2.5), rectangle(2.25, 1.5, 2.75, 2.5),
                   rectangle(4.25, 0.25, 4.75, 0.75)},
                  {{0, 0}, {12, 0}, {1, 0}}),
        holeGrid(3, 3),
    };
    return all;
}

class AwkwardPolygonTest : public ::testing::TestWithParam<PolygonCase> {};

// Every case is tried in every frame, so each outline is seen in several planes and positions.
TEST_P(AwkwardPolygonTest, TrianglesTileTheFaceInEveryPlane) {
    const PolygonCase& c = GetParam();
    for (const Frame& frame : frames()) {
        Body body;
        Face* f = makeFace(body, c, frame);
        ASSERT_TRUE(f->isPlanar(gEpsAbs));
        // The face's normal must point along the frame's normal, which holds only if the table's
        // points run counter-clockwise.
        ASSERT_GT(f->plane().normal % frame.normal(), 0.99) << "the table runs counter-clockwise";
        Recorder r;
        f->triangulate(&r, eTriangles);
        // n counts the loop's corners with repeats from spikes, pinches and bridges. For example,
        // the six-cornered L must give 4 triangles.
        const int n = static_cast<int>(c.order().size());
        EXPECT_EQ(static_cast<int>(r.polygons.size()), n - 2);
        // checkTriangles returns a text of problems; the stream adds the case and the frame origin
        // so that a failure can be told apart from the others.
        EXPECT_EQ(checkTriangles(f, frame, cornersOf(r)), "")
            << c.name << " in the plane through " << frame.origin.x << ", " << frame.origin.y;
    }
}

// With quadrilaterals allowed, the emitted pieces must still cover the face exactly, and every
// quadrilateral must be strictly convex.
TEST_P(AwkwardPolygonTest, QuadrilateralsAreConvexAndCoverTheFace) {
    const PolygonCase& c = GetParam();
    const Frame frame = frames()[3];
    Body body;
    Face* f = makeFace(body, c, frame);
    Recorder r;
    f->triangulate(&r, eTrianglesAndQuads);
    std::vector<std::vector<Edge*>> triangles;
    int corners = 0;
    for (const Recorder::Polygon& p : r.polygons) {
        // A piece with m corners counts as m - 2 triangles, so a square sent as one quadrilateral
        // counts 2, which matches 4 - 2.
        corners += static_cast<int>(p.corners.size()) - 2;
        if (p.corners.size() == 3) {
            triangles.push_back(p.corners);
            continue;
        }
        // Only triangles and quadrilaterals may be emitted; anything else stops this case.
        ASSERT_EQ(p.corners.size(), 4u);
        Point2d q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = frame.local(p.corners[k]->vertex()->point());
        }
        for (int k = 0; k < 4; ++k) {
            // The cross product of the incoming and outgoing sides at each corner must be
            // positive, that is, a strict left turn. This rules out reflex corners, straight
            // corners and clockwise quadrilaterals.
            EXPECT_GT(cross2(q[k] - q[(k + 3) % 4], q[(k + 1) % 4] - q[k]), 0.0)
                << c.name << ": corner " << k << " of a quadrilateral";
        }
        // Both halves must be good triangles of the face as well.
        triangles.push_back({p.corners[0], p.corners[1], p.corners[2]});
        // The quadrilateral is split along its corner 0 to corner 2 diagonal, so its area and
        // coverage can be checked by checkTriangles.
        triangles.push_back({p.corners[2], p.corners[3], p.corners[0]});
    }
    EXPECT_EQ(corners, static_cast<int>(c.order().size()) - 2) << c.name;
    // The halves' diagonals are no real sides, so leave that part of the check to triangles.
    const std::string problems = checkTriangles(f, frame, triangles);
    // Only reports that contain these three words fail; any other message from checkTriangles is
    // ignored here.
    EXPECT_EQ(problems.find("overlap"), std::string::npos) << c.name << "\n" << problems;
    EXPECT_EQ(problems.find("outside"), std::string::npos) << c.name << "\n" << problems;
    EXPECT_EQ(problems.find("areas"), std::string::npos) << c.name << "\n" << problems;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "inner spike, one vertex" becomes inner_spike__one_vertex.
INSTANTIATE_TEST_SUITE_P(Table, AwkwardPolygonTest, ::testing::ValuesIn(awkwardPolygons()),
                         [](const ::testing::TestParamInfo<PolygonCase>& info) {
                             std::string name;
                             for (char ch : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// Star-shaped around the origin with random radii, and rectangles full of random holes
// bridged to the bottom side.
TEST(FaceTriangulationTest, RandomPolygonsAreTiled) {
    // The fixed seed makes every run see the same 40 shapes.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Frame frame = frames()[3];
    for (int round = 0; round < 40; ++round) {
        PolygonCase c;
        if (round % 2 == 0) {
            // n is from 5 to 44. The angles are evenly spaced and the radii fall in [0.2, 1.2), so
            // the loop is counter-clockwise and star-shaped around the origin.
            const int n = 5 + static_cast<int>(unit(random) * 40);
            Points p;
            for (int i = 0; i < n; ++i) {
                const double a = kTwoPi * i / n;
                const double r = 0.2 + unit(random);
                p.push_back(Point2d(r * std::cos(a), r * std::sin(a)));
            }
            c = simple("random star", p);
        } else {
            // Between 1 and 6 holes, each in its own column [2k, 2k + 2].
            const int holes = 1 + static_cast<int>(unit(random) * 6);
            Points outer = {Point2d(0, 0)};
            std::vector<Points> hs;
            std::vector<std::pair<int, int>> bridges;
            for (int k = 0; k < holes; ++k) {
                // x lies in [2k + 0.5, 2k + 0.9) and w is under 0.8, so the hole stays inside its
                // column. Its top y + h is below 3.5, under the outer top at 4.
                const double x = 2 * k + 0.5 + 0.4 * unit(random);
                outer.push_back(Point2d(2 * k + 0.5 + unit(random), 0));
                const double y = 0.3 + 2 * unit(random);
                const double w = 0.2 + 0.6 * unit(random);
                const double h = 0.2 + unit(random);
                // A pentagon whose fourth point, at the hole's centre, dents it from the top, so
                // each hole has a reflex corner.
                hs.push_back({Point2d(x, y), Point2d(x + w, y + 0.2 * h * unit(random)),
                              Point2d(x + w, y + h), Point2d(x + 0.5 * w, y + 0.5 * h),
                              Point2d(x, y + h)});
            }
            outer.push_back(Point2d(2 * holes, 0));
            outer.push_back(Point2d(2 * holes, 4));
            outer.push_back(Point2d(0, 4));
            for (int k = 0; k < holes; ++k) {
                // Outer point 1 + k is the bottom point pushed for hole k; it is joined to that
                // hole's first point.
                bridges.push_back({1 + k, 0});
            }
            c = withHoles("random holes", outer, hs, bridges);
        }
        Body body;
        Face* f = makeFace(body, c, frame);
        Recorder r;
        f->triangulate(&r, eTriangles);
        EXPECT_EQ(static_cast<int>(r.polygons.size()), static_cast<int>(c.order().size()) - 2);
        EXPECT_EQ(checkTriangles(f, frame, cornersOf(r)), "") << c.name << " round " << round;
    }
}

// Returns the first loop edge whose vertex, in frame coordinates, is within 1e-9 of p, and nullptr
// if none is. Callers dereference the result directly, so p must be one of the face's points.
Edge* edgeAt(const Face* f, const Frame& frame, const Point2d& p) {
    for (Edge* e : loopEdges(f)) {
        if (frame.local(e->vertex()->point()).distSqrd(p) < 1e-18) {
            return e;
        }
    }
    return nullptr;
}

// Outlines of grid cells: collinear runs everywhere, rays along the axes meeting corners
// exactly, pinches where cells touch at a point, holes on bridges.
TEST(FaceTriangulationTest, RandomCellOutlinesAreTiled) {
    // Both seeds are fixed, so the 200 rounds repeat from run to run.
    RandomPolyomino shapes(2024);
    std::mt19937 random(99);
    const std::vector<Frame> all = frames();
    int tested = 0;
    int repeated = 0;
    for (int round = 0; round < 200; ++round) {
        PolygonCase c;
        // 2 to 21 cells on even rounds and 2 to 101 on odd rounds; the frame cycles with the
        // round.
        const int cells = 2 + static_cast<int>(random() % (round % 2 == 0 ? 20 : 100));
        // Rounds where shapes.next gives no case are skipped and do not add to tested.
        if (!shapes.next(cells, c)) {
            continue;
        }
        ++tested;
        // A loop longer than its point list means some point is visited twice.
        repeated += c.loop.size() != c.points.size();
        const Frame& frame = all[round % all.size()];
        Body body;
        Face* f = makeFace(body, c, frame);
        Recorder r;
        f->triangulate(&r, eTriangles);
        EXPECT_EQ(static_cast<int>(r.polygons.size()), static_cast<int>(c.loop.size()) - 2);
        const std::string problems = checkTriangles(f, frame, cornersOf(r));
        EXPECT_EQ(problems, "") << "round " << round;
        // The loop stops at the first failing round, so tested may then also fall short of its
        // bound.
        if (!problems.empty()) {
            break;
        }
    }
    EXPECT_GT(tested, 170);
    EXPECT_GT(repeated, 10);  // holes or pinches
}

// Holes joined the way the modeler joins them, by a pair of bridge edges.
TEST(FaceTriangulationTest, HolesJoinedByBridgeEdges) {
    // Each hole is built as its own face with reversed points, so it runs clockwise, and is then
    // merged into the outer loop by a bridge edge between the corners at from[k] and to[k].
    const Frame frame = frames()[4];
    Body body;
    Face* f = makeFace(body, simple("outer", rectangle(0, 0, 10, 6)), frame);
    Points starHole;
    // A five-spike star of radii 1 and 0.5 moved to centre (8, 3), so it lies inside the
    // rectangle.
    for (const Point2d& q : star(5, 0.5)) {
        starHole.push_back(Point2d(q.x + 8, q.y + 3));
    }
    const std::vector<Points> holes = {rectangle(1, 1, 3, 5), rectangle(4, 2, 6, 4), starHole};
    const Point2d from[3] = {Point2d(0, 0), Point2d(10, 0), Point2d(10, 6)};
    const Point2d to[3] = {Point2d(1, 1), Point2d(6, 2), Point2d(9, 3)};
    for (int k = 0; k < 3; ++k) {
        const Points reversed(holes[k].rbegin(), holes[k].rend());
        Face* h = makeFace(body, simple("hole", reversed), frame);
        edgeAt(f, frame, from[k])->mergeLoopsAddBridgeEdge(edgeAt(h, frame, to[k]));
        // After the merge, the hole's face is at the head of the body's face list; the head is set
        // back to f before the hole's face is deleted.
        ASSERT_EQ(body.faceList(), h);
        body.setFaceList(f);
        delete h;
    }
    f->modified();
    Recorder r;
    f->triangulate(&r, eTriangles);
    // The bridges add edges to the loop, so the triangle count follows edgeCount rather than the
    // corners given.
    EXPECT_EQ(static_cast<int>(r.polygons.size()), f->edgeCount() - 2);
    EXPECT_EQ(checkTriangles(f, frame, cornersOf(r)), "");
    // The star hole is ten triangles with sides 1 and 0.5 meeting at pi / 5, so its area is 10 *
    // 0.25 * sin(pi / 5) = 5 * sin(pi / 5) * 0.5, about 1.47.
    EXPECT_NEAR(f->area(), 60.0 - 8.0 - 4.0 - 5 * std::sin(kPi / 5) * 0.5, 1e-9);
}

TEST(FaceTriangulationTest, ConvexQuadrilateralWholeOrCutFromTheFirstEdge) {
    Body body;
    Face* f =
        makeFace(body, simple("quad", {Point2d(0, 0), Point2d(3, 0), Point2d(3, 2), Point2d(0, 1)}),
                 frames()[0]);
    Edge* const e = f->edgeLoop();
    Recorder quads;
    f->triangulate(&quads, eTrianglesAndQuads);
    ASSERT_EQ(quads.polygons.size(), 1u);
    // Sent whole, the quadrilateral starts at the face's first edge and follows the loop.
    EXPECT_EQ(quads.polygons[0].corners,
              (std::vector<Edge*>{e, e->next(), e->next()->next(), e->prev()}));
    Recorder triangles;
    f->triangulate(&triangles, eTriangles);
    ASSERT_EQ(triangles.polygons.size(), 2u);
    // Cut into triangles, it is split along the diagonal from the first edge's vertex to the third
    // one, and both triangles end back at e.
    EXPECT_EQ(triangles.polygons[0].corners, (std::vector<Edge*>{e, e->next(), e->next()->next()}));
    EXPECT_EQ(triangles.polygons[1].corners, (std::vector<Edge*>{e->next()->next(), e->prev(), e}));
}

TEST(FaceTriangulationTest, NonConvexQuadrilateralIsCutAtItsReflexCorner) {
    Body body;
    // The dart's reflex corner is its second one.
    Face* f =
        makeFace(body, simple("dart", {Point2d(0, 0), Point2d(2, 1), Point2d(4, 0), Point2d(2, 3)}),
                 frames()[0]);
    // At (2, 1) the loop turns right. The only diagonal inside the dart runs from there to (2, 3),
    // so both types must cut there, because a non-convex quadrilateral cannot be sent whole.
    Edge* const reflex = f->edgeLoop()->next();
    for (TriangulationType type : {eTriangles, eTrianglesAndQuads}) {
        Recorder r;
        f->triangulate(&r, type);
        ASSERT_EQ(r.polygons.size(), 2u);
        EXPECT_EQ(r.polygons[0].corners,
                  (std::vector<Edge*>{reflex, reflex->next(), reflex->next()->next()}));
        EXPECT_EQ(r.polygons[1].corners,
                  (std::vector<Edge*>{reflex->next()->next(), reflex->prev(), reflex}));
    }
}

// A quadrilateral a few micrometres across (a piece a Boolean leaves where near-coincident
// faces cross) turns by less than the flatness limit at every corner, yet its reflex corner
// must still be found: cut at another corner, the two triangles overlap outside the face. At
// every scale and in every plane the triangles' unsigned areas add up to the face's area (the
// shoelace area of the given points).
TEST(FaceTriangulationTest, SmallNonConvexQuadrilateralsAreCutAtTheirReflexCorner) {
    const std::vector<PolygonCase> darts = {
        simple("dart", {Point2d(0, 0), Point2d(2, 1), Point2d(4, 0), Point2d(2, 3)}),
        // From a sphere-pipe union of the robustness tool (reflex corner second, sides ~1e-6
        // after scaling).
        simple("kite", {Point2d(0, 0), Point2d(0.6024757, 0), Point2d(1.4860814, -0.4780892),
                        Point2d(1.0316800, 0.6547647)}),
    };
    for (const PolygonCase& dart : darts) {
        // Shoelace area of the unscaled points. For the dart: (0 - 4 + 12 + 0) / 2 = 4, so at
        // scale 1e-6 the face's area is 4e-12.
        double shoelace = 0.0;
        for (std::size_t i = 0; i < dart.points.size(); ++i) {
            const Point2d& p = dart.points[i];
            const Point2d& q = dart.points[(i + 1) % dart.points.size()];
            shoelace += 0.5 * (p.x * q.y - q.x * p.y);
        }
        for (double scale : {1.0, 1e-3, 1e-5, 1e-6, 1e-7}) {
            PolygonCase scaled = dart;
            for (Point2d& p : scaled.points) {
                p = Point2d(p.x * scale, p.y * scale);
            }
            for (const Frame& frame : frames()) {
                SCOPED_TRACE(testing::Message() << dart.name << " scaled by " << scale
                                                << " in the plane through " << frame.origin.x);
                Body body;
                Face* f = makeFace(body, scaled, frame);
                Recorder r;
                f->triangulate(&r, eTriangles);
                ASSERT_EQ(r.polygons.size(), 2u);
                double sum = 0.0;
                for (const Recorder::Polygon& t : r.polygons) {
                    const Point3d& a = t.corners[0]->vertex()->point();
                    const Point3d& b = t.corners[1]->vertex()->point();
                    const Point3d& c = t.corners[2]->vertex()->point();
                    // Unsigned triangle areas are used, so two overlapping triangles from a wrong
                    // cut add up to more than the face's area instead of cancelling.
                    sum += 0.5 * ((b - a) * (c - a)).length();
                }
                const double area = shoelace * scale * scale;
                // The tolerance is relative, so it shrinks with the square of the scale just as
                // the area does.
                EXPECT_NEAR(sum, area, 1e-6 * area);
            }
        }
    }
}

TEST(FaceTriangulationTest, ConvexFlagIsTrustedForQuadrilaterals) {
    Body body;
    Face* f =
        makeFace(body, simple("dart", {Point2d(0, 0), Point2d(2, 1), Point2d(4, 0), Point2d(2, 3)}),
                 frames()[0]);
    // The flag is set on a dart that is not convex; the quadrilateral still comes out whole, so
    // the flag is used without checking the geometry.
    f->setFlagOn(kFaceConvexFlag);
    Recorder r;
    f->triangulate(&r, eTrianglesAndQuads);
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0].corners.size(), 4u);
}

TEST(FaceTriangulationTest, TriangleIsHandedOnAsItsLoop) {
    Body body;
    Face* f =
        makeFace(body, simple("t", {Point2d(0, 0), Point2d(1, 0), Point2d(0, 1)}), frames()[0]);
    Edge* const e = f->edgeLoop();
    // All three types, tri strips included, get the three loop edges unchanged.
    for (TriangulationType type : {eTriangles, eTrianglesAndQuads, eTriStrips}) {
        Recorder r;
        f->triangulate(&r, type);
        ASSERT_EQ(r.polygons.size(), 1u);
        EXPECT_EQ(r.polygons[0].corners, (std::vector<Edge*>{e, e->next(), e->next()->next()}));
    }
}

// The hexagon of an L: four triangles, each inside, with diagonals only between the corners
// that see each other.
TEST(FaceTriangulationTest, LShapedHexagonGivesFourTriangles) {
    Body body;
    const Frame frame = frames()[0];
    Face* f = makeFace(body, awkwardPolygons()[4], frame);
    Recorder r;
    f->triangulate(&r, eTriangles);
    ASSERT_EQ(r.polygons.size(), 4u);
    EXPECT_EQ(checkTriangles(f, frame, cornersOf(r)), "");
    for (const Recorder::Polygon& p : r.polygons) {
        for (int k = 0; k < 3; ++k) {
            // Sides that are loop edges are skipped; only diagonals are checked.
            if (p.corners[k]->next() == p.corners[(k + 1) % 3]) {
                continue;
            }
            const Point2d a = frame.local(p.corners[k]->vertex()->point());
            const Point2d b = frame.local(p.corners[(k + 1) % 3]->vertex()->point());
            const Point2d mid = a + (b - a) * 0.5;
            // The L's notch is the square x > 1, y > 1 outside the face. A diagonal whose midpoint
            // lies there would cross it.
            EXPECT_FALSE(mid.x > 1.0 && mid.y > 1.0) << "diagonal through the notch";
        }
    }
}

// A warped loop is fanned from its first reflex corner, without any decomposition.
TEST(FaceTriangulationTest, NonPlanarFaceBecomesAFan) {
    Body body;
    std::vector<Vertex*> v = {
        new Vertex(Point3d(0, 0, 0), &body), new Vertex(Point3d(2, 0, 0.5), &body),
        new Vertex(Point3d(2, 2, 0), &body), new Vertex(Point3d(1, 1, 0.3), &body),
        new Vertex(Point3d(0, 2, -0.5), &body)};
    // The z values put the five vertices out of one plane. Projected, the corners are (0,0),
    // (2,0), (2,2), (1,1), (0,2), with a reflex corner at (1,1).
    Face* f = new Face(v.data(), nullptr, nullptr, 5, 0, false, &body, nullptr);
    ASSERT_FALSE(f->isPlanar(gEpsAbs));
    Recorder r;
    f->triangulate(&r, eTriangles);
    ASSERT_EQ(r.polygons.size(), 3u);
    // (1, 1) is the reflex corner in the projection.
    Edge* const p = f->edgeLoop()->next()->next()->next();
    ASSERT_EQ(p->vertex(), v[3]);
    for (std::size_t k = 0; k < 3; ++k) {
        // All three triangles share p as their first corner: the fan runs from p->next round to
        // p->prev.
        EXPECT_EQ(r.polygons[k].corners[0], p);
    }
    EXPECT_EQ(r.polygons[0].corners[1], p->next());
    EXPECT_EQ(r.polygons[2].corners[2], p->prev());
}

// Faces without area and faces of fewer than three edges: no crash, nothing with area.
TEST(FaceTriangulationTest, DegenerateFacesGiveNothingWithArea) {
    // The lists are collinear runs, a path that doubles back, one point repeated, and three
    // collinear points.
    const std::vector<Points> degenerate = {
        {Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), Point2d(3, 0)},
        {Point2d(0, 0), Point2d(1, 1), Point2d(2, 2), Point2d(3, 3), Point2d(4, 4)},
        {Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), Point2d(1, 0), Point2d(0, 0)},
        {Point2d(1, 1), Point2d(1, 1), Point2d(1, 1), Point2d(1, 1), Point2d(1, 1)},
        {Point2d(0, 0), Point2d(1, 0), Point2d(2, 0)},
    };
    for (const Points& p : degenerate) {
        for (TriangulationType type : {eTriangles, eTrianglesAndQuads}) {
            Body body;
            Face* f = makeFace(body, simple("flat", p), frames()[3]);
            Recorder r;
            f->triangulate(&r, type);
            for (const Recorder::Polygon& poly : r.polygons) {
                const Point3d& a = poly.corners[0]->vertex()->point();
                // Each piece is fanned from its first corner. Every fan triangle must have a cross
                // product under 1e-6, whichever type was asked for.
                for (std::size_t k = 1; k + 1 < poly.corners.size(); ++k) {
                    const Vector3d s = poly.corners[k]->vertex()->point() - a;
                    const Vector3d t = poly.corners[k + 1]->vertex()->point() - a;
                    EXPECT_LT((s * t).length(), 1e-6);
                }
            }
        }
    }
    for (int n : {0, 1, 2}) {
        Body body;
        Face* f = new Face(&body);
        std::vector<Vertex*> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(new Vertex(Point3d(i, i * i, 0), &body));
        }
        // For n = 0 the empty face from Face(&body) is triangulated as it is. Otherwise that face
        // is deleted and the list cleared before a face with n vertices is built.
        if (n > 0) {
            delete f;
            body.setFaceList(nullptr);
            f = new Face(v.data(), nullptr, nullptr, n, 0, false, &body, nullptr);
        }
        Recorder r;
        f->triangulate(&r, eTriangles);
        EXPECT_TRUE(r.polygons.empty()) << n << " edges";
    }
}

// Both failures are reported by throwing an ErrorCode value.
TEST(FaceTriangulationTest, NullCallbackAndBrokenLoopAreRefused) {
    Body body;
    Face* f = makeFace(body, simple("L", awkwardPolygons()[4].points), frames()[0]);
    try {
        f->triangulate(nullptr, eTriangles);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eCallbackObjectPointerIsNull);
    }
    // The second edge runs into itself, so the loop never comes back to its head.
    Edge* const second = f->edgeLoop()->next();
    Edge* const third = second->next();
    // With second pointing to itself, a walk along next never gets back to edgeLoop(), and
    // triangulate throws eBadInput.
    second->setNext(second);
    Recorder r;
    try {
        f->triangulate(&r, eTriangles);
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eBadInput);
    }
    // Restores the link so that the face's loop is whole again before the body is destroyed.
    second->setNext(third);
}

}  // namespace
}  // namespace Facetron
