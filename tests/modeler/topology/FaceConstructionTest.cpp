/*
 * Tests the Face constructors that build a loop either from points or from existing vertices. Loop
 * type 0 makes one face with the points in order, type 1 makes one face with the loop running
 * backwards, and type 2 makes a lamina: the face plus a back face joined edge to edge. An optional
 * split fans a non-planar polygon into triangles. Each case builds into a fresh Body and checks it
 * with checkBody, passing kOpen where edges stay unpaired. The out array receives the edge that
 * starts at each input point, and later checks use it to tell boundary edges from diagonals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/Vertex.h"
#include "tests/modeler/topology/PolygonTestSupport.h"
#include "tests/support/BodyChecker.h"

namespace Facetron {
namespace {

using polygon_test::faces;
using polygon_test::loopPoints;
using polygon_test::sameCycle;

// Faces of types 0 and 1 have no partners, so bodies made of them are checked with closed turned
// off.
const BodyCheckOptions kOpen = [] {
    BodyCheckOptions o;
    o.closed = false;
    return o;
}();

// Counter-clockwise seen from +z.
const std::vector<Point3d> kSquare = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0),
                                      Point3d(0, 1, 0)};

TEST(FaceConstructionTest, LoopTypesKeepEachEdgeAtItsPoint) {
    struct Case {
        int type;
        double normalZ;
        int faces;
    };
    // Each case gives the loop type, the expected z of the constructed face's normal and the
    // expected face count. Only the lamina adds a second face, which is why it alone passes the
    // closed check.
    for (const Case& c : {Case{0, 1.0, 1}, Case{1, -1.0, 1}, Case{2, 1.0, 2}}) {
        SCOPED_TRACE(c.type);
        Body b;
        Edge* out[4] = {};
        Face* f = new Face(kSquare.data(), 4, c.type, false, &b, out);
        EXPECT_EQ(b.faceCount(), c.faces);
        EXPECT_EQ(b.vertexCount(), 4);
        EXPECT_EQ(f->edgeCount(), 4);
        // The head of the loop is the edge of the first point, in every type.
        EXPECT_EQ(f->edgeLoop(), out[0]);
        EXPECT_NEAR(f->plane().normal.z, c.normalZ, 1e-12);
        EXPECT_NEAR(f->area(), 1.0, 1e-12);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(out[i]->vertex()->point().isEqual(kSquare[i]));
            EXPECT_EQ(out[i]->face(), f);
            // Type 1 runs the loop backwards: the edge of point i leads to point i - 1.
            const int to = c.type == 1 ? (i + 3) % 4 : (i + 1) % 4;
            EXPECT_TRUE(out[i]->next()->vertex()->point().isEqual(kSquare[to]));
        }
        if (c.type == 2) {
            EXPECT_EQ(checkBody(b), "");
            // The back face is reached through the first edge's partner. Its head is that partner,
            // and it faces -z.
            Face* back = out[0]->partner()->face();
            ASSERT_NE(back, f);
            EXPECT_EQ(back->edgeLoop(), out[0]->partner());
            EXPECT_NEAR(back->plane().normal.z, -1.0, 1e-12);
            for (Edge* e : out) {
                EXPECT_TRUE(e->isManifold());
                EXPECT_EQ(e->partner()->face(), back);
                // Each partner runs the segment the other way: it starts where e ends and ends
                // where e starts.
                EXPECT_EQ(e->partner()->vertex(), e->next()->vertex());
                EXPECT_EQ(e->partner()->next()->vertex(), e->vertex());
            }
        } else {
            EXPECT_EQ(checkBody(b, kOpen), "");
        }
    }
}

TEST(FaceConstructionTest, VertexFormCarriesCurvesAndJoinsPartnerRings) {
    Body b;
    Vertex* v[3] = {new Vertex(Point3d(0, 0, 0), &b), new Vertex(Point3d(1, 0, 0), &b),
                    new Vertex(Point3d(0, 1, 0), &b)};
    Curve* curve = new UnspecifiedCurve(&b);
    Curve* curves[3] = {curve, nullptr, curve};
    Edge* front[3];
    // Curves are given one per edge and may be null. This front face is built with no partners.
    new Face(v, curves, nullptr, 3, 0, false, &b, front);
    // The same triangle backwards, each edge joined to the front edge on the same segment.
    Vertex* rv[3] = {v[1], v[0], v[2]};
    // Back edge i runs from rv[i] to rv[i+1]. back[0] runs v1 to v0, the reverse of front[0].
    // back[1] runs v0 to v2, the reverse of front[2]. back[2] runs v2 to v1, the reverse of
    // front[1].
    Edge* partners[3] = {front[0], front[2], front[1]};
    Edge* back[3];
    new Face(rv, nullptr, partners, 3, 0, false, &b, back);
    EXPECT_EQ(checkBody(b), "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(front[i]->curve(), curves[i]);
        // Joining to a partner does not give the back edge the partner's curve. The back face was
        // given no curves, and its edges have none.
        EXPECT_EQ(back[i]->curve(), nullptr);
        EXPECT_TRUE(back[i]->isManifold());
        EXPECT_EQ(back[i]->partner(), partners[i]);
    }
}

TEST(FaceConstructionTest, LaminaEdgesCarryTheirCurvesOnBothSides) {
    Body b;
    Vertex* v[3] = {new Vertex(Point3d(0, 0, 0), &b), new Vertex(Point3d(1, 0, 0), &b),
                    new Vertex(Point3d(0, 1, 0), &b)};
    Curve* curve = new UnspecifiedCurve(&b);
    Curve* curves[3] = {nullptr, curve, nullptr};
    Edge* out[3];
    new Face(v, curves, nullptr, 3, 2, false, &b, out);
    EXPECT_EQ(checkBody(b), "");
    for (int i = 0; i < 3; ++i) {
        // In a lamina, the back edge paired with edge i carries curve i as well, null included.
        EXPECT_EQ(out[i]->partner()->curve(), curves[i]);
    }
}

TEST(FaceConstructionTest, NoPointsMakesOnlyTheEmptyFaces) {
    for (int type : {0, 1, 2}) {
        Body b;
        // With zero points a null array is accepted and no vertex is made. The lamina type still
        // adds its empty back face.
        Face* f = new Face(static_cast<const Point3d*>(nullptr), 0, type, true, &b, nullptr);
        EXPECT_EQ(f->edgeLoop(), nullptr);
        EXPECT_EQ(b.faceCount(), type == 2 ? 2 : 1);
        EXPECT_EQ(b.vertexCount(), 0);
    }
}

// Every refused call throws before adding anything. A null vertex gives eVertexPointerIsNull, a
// type outside 0 to 2 gives eBadInput in both constructor forms, and a null point array with a
// nonzero count gives ePointerIsNull. Afterwards there are no faces and only the three vertices
// made here.
TEST(FaceConstructionTest, RefusedArgumentsLeaveTheBodyAsItWas) {
    Body b;
    Vertex* v[3] = {new Vertex(Point3d(0, 0, 0), &b), nullptr, new Vertex(Point3d(0, 1, 0), &b)};
    for (int type : {0, 2}) {
        EXPECT_EQ(thrownBy([&] { new Face(v, nullptr, nullptr, 3, type, false, &b, nullptr); }),
                  eVertexPointerIsNull);
    }
    // The null vertex is replaced here, so the following calls can fail on the type alone.
    v[1] = new Vertex(Point3d(1, 0, 0), &b);
    for (int type : {-1, 3}) {
        EXPECT_EQ(thrownBy([&] { new Face(v, nullptr, nullptr, 3, type, false, &b, nullptr); }),
                  eBadInput);
        EXPECT_EQ(thrownBy([&] { new Face(kSquare.data(), 4, type, false, &b, nullptr); }),
                  eBadInput);
    }
    EXPECT_EQ(
        thrownBy([&] { new Face(static_cast<const Point3d*>(nullptr), 3, 0, false, &b, nullptr); }),
        ePointerIsNull);
    EXPECT_EQ(b.faceCount(), 0);
    EXPECT_EQ(b.vertexCount(), 3);
}

// The loops of the faces of a split polygon, as point cycles.
std::vector<std::vector<Point3d>> loopsOf(const Body& b) {
    std::vector<std::vector<Point3d>> loops;
    for (const Face* f : faces(b)) {
        loops.push_back(loopPoints(f));
    }
    return loops;
}

// Each loop is compared with sameCycle, which stops at the first match.
bool hasCycle(const std::vector<std::vector<Point3d>>& loops, const std::vector<Point3d>& c) {
    for (const auto& loop : loops) {
        if (sameCycle(loop, c)) {
            return true;
        }
    }
    return false;
}

TEST(FaceConstructionTest, NonPlanarPolygonsBecomeAFanFromTheFirstPoint) {
    const std::vector<Point3d> planarPentagon = {
        Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(3, 1, 0), Point3d(1, 2, 0), Point3d(-1, 1, 0)};
    std::vector<Point3d> bentPentagon = planarPentagon;
    bentPentagon[2].z = 0.5;
    std::vector<Point3d> bentQuad = kSquare;
    bentQuad[2].z = 0.25;
    struct Case {
        const char* name;
        std::vector<Point3d> pts;
        int faces;
    };
    // With split on, a non-planar polygon of n points becomes n - 2 triangles: 2 for the bent
    // quadrilateral and 3 for the bent pentagon. Planar polygons stay as one face even with split
    // on.
    for (const Case& c :
         {Case{"planar square", kSquare, 1}, Case{"planar pentagon", planarPentagon, 1},
          Case{"bent quadrilateral", bentQuad, 2}, Case{"bent pentagon", bentPentagon, 3}}) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.pts.size());
        Body b;
        std::vector<Edge*> out(n);
        Face* f = new Face(c.pts.data(), n, 0, true, &b, out.data());
        ASSERT_EQ(b.faceCount(), c.faces);
        EXPECT_EQ(b.vertexCount(), n);
        EXPECT_EQ(checkBody(b, kOpen), "");
        const auto loops = loopsOf(b);
        if (c.faces == 1) {
            EXPECT_TRUE(sameCycle(loopPoints(f), c.pts));
        } else {
            // The constructed face keeps (P0, P1, P2); the others are (P0, Pi, Pi+1).
            EXPECT_TRUE(sameCycle(loopPoints(f), {c.pts[0], c.pts[1], c.pts[2]}));
            for (int i = 1; i + 1 < n; ++i) {
                EXPECT_TRUE(hasCycle(loops, {c.pts[0], c.pts[i], c.pts[i + 1]})) << i;
            }
        }
        // Every edge of the polygon is still the edge of its point; only diagonals, from P0,
        // are approximating, and they pair up.
        int diagonals = 0;
        for (const Face* g : faces(b)) {
            EXPECT_EQ(g->surface(), nullptr);
            const Edge* e = g->edgeLoop();
            do {
                // An edge is on the boundary exactly when it is one of the edges handed back in
                // out. Every other edge is a diagonal.
                const bool onBoundary = std::find(out.begin(), out.end(), e) != out.end();
                EXPECT_EQ(e->isApprox(), !onBoundary);
                if (!onBoundary) {
                    ++diagonals;
                    EXPECT_TRUE(e->isManifold());
                    EXPECT_TRUE(e->partner()->isApprox());
                    EXPECT_TRUE(e->vertex() == out[0]->vertex() ||
                                e->next()->vertex() == out[0]->vertex());
                }
                e = e->next();
            } while (e != g->edgeLoop());
        }
        // Each cut adds one diagonal, seen from both sides, so faces - 1 cuts give twice as many
        // diagonal edges: 4 for the bent pentagon.
        EXPECT_EQ(diagonals, 2 * (c.faces - 1));
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(out[i]->vertex()->point().isEqual(c.pts[i]));
            EXPECT_TRUE(out[i]->next()->vertex()->point().isEqual(c.pts[(i + 1) % n]));
        }
    }
}

TEST(FaceConstructionTest, WithoutSplitANonPlanarPolygonStaysOneFace) {
    std::vector<Point3d> bent = kSquare;
    bent[2].z = 0.25;
    Body b;
    Face* f = new Face(bent.data(), 4, 0, false, &b, nullptr);
    EXPECT_EQ(b.faceCount(), 1);
    // With split off, the single face keeps all four points, so the lift of P2 by 0.25 leaves it
    // off any one plane.
    EXPECT_FALSE(f->isPlanar(gEpsAbs));
}

}  // namespace
}  // namespace Facetron
