/*
 * Tests the call that moves a body's vertices, picked by their place in its vertex list, to new
 * points and can split faces that are no longer flat. The helpers list vertices in list order,
 * find a vertex's place by its point, find a face by its normal, and sum the volume under the
 * upward faces as a check on Body::volume. The cases cover one raised box corner with and without
 * splitting, moves that keep faces flat, places given out of order, twice or past the end, a
 * lamina squashed onto a line, calls with nothing to move, and input that is refused by a throw
 * before any vertex moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

// The index of each pointer here is the place the move call expects for that vertex.
std::vector<Vertex*> vertices(const Body& b) {
    std::vector<Vertex*> out;
    for (Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        out.push_back(v);
    }
    return out;
}

// Gives the place of the first vertex within 1e-9 of p (squared distance under 1e-18), or -1 if
// there is none.
int positionOf(const Body& b, const Point3d& p) {
    int i = 0;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next(), ++i) {
        if (v->point().distSqrd(p) < 1e-18) {
            return i;
        }
    }
    return -1;
}

// The volume under the upward faces of a body whose other faces are vertical or lie in
// z = 0: each upward face is fanned, and the prism under a triangle holds its projected area
// times the mean height of its corners.
double volumeUnderTop(const Body& b) {
    double sum = 0.0;
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        // Vertical faces and the bottom at z = 0 add nothing, so only faces with a positive normal
        // z are summed.
        if (f->plane().normal.z <= 1e-9) {
            continue;
        }
        const Edge* e0 = f->edgeLoop();
        const Point3d a = e0->vertex()->point();
        // The fan stops when the next edge closes the loop, so a loop of k edges gives k - 2
        // triangles. A flat top at z = 1 over the unit square gives two triangles of area 0.5 at
        // height 1, which sums to 1.
        for (const Edge* e = e0->next(); e->next() != e0; e = e->next()) {
            const Point3d b1 = e->vertex()->point();
            const Point3d c = e->next()->vertex()->point();
            const double projected =
                0.5 * ((b1.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b1.y - a.y));
            sum += projected * (a.z + b1.z + c.z) / 3.0;
        }
    }
    return sum;
}

Face* faceWithNormal(const Body& body, const Vector3d& n) {
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal.distSqrd(n) < 1e-12) {
            return f;
        }
    }
    return nullptr;
}

TEST(ChangeVertexCoordinatesTest, LiftedCornerTriangulatesTheTopOnlyWhenAsked) {
    for (const bool triangulate : {true, false}) {
        SCOPED_TRACE(triangulate);
        Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
        // The place must be read before the move, because afterwards no vertex sits at (1, 1, 1).
        int position = positionOf(b, Point3d(1, 1, 1));
        ASSERT_GE(position, 0);
        Point3d lifted(1, 1, 1.5);
        b.changeVertexCoordinates(&position, &lifted, 1, triangulate);
        EXPECT_EQ(checkBody(b), "");
        EXPECT_EQ(positionOf(b, Point3d(1, 1, 1)), -1);
        EXPECT_EQ(positionOf(b, lifted), position);
        EXPECT_EQ(b.vertexCount(), 8);
        // The sides through the corner stay in their planes; only the top bends.
        EXPECT_EQ(b.faceCount(), triangulate ? 7 : 6);
        int planar = 0;
        for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
            planar += f->isPlanar(gEpsAbs);
        }
        // Without splitting, the four top corners are no longer in one plane, so only the top is
        // counted as not flat.
        EXPECT_EQ(planar, triangulate ? 7 : 5);
        // The expected upper bound has a margin of 10 gEpsAbs above the highest point.
        EXPECT_NEAR(b.interval().upper.z, 1.5 + 10 * gEpsAbs, 1e-12);
        if (triangulate) {
            EXPECT_NEAR(b.volume(), volumeUnderTop(b), 1e-12);
            // Each top triangle that holds the raised corner adds 0.5 x 0.5 / 3 above z = 1. That
            // is 0.5/3 in all when the diagonal meets the corner and 0.5/6 when it does not.
            const double v = b.volume();
            // One or both top triangles carry the corner, by the diagonal chosen.
            EXPECT_TRUE(std::fabs(v - (1 + 0.5 / 3)) < 1e-12 ||
                        std::fabs(v - (1 + 0.5 / 6)) < 1e-12)
                << v;
        }
    }
}

TEST(ChangeVertexCoordinatesTest, MovesThatKeepFacesPlanarSplitNothing) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    std::vector<int> positions;
    std::vector<Point3d> points;
    int i = 0;
    for (const Vertex* v : vertices(b)) {
        if (v->point().z > 0.5) {
            positions.push_back(i);
            // All four top corners are raised by 2 together, so the top stays flat.
            points.push_back(v->point() + Vector3d(0, 0, 2));
        }
        ++i;
    }
    ASSERT_EQ(positions.size(), 4u);
    const Face* top = faceWithNormal(b, Vector3d(0, 0, 1));
    // The cached plane of the top, z - 1 = 0, is read now so that the later check can show it was
    // refreshed.
    ASSERT_NEAR(top->plane().d, -1.0, 1e-12);
    // Nothing is split even though splitting is asked for, because every face is still flat.
    b.changeVertexCoordinates(positions.data(), points.data(), 4, true);
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_NEAR(b.volume(), 3.0, 1e-12);
    // The cached plane of the top was dropped with the move.
    EXPECT_NEAR(top->plane().d, -3.0, 1e-12);
}

TEST(ChangeVertexCoordinatesTest, PositionsOutOfOrderOrRangeArePassedOver) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    const std::vector<Vertex*> before = vertices(b);
    std::vector<Point3d> old;
    for (const Vertex* v : before) {
        old.push_back(v->point());
    }
    // -1 and 1 come too late or are negative, 3 repeats, 100 is beyond the list.
    int positions[] = {-1, 3, 1, 5, 3, 6, 100};
    Point3d points[7];
    // Each point gets its own x, 10 + k, so a moved vertex shows which entry it took.
    for (int k = 0; k < 7; ++k) {
        points[k] = Point3d(0, 0, 0) + Vector3d(10 + k, 0, 0);
    }
    b.changeVertexCoordinates(positions, points, 7, false);
    const std::vector<Vertex*> after = vertices(b);
    // The same vertex objects stay in the same order: the move changes their points in place.
    ASSERT_EQ(after, before);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Only places 3, 5 and 6 are taken, from entries 1, 3 and 5. The -1 is negative, 1 comes
        // after 3, the second 3 repeats it, and 100 is past the eighth vertex.
        const Point3d expected = i == 3   ? points[1]
                                 : i == 5 ? points[3]
                                 : i == 6 ? points[5]
                                          : old[i];
        EXPECT_EQ(after[i]->point().x, expected.x);
        EXPECT_EQ(after[i]->point().y, expected.y);
        EXPECT_EQ(after[i]->point().z, expected.z);
    }
    EXPECT_EQ(checkBody(b), "");

    // Only the first count positions count.
    Body c = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    int two[] = {0, 1};
    Point3d moved[] = {Point3d(-1, -1, -1), Point3d(-2, -2, -2)};
    const Point3d second = c.vertexList()->next()->point();
    // The count is 1, so the second place and point are ignored.
    c.changeVertexCoordinates(two, moved, 1, false);
    EXPECT_EQ(c.vertexList()->point().x, -1.0);
    EXPECT_EQ(c.vertexList()->next()->point().x, second.x);
}

TEST(ChangeVertexCoordinatesTest, AFaceWithoutPlaneIsTriangulated) {
    // A lamina whose square is squashed onto a line: neither side can fit a plane any more.
    for (const bool triangulate : {true, false}) {
        Body b;
        const Point3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        new Face(square, 4, 2, false, &b, nullptr);
        int positions[] = {positionOf(b, square[2]), positionOf(b, square[3])};
        // The places are sorted into ascending order, since places that go backwards are passed
        // over.
        if (positions[0] > positions[1]) {
            std::swap(positions[0], positions[1]);
        }
        Point3d onLine[2];
        for (int k = 0; k < 2; ++k) {
            const Point3d p = vertices(b)[positions[k]]->point();
            // Each point is dropped onto y = 0, so the square flattens into the segment from x = 0
            // to x = 1.
            onLine[k] = Point3d(p.x, 0, 0);
        }
        b.changeVertexCoordinates(positions, onLine, 2, triangulate);
        // Without splitting, the lamina keeps its face and the face's reversed partner.
        EXPECT_EQ(b.faceCount(), triangulate ? 4 : 2);
        BodyCheckOptions options;
        options.eulerCharacteristic = 2;
        EXPECT_EQ(checkBody(b, options), "");
    }
}

TEST(ChangeVertexCoordinatesTest, NothingToMove) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // A count of zero or a negative count moves nothing, even with null arrays.
    b.changeVertexCoordinates(nullptr, nullptr, 0, true);
    b.changeVertexCoordinates(nullptr, nullptr, -3, true);
    EXPECT_EQ(b.faceCount(), 6);
    EXPECT_NEAR(b.volume(), 1.0, 1e-12);

    Body empty;
    int p = 0;
    Point3d q(1, 2, 3);
    // The empty body has no vertex at place 0, so nothing is moved and the body stays null.
    empty.changeVertexCoordinates(&p, &q, 1, true);
    EXPECT_TRUE(empty.isNull());
}

TEST(ChangeVertexCoordinatesTest, BadInputThrowsBeforeAnythingMoves) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    int p = 0;
    Point3d q(5, 5, 5);
    const Point3d first = b.vertexList()->point();
    // After each throw, the lambda checks that the first vertex kept its x and that the box still
    // has 6 faces.
    auto expectThrow = [&](int* positions, Point3d* points, ErrorCode expected) {
        try {
            b.changeVertexCoordinates(positions, points, 1, true);
            ADD_FAILURE() << "no throw";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, expected);
        }
        EXPECT_EQ(b.vertexList()->point().x, first.x);
        EXPECT_EQ(b.faceCount(), 6);
    };
    expectThrow(nullptr, &q, ePointerIsNull);
    expectThrow(&p, nullptr, ePointerIsNull);

    Edge* const e = b.faceList()->edgeLoop();
    Edge* const partner = e->partner();
    partner->setPartner(partner);
    expectThrow(&p, &q, eBadInput);
    partner->setPartner(e);
    EXPECT_EQ(checkBody(b), "");
}

}  // namespace
}  // namespace Facetron
