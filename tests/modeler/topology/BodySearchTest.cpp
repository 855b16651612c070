/*
 * Tests the body search and editing helpers: finding a vertex near a point, finding faces on an
 * oriented plane, collecting the edges that fan around a vertex, and breaking an edge at a point
 * or between two points. The tests run on small bodies from the editing fixtures. Each result is
 * checked against list order and counts, and body soundness is checked after the edits.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/BodySearch.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/EditingTestBodies.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::edgeBetween;
using editing::frustum;
using editing::volume;

TEST(FindVertex, WithinTheAbsoluteTolerance) {
    Body b = cube();
    const Vertex* v = edgeBetween(b, Point3d(1, 0, 0), Point3d(1, 1, 0))->vertex();
    // A point 1e-9 away matches, while one 1e-7 away is outside the absolute tolerance.
    EXPECT_EQ(findVertex(b, Point3d(1, 1e-9, 0)), v);
    EXPECT_EQ(findVertex(b, Point3d(1, 1e-7, 0)), nullptr);
    EXPECT_EQ(findVertex(Body(), Point3d(0, 0, 0)), nullptr);
    // The first in list order wins.
    Vertex* twin = new Vertex(Point3d(1, 0, 0), &b);
    EXPECT_EQ(findVertex(b, Point3d(1, 0, 0)), twin);
}

TEST(FindFace, ByOrientedPlane) {
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                        {{0, 1, 2, 3}, {1, 4, 5, 2}, {3, 2, 1, 0}});
    Darray out;
    // The output is pre-filled to show that findFace replaces the array's contents rather than
    // appending to them.
    out.add(&b);
    findFace(b, Plane(Vector3d(0, 0, 1), 0.0), out);
    ASSERT_EQ(out.length(), 2);
    // List order: the body's faces are in reverse order of creation.
    EXPECT_EQ(out[0], b.faceList()->next());
    EXPECT_EQ(out[1], b.faceList()->next()->next());
    // The third face lists the same points in reverse, so its normal points down and only the
    // opposite plane finds it.
    findFace(b, Plane(Vector3d(0, 0, -1), 0.0), out);
    ASSERT_EQ(out.length(), 1);
    EXPECT_EQ(out[0], b.faceList());
    // A plane at offset 0.5 is parallel to the faces but does not hold them.
    findFace(b, Plane(Vector3d(0, 0, 1), 0.5), out);
    EXPECT_EQ(out.length(), 0);
}

TEST(ConnectedEdges, FanAroundACubeCorner) {
    Body b = cube();
    Edge* e = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 0, 0));
    Darray fan;
    // The same pre-filling applies here: the fan replaces the array's contents, and the starting
    // edge comes first.
    fan.add(&b);
    getAllConnectedEdgesSharingVertex(e, fan);
    ASSERT_EQ(fan.length(), 3);
    EXPECT_EQ(fan[0], e);
    std::set<const Face*> faces;
    for (int i = 0; i < 3; ++i) {
        const Edge* m = static_cast<const Edge*>(fan[i]);
        EXPECT_EQ(m->vertex(), e->vertex());
        faces.insert(m->face());
    }
    // At a cube corner, the three edges leaving the vertex each lie in a different face.
    EXPECT_EQ(faces.size(), 3u);
    EXPECT_THROW(getAllConnectedEdgesSharingVertex(nullptr, fan), ErrorCode);
}

TEST(ConnectedEdges, OpenFanStopsAtFreeEdges) {
    // Two triangles sharing the edge 0-2. The fan turns across the edges that end at the
    // vertex: from the edge 0-1 it reaches 0-2 of the other triangle, from 0-2 nothing more.
    Body b = polyhedron({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    Edge* e = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 0, 0));
    Edge* d = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 1, 0));
    Darray fan;
    getAllConnectedEdgesSharingVertex(e, fan);
    ASSERT_EQ(fan.length(), 2);
    EXPECT_EQ(fan[0], e);
    EXPECT_EQ(fan[1], d);
    getAllConnectedEdgesSharingVertex(d, fan);
    ASSERT_EQ(fan.length(), 1);
    EXPECT_EQ(fan[0], d);
}

TEST(BreakEdge, AtTheMidpointOfACubeEdge) {
    Body b = cube();
    Edge* e = edgeBetween(b, Point3d(0, 0, 0), Point3d(1, 0, 0));
    Face* f = e->face();
    Face* g = e->partner()->face();
    const Point3d mid(0.5, 0, 0);
    Edge* r = breakEdge(b, mid);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->point().isEqual(mid, 0.0));
    // The new vertex adds one edge to each of the two faces, so the half-edge count goes from 24
    // to 26.
    EXPECT_EQ(b.vertexCount(), 9);
    EXPECT_EQ(f->edgeCount(), 5);
    EXPECT_EQ(g->edgeCount(), 5);
    EXPECT_EQ(b.edgeCount(), 26);
    EXPECT_EQ(checkBody(b), "");
    EXPECT_NEAR(volume(b), 1.0, 1e-12);
}

TEST(BreakEdge, AtVerticesAndOffTheEdges) {
    Body b = cube();
    struct Case {
        Point3d p;
        bool found;
    };
    const Case cases[] = {
        {Point3d(1, 1, 1), true},  {Point3d(0, 0, 1e-9), true},   {Point3d(1, 1, 0.5 + 2e-7), true},
        {Point3d(2, 0, 0), false}, {Point3d(-1e-5, 0, 0), false}, {Point3d(0.5, 0.5, 0.5), false},
    };
    // All cases edit the same body in turn.
    for (const Case& c : cases) {
        const int vertices = b.vertexCount();
        Edge* r = breakEdge(b, c.p);
        EXPECT_EQ(r != nullptr, c.found);
        if (r != nullptr) {
            EXPECT_LE(r->point().distSqrd(c.p), gEpsAbsSqrd);
            const bool existing = vertices == b.vertexCount();
            // Only the point near the middle of a vertical edge needs a new vertex. The corner and
            // the point 1e-9 from a corner reuse existing vertices.
            EXPECT_EQ(existing, c.p.z != 0.5 + 2e-7);
        } else {
            EXPECT_EQ(b.vertexCount(), vertices);
        }
    }
    EXPECT_EQ(checkBody(b), "");
}

TEST(BreakEdge, BetweenTwoPoints) {
    Body b = cube();
    // Along an existing edge, whole and halved.
    Edge* whole = breakEdge(b, Point3d(0, 0, 0), Point3d(1, 0, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->point().isEqual(Point3d(0, 0, 0)));
    EXPECT_TRUE(whole->next()->point().isEqual(Point3d(1, 0, 0)));
    // Breaks the edge from (0,1,0) to (0,1,1) at z = 0.25 and returns the lower half, adding one
    // vertex.
    Edge* half = breakEdge(b, Point3d(0, 1, 0), Point3d(0, 1, 0.25));
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(half->point().isEqual(Point3d(0, 1, 0)));
    EXPECT_TRUE(half->next()->point().isEqual(Point3d(0, 1, 0.25)));
    EXPECT_EQ(b.vertexCount(), 9);
    // Across a face there is no edge, though both points became vertices.
    EXPECT_EQ(breakEdge(b, Point3d(0.5, 0, 0), Point3d(0.5, 0, 1)), nullptr);
    // Both points were inserted on cube edges, giving two more vertices, yet they share no edge.
    EXPECT_EQ(b.vertexCount(), 11);
    EXPECT_EQ(breakEdge(b, Point3d(0.5, 0.5, 0.5), Point3d(1, 0, 0)), nullptr);
    EXPECT_EQ(breakEdge(b, Point3d(1, 0, 0), Point3d(0.5, 0.5, 0.5)), nullptr);
    EXPECT_EQ(checkBody(b), "");
}

TEST(BreakEdge, SplitsEveryMemberOfTheRingOfAFacettedBody) {
    std::vector<Face*> faces;
    Body b = frustum(6, 1.0, 1.0, 1.0, &faces);
    // Only one vertex is added, going from 12 to 13.
    Edge* r = breakEdge(b, Point3d(1, 0, 0.5));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(b.vertexCount(), 13);
    EXPECT_EQ(checkBody(b), "");
    // Both halves stay approximating, on both sides.
    EXPECT_TRUE(r->isApprox());
    EXPECT_TRUE(r->partner()->isApprox());
    EXPECT_TRUE(r->prev()->isApprox());
}

}  // namespace
}  // namespace Facetron
